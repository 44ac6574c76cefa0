#pragma once

#include <functional>
#include <string>

#include "engine/scene/Handle.h"
#include "presentation/popups/PopUpBase.h"

class BoosterData;
class BoosterIcon;
namespace engine {
class GameObject;
}
namespace engine::UI {
class Text;
}

// A new booster: its picture with the uses granted, a header, what it does
// and a claim button. The claim calls OnClaim once (cleared first) and
// closes the pop-up. The back button is refused: the lesson goes on from the
// claim only.
class PopUpBoosterUnlocked : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/Popup-BoostersTutorial";

    PopUpBoosterUnlocked() = default;
    PopUpBoosterUnlocked(const PopUpBoosterUnlocked& other);

    struct Parts {
        engine::Handle<engine::UI::Text> descriptionText;
        engine::Handle<engine::UI::Text> headerText;
        engine::Handle<BoosterIcon> icon;
        engine::Handle<engine::GameObject> usesBadge;
        engine::Handle<engine::UI::Text> usesText;
    };
    void SetParts(Parts parts) { m_parts = std::move(parts); }

    std::function<void()> OnClaim;

    // Picture, description and uses from the definition; the header as shown.
    void Configure(const BoosterData& boosterData, const std::string& header);
    void OnPressedClaim();
    bool AllowHardBackButtonPress() override { return false; }

    std::string HeaderText() const;
    std::string DescriptionText() const;
    std::string UsesText() const;

private:
    Parts m_parts;
};
