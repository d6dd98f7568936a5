// Resources by path: materials, meshes, sprites and object templates ("prefabs"). content/
// registers them at start-up; the game loads them by the paths it names.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace engine {

class Material final : public Object {
 public:
  explicit Material(std::string name = "") : name_(std::move(name)) {}
  std::unique_ptr<Material> Clone() const;  // an instance: same properties, own identity

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  std::string shader = "lit";  // the front end's shading model: "lit", "unlit", "sprite"
  int renderQueue = 2000;      // 3000 and above draw as transparent

  bool HasProperty(const std::string& prop) const;
  Color GetColor(const std::string& prop) const;  // missing: white
  void SetColor(const std::string& prop, Color c);
  float GetFloat(const std::string& prop) const;  // missing: 0
  void SetFloat(const std::string& prop, float v);
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }

 private:
  std::string name_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

class Mesh final : public Object {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;            // optional per-vertex colours
  std::vector<uint32_t> indices;        // triangles; one list per submesh below
  std::vector<uint32_t> submeshStarts;  // index offsets; empty means one submesh
  Vector3 boundsMin, boundsMax;
  void RecalculateBounds();
  void RecalculateNormals();  // flat normals per face
  uint64_t version = 0;       // bump after editing so the renderer re-uploads
};

class Sprite final : public Object {
 public:
  std::string name;
  int width = 1, height = 1;  // pixels
  float pixelsPerUnit = 100;
  std::vector<uint8_t> rgba;  // width * height * 4, may be empty for a plain white quad
  Vector2 pivot{0.5f, 0.5f};
  uint64_t version = 0;
  // Makes `rgba` when first asked for: a picture that is loaded but never drawn (a hidden
  // menu's icons, any picture in a headless run) is never painted.
  std::function<std::vector<uint8_t>()> paint;
  // `rgba`, painted first if it was not yet.
  const std::vector<uint8_t>& Pixels();
};

using TemplateBuilder = std::function<GameObject*(Transform* parent)>;

class Resources {
 public:
  // Registration (content/ and tests). A factory runs on the first load of its path.
  static void RegisterMaterial(const std::string& path,
                               std::function<std::unique_ptr<Material>()> f);
  static void RegisterMesh(const std::string& path, std::function<std::unique_ptr<Mesh>()> f);
  static void RegisterSprite(const std::string& path, std::function<std::unique_ptr<Sprite>()> f);
  static void RegisterTemplate(const std::string& path, TemplateBuilder builder);

  // Loads are shared and live until ResetAll. Unknown path: logged once, returns null.
  static Material* LoadMaterial(const std::string& path);
  static Mesh* LoadMesh(const std::string& path);
  static Sprite* LoadSprite(const std::string& path);
  static bool HasTemplate(const std::string& path);
  // Builds the template under `parent` (null: a root of the active scene) inside a build scope.
  // Unknown path: logged, returns null.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

  static void Clear();
};

}  // namespace engine
