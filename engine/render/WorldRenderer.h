#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DisplayList.h"

namespace engine {
class Camera;
}

namespace engine::render {

struct MeshDraw;

// The world pass of the frame: every visible mesh renderer, line renderer
// and playing particle system on a layer the main camera sees, projected
// through that camera into display-list triangles. Faces are flat shaded
// from a fixed light above the scene, coloured by the material colour (times
// the mesh's vertex tints), cut by the fill amounts, culled when they face
// away. Each object is one command of its own triangles (named after the
// object). Objects draw far to near by their nearest point, except where two
// overlap on screen: then the one behind draws first, told by a plane between
// their bounding boxes (also when sunk less than half the thinner one into the
// other), else by the depths where their triangles overlap, weighed by area.
// Within an object the triangles draw far to near by their centres; in a mesh
// that is not convex (merged parts, details on a face) a triangle covered by
// another draws before it. Lines become bands facing the camera and
// particles small turning chips, drawn a little nearer than where they are. It runs
// before the canvases (depth kWorldDepth, before the callbacks of that depth).
// Skinned renderers draw their mesh in the rest pose. Immediate draws
// (Graphics) for the camera join the world: the standard look as a renderer
// would, outline fills (see BuiltinShaders.h) right behind the renderer of
// the same mesh at the same place, outline masks not at all.
// Without a main camera it draws nothing. Between frames it keeps what it
// worked out for an object (its triangles, their order, its order against its
// neighbours) while everything that went into it stays exactly the same.
class WorldRenderer {
public:
    // Where the light comes from (a unit vector pointing toward the light).
    static Vector3 LightDirection();
    static constexpr float kAmbient = 0.55f;

    // Appends the world as seen by the camera (the main camera when null),
    // with the immediate draws meant for it.
    static void Draw(DisplayList& list, const Camera* camera = nullptr, const std::vector<MeshDraw>* draws = nullptr);
    // The world as a camera with a target texture sees it, in the texture's
    // pixels (what a raw image showing that texture draws); nothing for a
    // camera without one.
    static void DrawTarget(DisplayList& list, const Camera& camera);

private:
    static void DrawView(DisplayList& list, const Camera& camera, const std::vector<MeshDraw>* draws = nullptr);
};

}  // namespace engine::render
