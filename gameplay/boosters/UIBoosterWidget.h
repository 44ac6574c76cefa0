#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class BoosterData;

namespace engine {
class GameObject;
}
namespace engine::UI {
class Button;
class Text;
}  // namespace engine::UI

// One booster button of the bar: locked by level, the uses left, or the coin
// price of one use. A press arms the booster; with no use left it buys one
// with coins at once, or opens the pack offer when the coins do not suffice.
class UIBoosterWidget : public engine::Behaviour {
public:
    struct Parts {
        engine::Handle<engine::GameObject> cost;
        engine::Handle<engine::UI::Text> costText;
        engine::Handle<engine::GameObject> rv;  // optional
        engine::Handle<engine::GameObject> uses;
        engine::Handle<engine::UI::Text> usesText;
        engine::Handle<engine::GameObject> locked;
        engine::Handle<engine::GameObject> unlocked;
        engine::Handle<engine::UI::Text> lockedText;  // optional: "Level N"
        engine::Handle<engine::GameObject> pressTarget;  // optional: punched on a press
    };

    UIBoosterWidget() = default;
    UIBoosterWidget(const UIBoosterWidget& other);

    void SetBoosterId(std::string clientId) { m_boosterId = std::move(clientId); }
    const std::string& BoosterId() const { return m_boosterId; }
    // The definition of the booster; null when the config has none.
    BoosterData* Data() const;
    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& GetParts() const { return m_parts; }

    void UpdateCanvas();
    void OnBoosterPressed();
    void BuyBooster();
    void BuyBoosterPopup();
    void PurchaseSuccess();

    static void UpdateCanvasAll();
    static void ChangeActiveStateAll(bool isActive);
    // Every live button, in the order they came up.
    static const std::vector<engine::Handle<UIBoosterWidget>>& Widgets();
    static void ResetForTests();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetUpGameObjects();
    void HandleBoosterAvailability(int32_t uses);
    void Press();

    std::string m_boosterId;
    Parts m_parts;
    std::vector<engine::Handle<engine::UI::Button>> m_buttons;
    bool m_started = false;
    // A press under way: a purchase inside it arms the booster, never buys again.
    bool m_inPress = false;
};
