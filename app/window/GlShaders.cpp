/*
 * Compiles and links GLSL programs and holds the shader sources they are built from. BuildProgram
 * compiles a vertex and a fragment stage, links them and hands the caller a program to own, or 0
 * after logging the driver's message. The sources agree on attribute locations and varying names,
 * so a change to an output in one stage must be matched in the stage it is linked with.
 */
#include "app/window/GlShaders.h"

#include <string>

#include "core/debug/Debugger.h"

namespace app {

namespace {

using ZUDiru::Debugging::Debugger;

// Returns a shader the caller must delete, or 0 once the failed one has been deleted here.
GLuint Compile(const char* name, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    Debugger::Error(std::string("Window: the ") + name + " shader does not compile: " + log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // Compiled even if the vertex stage failed, so one run logs the errors of both.
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader just marks it; GL frees it when the program goes, so the caller
    // has one object to manage.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
    Debugger::Error(std::string("Window: the ") + name + " program does not link: " + log);
    glDeleteProgram(program);
    return 0;
}

// The outline branch moves each vertex along aDir in view space by uOutline pixels. Clip space
// spans 2 units over the viewport, so 2 pixels at 800 wide is 2 * 2 / 800 = 0.005, and the factor
// clip.w cancels the later perspective divide. The divisor's floor of 0.5 shrinks the push for
// directions pointing mostly along the view: across 0.2 gives 0.4 of the width. The small depth
// offset pulls outlines toward the viewer, and aTint is left out of their colour.
const char* const kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aTint;
layout(location = 2) in vec3 aDir;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec2 iShow;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uOutline;     // pixels; 0 for a plain mesh
uniform vec2 uViewport;     // pixels
out vec3 vWorld;
out vec4 vColor;
out float vLocalX;
flat out vec2 vShow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec4 clip = uProj * (uView * world);
    if (uOutline > 0.0) {
        vec3 d = mat3(uView) * (mat3(model) * aDir);
        float len = length(d);
        if (len > 1e-6) {
            d /= len;
            float across = length(d.xy);
            clip.xy += d.xy / max(across, 0.5) * 2.0 * uOutline / uViewport * clip.w;
        }
        clip.z -= 2e-4 * clip.w;
        vColor = iColor;
    } else {
        vColor = iColor * aTint;
    }
    vWorld = world.xyz;
    vLocalX = aPos.x;
    vShow = iShow;
    gl_Position = clip;
}
)";

// The screen derivatives of the world position span the triangle's plane, so their cross product
// gives a face normal without a normal attribute. It is turned toward the eye, which lights both
// sides alike, and a degenerate one falls back to straight up. With uAmbient 0.3 and a dot product
// of 0.5, k is 0.3 + 0.7 * 0.5 = 0.65; uLight must have unit length for that scale to hold.
const char* const kMeshFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
in float vLocalX;
flat in vec2 vShow;
uniform vec4 uEye;        // w 1: the eye's position; w 0: a direction toward it
uniform vec3 uLight;      // toward the light
uniform float uAmbient;
uniform float uOutline;
out vec4 fragColor;
void main() {
    if (vLocalX < vShow.x || vLocalX > vShow.y) discard;
    if (uOutline > 0.0) {
        fragColor = vColor;
        return;
    }
    vec3 n = cross(dFdx(vWorld), dFdy(vWorld));
    float len = length(n);
    n = len > 1e-12 ? n / len : vec3(0.0, 1.0, 0.0);
    vec3 toEye = uEye.w > 0.5 ? uEye.xyz - vWorld : uEye.xyz;
    if (dot(n, toEye) < 0.0) n = -n;
    float k = uAmbient + (1.0 - uAmbient) * max(0.0, dot(n, uLight));
    fragColor = vec4(min(vColor.rgb * k, vec3(1.0)), vColor.a);
}
)";

// Maps target pixels to clip space: with left 100 and width 400, x 300 gives 200 / 400 * 2 - 1 =
// 0. As w is 1, aPos.z reaches the depth stage undivided.
const char* const kShapeVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;     // target pixels, y up; z: clip depth of world triangles
layout(location = 1) in vec4 aColor;
layout(location = 3) in vec4 aShape;   // the point from the shape's centre, the half size (pixels); glyphs: the texel
layout(location = 4) in vec4 aParams;  // corner radius, band or blur width, mode
uniform vec4 uView;  // the viewport in target pixels: left, bottom, width, height
out vec4 vColor;
out vec4 vShape;
flat out vec4 vParams;
void main() {
    vColor = aColor;
    vShape = aShape;
    vParams = aParams;
    gl_Position = vec4((aPos.xy - uView.xy) / uView.zw * 2.0 - 1.0, aPos.z, 1.0);
}
)";

// RoundBox is negative inside and positive outside, in pixels, so 0.5 - d fades the edge over one
// pixel. Mode 2 subtracts the same box shrunk by the band width: for width 3, d -1 gives 1 - 0 and
// d -5 gives 1 - 1. Mode 3 fades from half a blur inside to a full blur outside, then squares the
// result. Mode 0 keeps full coverage.
const char* const kShapeFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec4 vShape;
flat in vec4 vParams;
out vec4 fragColor;
float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    // A software rasteriser runs every branch for every pixel: the distance
    // is worked out once, and each mode picks its own coverage from it.
    int mode = int(vParams.z + 0.5);
    float d = RoundBox(vShape.xy, vShape.zw, vParams.x);
    float fill = clamp(0.5 - d, 0.0, 1.0);
    float a = 1.0;
    if (mode == 1) {
        a = fill;
    } else if (mode == 2) {
        a = fill - clamp(0.5 - (d + vParams.y), 0.0, 1.0);
    } else if (mode == 3) {
        float blur = max(vParams.y, 1.0);
        a = 1.0 - smoothstep(-0.5 * blur, blur, d);
        a *= a;
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Pixel centres interpolate to texel centres, such as 7.5, which ivec2 cuts to texel 7. The red
// channel is the glyph's coverage.
const char* const kGlyphFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    // Glyphs sit on whole pixels at their own size: one texel a pixel.
    fragColor = vec4(vColor.rgb, vColor.a * texelFetch(uGlyphs, ivec2(vShape.xy), 0).r);
}
)";

const char* const kRippleVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;  // target pixels, y up
uniform vec4 uView;  // the viewport in target pixels: left, bottom, width, height
void main() { gl_Position = vec4((aPos - uView.xy) / uView.zw * 2.0 - 1.0, 0.0, 1.0); }
)";

// The ring lies uSize either side of radius uProgress: with 0.3 and 0.1, r 0.35 gives band 0.5 and
// an envelope of 0.75 squared, 0.5625. The envelope reaches 0 at both rims, so the bent image
// joins the untouched scene without a seam. An arc width below 1 is a fraction of a turn whose
// weight fades to 0 at its ends; 0 or less draws no ring. The highlight peaks inside the ring, at
// band -0.35.
const char* const kRippleFragmentShader = R"(#version 330 core
uniform sampler2D uScene;
uniform vec2 uTarget;
uniform vec4 uArea;  // left, bottom, width, height (pixels)
uniform vec2 uAspect;
uniform float uSize;
uniform float uProgress;
uniform float uArcWidth;
uniform float uArcStart;
uniform float uSpeed;
uniform float uMagnification;
uniform float uTime;
out vec4 fragColor;
const float kPi = 3.14159265;
const float kTurnsPerSecond = 0.04;
void main() {
    vec2 uv = gl_FragCoord.xy / uTarget;
    float u = (gl_FragCoord.x - uArea.x) / uArea.z;
    float v = (gl_FragCoord.y - uArea.y) / uArea.w;
    float px = (u - 0.5) * uAspect.x, py = (v - 0.5) * uAspect.y;
    float r = sqrt(px * px + py * py);
    float band = (r - uProgress) / max(uSize, 1e-4);
    float light = 0.0;
    if (r > 1e-5 && abs(band) < 1.0 && uArcWidth > 0.0) {
        float weight = 1.0;
        bool inArc = true;
        if (uArcWidth < 1.0) {
            float turn = atan(py, px) / (2.0 * kPi) - uArcStart - uTime * uSpeed * kTurnsPerSecond;
            turn -= floor(turn);
            inArc = turn < uArcWidth;
            float t = sin(kPi * turn / uArcWidth);
            weight = t * t;
        }
        if (inArc) {
            float envelope = 1.0 - band * band;
            envelope *= envelope;
            float breath = 0.75 + 0.25 * sin(uTime * uSpeed * 2.0);
            float push = uMagnification * sin(band * kPi) * envelope * weight * breath;
            uv.x += -px / r * push / uAspect.x * uArea.z / uTarget.x;
            uv.y += -py / r * push / uAspect.y * uArea.w / uTarget.y;
            float crest = max(0.0, 1.0 - abs(band + 0.35) * 2.5);
            light = 0.22 * crest * crest * weight * breath;
        }
    }
    vec3 seen = texture(uScene, clamp(uv, vec2(0.0), vec2(1.0))).rgb;
    fragColor = vec4(min(seen + vec3(light), vec3(1.0)), 1.0);
}
)";

}  // namespace app
