#pragma once

#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace VLGameplay {

class MeshFilterExt {
public:
    MeshFilterExt() = delete;

    // The filter's shared mesh made ready to be rebuilt: a new dynamic mesh
    // when it has none, else the old one cleared, renamed and without
    // sub-meshes. Null for a missing filter.
    static std::shared_ptr<engine::Mesh> PrepareNewShared(engine::MeshFilter* filter, const std::string& name);
    // Per-vertex tangents of the shared mesh from its positions, first texture
    // coordinates and normals. Nothing happens without texture coordinates, or
    // (with a warning) when the lists do not match the vertex count.
    static void CalculateTangents(engine::MeshFilter* filter);
};

}  // namespace VLGameplay
