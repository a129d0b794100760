/*
 * Gives the feed client its server paths, limits, settings keys and picture file names. The
 * indexed helpers join a fixed prefix to a number, so the code that writes an entry and the code
 * that reads it meet on the same string as long as both use the same index.
 */
#pragma once
// Settings keys, paths and file names of the promotion feed client.

#include <string>

namespace stablestyle::feed_names {

// requestFeed appends this straight to the base address, so the slash comes from here and the base
// should end without one.
inline constexpr const char* kBannerFeedPath = "/mobileGameAd.xml";
inline constexpr const char* kMoreAppsFeedPath = "/mobileGameAd2.xml";
inline constexpr const char* kRequestTag = "Get Response";
inline constexpr int kConnectTimeoutSeconds = 4;
// Tile i takes its name, link and picture from the same index, so this count and
// kMoreAppsStoredEntries belong together.
inline constexpr int kMoreAppsPictures = 11;
// The more-apps screen shows eleven tiles: a feed's entries past them are not stored.
inline constexpr int kMoreAppsStoredEntries = 11;

inline constexpr const char* kBannerDoneKey = "downloadBigBanner";
inline constexpr const char* kMoreAppsDoneKey = "downloadmoreapps";
inline constexpr const char* kBannerResponseKey = "rulesloadBiggerBannerResponce";
inline constexpr const char* kMoreAppsResponseKey = "rulesloadMoreAppResponce";
inline constexpr const char* kBannerLinkKey = "BiggBannerlinkget0";
inline constexpr const char* kLoadingImagesKey = "laodingImages";
inline constexpr const char* kInternetOffKey = "internetoff";
// This is ordinary text of four letters, so a reader that only tests for an empty string would
// take it for a real response.
inline constexpr const char* kEmptyValue = "NULL";

inline std::string bannerNameKey(int i) { return "gameName" + std::to_string(i); }
inline std::string bannerFileName(int i) { return "gameName" + std::to_string(i) + ".jpg"; }
// This is a settings key, not a file name, and its ending says nothing about the picture: the key
// "ImagePathgameName0.png" holds a path that ends in "gameName0.jpg".
inline std::string bannerPathKey(int i) { return "ImagePathgameName" + std::to_string(i) + ".png"; }
inline std::string moreAppNameKey(int i) { return "moregameName" + std::to_string(i); }
inline std::string moreAppLinkKey(int i) { return "moregamelinkget" + std::to_string(i); }
inline std::string moreAppFileName(int i) { return "moregameName" + std::to_string(i) + ".jpg"; }
inline std::string moreAppPathKey(int i) {
  return "ImagePathmoregameName" + std::to_string(i) + ".jpg";
}

}  // namespace stablestyle::feed_names
