#pragma once
// The promotion feed client: fetches the banner feed and the more-apps feed, keeps what they
// say in the settings store and downloads the pictures they name into the writable directory.
// The application object owns the one client of the process and makes it on first use;
// instance() is the view of it.

#include <memory>
#include <string>
#include <vector>

#include "stage/network.h"

namespace stage {
class Settings;
class Stage;
}  // namespace stage

namespace stablestyle {

class Promotion {
 public:
  // The client owned by the application made last (AppDelegate::instance()); screens use the one
  // of their stage, promotionOf(stage).
  static Promotion* instance();
  // A client on `stage` that asks the server at `base` (the feeds' paths follow it).
  Promotion(stage::Stage& stage, std::string base);

  // Requests the banner feed unless "downloadBigBanner" is true.
  void callForLinks();
  // Requests the more-apps feed unless "downloadmoreapps" is true.
  void callforMoreApps();

  void onHttpRequestCompletedBigBanner(stage::HttpClient* client,
                                       const stage::HttpResponse& response);
  void onHttpRequestCompletedMoreApps(stage::HttpClient* client,
                                      const stage::HttpResponse& response);

  // The values of every element whose opening tag begins with "<" + tag, in document order.
  static std::vector<std::string> getData(std::string& document, std::string tag);

  void downloadImageFromUrlForNewClient(const std::vector<std::string>& urls,
                                        const std::vector<std::string>& fileNames);
  void downloadImageMoreAppFromUrl(const std::vector<std::string>& urls,
                                   const std::vector<std::string>& fileNames);

  int finishedTasks() const { return finishedTasks_; }

 private:
  enum class Feed { banner, moreApps };
  stage::Settings& settings() const;
  void requestFeed(Feed feed);
  void startBatch(Feed feed, const std::vector<std::string>& urls,
                  const std::vector<std::string>& fileNames);
  void onTaskSucceeded(const stage::DownloadTask& task);
  void onTaskFailed(const stage::DownloadTask& task);

  stage::Stage& stage_;
  std::string base_;
  std::unique_ptr<stage::Downloader> downloader_;
  int finishedTasks_ = 0;
  int batchesStarted_ = 0;
  std::vector<std::string> bannerNames_, bannerPortraits_, bannerLandscapes_, bannerLinks_;
  std::vector<std::string> moreAppNames_, moreAppImages_, moreAppLinks_;
};

}  // namespace stablestyle
