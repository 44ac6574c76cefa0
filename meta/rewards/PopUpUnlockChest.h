#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/tasks/Task.h"
#include "presentation/popups/PopUpBase.h"

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
class Transform;
namespace UI {
class CanvasGroup;
class RawImage;
}  // namespace UI
}  // namespace engine

class AnimatorHelper;
class ChestUnlockAnimation;

// The chest pop-up: the chest model, far from the scene and seen by its own
// camera through a render texture on a raw image, plays its intro and knocks
// until the player taps; the opening's "ChestOpen" event reports the chest
// opened, and after a short delay the chest plays its outro and goes. The
// cards fly from its spawn points.
class PopUpUnlockChest : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/PopUp-UnlockChest";
    static constexpr const char* CHEST_TEMPLATE = "Prefabs/Rewards/ChestModel";
    static constexpr const char* TAP_KEY = "Chest.TapToOpen";
    static constexpr const char* TITLE_KEY = "Chest.Title";
    static constexpr float SPAWN_OFFSET = 3000.0f;
    static constexpr int32_t RENDER_TEXTURE_SIZE = 512;

    struct Parts {
        engine::Handle<engine::UI::CanvasGroup> background;
        engine::Handle<engine::UI::RawImage> chestImage;
        engine::Handle<engine::GameObject> tapToUnlock;
        engine::Handle<AnimatorHelper> spawnPointsAnimator;
        std::vector<engine::Handle<engine::Transform>> cardSpawnPoints;
        engine::Handle<engine::Transform> coinWidgetPoint;
        engine::Handle<engine::Transform> autocorrectWidgetPoint;
    };

    PopUpUnlockChest() = default;
    PopUpUnlockChest(const PopUpUnlockChest& other);

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }
    void SetChestTemplate(std::string path) { m_chestTemplate = std::move(path); }
    // Card-pattern animation names by card count.
    void SetCardPatternAnimations(std::vector<std::string> names) { m_cardPatternAnimations = std::move(names); }

    void Config(int32_t cardCount, std::function<void()> chestOpened, float outroDelayOverride,
                std::function<void()> chestDestroyed, bool showRvToUnlock);
    std::vector<engine::Handle<engine::Transform>> GetCardSpawnPoints() const { return m_parts.cardSpawnPoints; }
    // "" past the list.
    std::string GetAnimation(int32_t cardCount) const;
    void HideTapToUnlock();
    // Closes with its close sound (for a control).
    void ClosePopUp();
    void CheckForFirstChestOpen() {}

    // The spawn points laid out for that many cards, with their pattern played.
    void PlaySpawnPattern(int32_t cardCount);
    void FadeBackground(float duration);

    // The player's tap: opens the chest once it may be opened; false otherwise.
    bool TapToOpen();
    bool WaitingForTap() const { return m_waitingForTap; }
    engine::Handle<ChestUnlockAnimation> SpawnedChest() const { return m_spawnedChest; }
    engine::Handle<engine::Camera> ChestCamera() const { return m_camera; }

    // Where the coin counter and the autocorrect widget stand, for other views.
    static engine::Handle<engine::Transform> CoinWidgetPoint();
    static engine::Handle<engine::Transform> AutocorrectWidgetPoint();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnChest();
    void OnChestOpened();
    engine::Task Outro(float delay);
    void DestroyChest();

    Parts m_parts;
    std::string m_chestTemplate = CHEST_TEMPLATE;
    std::vector<std::string> m_cardPatternAnimations;
    engine::Handle<ChestUnlockAnimation> m_spawnedChest;
    engine::Handle<engine::Camera> m_camera;
    std::shared_ptr<engine::RenderTexture> m_renderTexture;
    std::function<void()> m_chestOpened;
    std::function<void()> m_chestDestroyed;
    int32_t m_cardCount = 0;
    float m_chestOutroDelayOverride = 0.0f;
    bool m_waitingForTap = false;
    bool m_opened = false;
};
