#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Mesh;

// Procedural meshes for the world pass: convex solids with flat normals and
// clockwise front faces, centred on `center` in their own space (y up).
class MeshBuilder {
public:
    // A box of the given size.
    static std::shared_ptr<Mesh> Box(Vector3 size, Vector3 center = Vector3::zero(), std::string name = "Box");

    // A plank: a box of `size` whose footprint corners are rounded by
    // cornerRadius (in x/z) and whose top edge is bevelled by `bevel`. With
    // grain > 0 the top face is cut into that many strips along x with slightly
    // differing vertex tints (a wood look under a plain colour).
    static std::shared_ptr<Mesh> Plank(Vector3 size, float bevel, float cornerRadius = 0.0f, int32_t grain = 0,
                                       Vector3 center = Vector3::zero(), std::string name = "Plank",
                                       uint32_t grainSeed = 1);

    // An upright cylinder (along y) of the given radius and height.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int32_t segments = 16,
                                          Vector3 center = Vector3::zero(), std::string name = "Cylinder");

    // A flat rectangle facing up (+y) of width (x) and depth (z).
    static std::shared_ptr<Mesh> Quad(float width, float depth, Vector3 center = Vector3::zero(),
                                      std::string name = "Quad");
};

}  // namespace engine
