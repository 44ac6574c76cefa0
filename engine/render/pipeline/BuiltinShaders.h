#pragma once

#include <cstdint>

namespace engine::render {

// The shaders our painter knows, by the names materials carry
// (Material::shader()). Any other name draws as the standard look.
namespace shaders {
// Flat-shaded faces in "_Color", cut by the fill amounts (the default).
inline constexpr const char* kStandard = "Standard";
// The mesh's hull pushed out across the screen along the smoothed normals of
// texture channel 3 (without them: the mesh's normals smoothed over shared
// positions; a zero entry: the vertex's normal), "_OutlineWidth" pixels for a
// normal in the view plane (a box's edges seen from above move out about 0.7
// of that), filled with "_OutlineColor" and drawn right
// behind the same mesh's renderer, so only the rim shows. "_ZTest" picks the
// depth test (CompareFunction); the painter has no depth buffer, so Greater
// ("only where hidden") draws nothing and the others draw the rim.
inline constexpr const char* kOutlineFill = "Outline/Fill";
// Marks the mesh's own pixels so the fill shows only around it; the painter
// gets that from the draw order, so it draws nothing itself.
inline constexpr const char* kOutlineMask = "Outline/Mask";
// A full-screen pass: an arc of a ring that bends the image like a lens,
// turning slowly around the centre ("_Size" ring thickness, "_Magnification"
// strength, "_Speed", "_Progress" ring radius, "_ArcStart" and "_ArcWidth" in
// turns, "_AspectRatio" xy: the view's scale so the ring stays round).
inline constexpr const char* kRippleOverlay = "Overlay/Ripple";

inline constexpr const char* kOutlineColor = "_OutlineColor";
inline constexpr const char* kOutlineWidth = "_OutlineWidth";
inline constexpr const char* kZTest = "_ZTest";
}  // namespace shaders

// Depth comparisons by their engine numbers (as in "_ZTest").
enum class CompareFunction : int32_t {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

}  // namespace engine::render
