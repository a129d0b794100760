#pragma once
// Node, animation, picture and sound names of the item grid and the snapshot that the make-up
// and dress-up scenes share. Indexed names are the text followed by the index in decimal.

#include <string>

#include "activities/activity_names.h"

namespace stablestyle::item_grid_names {

using activity_names::indexed;

// --- nodes of the scene's main file ------------------------------------------------------------
inline constexpr const char* kCategoryButtonNode = "btn";  // + 0 .. 3, children of the scene root
inline constexpr const char* kGridNode = "grid";           // child of the scene root
inline constexpr const char* kGridArrowNode = "gridbtn";   // + 1 (next page), + 2 (previous page)
inline constexpr int kNextArrowIndex = 1;
inline constexpr int kPrevArrowIndex = 2;
// The root timeline's looped call to choose a category.
inline constexpr const char* kCategoriesCallAnimation = "ButtonAni";

// The name of a thumbnail made in code: "thumb" + category + "-" + page + "-" + slot.
inline std::string thumbnailName(int category, int page, int slot) {
  return "thumb" + std::to_string(category) + "-" + std::to_string(page) + "-" +
         std::to_string(slot);
}
// The thumbnail of item n (1..12) of a category: its folder, "Small/", n, ".png".
inline std::string thumbnailPicture(const std::string& folder, int n) {
  return folder + "Small/" + std::to_string(n) + ".png";
}

// --- the snapshot frame --------------------------------------------------------------------------
inline constexpr const char* kSnapshotFile = "snapShot.csb";
inline constexpr const char* kFrameNode = "frame";
inline constexpr const char* kPictureNode = "pic";  // children of "frame"
inline constexpr const char* kSaveNode = "save";
inline constexpr const char* kCrossNode = "cross";
inline constexpr const char* kSnapAnimation = "snap";
inline constexpr const char* kSnapOutAnimation = "snapOut";
// The capture's file name; the engine writes it into the writable directory.
inline constexpr const char* kGalleryImageName = "GalleryImageName.png";

// --- sounds ------------------------------------------------------------------------------------
inline constexpr const char* kCameraSound = "sounds/camera.mp3";
inline constexpr const char* kCompletionSound = "sounds/completion.mp3";
inline constexpr const char* kSaveSound = "sounds/save.mp3";

// --- layout and counts ---------------------------------------------------------------------------
inline constexpr int kThumbnailZ = 2;  // in the grid node
inline constexpr int kSnapshotFrameZ = 3;
inline constexpr float kSnapshotButtonGlobalZ = 1.0f;
// Declared capacity of the tables; the counts in use are the grid's count members.
inline constexpr int kCategoryCapacity = 20;
inline constexpr int kPageCapacity = 10;
inline constexpr int kSlotCapacity = 10;
inline constexpr int kCategoryCount = 4;
inline constexpr int kPageCount = 4;
inline constexpr int kSlotsPerPage = 3;

}  // namespace stablestyle::item_grid_names
