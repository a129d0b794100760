#pragma once
// Launch constants and settings keys of the application shell.

namespace stablestyle::app_names {

inline constexpr const char* kViewName = "thisGame";
inline constexpr float kFrameInterval = 0.033333335f;  // 1/30 s as single precision
inline constexpr float kDesignWidth = 960;
inline constexpr float kDesignHeight = 640;
inline constexpr const char* kSearchDirectories[] = {"Armatures", "misc",     "scenes",
                                                     "sounds",    "starsPop", "promotion"};
// Cleared on every launch, in this order, before the feed requests go out.
inline constexpr const char* kLaunchResetKeys[] = {"downloadBigBanner", "downloadmoreapps", "dDone",
                                                   "exitVisible"};

}  // namespace stablestyle::app_names
