#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"
#include "presentation/screens/Screen.h"

namespace engine {
class GameObject;
}
namespace engine::UI {
class Text;
}
namespace VLUserInterface {
class CoinWidget;
}
class BnfLevelCompleteScreenAnalytics;
class BoxPrizeWidget;
class PrizeProgressWidget;
class StoredRewardsWidget;

// After a won level: pays the level's coins (once per level, crash-safe),
// counts them into the coin widget, offers a multiple of them for a rewarded
// video, fills the gift-box bar and, every N levels, opens the gift box.
// Continue leads on (the decoration flow when one is installed, else the next
// level); Home goes to the start screen.
class LevelCompleteScreen : public VLUserInterface::Screen {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Screens/Screen-LevelComplete";
    static constexpr const char* LEVEL_TEXT_KEY = "LevelCompleteScreen.Level";
    static constexpr const char* VIDEO_TEXT_KEY = "LevelCompleteScreen.VideoAmount";
    static constexpr const char* INTERSTITIAL_PLACEMENT = "game_end_won";
    static constexpr float CONTINUE_DELAY = 2.0f;
    static constexpr float PROGRESS_DELAY = 2.0f;
    static constexpr float BOX_DELAY = 0.8f;

    // What Continue leads to after the interstitial: true when the hook has
    // taken the player on (the decoration unlock pop-up or build flow); false
    // lets the next level start. Null: the next level.
    using LeadOnHook = std::function<bool(int32_t wonLevel, std::function<void()> nextLevel)>;
    static void SetLeadOnHook(LeadOnHook hook);
    // The end event's context while a hook is set ("brushvale"), else "home_screen".
    static void SetLeadOnContext(std::string context);

    struct Parts {
        engine::Handle<StoredRewardsWidget> storedRewards;
        engine::Handle<PrizeProgressWidget> progress;
        engine::Handle<BoxPrizeWidget> box;
        engine::Handle<engine::GameObject> rewardBoxPanel;
        engine::Handle<engine::GameObject> currencyPanel;
        engine::Handle<engine::UI::Text> coinRewardText;
        engine::Handle<engine::UI::Text> videoCoinText;
        engine::Handle<engine::GameObject> motivationalText;
        engine::Handle<engine::UI::Text> levelText;
        engine::Handle<engine::GameObject> coinParticles;
        engine::Handle<VLUserInterface::CoinWidget> coinWidget;
    };

    LevelCompleteScreen() = default;
    LevelCompleteScreen(const LevelCompleteScreen& other);

    std::string GetScreenTypeName() const override { return "LevelCompleteScreen"; }
    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }
    // The multiple the video button offers (the button's bound argument).
    void SetVideoMultiplier(float multiplier) { m_videoMultiplier = multiplier; }
    float VideoMultiplier() const { return m_videoMultiplier; }

    // Buttons.
    void OnClaimPressed();
    void OnClaimWithVideoPressed();
    void OnHomePressed();
    // The stored-rewards widget's claim callback.
    void Continue(float multiplier);

    bool RewardsGiven() const { return m_rewardsGiven; }
    bool ShouldGivePrize() const { return m_shouldGivePrize; }
    bool PrizeGiven() const { return m_prizeGiven; }
    int32_t LevelReward() const { return m_levelReward; }
    const std::string& RewardContext() const { return m_rewardContext; }

    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    engine::Task WinSequence();
    engine::Task ContinueSequence(float multiplier, bool home);
    void OnPrizeReceived();
    void LeadOn();
    static std::string EndContext();

    Parts m_parts;
    engine::Handle<BnfLevelCompleteScreenAnalytics> m_analytics;
    std::string m_rewardContext;
    float m_videoMultiplier = 2.0f;
    int32_t m_wonLevel = 0;
    int32_t m_levelReward = 0;
    bool m_shouldGivePrize = false;
    bool m_prizeGiven = false;
    bool m_rewardsGiven = false;
    bool m_leaving = false;
};
