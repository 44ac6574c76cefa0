#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Draws the mesh of its object's MeshFilter, one material per sub-mesh, in
// the world pass seen through the main camera (see WorldRenderer).
//
// Fill amounts: a material (or property block) float "_FillAmount" hides the
// mesh from its local -x end, "_FillAmount_1" from its local +x end; 1 (or a
// missing property) shows all, 0 hides all.
class MeshRenderer : public Renderer {
public:
    static constexpr const char* kFillFromMinX = "_FillAmount";
    static constexpr const char* kFillFromMaxX = "_FillAmount_1";

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    // The mesh of the MeshFilter on the same object; null when none.
    const Mesh* mesh() const;
    Bounds bounds() const override;
};

}  // namespace engine
