/*
 * Maps string paths to materials, meshes and sprites, and to template builders. A resource is made
 * by its registered factory on the first load and then shared, whereas a template's builder runs
 * again on each Instantiate(). The current World's Store owns the loaded objects, and callers hold
 * raw pointers that last until the resources are cleared. The Material, Sprite and Mesh methods
 * here work on the objects themselves and don't touch the Store.
 */
#include "engine/Resources.h"

#include <set>
#include <unordered_map>

#include "engine/Internal.h"
#include "engine/Log.h"

namespace engine {

namespace {
template <class T>
struct Registry {
  std::unordered_map<std::string, std::function<std::unique_ptr<T>()>> factories;
  std::unordered_map<std::string, std::unique_ptr<T>> loaded;

  // Gives the cached object or runs the factory. Failures are not cached, so a path that failed
  // once loads normally after a factory is registered for it; only the warning is held back. A
  // factory must not load its own path, since the cache entry is written after it returns and the
  // calls would recurse without end.
  T* Load(const std::string& path, std::set<std::string>& reported, const char* kind) {
    auto l = loaded.find(path);
    if (l != loaded.end()) return l->second.get();
    auto f = factories.find(path);
    if (f == factories.end() || !f->second) {
      if (reported.insert(path).second)
        Log::Warning(std::string("Unknown ") + kind + " resource: \"" + path + "\"");
      return nullptr;
    }
    std::unique_ptr<T> made = f->second();
    if (!made) {
      if (reported.insert(path).second)
        Log::Warning(std::string("Resource factory gave nothing for \"") + path + "\"");
      return nullptr;
    }
    T* raw = made.get();
    loaded[path] = std::move(made);
    return raw;
  }
  void Register(const std::string& path, std::function<std::unique_ptr<T>()> f) {
    factories[path] = std::move(f);
    // A new factory makes a new resource on the next load; the old one stays alive for
    // whoever still draws with it.
    auto l = loaded.find(path);
    if (l != loaded.end()) {
      retired.push_back(std::move(l->second));
      loaded.erase(l);
    }
  }
  // Destroys retired objects as well as loaded ones, so no pointer from Load() may be used after
  // this.
  void Clear() {
    factories.clear();
    loaded.clear();
    retired.clear();
  }
  std::vector<std::unique_ptr<T>> retired;
};

struct Store {
  Registry<Material> materials;
  Registry<Mesh> meshes;
  Registry<Sprite> sprites;
  std::unordered_map<std::string, TemplateBuilder> templates;
  // Shared by all kinds: a path already reported as a missing material is not logged again as a
  // missing mesh or template.
  std::set<std::string> reported;  // unknown paths already logged
};

Store& S() {
  return World::Current().Module<Store>(internal::ModuleId::RESOURCES);
}
}  // namespace

namespace internal {
void ClearResources() {
  Store& s = S();
  s.materials.Clear();
  s.meshes.Clear();
  s.sprites.Clear();
  s.templates.clear();
  s.reported.clear();
}
}  // namespace internal

// ---- Material ---------------------------------------------------------------------------------

std::unique_ptr<Material> Material::Clone() const {
  // The copy has its own property maps, so later changes to either material don't reach the other.
  // MeshRenderer::material() relies on this to change one renderer alone.
  auto m = std::make_unique<Material>(name_);
  m->shader = shader;
  m->renderQueue = renderQueue;
  m->colors_ = colors_;
  m->floats_ = floats_;
  return m;
}

bool Material::HasProperty(const std::string& prop) const {
  return colors_.count(prop) > 0 || floats_.count(prop) > 0;
}

Color Material::GetColor(const std::string& prop) const {
  auto it = colors_.find(prop);
  // A missing colour reads as white and a missing float as 0, so only HasProperty() tells an
  // absent value from a stored one.
  return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetColor(const std::string& prop, Color c) {
  colors_[prop] = c;
}

float Material::GetFloat(const std::string& prop) const {
  auto it = floats_.find(prop);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& prop, float v) {
  floats_[prop] = v;
}

// ---- Mesh -------------------------------------------------------------------------------------

const std::vector<uint8_t>& Sprite::Pixels() {
  if (paint) {
    // The painter runs at most once. It is taken out of the field before the call, so a nested
    // Pixels() doesn't start it again, and whatever it captured is freed when this block ends.
    auto painter = std::move(paint);
    paint = nullptr;
    rgba = painter();
  }
  return rgba;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vector3::zero();
    return;
  }
  // Starts from a real vertex, not from zero, so a mesh far from the origin doesn't get bounds
  // stretched to include it.
  boundsMin = boundsMax = vertices[0];
  for (const Vector3& v : vertices) {
    boundsMin = Vector3::Min(boundsMin, v);
    boundsMax = Vector3::Max(boundsMax, v);
  }
}

// Rebuilds the vertex list with one entry per triangle corner: a cube of 8 vertices and 36 indices
// ends with 36 vertices and the indices 0 to 35. Vertices that no kept triangle uses disappear, so
// vertex numbers from before the call no longer apply.
void Mesh::RecalculateNormals() {
  // Flat shading: every face gets its own vertices so each carries the face normal.
  std::vector<Vector3> nv;
  std::vector<Vector2> nuv;
  std::vector<Color> ncol;
  std::vector<uint32_t> ni;
  nv.reserve(indices.size());
  normals.clear();
  // One or two leftover indices at the end form no triangle and are dropped.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // The order of the corners sets the side the normal points to; swapping b and c turns it
    // round.
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).normalized();
    for (uint32_t k : {a, b, c}) {
      ni.push_back(static_cast<uint32_t>(nv.size()));
      nv.push_back(vertices[k]);
      normals.push_back(n);
      if (k < uv.size()) nuv.push_back(uv[k]);
      if (k < colors.size()) ncol.push_back(colors[k]);
    }
  }
  vertices = std::move(nv);
  indices = std::move(ni);
  // By now vertices is the new list, which the count must match. If even one corner had no uv or
  // colour, that whole list is emptied, because a shorter one would pair values with the wrong
  // vertices.
  uv = nuv.size() == vertices.size() ? std::move(nuv) : std::vector<Vector2>{};
  colors = ncol.size() == vertices.size() ? std::move(ncol) : std::vector<Color>{};
  ++version;
}

// ---- Resources --------------------------------------------------------------------------------

void Resources::RegisterMaterial(const std::string& path,
                                 std::function<std::unique_ptr<Material>()> f) {
  S().materials.Register(path, std::move(f));
}
void Resources::RegisterMesh(const std::string& path, std::function<std::unique_ptr<Mesh>()> f) {
  S().meshes.Register(path, std::move(f));
}
void Resources::RegisterSprite(const std::string& path,
                               std::function<std::unique_ptr<Sprite>()> f) {
  S().sprites.Register(path, std::move(f));
}
// Replaces an earlier builder for the path; objects it has already built are not touched.
void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
  S().templates[path] = std::move(builder);
}

Material* Resources::LoadMaterial(const std::string& path) {
  Store& s = S();
  return s.materials.Load(path, s.reported, "material");
}
Mesh* Resources::LoadMesh(const std::string& path) {
  Store& s = S();
  return s.meshes.Load(path, s.reported, "mesh");
}
Sprite* Resources::LoadSprite(const std::string& path) {
  Store& s = S();
  return s.sprites.Load(path, s.reported, "sprite");
}

bool Resources::HasTemplate(const std::string& path) {
  auto& t = S().templates;
  auto it = t.find(path);
  // An empty builder counts as absent, just as Instantiate() treats it.
  return it != t.end() && static_cast<bool>(it->second);
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  Store& s = S();
  auto it = s.templates.find(path);
  if (it == s.templates.end() || !it->second) {
    if (s.reported.insert(path).second) Log::Warning("Unknown template: \"" + path + "\"");
    return nullptr;
  }
  TemplateBuilder builder = it->second;  // a builder may register more templates
  // Lives until the builder has returned, so the scope covers everything built in that call.
  BuildScope scope;
  return builder(parent);
}

void Resources::Clear() {
  internal::ClearResources();
}

}  // namespace engine
