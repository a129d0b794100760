#pragma once
// Node, animation, picture and sound names and the fixed values of the dress-up activity.

#include <array>
#include <string>

namespace stablestyle::dress_up_names {

// --- nodes of "DressUp.csb" (children of the scene root) ---------------------------------------
inline constexpr const char* kHandPointerNode = "handPointer";
inline constexpr const char* kItemCarrierNode = "itemMove";
inline constexpr const char* kDropZoneNode = "applyitem";  // + category 0 .. 3
inline constexpr const char* kShineStarsNode = "shinestar";

// --- the pony's sprites that take the items, by bone path from "Pony" -------------------------
inline constexpr std::array<const char*, 4> kTargetPaths = {
    "MainBone/BodyBone/KaatiBone/seat",
    "MainBone/BodyBone/NeckBone/faceBone/rope2",
    "MainBone/BodyBone/NeckBone/neckle",
    "MainBone/BodyBone/leftfrontlegBone1/leftfrontlegBone2/leftlegfront3",
};
// The other three legs of category 3; the right legs hang from "MainBone" itself.
inline constexpr std::array<const char*, 3> kExtraLegPaths = {
    "MainBone/BodyBone/leftBacklegBone1/leftBacklegBone2/leftlegBack3",
    "MainBone/RightfrontlegBone1/RightfrontlegBone2/Rightlegfront3",
    "MainBone/RightBacklegBone1/RightBacklegBone2/RightlegBack3",
};
inline constexpr int kLegCategory = 3;

// --- timelines and animations ------------------------------------------------------------------
inline constexpr const char* kHandFile = "DressUpHandIndi.csb";
inline constexpr const char* kHandAnimation = "HandAni";  // + category
inline constexpr const char* kHandEmpty = "HandEmpty";    // + category
// The pony's animation of a placement, by category.
inline constexpr std::array<const char*, 4> kPlacementAnimations = {"MakeUp0", "MakeUp1", "MakeUp0",
                                                                    "MakeUp1"};

// --- pictures and sounds -----------------------------------------------------------------------
// The placement sounds "sounds/DressUpitemApply/" + 0..3 + ".mp3".
inline constexpr const char* kPlacementSoundPrefix = "sounds/DressUpitemApply/";
inline constexpr int kPlacementSoundCount = 4;
inline std::string placementSound(int r) {
  return kPlacementSoundPrefix + std::to_string(r) + ".mp3";
}

// --- layout ------------------------------------------------------------------------------------
inline constexpr double kGlideSeconds = 0.5;

}  // namespace stablestyle::dress_up_names
