#pragma once
// Launch constants and settings keys of the application shell.

#include "promotion/promotion_feed_names.h"
#include "promotion/promotion_names.h"

namespace stablestyle::app_names {

// The native entry point's log line: debug priority of the Android log, under this tag.
inline constexpr int kEntryLogPriority = 3;
inline constexpr const char* kEntryLogTag = "main";

inline constexpr const char* kViewName = "thisGame";
inline constexpr float kFrameInterval = 0.033333335f;  // 1/30 s as single precision
inline constexpr float kDesignWidth = 960;
inline constexpr float kDesignHeight = 640;
inline constexpr const char* kSearchDirectories[] = {"Armatures", "misc",     "scenes",
                                                     "sounds",    "starsPop", "promotion"};
// The main menu's flag (set once it has asked for the more-apps feed).
inline constexpr const char* kDDoneKey = "dDone";
// Cleared on every launch, in this order, before the feed requests go out.
inline constexpr const char* kLaunchResetKeys[] = {feed_names::kBannerDoneKey,
                                                   feed_names::kMoreAppsDoneKey, kDDoneKey,
                                                   promotion_names::kExitVisibleKey};

}  // namespace stablestyle::app_names
