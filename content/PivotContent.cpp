// Boards that move ("mechanisms" of a level file): pivot areas, the multi-plane rotators and
// movable plane rails that turn and slide them when their connector line is lit, and the
// rotation indicators on places.
//
//   {"type": "PIVOT_AREA", "name": "Disc",          required, unique
//    "boards": ["Disc"],                             required: the boards that move together
//    "position": [1, 0.5, -1],                       required: the point it turns about
//    "rotation": [0, 0, 0],                          optional; default: up out of the first
//                                                    board's face (a turn spins it in place)
//    "isReverse": false, "isMovable": false}         optional
//   {"type": "MULTI_PLANE_ROTATOR", "name": "Turner", required, unique
//    "board": "Top", "cell": [4, 0],                 required: a cell without a place, beside
//                                                    the connector end that powers it
//    "pivotArea": "Disc",                            required: a pivot area listed before it
//    "fromUp": false}                                optional: enters from below
//   {"type": "MOVABLE_PLANE_RAIL", ... as the rotator, and
//    "direction": "RIGHT"}                           required: the side of its board the rail
//                                                    slides the area to (the other way on a
//                                                    reversed area); "fromUp": enters from
//                                                    its left
//   {"type": "ROTATION_INDICATOR", "board": "Top", "cell": [2, 0],   required: a place
//    "turn": 0, "left": false}                       optional
//
// A pivot area is driven by at most one rotator and one rail. Every pose those can give it
// keeps its places on the grid and off the places of the boards that stay.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "content/Catalogue.h"
#include "content/FaceParts.h"
#include "content/FeatureBuilders.h"
#include "content/Geometry.h"
#include "content/LevelLoader.h"
#include "content/MeshBuilder.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "game/core/LayersAndTags.h"
#include "game/input/MovePlaceTile.h"
#include "game/networks/MovablePlaneRail.h"
#include "game/networks/MultiPlaneRotatorConnector.h"
#include "game/networks/PivotAreaPointScript.h"
#include "game/networks/PlaneRotatorArrowScript.h"
#include "game/networks/RotationIndicatorScript.h"

namespace content {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;
using Tag = game::LayersAndTags::Tag;

namespace {

constexpr const char* kPivotArea = "PIVOT_AREA";
constexpr const char* kRotator = "MULTI_PLANE_ROTATOR";
constexpr const char* kRail = "MOVABLE_PLANE_RAIL";
constexpr const char* kIndicator = "ROTATION_INDICATOR";

// A mechanism may stand a little beyond its board's grid (beside its first or last cell).
constexpr int kCellMin = -64;
constexpr int kCellMax = 127;
// The indicator lies on the place's plate, under a tile standing there.
constexpr float kIndicatorZ = geometry::kPlaceMeshOffset.z - 0.04f;
// The arrow that shows which way the board goes, over the mechanism's top.
constexpr float kArrowHeight = 0.11f;

// ---- Reading ---------------------------------------------------------------------------

bool ReadTurn(const json& s, float& turn, ErrorSink& errors) {
  if (!ReadFloat(s, "turn", turn, errors)) return false;
  const float q = turn / 90.0f;
  if (q == static_cast<float>(static_cast<int>(q))) return true;
  errors.Error("turn", "must be a multiple of 90");
  return false;
}

// The names the scene already gives its objects, and those of the mechanisms before this one.
bool NameTaken(const LevelData& level, const std::string& name) {
  for (const BoardData& b : level.boards)
    if (b.name == name) return true;
  for (const GroupData& g : level.groups)
    if (g.name == name) return true;
  for (const MechanismData& m : level.mechanisms) {
    const auto it = m.settings.find("name");
    if (it != m.settings.end() && it->is_string() && it->get<std::string>() == name) return true;
  }
  return false;
}

bool ReadName(const json& s, const LevelData& level, std::string& name, ErrorSink& errors) {
  if (!ReadString(s, "name", name, errors, true)) return false;
  if (name.empty()) {
    errors.Error("name", "must not be empty");
    return false;
  }
  // The game names the helper its groups turn about so.
  if (name == "pivot") {
    errors.Error("name", "\"pivot\" is a name the game gives its own objects");
    return false;
  }
  if (NameTaken(level, name)) {
    errors.Error("name", "a board, group or mechanism has this name already");
    return false;
  }
  return true;
}

struct PivotData {
  std::string name;
  std::vector<int> boards;
  Vector3 position;
  Quaternion rotation;
  bool isReverse = false;
  bool isMovable = false;
};

// The pivot areas listed so far, for the mechanisms that name one.
const MechanismData* FindPivotEntry(const LevelData& level, const std::string& name) {
  for (const MechanismData& m : level.mechanisms) {
    if (m.type != kPivotArea) continue;
    const auto it = m.settings.find("name");
    if (it != m.settings.end() && it->is_string() && it->get<std::string>() == name) return &m;
  }
  return nullptr;
}

// Up out of a board's face: a turn about it spins the board in its own plane.
Quaternion FaceUp(const BoardData& board) {
  return Quaternion::Euler(board.rotation) * Quaternion::Euler(-90, 0, 0);
}

// With `listed` false, `settings` is an entry being checked and the name must be free; true,
// it is one checked already (read again for a rotator or the build).
bool ReadPivot(const json& s, const LevelData& level, PivotData& out, ErrorSink& errors,
               bool listed) {
  if (!listed) {
    CheckKeys(s, {"name", "boards", "position", "rotation", "isReverse", "isMovable"}, errors);
    if (!ReadName(s, level, out.name, errors)) return false;
  } else if (!ReadString(s, "name", out.name, errors, true)) {
    return false;
  }
  const auto boards = s.find("boards");
  if (boards == s.end() || !boards->is_array() || boards->empty()) {
    errors.Error("boards", "expected a non-empty array of board names");
    return false;
  }
  ErrorSink at = errors.At("boards");
  bool ok = true;
  for (size_t i = 0; i < boards->size(); ++i) {
    const json& b = (*boards)[i];
    const int index = b.is_string() ? level.BoardIndex(b.get<std::string>()) : -1;
    if (index < 0) {
      at.Error(i, b.is_string() ? "no board named \"" + b.get<std::string>() + "\""
                                : "expected a board name");
      ok = false;
      continue;
    }
    if (std::find(out.boards.begin(), out.boards.end(), index) != out.boards.end()) {
      at.Error(i, "the board is listed twice");
      ok = false;
      continue;
    }
    if (!listed)
      for (const MechanismData& m : level.mechanisms) {
        if (m.type != kPivotArea) continue;
        const auto taken = m.settings.find("boards");
        if (taken != m.settings.end() && taken->is_array() &&
            std::find(taken->begin(), taken->end(), b) != taken->end()) {
          at.Error(i, "the board moves with another pivot area already");
          ok = false;
        }
      }
    out.boards.push_back(index);
  }
  if (!ReadVector3(s, "position", out.position, errors, true)) ok = false;
  Vector3 euler;
  if (ReadVector3(s, "rotation", euler, errors))
    out.rotation = Quaternion::Euler(euler);
  else if (!out.boards.empty())
    out.rotation = FaceUp(level.boards[static_cast<size_t>(out.boards.front())]);
  ReadBool(s, "isReverse", out.isReverse, errors);
  ReadBool(s, "isMovable", out.isMovable, errors);
  return ok;
}

// A rotator or a rail: where it stands and the pivot area it drives.
struct DriverData {
  std::string name;
  int board = 0;
  int col = 0, row = 0;
  PivotData pivot;
  bool fromUp = false;
  Side direction = Side::RIGHT;  // rails only
};

bool ReadMechanism(const json& s, const LevelData& level, bool rail, DriverData& out,
                   ErrorSink& errors, bool listed) {
  if (!listed) {
    if (rail)
      CheckKeys(s, {"name", "board", "cell", "pivotArea", "fromUp", "direction"}, errors);
    else
      CheckKeys(s, {"name", "board", "cell", "pivotArea", "fromUp"}, errors);
  }
  bool ok =
      listed ? ReadString(s, "name", out.name, errors, true) : ReadName(s, level, out.name, errors);
  if (ReadBoardRef(s, level, out.board, errors, true) &&
      ReadCell(s, out.col, out.row, errors, kCellMin, kCellMax)) {
    const BoardData& board = level.boards[static_cast<size_t>(out.board)];
    if (board.FindPlace(out.col, out.row)) {
      errors.Error("cell", "a place of board \"" + board.name +
                               "\" is there: a mechanism stands beside the places");
      ok = false;
    }
  } else {
    ok = false;
  }
  ReadBool(s, "fromUp", out.fromUp, errors);
  if (rail) {
    std::string side;
    if (!ReadString(s, "direction", side, errors, true)) {
      ok = false;
    } else if (!ParseSide(side, out.direction)) {
      errors.Error("direction",
                   "unknown side \"" + side + "\" (expected one of " + SideNameList() + ")");
      ok = false;
    }
  }
  std::string pivotName;
  if (!ReadString(s, "pivotArea", pivotName, errors, true)) return false;
  const MechanismData* pivot = FindPivotEntry(level, pivotName);
  if (!pivot) {
    errors.Error("pivotArea", "no pivot area \"" + pivotName + "\" listed before this entry");
    return false;
  }
  ErrorSink quiet(errors.file(), errors.path(), nullptr);
  ReadPivot(pivot->settings, level, out.pivot, quiet, true);
  if (!listed) {
    const char* type = rail ? kRail : kRotator;
    for (const MechanismData& m : level.mechanisms) {
      const auto it = m.settings.find("pivotArea");
      if (m.type == type && it != m.settings.end() && *it == pivotName) {
        errors.Error("pivotArea", std::string("the pivot area is driven by another ") +
                                      (rail ? "rail" : "rotator") + " already");
        ok = false;
      }
    }
  }
  return ok;
}

// The rotator looks up out of its board's face; the rail forward along its direction.
Quaternion RotatorRotation(const BoardData& board) {
  return FaceUp(board);
}

Quaternion RailRotation(const BoardData& board, Side direction) {
  const Quaternion b = Quaternion::Euler(board.rotation);
  return Quaternion::LookRotation(b * SideVector(direction), b * Vector3(0, 0, -1));
}

// The turn a rotator gives its area, the slide a rail gives it.
Quaternion TurnOf(const PivotData& pivot) {
  const float factor = pivot.isReverse ? -1.0f : 1.0f;
  return Quaternion::Euler(0, game::PivotAreaPointScript::kQuarterTurn * factor, 0);
}

Vector3 SlideOf(const LevelData& level, const DriverData& rail) {
  const Vector3 forward =
      RailRotation(level.boards[static_cast<size_t>(rail.board)], rail.direction) *
      Vector3::forward();
  return rail.pivot.isReverse ? -forward : forward;
}

std::tuple<long, long, long> Key(Vector3 p) {
  return {std::lround(p.x * 100), std::lround(p.y * 100), std::lround(p.z * 100)};
}

bool Whole(float v) {
  return std::fabs(v - std::round(v)) < 0.01f;
}

// A pose keeps every cell on a cell of the grid when it turns the world's axes onto each other
// and moves whole units besides: a point x goes to rotation * x + offset.
bool KeepsTheGrid(Quaternion rotation, Vector3 offset) {
  for (const Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
    const Vector3 v = rotation * axis;
    const float sum = std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
    if (!Whole(v.x) || !Whole(v.y) || !Whole(v.z) || std::fabs(sum - 1) > 0.01f) return false;
  }
  return Whole(offset.x) && Whole(offset.y) && Whole(offset.z);
}

std::string CellText(int col, int row) {
  return "[" + std::to_string(col) + ", " + std::to_string(row) + "]";
}

// Every pose the area's rotator and rail can give it keeps its places on the grid and off the
// places of the boards that stay. `added` is the entry being checked.
void CheckPoses(const LevelData& level, const PivotData& pivot, const std::string& pivotName,
                bool addedRail, const DriverData& added, ErrorSink& errors) {
  bool turns = !addedRail;
  std::optional<Vector3> slide;
  if (addedRail) slide = SlideOf(level, added);
  for (const MechanismData& m : level.mechanisms) {
    const auto it = m.settings.find("pivotArea");
    if (it == m.settings.end() || *it != pivotName) continue;
    if (m.type == kRotator) turns = true;
    if (m.type == kRail) {
      DriverData rail;
      ErrorSink quiet(errors.file(), errors.path(), nullptr);
      if (ReadMechanism(m.settings, level, true, rail, quiet, true)) slide = SlideOf(level, rail);
    }
  }

  std::map<std::tuple<long, long, long>, std::string> staying;
  for (size_t b = 0; b < level.boards.size(); ++b) {
    if (std::find(pivot.boards.begin(), pivot.boards.end(), static_cast<int>(b)) !=
        pivot.boards.end())
      continue;
    for (const PlaceData& p : level.boards[b].places)
      staying[Key(level.boards[b].CellWorld(p.col, p.row))] =
          CellText(p.col, p.row) + " of board \"" + level.boards[b].name + "\"";
  }
  const Quaternion inverse = Quaternion::Inverse(pivot.rotation);
  for (int turned = 0; turned <= (turns ? 1 : 0); ++turned)
    for (int slid = 0; slid <= (slide ? 1 : 0); ++slid) {
      if (!turned && !slid) continue;
      const Quaternion q = turned ? pivot.rotation * TurnOf(pivot) : pivot.rotation;
      const Vector3 p = slid ? pivot.position + *slide : pivot.position;
      const std::string pose = turned && slid ? "turned and slid" : turned ? "turned" : "slid";
      const Quaternion move = q * inverse;
      if (!KeepsTheGrid(move, p - move * pivot.position)) {
        errors.Error("pivotArea", "once " + pose + ", pivot area \"" + pivotName +
                                      "\" would stand off the grid (it turns about a cell's "
                                      "centre or corner, about a world axis, and slides whole "
                                      "cells along one)");
        return;
      }
      for (int b : pivot.boards) {
        const BoardData& board = level.boards[static_cast<size_t>(b)];
        for (const PlaceData& place : board.places) {
          const Vector3 at =
              p + q * (inverse * (board.CellWorld(place.col, place.row) - pivot.position));
          const std::string what = "once " + pose + ", the place " +
                                   CellText(place.col, place.row) + " of board \"" + board.name +
                                   "\"";
          auto clash = staying.find(Key(at));
          if (clash != staying.end()) {
            errors.Error("pivotArea", what + " would lie on the place " + clash->second);
            return;
          }
        }
      }
    }
}

void ValidateMechanism(const json& s, const LevelData& level, bool rail, ErrorSink& errors) {
  DriverData m;
  if (!ReadMechanism(s, level, rail, m, errors, false)) return;
  CheckPoses(level, m.pivot, m.pivot.name, rail, m, errors);
}

// ---- Building --------------------------------------------------------------------------

GameObject* NamedPivot(LevelBuildContext& context, const std::string& name) {
  auto it = context.named.find(name);
  return it == context.named.end() ? nullptr : it->second;
}

void BuildPivotArea(LevelBuildContext& context, const json& s, ErrorSink& errors) {
  PivotData pivot;
  if (!ReadPivot(s, *context.level, pivot, errors, true)) return;
  GameObject* first = context.boards.at(static_cast<size_t>(pivot.boards.front()));
  // In its first board's place among the level's objects (under the figure): they wake in
  // the same order, and the figure takes it along at the finish.
  GameObject* go = GameObject::Create(pivot.name, first->transform().parent());
  go->transform().SetSiblingIndex(first->transform().GetSiblingIndex());
  go->transform().SetPosition(pivot.position);
  go->transform().SetRotation(pivot.rotation);
  auto* area = go->AddComponent<game::PivotAreaPointScript>();
  area->isReverse = pivot.isReverse;
  area->isMovable = pivot.isMovable;
  for (int b : pivot.boards)
    context.boards.at(static_cast<size_t>(b))->transform().SetParent(&go->transform());
  context.named[pivot.name] = go;
}

// The mechanism's object at its cell, its collider facing as its board, its model and the
// arrow that shows which way its board goes.
GameObject* BuildMechanismObject(LevelBuildContext& context, const DriverData& m,
                                 Quaternion rotation, const char* tag, const char* model,
                                 const char* arrowModel, Quaternion arrowTurn) {
  const BoardData& board = context.level->boards[static_cast<size_t>(m.board)];
  // Beside the boards, under their parent: the figure takes it along at the finish.
  GameObject* go = GameObject::Create(
      m.name, context.boards.at(static_cast<size_t>(m.board))->transform().parent());
  go->transform().SetPosition(board.CellWorld(m.col, m.row));
  go->transform().SetRotation(rotation);
  GameObject* collider =
      Child("Collider", *go, {}, Quaternion::Inverse(rotation) * Quaternion::Euler(board.rotation));
  collider->SetTag(tag);
  collider->AddComponent<engine::BoxCollider>()->size = geometry::kMechanismColliderSize;
  // Models are authored y-up, and the mechanism's up is out of its board's face.
  AddMesh(*Child("Mesh", *go), model, {"Materials/MechanismMat", "Materials/MechanismTopMat"});
  GameObject* arrow = Child("Arrow", *go, {0, kArrowHeight, 0}, arrowTurn);
  arrow->AddComponent<game::PlaneRotatorArrowScript>();
  AddMesh(*arrow, arrowModel, {"Materials/MechanismArrowMat"});
  return go;
}

// A rotator or a rail, with the pivot area it drives.
void BuildDriver(LevelBuildContext& context, const json& s, ErrorSink& errors, bool rail) {
  DriverData m;
  if (!ReadMechanism(s, *context.level, rail, m, errors, true)) return;
  GameObject* pivotObject = NamedPivot(context, m.pivot.name);
  if (!pivotObject) {
    errors.Error("pivotArea", "the pivot area was not built");
    return;
  }
  auto* pivot = pivotObject->GetComponent<game::PivotAreaPointScript>();
  const BoardData& board = context.level->boards[static_cast<size_t>(m.board)];
  GameObject* go = nullptr;
  if (rail) {
    // The arrow points where a lit line slides the board.
    go = BuildMechanismObject(
        context, m, RailRotation(board, m.direction), Tag::MOVABLE_PLANE_RAIL,
        "Models/movable_plane_rail", "Models/movable_plane_rail_arrow",
        m.pivot.isReverse ? Quaternion::Euler(0, 180, 0) : Quaternion::identity());
    auto* r = go->AddComponent<game::MovablePlaneRail>();
    r->fromUp = m.fromUp;
    r->movablePlane = pivot;
  } else {
    // The arrow turns the way the board does, as seen from over the rotator: a mirror image
    // (the arrow flipped over) where it turns the other way.
    const Quaternion rotation = RotatorRotation(board);
    const Vector3 rotatorUp = rotation * Vector3::up();
    const Vector3 pivotUp = m.pivot.rotation * Vector3::up();
    const bool mirrored = m.pivot.isReverse != (Vector3::Dot(rotatorUp, pivotUp) < -0.1f);
    go = BuildMechanismObject(context, m, rotation, Tag::MULTI_PLANE_ROTATOR_COLLIDER,
                              "Models/multi_plane_rotator", "Models/multi_plane_rotator_arrow",
                              mirrored ? Quaternion::Euler(180, 0, 0) : Quaternion::identity());
    auto* r = go->AddComponent<game::MultiPlaneRotatorConnector>();
    r->fromUp = m.fromUp;
    r->rotablePlane = pivot;
  }
  context.named[m.name] = go;
}

struct IndicatorData {
  int board = 0;
  int col = 0, row = 0;
  float turn = 0;
  bool left = false;
};

bool ReadIndicator(const json& s, const LevelData& level, IndicatorData& out, ErrorSink& errors) {
  CheckKeys(s, {"board", "cell", "turn", "left"}, errors);
  bool ok = ReadBoardRef(s, level, out.board, errors, true) &&
            ReadCell(s, out.col, out.row, errors, kCellMin, kCellMax);
  if (ok && !level.boards[static_cast<size_t>(out.board)].FindPlace(out.col, out.row)) {
    errors.Error("cell", "no place at cell " + CellText(out.col, out.row) + " of board \"" +
                             level.boards[static_cast<size_t>(out.board)].name + "\"");
    ok = false;
  }
  ReadTurn(s, out.turn, errors);
  ReadBool(s, "left", out.left, errors);
  return ok;
}

void ValidateIndicator(const json& s, const LevelData& level, ErrorSink& errors) {
  IndicatorData d;
  if (!ReadIndicator(s, level, d, errors)) return;
  for (const MechanismData& m : level.mechanisms) {
    if (m.type != kIndicator) continue;
    IndicatorData other;
    ErrorSink quiet(errors.file(), errors.path(), nullptr);
    if (ReadIndicator(m.settings, level, other, quiet) && other.board == d.board &&
        other.col == d.col && other.row == d.row)
      errors.Error("cell", "the place shows another rotation indicator already");
  }
}

void BuildIndicator(LevelBuildContext& context, const json& s, ErrorSink& errors) {
  IndicatorData d;
  if (!ReadIndicator(s, *context.level, d, errors)) return;
  GameObject* place = context.Place(d.board, d.col, d.row);
  if (!place) return;
  const Quaternion model = Quaternion::Euler(kModelEuler);
  GameObject* go =
      Child("RotationIndicator", *place, {0, 0, kIndicatorZ}, Quaternion::Euler(0, 0, d.turn));
  AddMesh(*Child("SpinningRotationIndicator", *go, {}, model), "Models/rotation_indicator_ring",
          {"Materials/RotationIndicatorMat"});
  GameObject* arrows = Child("DirectionArrowContainer", *go);
  AddMesh(*Child("RightIndicator", *arrows, {}, model), "Models/rotation_indicator_arrow",
          {"Materials/RotationIndicatorMat"})
      ->SetEnabled(!d.left);
  // The left arrow is the right one flipped over.
  AddMesh(*Child("LeftIndicator", *arrows, {}, model * Quaternion::Euler(0, 0, 180)),
          "Models/rotation_indicator_arrow", {"Materials/RotationIndicatorMat"})
      ->SetEnabled(d.left);
  auto* indicator = go->AddComponent<game::RotationIndicatorScript>();
  if (auto* mpt = place->GetComponent<game::MovePlaceTile>()) mpt->rotationIndicator = indicator;
}

}  // namespace

void RegisterPivotContent(Catalogue& catalogue) {
  catalogue.AddMechanism({.type = kPivotArea,
                          .validate =
                              [](const json& s, const LevelData& level, ErrorSink& errors) {
                                PivotData pivot;
                                ReadPivot(s, level, pivot, errors, false);
                              },
                          .build = BuildPivotArea});
  for (const bool rail : {false, true})
    catalogue.AddMechanism(
        {.type = rail ? kRail : kRotator,
         .validate = [rail](const json& s, const LevelData& level,
                            ErrorSink& errors) { ValidateMechanism(s, level, rail, errors); },
         .build = [rail](LevelBuildContext& context, const json& s,
                         ErrorSink& errors) { BuildDriver(context, s, errors, rail); }});
  catalogue.AddMechanism(
      {.type = kIndicator, .validate = ValidateIndicator, .build = BuildIndicator});
}

}  // namespace content
