#pragma once
// Node, animation, picture and sound names and the fixed values of the cleaning activity.
// Indexed names are the text followed by the index in decimal ("btn" and 3 give "btn3").

#include <cstddef>
#include <string>

#include "activities/activity_names.h"
#include "stage/geometry.h"

namespace stablestyle::cleaning_names {

using activity_names::indexed;

// --- nodes of "Cleaning.csb" (children of the scene root unless said otherwise) ---------------
inline constexpr const char* kLooseItemNode = "item";  // + 0, 1
inline constexpr const char* kShadowNode = "shadow";   // + 0, 1
inline constexpr const char* kToolNode = "btn";        // + 0 .. 6
inline constexpr const char* kNailNode = "Nail";       // + 0, 1
inline constexpr const char* kColourGridNode = "Colourgrid";
inline constexpr const char* kSwatchNode = "brush";  // + 0 .. 4, inside the colour grid
inline constexpr const char* kPaintNode = "TopColour";
inline constexpr const char* kDustNode = "dust";  // also the dirt inside tools 4 and 5
inline constexpr const char* kWebNode = "spidar";
inline constexpr const char* kBeeNode = "bee";  // inside the backdrop
inline constexpr const char* kDustbinPanelNode = "DustbinBg";
inline constexpr const char* kBinNode = "bin";       // inside the dustbin panel
inline constexpr const char* kRubbishNode = "item";  // + 0 .. 5, inside the dustbin panel

// --- timeline files --------------------------------------------------------------------------
inline constexpr const char* kDustbinFile = "CleaningDustBinBg.csb";
inline constexpr const char* kBinFile = "CleaningBinBg.csb";

// --- animations of the scene root's timeline --------------------------------------------------
inline constexpr const char* kItemComeAnimation = "itemCome0";
inline constexpr const char* kItemAttention = "itemAni";  // + item
inline constexpr const char* kItemEmpty = "itemEmpty";    // + item
inline constexpr const char* kItemDrop = "itemDrop";      // + item
inline constexpr const char* kButtonCome = "ButtonCome";
inline constexpr const char* kToolAttention = "btnAni";  // + tool
inline constexpr const char* kToolEmpty = "btnEmpty";    // + tool
inline constexpr const char* kSecondNailEmpty = "btnEmptyAgain0";
inline constexpr const char* kSecondNailAttention = "btnAni0Again";
inline constexpr const char* kNailApply = "NailApply";  // + nail
inline constexpr const char* kHammerWorking = "HammerWorking";
inline constexpr const char* kColourGridCome = "ColourgridCome";
inline constexpr const char* kColourGridOut = "ColourgridOut";
inline constexpr const char* kBrushAttention = "brushColourAni";
inline constexpr const char* kBrushEmpty = "brushColourEmpty";
inline constexpr const char* kRemoveButton = "RemoveButton";
inline constexpr const char* kRemoveSpidar = "RemoveSpidar";
inline constexpr const char* kSprayWorking = "SprayWorking";

// --- animations of the pony, dustbin panel and bin timelines -----------------------------------
inline constexpr const char* kPonyMainAnimation = "MainAni";
inline constexpr const char* kPonyEmptyAnimation = "Empty";
inline constexpr const char* kDustbinCome = "DustbinCome";
inline constexpr const char* kRubbishAttention = "DustBinitemAni";
inline constexpr const char* kHandIndicator = "HandIndi";
inline constexpr const char* kHandIndicatorEmpty = "HandindiEmpty";
inline constexpr const char* kDustbinRemove = "DustbinRemove";
inline constexpr const char* kBinDrop = "Drop";  // + rubbish piece

// --- pictures --------------------------------------------------------------------------------
inline constexpr const char* kPaintPicturePrefix = "houseColouring/";
inline constexpr const char* kBrushPicturePrefix = "houseColouring/grid/";
inline constexpr const char* kPictureSuffix = ".png";
// The pictures of the paint and of the brush for colour swatch `swatch` (0 .. 4).
inline std::string paintPicture(int swatch) {
  return indexed(kPaintPicturePrefix, swatch + 1) + kPictureSuffix;
}
inline std::string brushPicture(int swatch) {
  return indexed(kBrushPicturePrefix, swatch + 1) + kPictureSuffix;
}

// --- sounds ----------------------------------------------------------------------------------
inline constexpr const char* kPutThingsSound = "sounds/put-things.mp3";
inline constexpr const char* kNailDropSound = "sounds/naildrop.mp3";
inline constexpr const char* kHammerSound = "sounds/HammerSounds.mp3";
inline constexpr const char* kCreamRubSound = "sounds/creamrub.mp3";
inline constexpr const char* kHandShowerSound = "sounds/hand-shower.mp3";
inline constexpr const char* kSoundSuffix = ".mp3";

// --- counts and fixed values -----------------------------------------------------------------
// The items, tools and rubbish are positions in the scene's tables.
inline constexpr std::size_t kItemCount = 2;
inline constexpr std::size_t kToolCount = 7;
inline constexpr int kSwatchCount = 5;
inline constexpr std::size_t kRubbishCount = 6;
inline constexpr std::size_t kNailTool = 0, kHammerTool = 1, kBrushTool = 2, kDustbinTool = 3;
inline constexpr std::size_t kDustTool = 4, kWebTool = 5, kSprayTool = 6;
// Rest positions of tools 5 and 6, fixed at creation.
inline constexpr stage::Vec2 kWebToolHome{866, 150};
inline constexpr stage::Vec2 kSprayToolHome{896, 150};
// Paint is complete at this opacity; dust and web are clean below the other.
inline constexpr int kPaintDoneOpacity = 240;
inline constexpr int kCleanOpacity = 21;
// The rub sound plays on every this-many-th move event over the target.
inline constexpr int kRubSoundEvery = 40;
inline constexpr float kBrushRestScale = 0.48f;
inline constexpr float kDustToolRestScale = 0.3f;
inline constexpr float kHeldScale = 1.0f;
inline constexpr float kChosenSwatchScale = 1.0f;
inline constexpr double kSprayShrinkSeconds = 4;

}  // namespace stablestyle::cleaning_names
