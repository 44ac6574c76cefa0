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
// and playing particle system on a layer the camera sees, as draw commands
// for a renderer with a depth buffer. A view begins with a ClearDepth command
// for its viewport; then each mesh is one Mesh command (the mesh, its world
// matrix, the camera's view and projection, each sub-mesh's colour and fill
// cut), opaque ones in scene order, then the lines (bands facing the camera)
// and particles (small turning chips) as depth-tested triangles, then the
// outline fills of immediate draws (see BuiltinShaders.h) around the renderer
// of the same mesh at the same place, then the transparent meshes far to
// near. Faces are flat shaded from a fixed light above the scene (see
// LightDirection, kAmbient) and culled when they face away; that happens
// where the commands are drawn. Meshes wholly off the viewport or behind the
// camera are left out. Skinned renderers draw their mesh in the rest pose.
// Immediate draws (Graphics) for the camera join the world like renderers;
// outline masks draw nothing. Without a main camera it draws nothing.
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
