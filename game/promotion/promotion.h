#pragma once
// The promotion feed client: fetches the banner feed and the more-apps feed, keeps what they
// say in the settings store and downloads the pictures they name into the writable directory.
// A process-wide singleton made on first use.

#include <memory>
#include <string>
#include <vector>

#include "stage/network.h"

namespace stablestyle {

class Promotion {
 public:
  static Promotion* instance();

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

  // Drops the singleton so the next instance() starts afresh (tests run many launches in one
  // process).
  static void resetForTesting();

 private:
  enum class Feed { banner, moreApps };
  Promotion();
  void requestFeed(Feed feed);
  void startBatch(Feed feed, const std::vector<std::string>& urls,
                  const std::vector<std::string>& fileNames);
  void onTaskSucceeded(const stage::DownloadTask& task);
  void onTaskFailed(const stage::DownloadTask& task);

  std::unique_ptr<stage::Downloader> downloader_;
  int finishedTasks_ = 0;
  int batchesStarted_ = 0;
  std::vector<std::string> bannerNames_, bannerPortraits_, bannerLandscapes_, bannerLinks_;
  std::vector<std::string> moreAppNames_, moreAppImages_, moreAppLinks_;
};

}  // namespace stablestyle
