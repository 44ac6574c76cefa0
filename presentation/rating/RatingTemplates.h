#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace Look {

// The rating prompt's pop-up, built in code, and the start-up step that
// makes the rating service and hands it to the facade.
class RatingTemplates {
public:
    static constexpr const char* kRatingPopUp = "Prefabs/Popups/PopUp-Rating";
    static constexpr const char* kStarAnimator = "Animators/RatingStar";

    RatingTemplates() = delete;

    static void RegisterAll();
    static engine::Handle<engine::GameObject> BuildRatingPopUp();
    // Installs the rating step of the start-up and the game facade's rating request.
    static void RegisterInstaller();
};

}  // namespace Look
