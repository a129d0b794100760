#pragma once
// Node, animation, picture and sound names and the fixed values of the spa activity.
// Indexed names are the text followed by the index in decimal ("btn" and 3 give "btn3").

#include <cstddef>
#include <string>

#include "activities/activity_names.h"
#include "stage/geometry.h"

namespace stablestyle::spa_names {

using activity_names::indexed;

// --- nodes of "Spa.csb" (children of the scene root unless said otherwise) --------------------
inline constexpr const char* kToolNode = "btn";            // + 0 .. 8
inline constexpr const char* kZoneNode = "dummy";          // + 0 .. 3
inline constexpr const char* kShowerSprayNode = "shower";  // inside tool 1
inline constexpr const char* kDryerAirNode = "Air";        // inside tool 4
inline constexpr const char* kTowelFoamNode = "bubble";
inline constexpr const char* kShineStarsNode = "shinestar";
inline constexpr const char* kStyleGridNode = "Colourgrid";
inline constexpr const char* kStyleSwatchNode = "style";  // + 0 .. 5, inside the style grid
// The face: a path of bones inside the pony, each a child of the one before.
inline constexpr const char* kFacePath = "MainBone/BodyBone/NeckBone/faceBone";
inline constexpr const char* kMaskNode = "Mask";              // inside the face
inline constexpr const char* kWetFaceNode = "facedrop";       // inside the face
inline constexpr const char* kPimpleNode = "pimple";          // + 0 .. 2, inside the face
inline constexpr const char* kHairPuffBone = "HairPuffBone";  // inside the face
inline constexpr const char* kHairBackBone = "hairBackBone";  // inside the face
inline constexpr const char* kShampooBubbleNodes[] = {"ShampooBubble0", "ShampooBubble1"};
inline constexpr const char* kWaterDropNodes[] = {"waterDrop", "waterdrop"};
inline constexpr const char* kRoughHairNode = "roughhair";  // inside the back hair bone
inline constexpr const char* kMessyHairNode = "RaufHair";   // inside the hair puff bone
inline constexpr const char* kStyledHairNode = "puff";      // inside the hair puff bone

// --- animations of the scene root's timeline ("Spa.csb") --------------------------------------
inline constexpr const char* kToolAttention = "btnAni";  // + tool
inline constexpr const char* kToolEmpty = "btnEmpty";    // + tool
inline constexpr const char* kShowerEmpty = "ShowerEmpty";
inline constexpr const char* kShowerAttention = "ShowerAni";
inline constexpr const char* kShampooDrop = "ShampooDrop0";
inline constexpr const char* kSteamerWorking = "StreamerWorking";
inline constexpr const char* kRemoveButton = "RemoveButton";
inline constexpr const char* kRemoveButton1 = "RemoveButton1";
inline constexpr const char* kRemoveStyleGrid = "RemoveStyleGrid";

// --- animations of the pony timeline ("SpaPony.csb") -----------------------------------------
inline constexpr const char* kPonyMakeUp0 = "MakeUp0";
inline constexpr const char* kPonyMakeUp1 = "MakeUp1";

// --- pictures --------------------------------------------------------------------------------
inline constexpr const char* kStylePicturePrefix = "Hairstyles/";
inline constexpr const char* kColourPicturePrefix = "Hairstyles/colours/";
inline constexpr const char* kPictureSuffix = ".png";
// The pictures the messy and the styled hair take for style swatch `swatch` (0 .. 5).
inline std::string stylePicture(int swatch) {
  return indexed(kStylePicturePrefix, swatch + 1) + kPictureSuffix;
}
inline std::string colourPicture(int swatch) {
  return indexed(kColourPicturePrefix, swatch + 1) + kPictureSuffix;
}

// --- sounds ----------------------------------------------------------------------------------
inline constexpr const char* kRubbingSound = "sounds/rubbing-sound.mp3";
inline constexpr const char* kShowerSound = "sounds/shower.mp3";
inline constexpr const char* kTowelRubSound = "sounds/towelrub.mp3";
inline constexpr const char* kSteamerSound = "sounds/steamer.mp3";
inline constexpr const char* kTweezerSound = "sounds/tweezer.mp3";
inline constexpr const char* kMaskEndSound = "sounds/maskend.mp3";
inline constexpr const char* kShowerEndSound = "sounds/showerend.mp3";
inline constexpr const char* kTowelStartSound = "sounds/towelstr.mp3";
inline constexpr const char* kMaskDropSound = "sounds/mask-drop.mp3";
inline constexpr const char* kDryerStartSound = "sounds/dryerstr.mp3";
inline constexpr const char* kCombingStartSound = "sounds/combingstr.mp3";
inline constexpr const char* kStyleSoundPrefix = "sounds/MakeUpApplyitem/";
inline constexpr const char* kSoundSuffix = ".mp3";
inline constexpr int kStyleSoundCount = 4;
// Style sound `n` (0 .. 3).
inline std::string styleSound(int n) { return indexed(kStyleSoundPrefix, n) + kSoundSuffix; }

// --- counts and fixed values -----------------------------------------------------------------
// The tools, zones and pimples are positions in the scene's tables.
inline constexpr std::size_t kToolCount = 9;
inline constexpr std::size_t kZoneCount = 4;
inline constexpr int kSwatchCount = 6;
inline constexpr std::size_t kPimpleCount = 3;
inline constexpr std::size_t kCreamTool = 0, kShowerTool = 1, kTowelTool = 2, kShampooTool = 3;
inline constexpr std::size_t kDryerTool = 4, kCombTool = 5, kTweezersTool = 6, kSteamerTool = 7;
inline constexpr std::size_t kStylingTool = 8;
// The zones: the face, the top of the mane, the cheek with the pimples, the back of the mane.
inline constexpr std::size_t kFaceZone = 0, kManeZone = 1, kCheekZone = 2, kBackHairZone = 3;
// Tool 8 rests here, fixed at creation.
inline constexpr stage::Vec2 kStylingToolHome{462.39f, 142.21f};
// The shower is turned while it is held (degrees, clockwise).
inline constexpr float kShowerHeldRotation = -89;
// A growing layer is done at this opacity; a shrinking one below the other.
inline constexpr int kGrownOpacity = 240;
inline constexpr int kGoneOpacity = 21;
// A counted rub sound plays on every this-many-th move event over the zone.
inline constexpr int kRubSoundEvery = 40;
inline constexpr double kReturnSeconds = 0.3;
inline constexpr double kShampooFoamSeconds = 3.5;
inline constexpr float kChosenSwatchScale = 1.0f;

}  // namespace stablestyle::spa_names
