#pragma once
// Node, animation, picture and sound names and the fixed values of the make-up activity, and
// its catalogue: one row for each of the four tools. Indexed names are the text followed by the
// index in decimal ("HandAni" and 2 give "HandAni2").

#include <array>
#include <cstddef>
#include <string>

namespace stablestyle::make_up_names {

// --- nodes of "MakeUp.csb" (children of the scene root) -------------------------------------
inline constexpr const char* kHandPointerNode = "HandPointerBg";
inline constexpr const char* kZoneNode = "dumm";  // + 0 the eyes, + 1 the mouth
inline constexpr std::size_t kEyeZone = 0;
inline constexpr std::size_t kMouthZone = 1;
inline constexpr const char* kShineStarsNode = "shinestar";

// --- the face, reached from the pony node --------------------------------------------------
inline constexpr const char* kFaceBonePath = "MainBone/BodyBone/NeckBone/faceBone";
// Children of the face bone.
inline constexpr const char* kEyeShadeLayer = "Makeupitem0";
inline constexpr const char* kLipLayer = "Makeupitem1";
inline constexpr const char* kEyelashLayer = "Makeupitem2";
inline constexpr const char* kSecondLipLayer = "facedown";
inline constexpr const char* kLipSprite = "face1";
inline constexpr const char* kMouthSprite = "Mouth";
inline constexpr const char* kLensLayer = "lenBone/len";

// --- timeline file and animations ------------------------------------------------------------
inline constexpr const char* kHandFile = "MakeUpHandIndi.csb";
inline constexpr const char* kButtonAnimation = "ButtonAni";         // root, looped
inline constexpr const char* kButtonEmptyAnimation = "ButtonEmpty";  // root, once
inline constexpr const char* kHandAnimation = "HandAni";             // + category, looped
inline constexpr const char* kHandEmptyAnimation = "HandEmpty";      // + category, once

// --- sounds ----------------------------------------------------------------------------------
inline constexpr const char* kRubbingSound = "sounds/rubbing-sound.mp3";
// "sounds/MakeUpApplyitem/" + 0..3 + ".mp3", played with a praise sound after a finish.
inline constexpr const char* kApplySoundPrefix = "sounds/MakeUpApplyitem/";
inline constexpr int kApplySoundCount = 4;
inline std::string applySound(int r) { return kApplySoundPrefix + std::to_string(r) + ".mp3"; }

// --- the rub ---------------------------------------------------------------------------------
// A layer is finished by the move event that finds its opacity at this or above.
inline constexpr int kRubDoneAt = 240;
inline constexpr int kRubSoundEvery = 40;

// --- the catalogue ---------------------------------------------------------------------------
// A picture of item n (1..12): prefix + n + suffix.
struct ItemPicture {
  const char* prefix;
  const char* suffix;
  std::string of(int n) const { return prefix + std::to_string(n) + suffix; }
};

// A face sprite that a tool sets (path below the face bone), its picture, and the sprite that
// takes the same picture when the application is finished (none: null).
struct FaceLayer {
  const char* path;
  ItemPicture picture;
  const char* keptWhenFinished;
};

// One tool of the catalogue. A rubbing tool fades its layers in from opacity 0 while it rubs
// over its zone; a placed tool sets its layer at once when it touches the zone.
struct MakeUpTool {
  const char* toolNode;  // child of the scene root
  ItemPicture toolPicture;
  std::size_t zone;
  std::array<FaceLayer, 2> layers;  // faded in at one unit a move event; the first is the gauge
  std::size_t layerCount;
  FaceLayer placed;  // set at contact (the lens); path null for the rubbing tools
  const char* ponyAnimation;
  const char* finishSound;
};

inline constexpr std::array<MakeUpTool, 4> kCatalogue{{
    {
        .toolNode = "eyeshadeBrush",
        .toolPicture = {"MakeUp/EyeShadeBrush/", ".png"},
        .zone = kEyeZone,
        .layers = {{{kEyeShadeLayer, {"MakeUp/Appleditem1/", ".png"}, nullptr}}},
        .layerCount = 1,
        .placed = {},
        .ponyAnimation = "MakeUp0",
        .finishSound = "sounds/blushonstr.mp3",
    },
    {
        .toolNode = "lipstick",
        .toolPicture = {"MakeUp/lipStick/", ".png"},
        .zone = kMouthZone,
        .layers = {{{kLipLayer, {"MakeUp/Appleditem2/", ".png"}, kLipSprite},
                    {kSecondLipLayer, {"MakeUp/lipother/", "/2.png"}, kMouthSprite}}},
        .layerCount = 2,
        .placed = {},
        .ponyAnimation = "MakeUp1",
        .finishSound = "sounds/lipstickstr.mp3",
    },
    {
        .toolNode = "eyelashesBrush",
        .toolPicture = {"MakeUp/EyelashBrush/", ".png"},
        .zone = kEyeZone,
        .layers = {{{kEyelashLayer, {"MakeUp/Appleditem3/", ".png"}, nullptr}}},
        .layerCount = 1,
        .placed = {},
        .ponyAnimation = "MakeUp1",
        .finishSound = "sounds/eyeshadesstr.mp3",
    },
    {
        .toolNode = "itemMove",
        .toolPicture = {"MakeUp/Appleditem4/Small/", ".png"},
        .zone = kEyeZone,
        .layers = {},
        .layerCount = 0,
        .placed = {kLensLayer, {"MakeUp/Appleditem4/", ".png"}, nullptr},
        .ponyAnimation = "MakeUp0",
        .finishSound = "sounds/lensesstr.mp3",
    },
}};
inline constexpr std::size_t kLensCategory = 3;

// The order in which a move event and a lift handle the tools (by category).
inline constexpr std::array<std::size_t, 4> kMoveOrder{3, 0, 1, 2};
inline constexpr std::array<std::size_t, 4> kLiftOrder{3, 1, 2, 0};

}  // namespace stablestyle::make_up_names
