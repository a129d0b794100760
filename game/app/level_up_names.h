/*
 * Gathers the strings and draw orders level_up.cpp uses; nodes are looked up by string at run
 * time, so a node name changed here must change in the scene file too.
 */
#pragma once
// Node, animation and sound names of the level-up pop-up (the tap sound is
// music_names::kSelectionSound).

namespace stablestyle::level_up_names {

inline constexpr const char* kLayerName = "LevelUp";
inline constexpr const char* kMenuFile = "levelUpMenu.csb";
inline constexpr const char* kHomeNode = "home";
inline constexpr const char* kReplayNode = "replay";
inline constexpr const char* kNextNode = "next";
inline constexpr const char* kHeart0Node = "heart0";
inline constexpr const char* kHeart1Node = "heart1";
inline constexpr const char* kStarNode = "star";
inline constexpr const char* kRewardAnimation = "ToyRewardGiven";
inline constexpr const char* kTextAnimation = "TextAni";
inline constexpr const char* kSparklesSound = "sounds/when-sparkles-drop.mp3";
inline constexpr const char* kCongratulationSound = "sounds/congratulation.mp3";
inline constexpr int kRootZ = 15;
// Set on the root itself with setGlobalZOrder, whereas kRootZ only orders the root among the
// pop-up's children.
inline constexpr float kRootGlobalZ = 10;

}  // namespace stablestyle::level_up_names
