#pragma once

#include <functional>
#include <string>

#include "engine/scene/Handle.h"
#include "presentation/popups/PopUpBase.h"

namespace engine::UI {
class Text;
}
namespace Look {
class ShapeGraphic;
}

// The tutorial's message: a picture, a header, a description and a claim
// button. The claim calls OnClaim once (cleared first) and closes the pop-up.
// The back button is refused: a pop-up closed without its claim would leave
// the tutorial waiting.
class PopUpFTUEGeneric : public ZUDiru::UI::PopUpBase {
public:
    static constexpr const char* PREFAB_PATH = "Prefabs/Popups/Popup-FTUEGeneric";

    PopUpFTUEGeneric() = default;
    PopUpFTUEGeneric(const PopUpFTUEGeneric& other);

    struct Parts {
        engine::Handle<engine::UI::Text> descriptionText;
        engine::Handle<engine::UI::Text> headerText;
        engine::Handle<Look::ShapeGraphic> icon;
    };
    void SetParts(Parts parts) { m_parts = std::move(parts); }

    std::function<void()> OnClaim;

    // Picture by name (TutorialIcons), texts as shown.
    void Configure(const std::string& icon, const std::string& description, const std::string& header);
    void OnPressedClaim();
    bool AllowHardBackButtonPress() override { return false; }

    std::string HeaderText() const;
    std::string DescriptionText() const;

private:
    Parts m_parts;
};
