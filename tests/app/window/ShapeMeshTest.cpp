#include <gtest/gtest.h>

#include <vector>

#include "app/window/ShapeMesh.h"

namespace {

using app::ShapeMesh;

SDL_Vertex At(float x, float y) {
    SDL_Vertex v{};
    v.position = {x, y};
    v.color = {255, 255, 255, 255};
    return v;
}

// Only the outer edges of a mesh get a feathered rim: an edge two triangles
// share stays bare, whichever way round each gives it and even when its ends
// differ by less than the snap of 1/64 pixel.
TEST(ShapeMeshFeather, RimsOnlyTheEdgesNoTwoTrianglesShare) {
    struct Case {
        const char* what;
        std::vector<SDL_Vertex> corners;
        size_t rims;
    };
    const Case cases[] = {
        {"one triangle", {At(0, 0), At(10, 0), At(0, 10)}, 3},
        {"a square of two", {At(0, 0), At(10, 0), At(0, 10), At(10, 0), At(10, 10), At(0, 10)}, 4},
        {"a square, the shared edge off by a hair",
         {At(0, 0), At(10, 0), At(0, 10), At(10.001f, 0), At(10, 10), At(0, 10.002f)}, 4},
        {"two triangles apart", {At(0, 0), At(10, 0), At(0, 10), At(20, 0), At(30, 0), At(20, 10)}, 6},
        {"a fan of four round a centre",
         {At(5, 5), At(0, 0), At(10, 0), At(5, 5), At(10, 0), At(10, 10), At(5, 5), At(10, 10), At(0, 10),
          At(5, 5), At(0, 10), At(0, 0)},
         4},
        {"a last corner short of a triangle is left out", {At(0, 0), At(10, 0), At(0, 10), At(3, 3)}, 3},
    };
    for (const Case& c : cases) {
        ShapeMesh mesh;
        mesh.AddFeatheredTriangles(c.corners);
        const size_t triangles = c.corners.size() / 3;
        EXPECT_EQ(mesh.indices().size(), 3 * triangles + 6 * c.rims) << c.what;
        EXPECT_EQ(mesh.vertices().size(), 3 * triangles + 4 * c.rims) << c.what;
        // Each rim fades from the edge to nothing outside it.
        size_t clear = 0;
        for (const SDL_Vertex& v : mesh.vertices()) clear += v.color.a == 0 ? 1 : 0;
        EXPECT_EQ(clear, 2 * c.rims) << c.what;
    }
}

}  // namespace
