/*
 * Both feeds run through the same chain: a trigger that finds the feed's done flag false sends an
 * HTTP request, the answer is stored and split into lists by tag, and the pictures it names go to
 * the downloader as one batch. Names, links and target paths reach the settings before the
 * pictures arrive; the done flag turns true only when a download reports success. The feeds share
 * one downloader and one batch counter, so the prefix of the task id decides whose flag a
 * completion touches.
 */
#include "promotion/promotion.h"

#include <algorithm>

#include "promotion/feed_tags.h"
#include "promotion/promotion_feed_names.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace feed_names;

namespace {

// Each batch tags its tasks, so that a completion reaches the handlers of the batch that
// started it, whichever batch was started last.
constexpr const char* kBannerTaskPrefix = "banner-";
constexpr const char* kMoreAppsTaskPrefix = "moreapps-";

// Matches only at position 0: "banner-1" is a banner task and "moreapps-2" is not. The completion
// handlers take whatever does not match as a more-apps task.
bool isBannerTask(const stage::DownloadTask& task) {
  return task.identifier.rfind(kBannerTaskPrefix, 0) == 0;
}

// The body as text: up to its first zero byte.
std::string bodyText(const stage::HttpResponse& response) {
  // Without a zero byte, find returns npos and substr keeps the whole body. A body that starts
  // with a zero byte becomes empty, which both feed handlers drop like a failed request.
  return response.body.substr(0, response.body.find('\0'));
}

}  // namespace

Promotion::Promotion(stage::Stage& stage, std::string base)
    : stage_(stage),
      base_(std::move(base)),
      downloader_(std::make_unique<stage::Downloader>(stage)) {
  // Both handlers capture this, so the client has to stay at one address for as long as the
  // downloader can call them.
  downloader_->setOnSuccess([this](const stage::DownloadTask& task) { onTaskSucceeded(task); });
  downloader_->setOnFailure(
      [this](const stage::DownloadTask& task, int, const std::string&) { onTaskFailed(task); });
}

stage::Settings& Promotion::settings() const { return stage_.settings(); }

void Promotion::callForLinks() {
  if (settings().getBool(kBannerDoneKey)) return;
  requestFeed(Feed::banner);
}

void Promotion::callforMoreApps() {
  stage_.log().debug("11.1");
  if (settings().getBool(kMoreAppsDoneKey)) return;
  stage_.log().debug("11.2");
  requestFeed(Feed::moreApps);
  stage_.log().debug("11.4");
  stage_.log().debug("11.3");
}

void Promotion::requestFeed(Feed feed) {
  const bool banner = feed == Feed::banner;
  const std::string url = base_ + (banner ? kBannerFeedPath : kMoreAppsFeedPath);
  stage::HttpClient& client = stage_.http();
  // The handler runs when the answer comes and uses this and the client by reference, so both must
  // still exist then.
  client.get(url, kRequestTag, [this, banner, &client](const stage::HttpResponse& response) {
    if (banner) {
      onHttpRequestCompletedBigBanner(&client, response);
    } else {
      onHttpRequestCompletedMoreApps(&client, response);
    }
  });
  client.setConnectTimeout(kConnectTimeoutSeconds);
}

std::vector<std::string> Promotion::getData(std::string& document, std::string tag) {
  return feedTagValues(document, tag);
}

void Promotion::onHttpRequestCompletedBigBanner(stage::HttpClient*,
                                                const stage::HttpResponse& response) {
  const std::string body = bodyText(response);
  // Returning before the first write leaves the settings and the lists as they were.
  if (!response.succeeded || body.empty()) return;
  settings().setString(kBannerResponseKey, body);
  // A named, non-const copy is needed because getData takes its document by non-const reference.
  std::string stored = settings().getString(kBannerResponseKey);
  bannerNames_ = getData(stored, "name");
  bannerPortraits_ = getData(stored, "portrait");
  bannerLandscapes_ = getData(stored, "landscape");
  bannerLinks_ = getData(stored, "link");
  // Entry 0 of the portrait, landscape and link lists is read below without another check, so an
  // empty list has to end the work here. The response text is already stored by then.
  if (bannerNames_.empty() || bannerPortraits_.empty() || bannerLandscapes_.empty() ||
      bannerLinks_.empty()) {
    return;
  }
  // A feed shorter than the positions read stores what it has and skips the rest.
  for (std::size_t i = 0; i < 2 && i < bannerNames_.size(); ++i) {
    settings().setString(bannerNameKey(static_cast<int>(i)), bannerNames_[i]);
  }
  settings().setString(kBannerLinkKey, bannerLinks_[0]);
  // Position ties the two lists together: 0 is the portrait picture and 1 the landscape one, and
  // startBatch files their paths under the same indexes.
  const std::vector<std::string> urls{bannerPortraits_[0], bannerLandscapes_[0]};
  const std::vector<std::string> files{bannerFileName(0), bannerFileName(1)};
  // Cleared before the batch starts, because a completed download sets it to true and a later
  // reset would undo that.
  settings().setBool(kBannerDoneKey, false);
  downloadImageFromUrlForNewClient(urls, files);
}

void Promotion::onHttpRequestCompletedMoreApps(stage::HttpClient*,
                                               const stage::HttpResponse& response) {
  const std::string body = bodyText(response);
  if (!response.succeeded || body.empty()) return;
  settings().setString(kMoreAppsResponseKey, body);
  std::string stored = settings().getString(kMoreAppsResponseKey);
  moreAppNames_ = getData(stored, "name");
  moreAppImages_ = getData(stored, "image");
  moreAppLinks_ = getData(stored, "link");
  if (moreAppNames_.empty() || moreAppImages_.empty() || moreAppLinks_.empty()) return;
  const int names = static_cast<int>(moreAppNames_.size());
  if (names > kMoreAppsStoredEntries) {
    stage_.log().info("more-apps feed: %d entries, the %d past the first %d dropped", names,
                      names - kMoreAppsStoredEntries, kMoreAppsStoredEntries);
  }
  for (int i = 0; i < std::min(names, kMoreAppsStoredEntries); ++i) {
    const auto entry = static_cast<std::size_t>(i);
    settings().setString(moreAppNameKey(i), moreAppNames_[entry]);
    // Links pair with names by position. A name past the end of the link list is stored alone, and
    // its link key keeps whatever it held.
    if (entry < moreAppLinks_.size()) settings().setString(moreAppLinkKey(i), moreAppLinks_[entry]);
  }
  // The smaller count keeps begin() + pictures inside the list when the feed names fewer images
  // than kMoreAppsPictures.
  const int pictures = std::min<int>(kMoreAppsPictures, static_cast<int>(moreAppImages_.size()));
  std::vector<std::string> urls(moreAppImages_.begin(), moreAppImages_.begin() + pictures);
  std::vector<std::string> files;
  for (int i = 0; i < pictures; ++i) files.push_back(moreAppFileName(i));
  settings().setBool(kMoreAppsDoneKey, false);
  downloadImageMoreAppFromUrl(urls, files);
}

void Promotion::downloadImageFromUrlForNewClient(const std::vector<std::string>& urls,
                                                 const std::vector<std::string>& fileNames) {
  startBatch(Feed::banner, urls, fileNames);
}

void Promotion::downloadImageMoreAppFromUrl(const std::vector<std::string>& urls,
                                            const std::vector<std::string>& fileNames) {
  startBatch(Feed::moreApps, urls, fileNames);
}

void Promotion::startBatch(Feed feed, const std::vector<std::string>& urls,
                           const std::vector<std::string>& fileNames) {
  if (!downloader_) return;
  const bool banner = feed == Feed::banner;
  settings().setBool(kLoadingImagesKey, true);
  const std::string writable = stage_.assets().writablePath();
  // The counter runs across both feeds: a first banner batch is "banner-1" and a more-apps batch
  // after it "moreapps-2". All tasks of a batch carry the same id.
  const std::string id =
      (banner ? kBannerTaskPrefix : kMoreAppsTaskPrefix) + std::to_string(++batchesStarted_);
  // Lists of unequal length are cut to the shorter one, so each address has a file name.
  const std::size_t count = std::min(urls.size(), fileNames.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string path = writable + fileNames[i];
    const int index = static_cast<int>(i);
    // The path is stored before its download is even queued, so a stored path does not prove that
    // the file exists.
    settings().setString(banner ? bannerPathKey(index) : moreAppPathKey(index), path);
    if (!banner) {
      stage_.log().debug("dd :: url : %s  , namne : %s%s", urls[i].c_str(), writable.c_str(),
                         fileNames[i].c_str());
    }
    downloader_->createDownloadFileTask(urls[i], path, id);
  }
}

void Promotion::onTaskSucceeded(const stage::DownloadTask& task) {
  // Counts successes and failures of both feeds together, so it does not tell how a single batch
  // went.
  ++finishedTasks_;
  if (isBannerTask(task)) {
    settings().setBool(kInternetOffKey, true);
    settings().setBool(kBannerDoneKey, true);
    return;
  }
  stage_.log().debug("Set True");
  settings().setBool(kMoreAppsDoneKey, true);
  stage_.log().debug("fName : %s", task.storagePath.c_str());
  settings().setBool(kInternetOffKey, true);
}

// A failed task resets the feed of its own batch ("NULL" response, flag false), so the next
// trigger asks for that feed again; the count only keeps growing.
void Promotion::onTaskFailed(const stage::DownloadTask& task) {
  ++finishedTasks_;
  stage_.log().debug("Error !!");
  if (isBannerTask(task)) {
    settings().setString(kBannerResponseKey, kEmptyValue);
    settings().setBool(kBannerDoneKey, false);
    stage_.log().debug("Set True False 0");
  } else {
    // Only the response and the flag are reset; the names, links and paths stored for this batch
    // stay in the settings.
    settings().setString(kMoreAppsResponseKey, kEmptyValue);
    settings().setBool(kMoreAppsDoneKey, false);
    stage_.log().debug("Set True False 3");
  }
}

}  // namespace stablestyle
