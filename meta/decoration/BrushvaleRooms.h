#pragma once

#include <memory>

#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine
class BrushvaleContainer;

// The rooms shipped with the game, built in code from procedural meshes: a
// cabin, a workshop and a porch, and the placeholder room that stands for the
// rooms to come. Each room stands on a 4 x 4 floor with its back wall at +z
// and its side wall at -x, turned round in the scene so that the light falls
// inside; the camera looks in from the open corner.
class BrushvaleRooms {
public:
    BrushvaleRooms() = delete;

    static constexpr const char* ROOM_PREFIX = "Brushvale/";
    static constexpr const char* PLACEHOLDER_ID = "room_placeholder";
    static constexpr const char* COMPLETE_VFX = "Brushvale/PaintableCompleteVFX";
    // Rooms stand this far apart in the decoration scene.
    static constexpr float ROOM_SPACING = 7.0f;

    // The room templates, the completion effect and the decoration scene.
    static void RegisterAll();
    // The rooms this build holds, with their paintable ids.
    static std::shared_ptr<BrushvaleContainer> ShippedContainer();
    // The look of a room still locked and of an object not yet painted.
    static std::shared_ptr<engine::Material> LockedMaterial();

    // The scene's camera placement for a room standing at the origin.
    static void AimCamera(engine::GameObject* camera);
};
