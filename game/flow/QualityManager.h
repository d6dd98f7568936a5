// The device's quality class and whether it runs in high quality. The class comes from the
// frame rates the logo and splash measured ("ANDROID_FPS_MIN", "ANDROID_FPS_MAX"); the
// battery saver ("battery_save_state") forces the low-quality look and is remembered. High
// quality raises the multisampling; low quality on a weak device hides the fog and the
// move-area shadows. Detection runs when the manager wakes, before the looks that read it.
//
//   if (QualityManager* q = QualityManager::Get(); q && !q->isHighQuality) ...
//   QualityManager::Get()->BatterySaveOn();  // the menu's battery-saver button
#pragma once

#include <optional>

#include "engine/SceneGraph.h"

namespace game {

class QualityManager : public engine::Component {
 public:
  enum class EDeviceLevel : int { LOW_END = 0, MID_END = 1, HIGH_END = 2 };

  EDeviceLevel deviceLevel = EDeviceLevel::LOW_END;
  bool isHighQuality = false;

  // The quality manager of the loaded scenes; none when there is none.
  static QualityManager* Get();

  void Awake() override;

  // The class and quality the measured rates give; none when no rule matches.
  struct Detection {
    EDeviceLevel deviceLevel;
    bool isHighQuality;
  };
  static std::optional<Detection> Classify(int minFps, int maxFps);
  // From the stored rates; without a matching rule both fields keep their values.
  void DetectDeviceLevel();
  // Whether the logo or the splash has stored the display's rates.
  static bool RatesMeasured();
  // Whether the low-quality look is on: the player's stored choice, else what runs now (a
  // start without measured rates stores none).
  bool BatterySaving() const;
  void BatterySaveOn();
  void BatterySaveOff();
  // The multisampling high quality asks for on a device of `level`.
  static int HighQualitySamples(EDeviceLevel level);

 private:
  void ApplyBatterySaveState();
  void ApplyAntiAliasing();
  // Every move-area shadow and the fog follow the new setting.
  static void ChangeSceneQuality();
};

}  // namespace game
