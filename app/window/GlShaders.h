#pragma once

#include <epoxy/gl.h>

namespace app {

// The painter's shader programs (OpenGL 3.3 core), compiled and linked in the
// current context. A failure logs the driver's message and leaves 0.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// Flat-shaded meshes lit from one direction, with instanced world matrices,
// colours and fill cuts; also draws outlines (pushed out along a direction).
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
// Screen shapes: plain coloured triangles, rounded boxes, outline bands and
// soft shadows by signed distance; glyphs from the atlas through the same
// vertices (apart, so shapes never pay for a texture read).
extern const char* const kShapeVertexShader;
extern const char* const kShapeFragmentShader;
extern const char* const kGlyphFragmentShader;
// The ripple overlay: what was drawn so far, bent through a moving glass ring.
extern const char* const kRippleVertexShader;
extern const char* const kRippleFragmentShader;

}  // namespace app
