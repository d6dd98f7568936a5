#include "app/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "app/Deformer.h"
#include "app/GlDriver.h"
#include "app/Mipmaps.h"
#include "app/StartTimings.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/SceneGraph.h"
#include "engine/Time.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace app {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

// One program per kind of material, each compiled once: a software renderer pays for every
// instruction a fragment runs, so no program carries another kind's work.
enum class Kind { LIT, LIT_FLAT, UNLIT, FOG, TEXTURED, TEXT, COUNT };

const char* kKindDefines[] = {
    "#define LIT\n",
    "#define LIT\n#define FLAT\n",
    "",
    "#define FOG\n",
    "#define TEXTURED\n#define NO_EMISSION\n",
    "#define TEXT\n#define NO_EMISSION\n",
};

const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance (or one value for a whole draw): what one renderer's draw differs in.
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMat;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec3 iEmission;
uniform mat4 uViewProj;
out vec4 vColor;
#ifndef NO_EMISSION
flat out vec3 vEmission;
#endif
#if defined(LIT) || defined(FOG)
out vec3 vWorld;
#endif
#ifdef LIT
out vec3 vNormal;
#endif
#if defined(TEXTURED) || defined(TEXT)
out vec2 vUv;
#endif
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vColor = iColor * aColor;
#ifndef NO_EMISSION
  vEmission = iEmission;
#endif
#if defined(LIT) || defined(FOG)
  vWorld = w.xyz;
#endif
#ifdef LIT
  vNormal = iNormalMat * aNormal;
#endif
#if defined(TEXTURED) || defined(TEXT)
  vUv = aUv;
#endif
  gl_Position = uViewProj * w;
}
)";

const char* kFragmentShader = R"(
precision highp float;
in vec4 vColor;
#ifndef NO_EMISSION
flat in vec3 vEmission;
#endif
#if defined(LIT) || defined(FOG)
in vec3 vWorld;
#endif
#ifdef LIT
in vec3 vNormal;
uniform vec3 uLightDir; // towards the light
uniform vec3 uViewDir;  // the camera's forward
uniform vec3 uHalfDir;  // halfway between the light and the viewer
#endif
#if defined(TEXTURED) || defined(TEXT)
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef FOG
uniform vec4 uFogColor;
uniform float uFogStart;
uniform float uFogHeight;
uniform float uFogFade;
#endif
out vec4 oColor;
void main() {
  vec4 c = vColor;
#ifdef TEXTURED
  c *= texture(uTex, vUv);
#endif
#ifdef TEXT
  c.a *= texture(uTex, vUv).r;
#endif
#ifdef LIT
#ifdef FLAT
  // A mesh without normals is shaded flat, face by face.
  vec3 n = dot(vNormal, vNormal) > 1e-6 ? normalize(vNormal)
                                        : normalize(cross(dFdx(vWorld), dFdy(vWorld)));
#else
  vec3 n = normalize(vNormal);
#endif
  float away = dot(n, uViewDir);
  if (away > 0.0) {  // both sides face the viewer
    n = -n;
    away = -away;
  }
  float diffuse = max(dot(n, uLightDir), 0.0);
  float light = (0.56 + 0.5 * diffuse) * (0.8 + 0.2 * min(-away, 1.0));
  // A soft gloss on the rounded edges: the 48th power, by squaring.
  float g = max(dot(n, uHalfDir), 0.0);
  float g2 = g * g;
  float g4 = g2 * g2;
  float g16 = g4 * g4;
  g16 *= g16;
  c.rgb = c.rgb * light + vec3(g16 * g16 * g16 * 0.12);
#endif
#ifdef FOG
  // Below its start the fog turns the colour to its own and, by uFogFade, thins it out.
  float f = clamp((uFogStart - vWorld.y) / max(uFogHeight, 0.001), 0.0, 1.0);
  c.rgb = mix(c.rgb, uFogColor.rgb, f);
  c.a *= 1.0 - f * uFogFade;
#endif
#ifndef NO_EMISSION
  c.rgb += vEmission;
#endif
  oColor = c;
}
)";

GLuint Compile(GLenum type, const char* defines, const char* src) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {"#version 300 es\n", defines, src};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    engine::Log::Error(std::string("shader: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

struct Vertex {
  float p[3], n[3], uv[2], c[4];
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  uint64_t id = 0, version = 0;
  std::vector<uint32_t> starts;  // submesh index offsets, with the end appended
  int64_t lastUsed = 0;
  size_t vertexCount = 0;
  std::vector<float> signature;  // of the modifiers that made a deformed copy
  bool valid = true;             // every index names a vertex
  bool hasNormals = false;       // every vertex has one: lit without finding faces
  bool closed = false;           // a closed solid wound outward: its back faces never show
  // Makes its GL objects when it has none; true when it did (the layout is still to be set).
  bool Create() {
    if (vao) return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    return true;
  }
  void Release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
    vao = vbo = ebo = 0;
  }
};

struct GpuTexture {
  GLuint tex = 0;
  uint64_t id = 0, version = 0;
  int64_t lastUsed = 0;
  // The texture as vertex colours, for magnified draws (see TexelGrid); tried once a version.
  GpuMesh grid;
  // The grid's vertices and colours, for folding it into a backdrop.
  std::unique_ptr<engine::Mesh> gridMesh;
  uint64_t gridVersion = 0;
  bool gridTried = false, hasGrid = false;
  void Release() {
    if (tex) glDeleteTextures(1, &tex);
    tex = 0;
    grid.Release();
  }
};

void SetupLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, c)));
}

// What one draw of a mesh differs in from the next, read per instance: every renderer of one
// mesh and program in a row of the draw list is one draw call.
struct Instance {
  float model[16];    // column-major
  float normal[9];    // the normal matrix, column-major
  float color[4];     // the tint, times the vertex colour
  float emission[3];  // added after lighting
};

constexpr GLuint kModelAttrib = 4, kNormalAttrib = 8, kColorAttrib = 11, kEmissionAttrib = 12;

void NormalMatrix(const Matrix4x4& model, float out[9]);

Instance MakeInstance(const Matrix4x4& model, Color color, Color emission, bool lit) {
  Instance in;
  std::memcpy(in.model, model.data(), sizeof in.model);
  if (lit) {
    NormalMatrix(model, in.normal);
  } else {
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(in.normal, identity, sizeof in.normal);
  }
  const float c[4] = {color.r, color.g, color.b, color.a},
              e[3] = {emission.r, emission.g, emission.b};
  std::memcpy(in.color, c, sizeof c);
  std::memcpy(in.emission, e, sizeof e);
  return in;
}

// Points the bound vertex array's instance attributes at the bound array buffer's instances
// from `first` on.
void PointInstances(size_t first) {
  const GLsizei stride = sizeof(Instance);
  auto attrib = [&](GLuint loc, GLint n, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(first * sizeof(Instance) + offset));
    glVertexAttribDivisor(loc, 1);
  };
  for (GLuint c = 0; c < 4; ++c)
    attrib(kModelAttrib + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
  for (GLuint c = 0; c < 3; ++c)
    attrib(kNormalAttrib + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
  attrib(kColorAttrib, 4, offsetof(Instance, color));
  attrib(kEmissionAttrib, 3, offsetof(Instance, emission));
}

// One instance for draws without instance arrays (sprites, the UI, the backdrop).
void SetPlainInstance(const Instance& in) {
  for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(kModelAttrib + c, in.model + c * 4);
  for (GLuint c = 0; c < 3; ++c) glVertexAttrib3fv(kNormalAttrib + c, in.normal + c * 3);
  glVertexAttrib4fv(kColorAttrib, in.color);
  glVertexAttrib3fv(kEmissionAttrib, in.emission);
}

std::vector<Vertex> Interleave(const engine::Mesh& m, const std::vector<Vector3>* positions,
                               const std::vector<Vector3>* normals) {
  const std::vector<Vector3>& pos = positions ? *positions : m.vertices;
  const std::vector<Vector3>& nor = normals && normals->size() == pos.size() ? *normals : m.normals;
  std::vector<Vertex> out(pos.size());
  for (size_t i = 0; i < pos.size(); ++i) {
    // No normal: the shader finds the face's own.
    Vector3 n = i < nor.size() ? nor[i] : Vector3::zero();
    engine::Vector2 uv = i < m.uv.size() ? m.uv[i] : engine::Vector2{};
    Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    out[i] = {{pos[i].x, pos[i].y, pos[i].z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
  }
  return out;
}

// A texture as a grid of its own texels' colours over the unit quad: drawn magnified, vertex
// colours interpolate between texel centres as the texture's filter does (clamped beyond the
// outer centres), and a software renderer reads no texture. Only when a grid of at most 32
// cells a side reproduces every texel within a few levels: gradients and soft shapes, never
// sharp edges or fine detail.
bool TexelGrid(const engine::Sprite& s, engine::Mesh& out) {  // out: a fresh mesh
  const int w = s.width, h = s.height;
  auto texel = [&](int x, int y, int c) {
    return static_cast<float>(s.rgba[(static_cast<size_t>(y) * w + x) * 4 + c]);
  };
  // The texels whose centres carry grid lines along an axis of n texels, `cells` apart at most.
  auto centres = [](int n, int cells) {
    std::vector<int> k;
    const int step = std::max(1, (n - 1 + cells - 1) / cells);
    for (int i = 0; i < n - 1; i += step) k.push_back(i);
    k.push_back(n - 1);
    return k;
  };
  constexpr float kMaxError = 4;  // of 255
  for (int cells : {8, 16, 32}) {
    const std::vector<int> kx = centres(w, cells), ky = centres(h, cells);
    // Where each texel falls between the centres, and its value from the grid's triangles
    // (each cell cut along the diagonal from its lower left corner).
    bool close = true;
    for (int y = 0; y < h && close; ++y) {
      const size_t j =
          std::max<size_t>(1, std::upper_bound(ky.begin(), ky.end(), y) - ky.begin()) - 1;
      const size_t j1 = std::min(j + 1, ky.size() - 1);
      const float fy = j1 == j ? 0 : static_cast<float>(y - ky[j]) / (ky[j1] - ky[j]);
      for (int x = 0; x < w && close; ++x) {
        const size_t i =
            std::max<size_t>(1, std::upper_bound(kx.begin(), kx.end(), x) - kx.begin()) - 1;
        const size_t i1 = std::min(i + 1, kx.size() - 1);
        const float fx = i1 == i ? 0 : static_cast<float>(x - kx[i]) / (kx[i1] - kx[i]);
        for (int c = 0; c < 4 && close; ++c) {
          const float a = texel(kx[i], ky[j], c), b = texel(kx[i1], ky[j], c),
                      cc = texel(kx[i], ky[j1], c), d = texel(kx[i1], ky[j1], c);
          const float v =
              fx >= fy ? a + (b - a) * fx + (d - b) * fy : a + (cc - a) * fy + (d - cc) * fx;
          close = std::fabs(v - texel(x, y, c)) <= kMaxError;
        }
      }
    }
    if (!close) continue;
    // Lines at the quad's edges and at the chosen centres; the edges take the outer centres'
    // colours.
    auto lines = [](const std::vector<int>& k, int n, std::vector<float>& at,
                    std::vector<int>& of) {
      at = {0};
      of = {k.front()};
      if (n > 1)
        for (int i : k) {
          at.push_back((static_cast<float>(i) + 0.5f) / n);
          of.push_back(i);
        }
      at.push_back(1);
      of.push_back(k.back());
    };
    std::vector<float> ux, vy;
    std::vector<int> tx, ty;
    lines(kx, w, ux, tx);
    lines(ky, h, vy, ty);
    out.name = s.name + "_grid";
    for (size_t r = 0; r < vy.size(); ++r)
      for (size_t c = 0; c < ux.size(); ++c) {
        out.vertices.push_back({ux[c] - 0.5f, vy[r] - 0.5f, 0});
        out.colors.push_back({texel(tx[c], ty[r], 0) / 255, texel(tx[c], ty[r], 1) / 255,
                              texel(tx[c], ty[r], 2) / 255, texel(tx[c], ty[r], 3) / 255});
      }
    const uint32_t row = static_cast<uint32_t>(ux.size());
    for (uint32_t r = 0; r + 1 < vy.size(); ++r)
      for (uint32_t c = 0; c + 1 < row; ++c) {
        const uint32_t a = r * row + c, b = a + 1, d = a + row + 1, cc = a + row;
        out.indices.insert(out.indices.end(), {a, b, d, a, d, cc});
      }
    out.normals.assign(out.vertices.size(), Vector3::back());
    return true;
  }
  return false;
}

// A sprite's texel colour at (u, v) of its quad, filtered as a magnified draw reads it:
// bilinear between texel centres, clamped at the edges. No texture: white.
Color Filtered(const engine::Sprite* s, float u, float v) {
  if (!s || s->width <= 0 || s->height <= 0 ||
      s->rgba.size() < static_cast<size_t>(s->width * s->height * 4))
    return Color::white();
  const float tx = std::clamp(u * s->width - 0.5f, 0.0f, s->width - 1.0f),
              ty = std::clamp(v * s->height - 0.5f, 0.0f, s->height - 1.0f);
  const int x0 = static_cast<int>(tx), y0 = static_cast<int>(ty);
  const int x1 = std::min(x0 + 1, s->width - 1), y1 = std::min(y0 + 1, s->height - 1);
  const float fx = tx - x0, fy = ty - y0;
  float c[4];
  for (int k = 0; k < 4; ++k) {
    auto at = [&](int x, int y) {
      return s->rgba[(static_cast<size_t>(y) * s->width + x) * 4 + k] / 255.0f;
    };
    c[k] = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
           (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
  }
  return {c[0], c[1], c[2], c[3]};
}

// Normal matrix: the inverse transpose of the model's upper 3x3, column-major.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
  Matrix4x4 it = model.inverse().transpose();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = it.m[c][r];
}

// Property names, made once: looked up for every draw.
const std::string kMainColor = "_MainColor", kColor = "_Color", kEmissionColor = "_EmissionColor",
                  kFogColor = "_FogColor", kFogYStartPos = "_FogYStartPos",
                  kFogHeight = "_FogHeight", kFogFade = "_FogFade";

Color MaterialColor(const engine::Material& m) {
  if (m.HasProperty(kMainColor)) return m.GetColor(kMainColor);
  if (m.HasProperty(kColor)) return m.GetColor(kColor);
  return Color::white();
}

// A sprite's colour, tinted by its material's.
Color SpriteColor(const engine::SpriteRenderer& s) {
  if (!s.material) return s.color;
  const Color m = MaterialColor(*s.material);
  return {s.color.r * m.r, s.color.g * m.g, s.color.b * m.b, s.color.a * m.a};
}

// Whether a model turns its meshes inside out (an odd number of mirrored axes).
bool Mirrors(const Matrix4x4& model) {
  const Vector3 x = model.MultiplyVector(Vector3::right()), y = model.MultiplyVector(Vector3::up()),
                z = model.MultiplyVector(Vector3::forward());
  return Vector3::Dot(x, Vector3::Cross(y, z)) < 0;
}

// Sprites below this render queue are backdrops: behind the whole scene, whatever their depth.
constexpr int kFirstSceneQueue = 2000;

// Below this alpha a blended draw changes no pixel by a visible step.
constexpr float kClear = 0.001f;

// Whether a model squashes its local `axis` flat: a sprite's quad squashed along x or y, or a
// mesh along two axes, covers no pixel (glow pillars at rest, parts scaled in from nothing).
bool Flattens(const Matrix4x4& model, Vector3 axis) {
  return model.MultiplyVector(axis).sqrMagnitude() < 1e-12f;
}

bool MeshCoversNothing(const Matrix4x4& model) {
  const int flat = Flattens(model, Vector3::right()) + Flattens(model, Vector3::up()) +
                   Flattens(model, Vector3::forward());
  return flat >= 2;
}

Kind MeshKind(const engine::Material& m, const GpuMesh& g) {
  if (m.shader == "unlit" || m.shader == "sprite") return Kind::UNLIT;
  if (m.shader == "fog") return Kind::FOG;
  return g.hasNormals ? Kind::LIT : Kind::LIT_FLAT;
}

struct Program {
  GLuint id = 0;
  GLint uViewProj = -1, uTex = -1, uLightDir = -1, uViewDir = -1, uHalfDir = -1, uFogColor = -1,
        uFogStart = -1, uFogHeight = -1, uFogFade = -1;
  uint64_t viewStamp = 0;  // the view its camera uniforms were set for
};

bool Link(Program& p, Kind kind) {
  const char* defines = kKindDefines[static_cast<int>(kind)];
  GLuint vs = Compile(GL_VERTEX_SHADER, defines, kVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, kFragmentShader);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    engine::Log::Error("renderer: a shader program does not link");
    return false;
  }
  auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.uViewProj = u("uViewProj");
  p.uTex = u("uTex");
  p.uLightDir = u("uLightDir");
  p.uViewDir = u("uViewDir");
  p.uHalfDir = u("uHalfDir");
  p.uFogColor = u("uFogColor");
  p.uFogStart = u("uFogStart");
  p.uFogHeight = u("uFogHeight");
  p.uFogFade = u("uFogFade");
  glUseProgram(p.id);
  if (p.uTex >= 0) glUniform1i(p.uTex, 0);
  return true;
}

// The component as a T when it is one: the drawn classes are final, so a type compare does
// instead of a search of the class tree, for every component of every object every frame.
template <class T>
const T* As(const engine::Component* c) {
  static_assert(std::is_final_v<T>);
  return typeid(*c) == typeid(T) ? static_cast<const T*>(c) : nullptr;
}

enum class ItemKind { MESH, SPRITE };

// The order a frame draws in: the opaque scene, the backdrop, then blended draws.
enum class Phase { OPAQUE, BACKDROP, BLENDED };

struct Item {
  ItemKind kind = ItemKind::MESH;
  int queue = 2000;
  int sortingOrder = 0;
  float depth = 0;  // view-space distance
  bool blend = false;
  Phase phase = Phase::OPAQUE;
  size_t order = 0;  // scene order, keeps ties stable
  const engine::MeshRenderer* meshRenderer = nullptr;
  const engine::SpriteRenderer* spriteRenderer = nullptr;
  const engine::Material* material = nullptr;
  size_t submesh = 0;
  Kind program = Kind::UNLIT;  // of a mesh
  size_t instance = 0;         // of a mesh, in the frame's instance buffer
  size_t rank = 0;             // of its opaque group
  Matrix4x4 model;
  const GpuMesh* gpu = nullptr;  // of a mesh, or a sprite's texel grid
  int cull = 0;                  // of a mesh: 0 both sides, 1 back faces dropped, -1 mirrored
  GLuint texture = 0;            // of a sprite read from its texture
  bool magnified = false;        // a sprite's texture, all over its quad
  bool underlaid = false;        // a backdrop whose place a folded sprite takes
};

}  // namespace

// Every edge (between points, not indices:
// bands repeat their outline's points) is shared by exactly two triangles running it in
// opposite directions, and every triangle's winding agrees with its vertices' normals. From
// outside, such a mesh shows only the sides that face the camera.
bool ClosedOutward(const engine::Mesh& m) {
  if (m.indices.empty() || m.indices.size() % 3 != 0 || m.normals.size() < m.vertices.size())
    return false;
  std::map<std::tuple<float, float, float>, uint32_t> points;
  std::vector<uint32_t> weld(m.vertices.size());
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const Vector3& v = m.vertices[i];
    weld[i] = points.emplace(std::tuple(v.x, v.y, v.z), static_cast<uint32_t>(points.size()))
                  .first->second;
  }
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    if (a >= weld.size() || b >= weld.size() || c >= weld.size()) return false;
    const uint32_t wa = weld[a], wb = weld[b], wc = weld[c];
    // A triangle with a repeated point covers nothing; its edges cancel out.
    if (wa == wb || wb == wc || wc == wa) continue;
    const Vector3 face =
        Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (Vector3::Dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) return false;
    for (auto e : {std::pair(wa, wb), std::pair(wb, wc), std::pair(wc, wa)})
      if (++edges[e] > 1) return false;
  }
  for (const auto& [e, n] : edges)
    if (!edges.count({e.second, e.first})) return false;
  return true;
}

struct Renderer::Impl {
  Program programs[static_cast<int>(Kind::COUNT)];
  Program* current = nullptr;
  // The view the programs draw with: projection, light and camera direction.
  uint64_t viewStamp = 0;
  Matrix4x4 viewProj;
  Vector3 lightDir, viewDir;
  bool software = false;   // no GPU: multisampling costs the CPU
  GpuMesh quad;            // unit sprite quad in the x-y plane
  GpuMesh stream;          // UI geometry, rewritten per element
  GLuint instanceVbo = 0;  // the frame's mesh instances
  std::vector<Instance> instances;
  GLuint fontTex = 0;
  GLuint whiteTex = 0;
  // Samples without mipmaps, for textures only ever magnified on screen: the same picture,
  // and a software renderer skips the level of detail and the second level's reads.
  GLuint magnifiedSampler = 0;
  std::unordered_map<const engine::Mesh*, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuMesh> deformed;  // by mesh renderer id
  std::unordered_map<const engine::Sprite*, GpuTexture> textures;
  // Whether a mesh (by id, at a version) is a closed solid: found once, shared by its plain
  // upload and every deformed copy of it.
  std::unordered_map<uint64_t, std::pair<uint64_t, bool>> closedMeshes;
  int64_t frame = 0;
  // Multisampled frame, resolved into the target.
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  // Single-sample copy of the multisampled picture, made only when the target refuses the
  // resolve (a window's own framebuffer may have another colour format, and a multisampled
  // blit must not convert formats).
  GLuint resolveFbo = 0, resolveColor = 0;
  int msWidth = 0, msHeight = 0, msSamples = 0, msAsked = 0;
  int refusedSamples = 0;  // asked for, granted beyond the cap
  unsigned resolvedInto = 0;
  enum class Resolve { UNTRIED, DIRECT, COPY } resolve = Resolve::UNTRIED;
  std::vector<Vector3> scratch, scratchNormals;
  // A blended sprite right over the backdrop, composited with it on the CPU: one pass over
  // those pixels instead of two.
  GpuMesh folded;
  std::vector<Vertex> foldedVerts;
  Matrix4x4 foldedModel;

  ~Impl() {
    for (auto& [k, m] : meshes) m.Release();
    for (auto& [k, m] : deformed) m.Release();
    for (auto& [k, t] : textures) t.Release();
    quad.Release();
    stream.Release();
    folded.Release();
    if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
    if (fontTex) glDeleteTextures(1, &fontTex);
    if (whiteTex) glDeleteTextures(1, &whiteTex);
    if (magnifiedSampler) glDeleteSamplers(1, &magnifiedSampler);
    ReleaseMultisample();
    for (Program& p : programs)
      if (p.id) glDeleteProgram(p.id);
  }

  void SetView(const Matrix4x4& vp, Vector3 light, Vector3 forward) {
    viewProj = vp;
    lightDir = light;
    viewDir = forward;
    ++viewStamp;
    current = nullptr;
  }

  // Switches to the program of `kind`, bringing its camera uniforms up to date.
  Program& Use(Kind kind) {
    Program& p = programs[static_cast<int>(kind)];
    if (current != &p) {
      glUseProgram(p.id);
      current = &p;
    }
    if (p.viewStamp != viewStamp) {
      glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, viewProj.data());
      if (p.uLightDir >= 0) glUniform3f(p.uLightDir, lightDir.x, lightDir.y, lightDir.z);
      if (p.uViewDir >= 0) glUniform3f(p.uViewDir, viewDir.x, viewDir.y, viewDir.z);
      if (p.uHalfDir >= 0) {
        const Vector3 h = (lightDir - viewDir).normalized();
        glUniform3f(p.uHalfDir, h.x, h.y, h.z);
      }
      p.viewStamp = viewStamp;
    }
    return p;
  }

  void ReleaseMultisample() {
    if (msFbo) glDeleteFramebuffers(1, &msFbo);
    if (msColor) glDeleteRenderbuffers(1, &msColor);
    if (msDepth) glDeleteRenderbuffers(1, &msDepth);
    ReleaseResolveCopy();
    msFbo = msColor = msDepth = 0;
    msWidth = msHeight = msSamples = msAsked = 0;
  }

  void ReleaseResolveCopy() {
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (resolveColor) glDeleteRenderbuffers(1, &resolveColor);
    resolveFbo = resolveColor = 0;
    resolve = Resolve::UNTRIED;
  }

  // The framebuffer to draw into: a multisampled one when anti-aliasing is on, 0 for the
  // target itself. A window's frame is always drawn in a framebuffer of ours and copied: the
  // window has no depth buffer of its own, and a software renderer's own buffers cost it far
  // more memory. `cap`: the front end's most samples per pixel (0: none).
  GLuint PrepareMultisample(int w, int h, int requested, unsigned target, int cap) {
    if (cap > 0) requested = std::min(requested, cap);
    GLint maxSamples = 0;
    if (requested > 1) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = MultisampleCount(requested, maxSamples, software);
    if (samples == refusedSamples) samples = 0;
    if (samples <= 1) {
      if (target != 0) {
        if (msFbo) ReleaseMultisample();
        return 0;
      }
      samples = 1;
    }
    if (msFbo && msWidth == w && msHeight == h && msAsked == samples) return msFbo;
    ReleaseMultisample();
    glGenFramebuffers(1, &msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    glGenRenderbuffers(1, &msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor);
    const int asked = samples > 1 ? samples : 0;
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, asked, GL_RGBA8, w, h);
    // A driver may round the count up (llvmpipe offers 4 only): past a software renderer's
    // cap or the front end's, the frame is drawn single-sampled.
    GLint granted = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &granted);
    if ((software && granted > MultisampleCount(granted, granted, true)) ||
        (cap > 0 && granted > cap)) {
      ReleaseMultisample();
      refusedSamples = samples;
      return PrepareMultisample(w, h, 0, target, cap);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    glGenRenderbuffers(1, &msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, asked, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      ReleaseMultisample();
      return 0;
    }
    msWidth = w;
    msHeight = h;
    msSamples = granted;
    msAsked = samples;
    return msFbo;
  }

  static void Blit(GLuint from, GLuint to, int w, int h) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  // Resolves the multisampled picture into `target`: straight in when the target takes it,
  // else through the single-sample copy.
  void ResolveInto(unsigned target) {
    if (target != resolvedInto) ReleaseResolveCopy();
    resolvedInto = target;
    if (resolve != Resolve::COPY) {
      while (glGetError() != GL_NO_ERROR) {
      }
      Blit(msFbo, target, msWidth, msHeight);
      if (resolve == Resolve::DIRECT) return;
      if (glGetError() == GL_NO_ERROR) {
        resolve = Resolve::DIRECT;
        return;
      }
      resolve = Resolve::COPY;
    }
    if (!resolveFbo) {
      glGenFramebuffers(1, &resolveFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
      glGenRenderbuffers(1, &resolveColor);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, msWidth, msHeight);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                resolveColor);
    }
    Blit(msFbo, resolveFbo, msWidth, msHeight);
    Blit(resolveFbo, target, msWidth, msHeight);
  }

  void Upload(GpuMesh& g, const engine::Mesh& m, const std::vector<Vector3>* positions,
              const std::vector<Vector3>* normals, bool dynamic) {
    std::vector<Vertex> verts = Interleave(m, positions, normals);
    const bool fresh = g.Create();
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    if (!fresh && g.vertexCount == verts.size() && g.version == m.version) {
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
                      verts.data());
    } else {
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
                   verts.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                   GL_STATIC_DRAW);
      SetupLayout();
      g.starts = m.submeshStarts.empty() ? std::vector<uint32_t>{0} : m.submeshStarts;
      g.starts.push_back(static_cast<uint32_t>(m.indices.size()));
      // A broken mesh is not drawn (the GPU would read past its vertices).
      g.valid = true;
      for (uint32_t i : m.indices)
        if (i >= verts.size()) g.valid = false;
      for (uint32_t start : g.starts)
        if (start > m.indices.size()) g.valid = false;
      g.hasNormals = m.normals.size() >= verts.size();
      for (size_t i = 0; i < verts.size() && g.hasNormals; ++i)
        g.hasNormals = m.normals[i].sqrMagnitude() > 0.25f;
      g.closed = g.valid && IsClosed(m);
      if (!g.valid) engine::Log::Warning("mesh " + m.name + " has indices past its vertices");
    }
    glBindVertexArray(0);
    g.vertexCount = verts.size();
    g.version = m.version;
    g.id = m.instanceId();
  }

  bool IsClosed(const engine::Mesh& m) {
    auto [it, fresh] = closedMeshes.try_emplace(m.instanceId(), m.version, false);
    if (fresh || it->second.first != m.version) it->second = {m.version, ClosedOutward(m)};
    return it->second.second;
  }

  const GpuMesh* MeshFor(const engine::MeshRenderer& r) {
    const engine::Mesh& m = *r.mesh;
    std::vector<float> sig = DeformSignature(r.gameObject());
    if (!sig.empty()) {
      GpuMesh& g = deformed[r.instanceId()];
      if (g.id != m.instanceId()) {
        g.Release();
        g = GpuMesh{};
      }
      // Resting modifiers (the usual case between moves) keep last frame's vertices.
      if (g.vao == 0 || g.version != m.version || g.signature != sig) {
        DeformVertices(r.gameObject(), m, scratch, &scratchNormals);
        Upload(g, m, &scratch, &scratchNormals, true);
        g.signature = std::move(sig);
      }
      g.lastUsed = frame;
      return &g;
    }
    GpuMesh& g = meshes[&m];
    if (g.vao == 0 || g.id != m.instanceId() || g.version != m.version) {
      if (g.id != m.instanceId()) {
        g.Release();
        g = GpuMesh{};
      }
      Upload(g, m, nullptr, nullptr, false);
    }
    g.lastUsed = frame;
    return &g;
  }

  GLuint TextureFor(engine::Sprite* s) {
    if (!s || s->Pixels().empty() || s->width <= 0 || s->height <= 0 ||
        s->rgba.size() < static_cast<size_t>(s->width * s->height * 4))
      return whiteTex;
    GpuTexture& t = textures[s];
    if (t.tex == 0 || t.id != s->instanceId() || t.version != s->version) {
      if (!t.tex) glGenTextures(1, &t.tex);
      glBindTexture(GL_TEXTURE_2D, t.tex);
      UploadMipmapped(GL_RGBA8, GL_RGBA, 4, s->width, s->height, s->rgba.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      t.id = s->instanceId();
      t.version = s->version;
      t.gridTried = false;  // another sprite at this address may share the old one's version
    }
    t.lastUsed = frame;
    return t.tex;
  }

  // The grid that draws the sprite's texture magnified without reading it; null when the
  // texture needs reading (sharp or detailed, or none).
  const GpuMesh* GridFor(engine::Sprite* s) {
    if (!s || s->Pixels().empty() || s->width <= 0 || s->height <= 0 ||
        s->rgba.size() < static_cast<size_t>(s->width * s->height * 4))
      return nullptr;
    TextureFor(s);
    GpuTexture& t = textures[s];
    if (!t.gridTried || t.gridVersion != t.version) {
      t.gridTried = true;
      t.gridVersion = t.version;
      t.gridMesh = std::make_unique<engine::Mesh>();
      t.hasGrid = TexelGrid(*s, *t.gridMesh);
      if (t.hasGrid) Upload(t.grid, *t.gridMesh, nullptr, nullptr, false);
    }
    return t.hasGrid ? &t.grid : nullptr;
  }

  void DropUnused() {
    // Entries unused for a while belong to objects that are gone (or hidden); uploads are cheap.
    const int64_t keep = 120;
    for (auto it = meshes.begin(); it != meshes.end();)
      if (frame - it->second.lastUsed > keep) {
        it->second.Release();
        it = meshes.erase(it);
      } else {
        ++it;
      }
    for (auto it = deformed.begin(); it != deformed.end();)
      if (frame - it->second.lastUsed > keep) {
        it->second.Release();
        it = deformed.erase(it);
      } else {
        ++it;
      }
    for (auto it = textures.begin(); it != textures.end();)
      if (frame - it->second.lastUsed > keep) {
        it->second.Release();
        it = textures.erase(it);
      } else {
        ++it;
      }
    // Found again when next uploaded: cheaper than telling which meshes are gone.
    closedMeshes.clear();
  }

  // Whether a sprite's texture is magnified all over its quad (by two at least, a margin for
  // drivers that estimate the level of detail): through an orthographic camera a quad's
  // texels map to pixels by one linear map, whose inverse gives the texels per pixel.
  bool Magnified(const Matrix4x4& model, const engine::Sprite* s, int w, int h) const {
    if (!s || s->width <= 0 || s->height <= 0) return false;
    const Matrix4x4 mvp = viewProj * model;
    // Pixels per texel along the texture's u and v.
    const float ax = mvp.m[0][0] * 0.5f * w / s->width, ay = mvp.m[0][1] * 0.5f * h / s->width;
    const float bx = mvp.m[1][0] * 0.5f * w / s->height, by = mvp.m[1][1] * 0.5f * h / s->height;
    const float det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-9f) return false;
    // Squared texels per pixel along the screen's x and y, times det^2.
    const float alongX = by * by + ay * ay, alongY = bx * bx + ax * ax;
    return std::max(alongX, alongY) <= 0.25f * det * det;
  }

  // Folds the first blended draw into the backdrop when nothing drawn can tell: a magnified
  // soft sprite (a texel grid) facing an orthographic camera, behind every opaque draw in its
  // way, filling the view over one opaque backdrop sprite that fills it too. Its grid is drawn
  // opaque on the far plane, in the backdrop's place, with the backdrop's colour blended in at
  // every vertex (both are smooth there). Removes the folded item from `items`.
  void FoldIntoBackdrop(std::vector<Item>& items, const Matrix4x4& view) {
    Item* backdrop = nullptr;
    size_t first = items.size();
    for (size_t i = 0; i < items.size(); ++i) {
      Item& it = items[i];
      if (it.phase == Phase::BACKDROP) {
        if (backdrop || it.kind != ItemKind::SPRITE || it.blend || it.spriteRenderer->additive)
          return;
        backdrop = &it;
      } else if (it.phase == Phase::BLENDED) {
        first = i;
        break;
      }
    }
    if (!backdrop || first == items.size()) return;
    const Item& top = items[first];
    if (top.kind != ItemKind::SPRITE || !top.gpu || !top.magnified || top.spriteRenderer->additive)
      return;
    // The sprite's quad keeps one depth and its axes on the screen's.
    const Matrix4x4 mvp = viewProj * top.model, under = viewProj * backdrop->model;
    auto upright = [](const Matrix4x4& m) {
      return std::fabs(m.m[0][1]) < 1e-6f && std::fabs(m.m[1][0]) < 1e-6f &&
             std::fabs(m.m[0][2]) < 1e-6f && std::fabs(m.m[1][2]) < 1e-6f;
    };
    if (!upright(mvp) || !upright(under) || std::fabs(under.m[0][0]) < 1e-9f ||
        std::fabs(under.m[1][1]) < 1e-9f || std::fabs(mvp.m[0][0]) < 1e-9f ||
        std::fabs(mvp.m[1][1]) < 1e-9f)
      return;
    // The backdrop's quad coordinates of a screen point; the view's corners inside it.
    auto backdropUv = [&](float x, float y) {
      return engine::Vector2{(x - under.m[3][0]) / under.m[0][0] + 0.5f,
                             (y - under.m[3][1]) / under.m[1][1] + 0.5f};
    };
    // The view's corners inside both quads: the folded grid takes the backdrop's place.
    for (float x : {-1.0f, 1.0f})
      for (float y : {-1.0f, 1.0f}) {
        const engine::Vector2 uv = backdropUv(x, y);
        if (uv.x < -1e-4f || uv.x > 1 + 1e-4f || uv.y < -1e-4f || uv.y > 1 + 1e-4f) return;
        const float u = (x - mvp.m[3][0]) / mvp.m[0][0], v = (y - mvp.m[3][1]) / mvp.m[1][1];
        if (std::fabs(u) > 0.5f || std::fabs(v) > 0.5f) return;
      }
    // Where the sprite shows: its quad on the view.
    const float left = std::max(-1.0f, mvp.m[3][0] - 0.5f * std::fabs(mvp.m[0][0])),
                right = std::min(1.0f, mvp.m[3][0] + 0.5f * std::fabs(mvp.m[0][0])),
                bottom = std::max(-1.0f, mvp.m[3][1] - 0.5f * std::fabs(mvp.m[1][1])),
                top_ = std::min(1.0f, mvp.m[3][1] + 0.5f * std::fabs(mvp.m[1][1]));
    // Every opaque draw there lies in front of it (out of its way, it may be anywhere).
    for (const Item& it : items) {
      if (it.phase != Phase::OPAQUE) break;
      if (it.kind != ItemKind::MESH) return;
      const engine::Mesh& m = *it.meshRenderer->mesh;
      const Matrix4x4 toView = view * it.model, toScreen = viewProj * it.model;
      float farthest = -1e30f, x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
      for (int k = 0; k < 8; ++k) {
        const Vector3 corner(k & 1 ? m.boundsMax.x : m.boundsMin.x,
                             k & 2 ? m.boundsMax.y : m.boundsMin.y,
                             k & 4 ? m.boundsMax.z : m.boundsMin.z);
        farthest = std::max(farthest, toView.MultiplyPoint3x4(corner).z);
        const Vector3 p = toScreen.MultiplyPoint3x4(corner);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
      const bool apart = x1 < left || x0 > right || y1 < bottom || y0 > top_;
      if (!apart && farthest >= top.depth) return;
    }
    const engine::Mesh& grid = *textures[top.spriteRenderer->sprite].gridMesh;
    const Color tint = SpriteColor(*top.spriteRenderer),
                base = SpriteColor(*backdrop->spriteRenderer);
    const engine::Sprite* backdropSprite = backdrop->spriteRenderer->sprite;
    // The backdrop is taken at the grid's vertices only: between them its colour must stay
    // within a level of straight (a blown-up sprite's cells may span the whole view).
    if (!FoldKeepsBackdrop(grid, mvp, under, backdropSprite, base)) return;
    foldedVerts.resize(grid.vertices.size());
    for (size_t i = 0; i < grid.vertices.size(); ++i) {
      const Vector3& p = grid.vertices[i];
      const Vector3 screen = mvp.MultiplyPoint3x4(p);
      const engine::Vector2 uv = backdropUv(screen.x, screen.y);
      const Color b = Filtered(backdropSprite, uv.x, uv.y), c = grid.colors[i];
      const float a = c.a * tint.a;
      auto over = [&](float src, float dst) { return src * a + dst * (1 - a); };
      foldedVerts[i] = {{p.x, p.y, p.z},
                        {0, 0, -1},
                        {0, 0},
                        {over(c.r * tint.r, b.r * base.r), over(c.g * tint.g, b.g * base.g),
                         over(c.b * tint.b, b.b * base.b), a + b.a * base.a * (1 - a)}};
    }
    const bool fresh = folded.Create();
    glBindVertexArray(folded.vao);
    glBindBuffer(GL_ARRAY_BUFFER, folded.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(foldedVerts.size() * sizeof(Vertex)),
                 foldedVerts.data(), GL_STREAM_DRAW);
    if (fresh) SetupLayout();
    if (fresh || folded.id != grid.instanceId() || folded.version != grid.version ||
        folded.starts.back() != grid.indices.size()) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, folded.ebo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(grid.indices.size() * sizeof(uint32_t)),
                   grid.indices.data(), GL_STATIC_DRAW);
      folded.starts = {0, static_cast<uint32_t>(grid.indices.size())};
      folded.id = grid.instanceId();
      folded.version = grid.version;
    }
    glBindVertexArray(0);
    foldedModel = top.model;
    backdrop->underlaid = true;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(first));
  }

  // Whether a grid's cells on the view are small enough for the backdrop's colour, straight
  // between its texel centres and bending there, to be drawn straight across each of them
  // (within two levels).
  static bool FoldKeepsBackdrop(const engine::Mesh& grid, const Matrix4x4& mvp,
                                const Matrix4x4& under, const engine::Sprite* s, Color base) {
    // The grid's widest cell along either axis, on the view (its vertices run row by row).
    const std::vector<Vector3>& v = grid.vertices;
    size_t row = 1;
    while (row < v.size() && v[row].y == v[0].y) ++row;
    float cellX = 0, cellY = 0;
    for (size_t i = 1; i < row; ++i) cellX = std::max(cellX, v[i].x - v[i - 1].x);
    for (size_t i = row; i < v.size(); i += row) cellY = std::max(cellY, v[i].y - v[i - row].y);
    cellX *= std::fabs(mvp.m[0][0]);
    cellY *= std::fabs(mvp.m[1][1]);
    if (!s || s->width <= 0 || s->height <= 0 ||
        s->rgba.size() < static_cast<size_t>(s->width * s->height * 4))
      return true;  // plain white: nothing bends
    if (s->width * s->height > 4096) return false;
    // The steepest step between neighbouring texels, in levels per unit of the view.
    const float tints[4] = {base.r, base.g, base.b, base.a};
    auto texel = [&](int x, int y, int k) {
      return s->rgba[(static_cast<size_t>(y) * s->width + x) * 4 + k] * tints[k];
    };
    float stepX = 0, stepY = 0;
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x)
        for (int k = 0; k < 4; ++k) {
          if (x + 1 < s->width)
            stepX = std::max(stepX, std::fabs(texel(x + 1, y, k) - texel(x, y, k)));
          if (y + 1 < s->height)
            stepY = std::max(stepY, std::fabs(texel(x, y + 1, k) - texel(x, y, k)));
        }
    const float slopeX = stepX * s->width / std::fabs(under.m[0][0]),
                slopeY = stepY * s->height / std::fabs(under.m[1][1]);
    // A straight line across a bend is off by at most a quarter of the cell times the slope.
    return (slopeX * cellX + slopeY * cellY) / 4 <= 2;
  }

  // Draws the folded grid in the backdrop's place, on the far plane.
  void DrawFolded() {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    Use(Kind::UNLIT);
    glBindVertexArray(folded.vao);
    SetPlain(foldedModel, Color::white());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(folded.starts.back()), GL_UNSIGNED_INT,
                   nullptr);
  }

  // Gives every mesh draw its program and instance, in the frame's instance buffer. Opaque
  // draws of one mesh part and program are gathered into one instanced draw, placed where the
  // nearest of them was, front to back within it: the depth test keeps the picture, and
  // hidden pixels are still mostly turned away before shading. Blended draws keep their order
  // (a row of one mesh part becomes one draw).
  void PrepareInstances(std::vector<Item>& items) {
    std::map<std::tuple<const GpuMesh*, size_t, Kind>, size_t> groups;
    for (size_t i = 0; i < items.size(); ++i) {
      Item& it = items[i];
      it.rank = i;
      if (it.kind != ItemKind::MESH) continue;
      it.program = MeshKind(*it.material, *it.gpu);
      if (!it.blend && it.program != Kind::FOG)
        it.rank = groups.emplace(std::tuple(it.gpu, it.submesh, it.program), i).first->second;
    }
    const auto opaqueEnd = std::find_if(items.begin(), items.end(),
                                        [](const Item& it) { return it.phase != Phase::OPAQUE; });
    std::stable_sort(items.begin(), opaqueEnd, [](const Item& a, const Item& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      return a.rank < b.rank;
    });
    instances.clear();
    for (Item& it : items) {
      if (it.kind == ItemKind::SPRITE) {
        it.instance = instances.size();
        instances.push_back(
            MakeInstance(it.model, SpriteColor(*it.spriteRenderer), Color(0, 0, 0, 0), false));
        continue;
      }
      const engine::Material& m = *it.material;
      const Color emission =
          m.HasProperty(kEmissionColor) ? m.GetColor(kEmissionColor) : Color(0, 0, 0, 0);
      it.instance = instances.size();
      const bool lit = it.program == Kind::LIT || it.program == Kind::LIT_FLAT;
      instances.push_back(MakeInstance(it.model, MaterialColor(m), emission, lit));
    }
    if (!instanceVbo) glGenBuffers(1, &instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
  }

  // Whether `next` draws as one more instance of `it`'s draw.
  static bool SameBatch(const Item& it, const Item& next) {
    if (next.kind != it.kind || next.phase != it.phase || next.blend != it.blend) return false;
    if (it.kind == ItemKind::SPRITE)
      return next.gpu == it.gpu && next.texture == it.texture && next.magnified == it.magnified &&
             next.spriteRenderer->additive == it.spriteRenderer->additive;
    return next.gpu == it.gpu && next.submesh == it.submesh && next.program == it.program &&
           next.cull == it.cull && it.program != Kind::FOG;
  }

  // For a draw without instance arrays: its model and tint.
  static void SetPlain(const Matrix4x4& model, Color c) {
    SetPlainInstance(MakeInstance(model, c, Color(0, 0, 0, 0), false));
  }

  void DrawUiQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                  std::vector<Vertex>& out) {
    Vertex a{{x, y, 0}, {0, 0, -1}, {u0, v0}, {1, 1, 1, 1}},
        b{{x + w, y, 0}, {0, 0, -1}, {u1, v0}, {1, 1, 1, 1}},
        c{{x + w, y + h, 0}, {0, 0, -1}, {u1, v1}, {1, 1, 1, 1}},
        d{{x, y + h, 0}, {0, 0, -1}, {u0, v1}, {1, 1, 1, 1}};
    out.insert(out.end(), {a, b, c, a, c, d});
  }

  // The camera's colour, a shade lighter at the top and deeper at the bottom, for scenes
  // without a backdrop of their own.
  void DrawDefaultBackdrop(Color bg) {
    auto shade = [&](float k) {
      return Color(std::min(1.0f, bg.r * k), std::min(1.0f, bg.g * k), std::min(1.0f, bg.b * k), 1);
    };
    Color top = shade(1.2f), bottom = shade(0.8f);
    std::vector<Vertex> backdrop = {
        {{-1, -1, 0}, {0, 0, -1}, {0, 0}, {bottom.r, bottom.g, bottom.b, 1}},
        {{1, -1, 0}, {0, 0, -1}, {1, 0}, {bottom.r, bottom.g, bottom.b, 1}},
        {{1, 1, 0}, {0, 0, -1}, {1, 1}, {top.r, top.g, top.b, 1}},
        {{-1, 1, 0}, {0, 0, -1}, {0, 1}, {top.r, top.g, top.b, 1}}};
    backdrop = {backdrop[0], backdrop[1], backdrop[2], backdrop[0], backdrop[2], backdrop[3]};
    const Matrix4x4 vp = viewProj;
    const Vector3 light = lightDir, forward = viewDir;
    SetView(Matrix4x4::identity(), Vector3::zero(), Vector3::zero());
    Use(Kind::UNLIT);
    SetPlain(Matrix4x4::identity(), Color::white());
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawStream(backdrop);
    SetView(vp, light, forward);
  }

  void DrawStream(const std::vector<Vertex>& verts) {
    if (verts.empty()) return;
    glBindVertexArray(stream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
                 verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
  }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init(const std::string& fontPath) {
  impl_ = std::make_unique<Impl>();
  Impl& I = *impl_;
  for (int k = 0; k < static_cast<int>(Kind::COUNT); ++k)
    if (!Link(I.programs[k], static_cast<Kind>(k))) {
      impl_.reset();
      return false;
    }
  MarkStartPhase("shaders");
  I.software = IsSoftwareRenderer();

  // The sprite quad: x-y plane, facing -z, uv with v up.
  engine::Mesh q;
  q.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  q.normals.assign(4, Vector3::back());
  q.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  q.indices = {0, 1, 2, 0, 2, 3};
  I.Upload(I.quad, q, nullptr, nullptr, false);

  glGenVertexArrays(1, &I.stream.vao);
  glGenBuffers(1, &I.stream.vbo);
  glBindVertexArray(I.stream.vao);
  glBindBuffer(GL_ARRAY_BUFFER, I.stream.vbo);
  SetupLayout();
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &I.whiteTex);
  glBindTexture(GL_TEXTURE_2D, I.whiteTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenSamplers(1, &I.magnifiedSampler);
  glSamplerParameteri(I.magnifiedSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(I.magnifiedSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(I.magnifiedSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(I.magnifiedSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  if (font_.Load(fontPath)) {
    glGenTextures(1, &I.fontTex);
    glBindTexture(GL_TEXTURE_2D, I.fontTex);
    UploadMipmapped(GL_R8, GL_RED, 1, font_.atlasWidth(), font_.atlasHeight(),
                    font_.atlas().data());
    font_.ReleaseAtlas();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    engine::Log::Warning("font not found (" + fontPath + "): texts are not drawn");
  }
  MarkStartPhase("font");
  return true;
}

int Renderer::samples() const {
  return impl_ ? impl_->msSamples : 0;
}

void Renderer::Collect() {
  if (impl_) impl_->DropUnused();
}

void Renderer::Render(int width, int height, unsigned target) {
  if (!impl_ || width <= 0 || height <= 0) return;
  Impl& I = *impl_;
  ++I.frame;
  drawCalls_ = 0;

  GLuint fbo = I.PrepareMultisample(width, height, engine::QualitySettings::antiAliasing(), target,
                                    maxSamples_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo ? fbo : target);
  glViewport(0, 0, width, height);

  engine::Camera* cam = engine::Camera::main();
  Color bg = cam ? cam->backgroundColor : Color(0.1f, 0.1f, 0.15f, 1);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);

  // UI: screen space in pixels, origin bottom left, in sorting order; found in the same walk
  // over the scenes as the camera's draws.
  struct UiItem {
    const engine::UIElement* element;
    size_t order;
  };
  std::vector<UiItem> ui;
  std::vector<Item> items;
  Matrix4x4 view, viewProj;
  if (cam) {
    view = cam->viewMatrix();
    viewProj = cam->projectionMatrix() * view;
    engine::Quaternion camRot = cam->transform().rotation();
    Vector3 light = camRot * Vector3(-0.45f, 0.65f, -0.62f).normalized();
    I.SetView(viewProj, light, cam->transform().forward());
  }
  {
    size_t order = 0;
    engine::GameObject::VisitAll(false, [&](const engine::GameObject& g) {
      for (const auto& c : g.components()) {
        const engine::UIElement* e = As<engine::Text>(c.get());
        if (!e) e = As<engine::Image>(c.get());
        if (e) {
          if (e->enabled()) ui.push_back({e, ui.size()});
          continue;
        }
        if (!cam) continue;
        if (auto* mr = As<engine::MeshRenderer>(c.get())) {
          if (!mr->enabled() || !mr->mesh || mr->mesh->vertices.empty()) continue;
          const Matrix4x4& model = g.transform().localToWorldMatrix();
          if (MeshCoversNothing(model)) continue;
          Vector3 centre =
              model.MultiplyPoint3x4((mr->mesh->boundsMin + mr->mesh->boundsMax) * 0.5f);
          float depth = view.MultiplyPoint3x4(centre).z;
          size_t submeshes = std::max<size_t>(1, mr->mesh->submeshStarts.size());
          const GpuMesh* gpu = nullptr;
          const size_t firstItem = items.size();
          for (size_t s = 0; s < submeshes && s < mr->materialCount(); ++s) {
            const engine::Material* mat = mr->drawnMaterial(s);
            if (!mat) continue;
            const float alpha = MaterialColor(*mat).a;
            if (alpha <= kClear) continue;
            if (!gpu) gpu = I.MeshFor(*mr);
            Item it;
            it.kind = ItemKind::MESH;
            it.queue = mat->renderQueue;
            it.sortingOrder = mr->sortingOrder;
            it.depth = depth;
            it.order = order++;
            it.blend = mat->renderQueue >= 3000 || alpha < 0.999f;
            it.meshRenderer = mr;
            it.material = mat;
            it.submesh = s;
            it.model = model;
            it.gpu = gpu;
            it.phase = it.blend ? Phase::BLENDED : Phase::OPAQUE;
            items.push_back(it);
          }
          // Back faces are hidden only while the whole closed solid is drawn opaque.
          bool whole = gpu && gpu->closed && items.size() - firstItem == submeshes;
          for (size_t k = firstItem; k < items.size() && whole; ++k) whole = !items[k].blend;
          if (whole) {
            const int cull = Mirrors(model) ? -1 : 1;
            for (size_t k = firstItem; k < items.size(); ++k) items[k].cull = cull;
          }
        } else if (auto* sr = As<engine::SpriteRenderer>(c.get())) {
          const float alpha = sr->enabled() ? SpriteColor(*sr).a : 0;
          if (alpha <= kClear) continue;
          const Matrix4x4& world = g.transform().localToWorldMatrix();
          engine::Vector2 pivot = sr->sprite ? sr->sprite->pivot : engine::Vector2{0.5f, 0.5f};
          Matrix4x4 local =
              Matrix4x4::TRS({(0.5f - pivot.x) * sr->size.x, (0.5f - pivot.y) * sr->size.y, 0},
                             engine::Quaternion::identity(), {sr->size.x, sr->size.y, 1});
          Item it;
          it.kind = ItemKind::SPRITE;
          it.queue = sr->material ? sr->material->renderQueue : 3000;
          it.sortingOrder = sr->sortingOrder;
          it.blend = it.queue >= kFirstSceneQueue || alpha < 0.999f;
          it.order = order++;
          it.model = world * local;
          if (Flattens(it.model, Vector3::right()) || Flattens(it.model, Vector3::up())) continue;
          it.depth = view.MultiplyPoint3x4(world.MultiplyPoint3x4(Vector3::zero())).z;
          it.spriteRenderer = sr;
          it.phase = it.queue < kFirstSceneQueue ? Phase::BACKDROP
                     : it.blend                  ? Phase::BLENDED
                                                 : Phase::OPAQUE;
          items.push_back(it);
        }
      }
      return true;
    });
  }

  if (cam) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.phase != b.phase) return a.phase < b.phase;
      if (a.queue != b.queue) return a.queue < b.queue;
      if (a.phase == Phase::OPAQUE) {
        if (a.depth != b.depth) return a.depth < b.depth;  // front to back
        // One mesh's later parts first: a tile's face then hides the floor under it before
        // that floor is shaded.
        if (a.meshRenderer && a.meshRenderer == b.meshRenderer) return a.submesh > b.submesh;
        return a.order < b.order;
      }
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      if (a.depth != b.depth) return a.depth > b.depth;  // back to front
      return a.order < b.order;
    });

    const bool orthographic = cam->orthographic;
    const bool ownBackdrop = std::any_of(
        items.begin(), items.end(), [](const Item& it) { return it.phase == Phase::BACKDROP; });

    // How each sprite is read: sprites of one texture, read alike, drawn in a row are one draw.
    for (Item& it : items) {
      if (it.kind != ItemKind::SPRITE) continue;
      engine::Sprite* sprite = it.spriteRenderer->sprite;
      it.magnified = orthographic && I.Magnified(it.model, sprite, width, height);
      it.gpu = it.magnified ? I.GridFor(sprite) : nullptr;
      if (!it.gpu) it.texture = I.TextureFor(sprite);
    }
    if (orthographic) I.FoldIntoBackdrop(items, view);
    I.PrepareInstances(items);

    // Cameras look along +z with y up: outward windings reach the screen clockwise, unless
    // the view or the model mirrors them.
    const bool viewMirrors = Mirrors(view);
    int culling = 0;  // the cull state set, as Item::cull
    auto setCull = [&](int cull) {
      if (cull == culling) return;
      if (cull == 0) glDisable(GL_CULL_FACE);
      if (culling == 0) glEnable(GL_CULL_FACE);
      if (cull != 0) glFrontFace((cull < 0) != viewMirrors ? GL_CCW : GL_CW);
      culling = cull;
    };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    bool blending = false;
    Phase phase = Phase::OPAQUE;
    // The backdrop goes behind everything, on the far plane, after the opaque scene: only the
    // pixels the scene leaves uncovered are shaded.
    auto enter = [&](Phase next) {
      setCull(0);  // backdrops are drawn from either side
      if (phase == Phase::OPAQUE && next != Phase::OPAQUE) {
        glDepthRangef(1, 1);
        if (!ownBackdrop) {
          I.DrawDefaultBackdrop(bg);
          blending = false;
        }
      }
      if (next == Phase::BLENDED) glDepthRangef(0, 1);
      phase = next;
    };
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      if (it.phase != phase) enter(it.phase);
      if (it.blend != blending) {
        blending = it.blend;
        if (blending) {
          glEnable(GL_BLEND);
          glDepthMask(GL_FALSE);
        } else {
          glDisable(GL_BLEND);
          glDepthMask(GL_TRUE);
        }
      }
      setCull(it.cull);
      size_t count = 1;
      while (i + count < items.size() && Impl::SameBatch(it, items[i + count])) ++count;
      i += count - 1;
      if (it.kind == ItemKind::MESH) {
        const GpuMesh& g = *it.gpu;
        if (!g.valid || it.submesh + 1 >= g.starts.size()) continue;
        uint32_t first = g.starts[it.submesh], last = g.starts[it.submesh + 1];
        if (last <= first) continue;
        const engine::Material& m = *it.material;
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const Kind kind = it.program;
        const Program& p = I.Use(kind);
        if (kind == Kind::FOG) {
          Color fog = m.GetColor(kFogColor);
          glUniform4f(p.uFogColor, fog.r, fog.g, fog.b, fog.a);
          // Without a fog colour the material shows no fog.
          glUniform1f(p.uFogStart, m.HasProperty(kFogColor) ? m.GetFloat(kFogYStartPos) : -1e30f);
          glUniform1f(p.uFogHeight, m.GetFloat(kFogHeight));
          glUniform1f(p.uFogFade, m.GetFloat(kFogFade));
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, I.instanceVbo);
        PointInstances(it.instance);
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(last - first), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)),
            static_cast<GLsizei>(count));
        ++drawCalls_;
      } else {
        const engine::SpriteRenderer& s = *it.spriteRenderer;
        if (s.additive)
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (it.underlaid) {
          I.DrawFolded();
          ++drawCalls_;
          continue;
        }
        const GpuMesh& shape = it.gpu ? *it.gpu : I.quad;
        if (it.gpu) {
          I.Use(Kind::UNLIT);
        } else {
          glBindTexture(GL_TEXTURE_2D, it.texture);
          glBindSampler(0, it.magnified ? I.magnifiedSampler : 0);
          I.Use(Kind::TEXTURED);
        }
        glBindVertexArray(shape.vao);
        glBindBuffer(GL_ARRAY_BUFFER, I.instanceVbo);
        PointInstances(it.instance);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(shape.starts.back()),
                                GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        ++drawCalls_;
      }
    }
    if (phase == Phase::OPAQUE) enter(Phase::BLENDED);
    setCull(0);
    glDepthRangef(0, 1);
    glBindSampler(0, 0);
  }

  if (!ui.empty()) {
    std::stable_sort(ui.begin(), ui.end(), [](const UiItem& a, const UiItem& b) {
      return a.element->sortingOrder < b.element->sortingOrder;
    });
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Matrix4x4 pixels =
        Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    I.SetView(pixels, Vector3::zero(), Vector3::zero());
    const float uiScale = engine::UIElement::Scale();
    std::vector<Vertex> verts;
    for (const UiItem& u : ui) {
      float x, y, w, h;
      u.element->ScreenRect(x, y, w, h);
      verts.clear();
      const float groupAlpha = u.element->GroupAlpha();
      if (auto* img = dynamic_cast<const engine::Image*>(u.element)) {
        Color color = img->color;
        color.a *= groupAlpha;
        if (color.a <= 0.001f) continue;
        glBindTexture(GL_TEXTURE_2D, I.TextureFor(img->sprite));
        I.Use(Kind::TEXTURED);
        I.SetPlain(Matrix4x4::identity(), color);
        I.DrawUiQuad(x, y, w, h, 0, 0, 1, 1, verts);
      } else if (auto* text = dynamic_cast<const engine::Text*>(u.element)) {
        Color color = text->color;
        color.a *= groupAlpha;
        if (!font_.loaded() || color.a <= 0.001f || text->text.empty()) continue;
        glBindTexture(GL_TEXTURE_2D, I.fontTex);
        I.Use(Kind::TEXT);
        I.SetPlain(Matrix4x4::identity(), color);
        for (const GlyphQuad& q :
             font_.Layout(text->text, text->fontSize * uiScale, x, y, w, h, text->align))
          I.DrawUiQuad(q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0, q.u0, q.v0, q.u1, q.v1, verts);
      }
      I.DrawStream(verts);
      ++drawCalls_;
    }
  }

  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (fbo) {
    I.ResolveInto(target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
  }
  if (I.frame % 60 == 0) I.DropUnused();
}

std::vector<uint8_t> Renderer::ReadPixels(int width, int height, unsigned target) const {
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (width <= 0 || height <= 0) return px;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

OffscreenTarget::~OffscreenTarget() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool OffscreenTarget::Resize(int width, int height) {
  if (fbo_ && width == width_ && height == height_) return true;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  width_ = width;
  height_ = height;
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  // Rows come bottom first; the file wants the top row first.
  stbi_flip_vertically_on_write(1);
  // One filter for every row and a short search: a screenshot at once, as small as stb's
  // default trial of every filter.
  stbi_write_force_png_filter = 2;
  stbi_write_png_compression_level = 2;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace app
