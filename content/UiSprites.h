// The pictures of the menu, the level-select screen, the logo and the splash, painted
// procedurally on first load ("Sprites/UI/..."). Button icons are a white symbol on a dark
// round backing, so they read over any background; badges and the level tile are white and
// take the image's tint.
#pragma once

#include <string>
#include <vector>

namespace content {

namespace ui_sprite {
inline constexpr const char* kMenu = "Sprites/UI/menu";
inline constexpr const char* kRestart = "Sprites/UI/restart";
inline constexpr const char* kUndo = "Sprites/UI/undo";
inline constexpr const char* kHint = "Sprites/UI/hint";
inline constexpr const char* kSoundOn = "Sprites/UI/sound_on";
inline constexpr const char* kSoundOff = "Sprites/UI/sound_off";
inline constexpr const char* kMusicOn = "Sprites/UI/music_on";
inline constexpr const char* kMusicOff = "Sprites/UI/music_off";
inline constexpr const char* kQualityHigh = "Sprites/UI/quality_high";
inline constexpr const char* kBatterySaver = "Sprites/UI/battery_saver";
inline constexpr const char* kExit = "Sprites/UI/exit";
inline constexpr const char* kNext = "Sprites/UI/next";
inline constexpr const char* kPrevious = "Sprites/UI/previous";
inline constexpr const char* kLock = "Sprites/UI/lock";
inline constexpr const char* kCheck = "Sprites/UI/check";
inline constexpr const char* kLevelTile = "Sprites/UI/level_tile";
inline constexpr const char* kLevelFrame = "Sprites/UI/level_frame";
inline constexpr const char* kMoreAbove = "Sprites/UI/more_above";
inline constexpr const char* kMoreBelow = "Sprites/UI/more_below";
inline constexpr const char* kLogo = "Sprites/UI/logo";
inline constexpr const char* kEmblem = "Sprites/UI/emblem";
}  // namespace ui_sprite

void RegisterUiSprites();
const std::vector<std::string>& UiSpritePaths();

}  // namespace content
