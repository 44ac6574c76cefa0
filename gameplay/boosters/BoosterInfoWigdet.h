#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class AnimatorHelper;
class BoosterData;
class BoosterIcon;
class UIBoosterWidget;

namespace engine::UI {
class Text;
}

// The panel that explains the armed booster while the board waits for the
// tap; closing it cancels the booster.
class BoosterInfoWigdet : public engine::Behaviour {
public:
    static constexpr const char* ANIM_ANIM_ENABLE = "Anim-Enable";
    static constexpr const char* ANIM_ANIM_DISABLE = "Anim-Disable";
    static constexpr const char* ANIMATOR_PATH = "Animators/BoosterInfo";

    struct Parts {
        engine::Handle<BoosterIcon> icon;
        engine::Handle<engine::UI::Text> titleText;
        engine::Handle<engine::UI::Text> descriptionText;
        engine::Handle<AnimatorHelper> animatorHelper;
    };

    BoosterInfoWigdet() = default;
    BoosterInfoWigdet(const BoosterInfoWigdet& other);

    void SetParts(Parts parts) { m_parts = std::move(parts); }

    void Configure(BoosterData* boosterData, UIBoosterWidget* boosterWidget);
    // The close button, and the bar once the booster was used.
    void OnPressedClose();

    UIBoosterWidget* ActiveWidget() const;
    const std::string& ActiveBoosterId() const { return m_activeBoosterId; }

private:
    void Closed();

    Parts m_parts;
    std::string m_activeBoosterId;
    engine::Handle<UIBoosterWidget> m_activeBoosterWidget;
    bool m_closing = false;
};
