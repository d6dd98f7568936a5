/*
 * Reads the optional "looks" part of a level and turns it into scene objects: camera framing and
 * zoom, backdrop, fog, the slabs under flat boards and their shadow skirts. ParseLooks checks the
 * JSON and fills LooksData; BuildLooks later takes that data, measures the boards already built,
 * sizes the camera and hangs everything else on that measurement. The boards must therefore have
 * their meshes before BuildLooks runs, and RegisterLooksAssets must have registered the fog mesh
 * that it loads. BuildSeparators stands apart and puts joining pieces between neighbouring tiles
 * of one group.
 */
#include "content/Looks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "content/LevelLoader.h"
#include "content/MechanismBuilders.h"
#include "content/MeshBuilder.h"
#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "game/flow/FrameRate.h"
#include "game/flow/QualityManager.h"
#include "game/presentation/BGFogAnimationScript.h"
#include "game/presentation/BGGradientScript.h"
#include "game/presentation/BGSpriteOne.h"
#include "game/presentation/CameraGradientColorScript.h"
#include "game/presentation/CameraRatioScript.h"
#include "game/presentation/CameraScrollScript.h"
#include "game/presentation/ColorUtil.h"
#include "game/presentation/MPTCombinedMovableArea.h"
#include "game/presentation/MPTCombinedShadow.h"
#include "game/presentation/MenuCameraColorScript.h"
#include "game/presentation/SeparatorScript.h"
#include "game/tiles/TileScript.h"

namespace content {

using engine::Color;
using engine::Vector3;
using json = nlohmann::json;

namespace {

constexpr const char* kFogBandMesh = "Models/fog_band";
constexpr const char* kColourForm = "expected a colour like \"#F69FD9\" or \"F69FD905\"";
// The order is the index order of LooksData::fog and of the haze array in BuildLooks, which are
// unpacked by position into red, blue, green and yellow fields. Reordering the keys here alone
// would swap the theme colours.
constexpr const char* kFogKeys[4] = {"red", "blue", "green", "yellow"};

// Local depth (along the board's forward) of a place plate's underside.
constexpr float kPlateBottomZ = 0.64f;

// Writes `out` only after the text has parsed as a colour, so on failure the caller's default
// stays in place.
bool ReadColour(const json& obj, std::string_view key, Color& out, ErrorSink& at) {
  std::string text;
  if (!ReadString(obj, key, text, at)) return false;
  std::optional<Color> c = game::ColorUtil::ParseHex(text);
  if (!c) {
    at.Error(key, kColourForm);
    return false;
  }
  out = *c;
  return true;
}

}  // namespace

// Without a "looks" key nothing is touched and no error is raised. A bad value is reported and
// parsing goes on with the next key, so one pass can report several mistakes, and each rejected
// value leaves its default in `out`.
void ParseLooks(const json& root, LooksData& out, ErrorSink& sink) {
  if (!root.is_object() || !root.contains("looks")) return;
  const json& looks = root["looks"];
  ErrorSink at = sink.At("looks");
  if (!looks.is_object()) {
    at.Error("expected an object");
    return;
  }
  CheckKeys(looks, {"background", "gradient", "fog", "zoom", "moveAreas", "shadows"}, at);
  ReadColour(looks, "background", out.background, at);
  if (looks.contains("gradient")) {
    const json& g = looks["gradient"];
    ErrorSink gat = at.At("gradient");
    // The shape is checked in full before the strings are taken out, because the JSON library
    // throws when a value of another type is read as a string.
    if (!g.is_array() || g.size() != 2 || !g[0].is_string() || !g[1].is_string()) {
      at.Error("gradient", "expected [top, bottom]: two colours like \"#FFFFFF\"");
    } else {
      std::optional<Color> top = game::ColorUtil::ParseHex(g[0].get<std::string>());
      std::optional<Color> bottom = game::ColorUtil::ParseHex(g[1].get<std::string>());
      if (!top) gat.Error(size_t{0}, kColourForm);
      if (!bottom) gat.Error(size_t{1}, kColourForm);
      // The two ends are judged separately: with a good top and a bad bottom, the top is still
      // taken over and only the bottom keeps its default.
      if (top) out.gradientTop = *top;
      if (bottom) out.gradientBottom = *bottom;
    }
  }
  if (looks.contains("fog")) {
    const json& fog = looks["fog"];
    ErrorSink fat = at.At("fog");
    if (!fog.is_object()) {
      at.Error("fog",
               "expected an object with the colours \"red\", \"blue\", \"green\", \"yellow\"");
    } else {
      CheckKeys(fog, {"red", "blue", "green", "yellow"}, fat);
      for (int i = 0; i < 4; ++i) {
        // The parsed colour only proves that the text is valid. The text itself is stored, because
        // the fog script takes hex strings; BuildLooks converts them again for the circle and the
        // shadows.
        Color unused;
        if (ReadColour(fog, kFogKeys[i], unused, fat))
          out.fog[i] = fog[kFogKeys[i]].get<std::string>();
      }
    }
  }
  if (looks.contains("zoom")) {
    const json& z = looks["zoom"];
    if (!z.is_array() || z.size() != 2 || !z[0].is_number() || !z[1].is_number()) {
      at.Error("zoom", "expected [min, max]: the smallest and largest camera sizes");
    } else {
      const float lo = z[0].get<float>(), hi = z[1].get<float>();
      // The comparisons are negated so that NaN fails them too. Testing only `hi` for infinity is
      // enough, since `lo` may not exceed it. Equal limits such as [5, 5] pass.
      if (!(lo > 0) || !(hi >= lo) || !std::isfinite(hi))
        at.Error("zoom", "expected 0 < min <= max");
      else {
        out.minZoom = lo;
        out.maxZoom = hi;
      }
    }
  }
  ReadBool(looks, "moveAreas", out.moveAreas, at);
  ReadBool(looks, "shadows", out.shadows, at);
}

// Measures the boards along the given rotation's axes instead of the world's. The result is the
// box around all mesh bounds as seen by a camera with that rotation: its centre in world space and
// its half extents across and up the view.
BoardView ViewOfBoards(const std::vector<engine::GameObject*>& boards,
                       engine::Quaternion rotation) {
  const Vector3 right = rotation * Vector3::right(), up = rotation * Vector3::up(),
                forward = rotation * Vector3::forward();
  // The ranges start inside out, so the first point sets both ends. The maxima start at minus the
  // largest float, because numeric_limits<float>::min() is a tiny positive number and would lose
  // against negative coordinates.
  float minX = std::numeric_limits<float>::max(), minY = minX, minD = minX;
  float maxX = -minX, maxY = -minX, maxD = -minX;
  for (const engine::GameObject* board : boards) {
    if (!board) continue;
    for (const engine::MeshRenderer* r :
         board->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      if (!r->mesh || r->mesh->vertices.empty()) continue;
      const engine::Matrix4x4& m = r->transform().localToWorldMatrix();
      const Vector3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
      // The bits of `c` pick the corner: 5 is binary 101 and gives hi.x, lo.y, hi.z. All eight are
      // needed, since after rotation any of them can be the outermost one in the view.
      for (int c = 0; c < 8; ++c) {
        const Vector3 p =
            m.MultiplyPoint3x4({c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z});
        const float px = Vector3::Dot(p, right), py = Vector3::Dot(p, up),
                    pd = Vector3::Dot(p, forward);
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
        minD = std::min(minD, pd);
        maxD = std::max(maxD, pd);
      }
    }
  }
  BoardView view;
  // Still inside out means that no mesh was found. The default view is returned then, as the sums
  // below would work on the huge starting values.
  if (minX > maxX) return view;
  // The three view axes are perpendicular unit vectors, so adding the middles along them gives the
  // world position back. A range of 2 to 6 along `right` has its middle at 4 and a half width of
  // 2.
  view.centre =
      right * ((minX + maxX) / 2) + up * ((minY + maxY) / 2) + forward * ((minD + maxD) / 2);
  view.halfWidth = (maxX - minX) / 2;
  view.halfHeight = (maxY - minY) / 2;
  return view;
}

// The floor of 1 keeps the camera size usable for an empty or tiny view; the default zoom limits
// are multiples of this size and would otherwise collapse with it.
float FramedSize(const BoardView& view) {
  using game::CameraRatioScript;
  return std::max(
      CameraRatioScript::FitSize(view.halfWidth, view.halfHeight, CameraRatioScript::kWideAspect),
      1.0f);
}

namespace {

// A band across the view, top edge at y = 0, one unit wide and one high, clear at the top and
// densest low down; columns for the ripple.
std::unique_ptr<engine::Mesh> FogBand() {
  // The grid has 25 by 4 vertices. It spans x from -0.5 to 0.5, so scaling the object widens it
  // evenly around its middle, while in height it grows downwards from the top edge.
  auto m = std::make_unique<engine::Mesh>();
  m->name = "fog_band";
  const int columns = 24;
  // The rows are uneven to put the soft edge at the top: opacity climbs from 0 to 0.55 in the
  // first 15% of the height and only from 0.8 to 0.9 in the last 60%. Both arrays go together, one
  // entry per row.
  const float rows[] = {0, -0.15f, -0.4f, -1};
  const float alpha[] = {0, 0.55f, 0.8f, 0.9f};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c <= columns; ++c) {
      m->vertices.push_back({static_cast<float>(c) / columns - 0.5f, rows[r], 0});
      m->colors.push_back(Color(1, 1, 1, alpha[r]));
    }
  // One row holds 25 vertices, one more than the columns. For r = 1, c = 2 the corners are a = 27,
  // b = 28, d = 52, e = 53, giving the triangles 27, 52, 28 and 28, 52, 53.
  const uint32_t stride = columns + 1;
  for (uint32_t r = 0; r < 3; ++r)
    for (uint32_t c = 0; c < static_cast<uint32_t>(columns); ++c) {
      const uint32_t a = r * stride + c, b = a + 1, d = a + stride, e = d + 1;
      m->indices.insert(m->indices.end(), {a, d, b, b, d, e});
    }
  m->RecalculateBounds();
  return m;
}

using CellSet = std::set<std::pair<int, int>>;

// A set, so a cell listed twice gives one square, and ShadowMesh can look up neighbours quickly.
// Its fixed order also makes the meshes come out the same whatever the order of the places.
CellSet CellsOf(const BoardData& board) {
  CellSet cells;
  for (const PlaceData& p : board.places) cells.insert({p.col, p.row});
  return cells;
}

// One flat slab under all places of a board, in the board's model frame (y out of the board):
// each cell's square a little larger than the cell, so neighbours overlap and no seam shows.
std::unique_ptr<engine::Mesh> MoveAreaMesh(const CellSet& cells, const std::string& name) {
  MeshBuilder b(name);
  // Model y runs out of the board: the slab's top just under the plates' undersides.
  const float h = 0.57f, top = -kPlateBottomZ + 0.02f, bottom = top - 0.08f;
  // Centres are one unit apart and squares reach 0.57 each way, so neighbours overlap by 0.14.
  for (const auto& [col, row] : cells) {
    // Model x is the board's x; model z runs along the board's up, like the rows' -y.
    const float x = static_cast<float>(col), z = -static_cast<float>(row);
    // The corners go round the square in order. Column 2, row 1 has x = 2 and z = -1, so its
    // square covers x from 1.43 to 2.57 and z from -1.57 to -0.43.
    Outline square = {{x + h, z - h}, {x + h, z + h}, {x - h, z + h}, {x - h, z - h}};
    b.Prism(square, bottom, top, false, false);
  }
  return b.Build();
}

// The shadow's skirt: the outer edges of the board's cells, hanging one unit along the board's
// forward (local +z); its parent stretches it.
std::unique_ptr<engine::Mesh> ShadowMesh(const CellSet& cells, const std::string& name) {
  auto m = std::make_unique<engine::Mesh>();
  m->name = name;
  const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
  for (const auto& [col, row] : cells)
    for (int s = 0; s < 4; ++s) {
      // A side shared with another cell is inside the outline and gets no wall. Two adjacent cells
      // thus give six walls, not eight, and a hole in the board gets walls around it as well.
      if (cells.count({col + dc[s], row + dr[s]})) continue;
      const float x = static_cast<float>(col), y = -static_cast<float>(row);
      // The edge's two ends in the board's plane (a row below is -1 in y).
      Vector3 a, b;
      if (dc[s] != 0) {
        const float ex = x + 0.5f * static_cast<float>(dc[s]);
        a = {ex, y - 0.5f, 0};
        b = {ex, y + 0.5f, 0};
      } else {
        // Rows count downwards while y points up, hence the minus: the lower side (dr = 1) of a
        // cell in row 1 lies at -1 - 0.5 = -1.5.
        const float ey = y - 0.5f * static_cast<float>(dr[s]);
        a = {x - 0.5f, ey, 0};
        b = {x + 0.5f, ey, 0};
      }
      // The base index must be read before the four vertices are appended. Each wall has its own
      // vertices: a, b, then the same two points one unit deeper.
      const uint32_t i = static_cast<uint32_t>(m->vertices.size());
      m->vertices.insert(m->vertices.end(), {a, b, a + Vector3(0, 0, 1), b + Vector3(0, 0, 1)});
      m->indices.insert(m->indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
    }
  m->RecalculateBounds();
  return m;
}

// A board's forward points into its body, so a board lying face up has it pointing down. The limit
// of -0.5 accepts tilts of less than 60 degrees from level.
bool FacesUp(const BoardData& board) {
  return (engine::Quaternion::Euler(board.rotation) * Vector3::forward()).y < -0.5f;
}

// Boards that do not all face one way: their areas fly in from above.
bool MixedFacings(const LevelData& level) {
  // Only forward vectors are compared, so a board turned within its own plane still counts as
  // facing the same way. The limit of 0.99 forgives about 8 degrees. An empty level never reaches
  // front() and gives false.
  for (const BoardData& b : level.boards) {
    const Vector3 f = engine::Quaternion::Euler(b.rotation) * Vector3::forward();
    const Vector3 first =
        engine::Quaternion::Euler(level.boards.front().rotation) * Vector3::forward();
    if (Vector3::Dot(f, first) < 0.99f) return true;
  }
  return false;
}

// Appends the loaded material but then asks for slot 0, so the renderer must not have any
// materials yet. BuildLooks calls it right after adding the renderer.
engine::Material* OwnCopy(engine::MeshRenderer& r, const char* path) {
  r.sharedMaterials.push_back(engine::Resources::LoadMaterial(path));
  return r.material(0);
}

// `framed` is the size the camera really has, so the default zoom limits follow a level's own size
// too.
void BuildCameraParts(const LevelData& level, engine::GameObject& camera, const BoardView& view,
                      float framed) {
  const LooksData& looks = level.looks;
  auto* gradient = camera.AddComponent<game::CameraGradientColorScript>();
  gradient->gradientTop = looks.gradientTop;
  gradient->gradientBottom = looks.gradientBottom;
  auto* ratio = camera.AddComponent<game::CameraRatioScript>();
  // A level that frames itself lets the camera fit its board on any screen.
  if (!level.camera.orthographicSize) {
    ratio->boardHalfWidth = view.halfWidth;
    ratio->boardHalfHeight = view.halfHeight;
  }
  auto* scroll = camera.AddComponent<game::CameraScrollScript>();
  // By default the player may zoom from half to double the framed size: 3 to 12 for a size of 6.
  // ParseLooks sets both limits or neither.
  scroll->minZoom = looks.minZoom.value_or(framed * 0.5f);
  scroll->maxZoom = looks.maxZoom.value_or(framed * 2.0f);
  // The backdrop: the gradient's sprite, tinted by the drifting colour.
  engine::GameObject* bg = engine::GameObject::Create("Background", &camera.transform());
  auto* sprite = bg->AddComponent<engine::SpriteRenderer>();
  // Cloned before the colour is set, so the write does not reach the material that LoadMaterial
  // handed out.
  sprite->material = engine::Resources::LoadMaterial("Materials/BackgroundMat")->Clone();
  sprite->material->SetColor("_MainColor", looks.background);
  bg->AddComponent<game::BGGradientScript>();
  // The menu's tint, in front of everything, clear until the menu opens.
  engine::GameObject* tint = engine::GameObject::Create("MenuTint", &camera.transform());
  tint->transform().SetLocalPosition({0, 0, 1});
  auto* tintSprite = tint->AddComponent<engine::SpriteRenderer>();
  tintSprite->material = engine::Resources::LoadMaterial("Materials/MenuTintMat")->Clone();
  tintSprite->color = engine::Color(1, 1, 1, 0);
  tintSprite->sortingOrder = 1000;
  tint->AddComponent<game::MenuCameraColorScript>();
}

// `haze` is in the order of kFogKeys. Only its RGB is used: the alpha is replaced here, so an
// alpha given in the hex text has no effect on these colours.
void SetThemeColours(game::BGSpriteOne& s, const std::array<Color, 4>& haze) {
  // Neutral: the theme's haze, faint; good: the haze, brighter; conflict: a warm red.
  auto with = [](Color c, float a) { return Color(c.r, c.g, c.b, a); };
  s.colorConflict = Color(0.96f, 0.36f, 0.40f, 0.30f);
  s.colorNeutralRed = with(haze[0], 0.28f);
  s.colorGoodRed = with(haze[0], 0.55f);
  s.colorNeutralBlue = with(haze[1], 0.28f);
  s.colorGoodBlue = with(haze[1], 0.55f);
  s.colorNeutralGreen = with(haze[2], 0.28f);
  s.colorGoodGreen = with(haze[2], 0.55f);
  s.colorNeutralYellow = with(haze[3], 0.28f);
  s.colorGoodYellow = with(haze[3], 0.55f);
  // The circle starts out in the red theme. These copies must come after the red colours are set.
  s.colorNeutral = s.colorNeutralRed;
  s.colorGood = s.colorGoodRed;
}

}  // namespace

void BuildLooks(const LevelData& level, LevelBuildContext& context, engine::GameObject& camera,
                const std::function<engine::GameObject*(const std::string&)>& root) {
  // The boards are measured before the loop at the end hangs slabs and skirts under them. Those
  // meshes reach beyond the boards' own and would enlarge the view if they were measured with it.
  const LooksData& looks = level.looks;
  const engine::Quaternion camRot = camera.transform().rotation();
  const Vector3 forward = camRot * Vector3::forward(), up = camRot * Vector3::up();
  // Framed on what the boards draw (places, tiles, mechanisms), before any of it flies in.
  const BoardView view = ViewOfBoards(context.boards, camRot);
  auto* cam = camera.GetComponent<engine::Camera>();
  if (cam) {
    // The level's own size and position each win over the computed one independently, so a level
    // may fix its size and still be centred automatically.
    cam->orthographicSize = level.camera.orthographicSize.value_or(FramedSize(view));
    // Far enough back that nothing is behind the camera.
    camera.transform().SetPosition(level.camera.position.value_or(view.centre - forward * 50));
  }
  BuildCameraParts(level, camera, view, cam ? cam->orthographicSize : FramedSize(view));

  std::array<Color, 4> haze;
  for (int i = 0; i < 4; ++i) haze[i] = game::ColorUtil::HexToColor(looks.fog[i]);

  // The inner circle, behind the board.
  engine::GameObject* circle = root("BGSpriteOne");
  circle->transform().SetRotation(camRot);
  // Depths are counted along the view from the boards' centre: the fog lies 20 behind it and the
  // circle 30, so the circle is the farther of the two.
  circle->transform().SetPosition(view.centre + forward * 30);
  auto* circleSprite = circle->AddComponent<engine::SpriteRenderer>();
  circleSprite->sprite = engine::Resources::LoadSprite("Sprites/circle_soft");
  // The larger half extent sets both sides, which keeps the circle round. Five times the half is
  // two and a half times the whole: a board 8 across gets a circle of 20.
  const float extent = std::max(view.halfWidth, view.halfHeight);
  circleSprite->size = {extent * 5, extent * 5};
  circleSprite->sortingOrder = -10;
  auto* inner = circle->AddComponent<game::BGSpriteOne>();
  SetThemeColours(*inner, haze);
  // Read after SetThemeColours, which is what fills colorNeutral with the theme.
  circleSprite->color = inner->colorNeutral;

  // The fog: a band low behind the board, across the whole view.
  engine::GameObject* fog = root("Fog");
  fog->transform().SetRotation(camRot);
  // The band's origin is its top edge, so this places where the fog begins: with a half height of
  // 4, 1.4 below the centre of the view.
  fog->transform().SetPosition(view.centre + forward * 20 - up * (view.halfHeight * 0.35f));
  fog->transform().SetLocalScale({200, 12, 1});
  auto* fogRenderer = fog->AddComponent<engine::MeshRenderer>();
  fogRenderer->mesh = engine::Resources::LoadMesh(kFogBandMesh);
  OwnCopy(*fogRenderer, "Materials/FogMat");
  auto* fogScript = fog->AddComponent<game::BGFogAnimationScript>();
  fogScript->colorRedHex = looks.fog[0];
  fogScript->colorBlueHex = looks.fog[1];
  fogScript->colorGreenHex = looks.fog[2];
  fogScript->colorYellowHex = looks.fog[3];

  const bool blocky = MixedFacings(level);
  // Boards and their objects are matched by index, and the loop ends at the shorter list. The
  // index must mean the same board in both.
  for (size_t i = 0; i < level.boards.size() && i < context.boards.size(); ++i) {
    const BoardData& board = level.boards[i];
    engine::GameObject* plane = context.boards[i];
    if (board.places.empty() || !plane) continue;
    const CellSet cells = CellsOf(board);
    // The faces of a block make the block themselves: flat boards only.
    if (looks.moveAreas && !blocky) {
      engine::GameObject* area = engine::GameObject::Create("MovableArea", &plane->transform());
      area->transform().SetLocalEulerAngles(kModelEuler);  // models are authored y-up
      auto* renderer = area->AddComponent<engine::MeshRenderer>();
      renderer->sharedMaterials.push_back(
          engine::Resources::LoadMaterial("Materials/MovableAreaMat"));
      auto* script = area->AddComponent<game::MPTCombinedMovableArea>();
      // The script owns the mesh and the renderer only borrows a raw pointer, so the script must
      // keep it for as long as the renderer uses it. The shadow below works the same way.
      script->combinedMesh = MoveAreaMesh(cells, level.name + "_" + board.name);
      renderer->mesh = script->combinedMesh.get();
    }
    // On a block the skirt would hang over the faces below the top: only flat boards get one.
    if (looks.shadows && !blocky && FacesUp(board)) {
      engine::GameObject* parent = engine::GameObject::Create("ShadowParent", &plane->transform());
      // The parent's origin sits at the plates' undersides, where the skirt's upper edge has z =
      // 0. Stretching the parent along z therefore moves only the far edge and leaves the upper
      // one in place.
      parent->transform().SetLocalPosition({0, 0, kPlateBottomZ});
      engine::GameObject* shadow = engine::GameObject::Create("Shadow", &parent->transform());
      auto* renderer = shadow->AddComponent<engine::MeshRenderer>();
      OwnCopy(*renderer, "Materials/MPTShadowMat");
      auto* script = shadow->AddComponent<game::MPTCombinedShadow>();
      script->colorRed = haze[0];
      script->colorBlue = haze[1];
      script->colorGreen = haze[2];
      script->colorYellow = haze[3];
      script->shadowMesh = ShadowMesh(cells, level.name + "_" + board.name + "_shadow");
      renderer->mesh = script->shadowMesh.get();
    }
  }
}

// Looks at each pair of tiles once, since j starts after i. The tile list is collected before any
// separator is created under a tile.
void BuildSeparators(engine::GameObject& group) {
  const std::vector<game::TileScript*> tiles = group.GetComponentsInChildren<game::TileScript>();
  for (size_t i = 0; i < tiles.size(); ++i)
    for (size_t j = i + 1; j < tiles.size(); ++j) {
      engine::Transform& a = tiles[i]->transform();
      const Vector3 forward = a.forward(), gap = tiles[j]->transform().position() - a.position();
      // Only direct neighbours on one face pass: one unit apart, at the same depth, facing the
      // same way and with the same moving type. Diagonal tiles are about 1.41 apart and drop out,
      // as do tiles meeting round an edge.
      if (std::fabs(gap.magnitude() - 1) > 0.01f || std::fabs(Vector3::Dot(gap, forward)) > 0.01f ||
          Vector3::Dot(forward, tiles[j]->transform().forward()) < 0.99f ||
          tiles[i]->GetTileMovingType() != tiles[j]->GetTileMovingType())
        continue;
      engine::GameObject* go = engine::GameObject::Create("Separator", &a);
      // Halfway between the tiles, in world space. For the rotation, the cross product gives an up
      // vector perpendicular to both inputs: forward (0, 0, 1) and gap (1, 0, 0) give up (0, 1,
      // 0), which leaves right along the gap.
      go->transform().SetPosition(a.position() + gap * 0.5f);
      // Its right vector across the gap, its forward into the body like the tiles'.
      go->transform().SetRotation(
          engine::Quaternion::LookRotation(forward, Vector3::Cross(forward, gap.normalized())));
      auto add = [go](const char* name, const char* mesh) {
        engine::GameObject* part = engine::GameObject::Create(name, &go->transform());
        part->transform().SetLocalEulerAngles(kModelEuler);  // models are authored y-up
        auto* r = part->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Resources::LoadMesh(mesh);
        r->sharedMaterials.push_back(engine::Resources::LoadMaterial("Materials/SymbolBGMat"));
        // Shown only by the mobilities that have a body to join.
        r->SetEnabled(false);
        return part;
      };
      add("Background", "Models/separator_bg")->AddComponent<game::SeparatorBGScript>();
      add("Outline", "Models/separator_outline")->AddComponent<game::SeparatorOutlineScript>();
      // Added last, so both parts and their scripts already exist when the moving type is set.
      go->AddComponent<game::SeparatorScript>()->SetMovingTypeAndActivate(
          tiles[i]->GetTileMovingType());
    }
}

void RegisterLooksAssets() {
  // Uses the same constant that BuildLooks loads by, so the two names cannot drift apart.
  engine::Resources::RegisterMesh(kFogBandMesh, FogBand);
}

}  // namespace content
