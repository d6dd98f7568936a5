#include "content/Materials.h"

#include <functional>
#include <memory>
#include <utility>

#include "engine/Resources.h"

namespace content {

using engine::Color;

namespace {

struct Entry {
  std::string path;
  Color color;
  std::string shader = "lit";
  int queue = 2000;
  std::function<void(engine::Material&)> extra;
};

Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

void Add(std::string path, Color color, std::string shader = "lit", int queue = 2000,
         std::function<void(engine::Material&)> extra = nullptr) {
  Table().push_back(
      {"Materials/" + std::move(path), color, std::move(shader), queue, std::move(extra)});
}

// The colour a state shows on arms, fills and pieces.
Color StateColor(const std::string& state) {
  if (state == "GOOD") return palette::kGood;
  if (state == "ERROR") return palette::kError;
  if (state == "OFF_BUT_CONNECT") return palette::kOffButConnect;
  if (state == "RYNNA_COLOR") return palette::kRynna;
  if (state == "FINISH" || state == "FINISH_A") return palette::kFinish;
  if (state == "FINISH_B") return palette::kFinishB;
  return palette::kOff;
}

void FillTable() {
  using namespace palette;
  // Tile faces and outlines.
  Add("SymbolBGMat", kFaceMovable);
  Add("SymbolBGMatDimmed", kFaceDimmed);
  Add("SymbolBGMatUnmovable", kFaceUnmovable);
  Add("SymbolBGMatStationary", kFaceStationary);
  Add("SymbolBGMatJoiner", kFaceJoiner);
  Add("SymbolBGOutlineMatBLACK", kOutline);
  Add("DominoClickableBG", kClickableRim);
  Add("ChwytakTop", kGripRim);

  // State materials under their prefixes.
  std::vector<std::string> fillStates = StateNames();
  fillStates.push_back("FINISH_A");
  for (const std::string& s : StateNames()) Add("SymbolConnectorMat" + s, StateColor(s));
  for (const std::string& s : fillStates)
    Add("SymbolFillMat" + s, StateColor(s), "lit", 2000,
        [](engine::Material& m) { m.SetFloat("_Speed", 0.5f); });
  for (const std::string& s : StateNames())
    if (s != "OFF") Add("SymbolMat" + s, StateColor(s));
  // Symbols: dark on light faces, light on the darker unmovable faces.
  Add("SymbolMatOFF", kSymbolDark);
  Add("SymbolMat", kSymbolDark);
  Add("SymbolMatBottom", kSymbolDarkBase);
  Add("SymbolMatOFF_Light", kSymbolLight);
  Add("SymbolMatBottom_Light", kSymbolLightBase);
  // Joiner pieces: dark shapes like the symbols until their state colours their tops.
  Add("SymbolJoinerMatOFF", kSymbolDark);
  Add("SymbolJoinerMat", kOutline);
  Add("GlowPillarBeamMatGOOD", WithAlpha(kGood, 0.55f), "unlit", 3000);
  // The hint's glow, arrow and ring.
  Add("HintMat", engine::Color{1.0f, 0.84f, 0.25f, 0.85f}, "unlit", 3000);
  Add("GlowPillarBeamMatERROR", WithAlpha(kError, 0.55f), "unlit", 3000);

  // Move places.
  Add("MovePlaceTileMat", kPlace);
  Add("MovePlaceTileSecondMat", kPlaceIce);
  // Marks on the places a pressed group can reach: brighter than any plate.
  Add("MovePlaceTargetMat", kPlaceTarget, "unlit");

  // Lasers.
  Add("LaserBeamMatGOOD", kGood, "unlit");
  Add("LaserBeamMatERROR", kError, "unlit");
  Add("EndOfLaserBallMatGOOD", kGood, "unlit");
  Add("EndOfLaserBallMatERROR", kError, "unlit");
  Add("LaserEmitterMat", kOutline);

  // Other pieces.
  Add("HandMat", kGripRim);
  Add("CharacterEyeMat", Color(1, 1, 1, 1));
  Add("CharacterPupilMat", kSymbolDark);
  Add("WallMat", kOutline);
  Add("GhostMat", Color(1, 1, 1, 0.35f), "unlit", 3000);
  Add("IceTrailMat", Color(0.9f, 0.97f, 1, 0.5f), "unlit", 3000);
  Add("ConnectorLineMat", kOff);
  // Multi-plane rotators and rails: a dark body, a lighter top, the arrow of where the board
  // goes in the colour of things that act on a click.
  Add("MechanismMat", kOutline);
  Add("MechanismTopMat", kFaceUnmovable);
  Add("MechanismArrowMat", kClickableRim);
  Add("RotationIndicatorMat", kPlaceTarget, "unlit");

  // Backdrop, fog and the move-area shading.
  Add("BackgroundMat", kBackground, "unlit", 1000);
  // The fog band is all haze: its start lies above everything, so it shows the fog colour
  // with the band's own density.
  Add("FogMat", Color(1, 1, 1, 0.5f), "fog", 3000, [](engine::Material& m) {
    m.SetColor("_FogColor", Color(0.96f, 0.62f, 0.85f, 0.02f));
    m.SetFloat("_FogYStartPos", 1e6f);
    m.SetFloat("_FogHeight", 1);
  });
  // The shadows turn to the haze and thin out below the fog's start.
  Add("MPTShadowMat", Color(0.10f, 0.08f, 0.20f, 0.3f), "fog", 3000, [](engine::Material& m) {
    m.SetColor("_FogColor", Color(0.96f, 0.62f, 0.85f, 0.0f));
    m.SetFloat("_FogYStartPos", -3);
    m.SetFloat("_FogHeight", 3);
    m.SetFloat("_FogFade", 1);
  });
  Add("MovableAreaMat", Color(0.62f, 0.64f, 0.76f, 1));
  Add("SeparatorMat", kOutline);
  Add("SpriteMat", Color::white(), "unlit", 3000);
  // The level under the open menu: darkened, still seen.
  Add("MenuTintMat", Color(0.08f, 0.06f, 0.12f, 0.55f), "unlit", 3000);
  Add("UIMat", Color::white(), "unlit", 4000);
}

// Filled once, on first use, even when worlds start in several threads; read-only after.
const std::vector<Entry>& BuiltTable() {
  static const bool filled = (FillTable(), true);
  (void)filled;
  return Table();
}

}  // namespace

const std::vector<std::string>& StateNames() {
  static const std::vector<std::string> names{"GOOD",        "ERROR",  "OFF",     "OFF_BUT_CONNECT",
                                              "RYNNA_COLOR", "FINISH", "FINISH_B"};
  return names;
}

void RegisterMaterials() {
  for (const Entry& e : BuiltTable()) {
    engine::Resources::RegisterMaterial(e.path, [e] {
      auto m = std::make_unique<engine::Material>(e.path.substr(e.path.find('/') + 1));
      m->SetColor("_MainColor", e.color);
      m->shader = e.shader;
      m->renderQueue = e.queue;
      if (e.extra) e.extra(*m);
      return m;
    });
  }
}

const std::vector<std::string>& MaterialPaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> out;
    for (const Entry& e : BuiltTable()) out.push_back(e.path);
    return out;
  }();
  return paths;
}

}  // namespace content
