#include "services/album_files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "services/grown_up_names.h"
#include "stage/stage.h"
#include "stage/whole_file.h"

namespace stablestyle {

using namespace grown_up_names;
namespace fs = std::filesystem;

namespace {

// The stem of the album's temporary files ("new.png.part-..."), a name no picture has.
constexpr const char* kAlbumPartialStem = "new.png";
// A new picture is claimed under a fresh listing this many times before the copy gives up
// (other programs claiming the same numbers at the same moment).
constexpr int kClaimAttempts = 64;

// The number of an album file name ("snapshot12.png" is 12), or nothing for another name.
std::optional<AlbumNumber> albumNumber(std::string_view name) {
  const std::string_view prefix = kAlbumFilePrefix;
  const std::string_view suffix = kAlbumFileSuffix;
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix)) {
    return std::nullopt;
  }
  const std::string_view digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  AlbumNumber number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc() || end != digits.data() + digits.size() || number <= 0) return std::nullopt;
  return number;
}

fs::path albumFile(const std::string& folder, AlbumNumber number) {
  return folder + kAlbumFilePrefix + std::to_string(number) + kAlbumFileSuffix;
}

// The album's pictures with their numbers, newest (highest number) first. Links are no
// pictures: the album never reaches a file outside its folder. With `everyName`, entries of
// every kind that hold an album name are listed (the names a new picture cannot take).
std::vector<std::pair<AlbumNumber, fs::path>> numberedFiles(const std::string& folder,
                                                            bool everyName = false) {
  std::vector<std::pair<AlbumNumber, fs::path>> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    if (!everyName && !fs::is_regular_file(it->symlink_status(entryError))) continue;
    if (auto number = albumNumber(it->path().filename().string())) {
      files.emplace_back(*number, it->path());
    }
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  return files;
}

// Gives `file` the name `target` unless that name is taken (by another program's picture):
// a hard link takes a name only where there is none. Where the file system has no hard
// links, a rename to a name that is free.
bool takeFreeName(const fs::path& file, const fs::path& target, std::error_code& ec) {
  fs::create_hard_link(file, target, ec);
  if (!ec || ec == std::errc::file_exists) return !ec;
  std::error_code probe;
  if (fs::symlink_status(target, probe).type() != fs::file_type::not_found) return false;
  fs::rename(file, target, ec);
  return !ec;
}

// Numbers the pictures 1, 2, ... in their order, oldest first, when the newest has the last
// number there is.
void renumberFromOne(const std::string& folder,
                     const std::vector<std::pair<AlbumNumber, fs::path>>& files) {
  AlbumNumber next = 1;
  std::error_code ec;
  for (auto it = files.rbegin(); it != files.rend(); ++it, ++next) {
    if (it->first == next) continue;
    if (takeFreeName(it->second, albumFile(folder, next), ec)) fs::remove(it->second, ec);
  }
}

// Claims the number above every album name of the folder for the whole file at `partial`;
// the path it took, or nothing.
std::optional<fs::path> claimNewest(const std::string& folder, const fs::path& partial) {
  for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
    std::vector<std::pair<AlbumNumber, fs::path>> taken = numberedFiles(folder, true);
    if (!taken.empty() && taken.front().first == kLastAlbumNumber) {
      renumberFromOne(folder, numberedFiles(folder));
      taken = numberedFiles(folder, true);
      if (!taken.empty() && taken.front().first == kLastAlbumNumber) return std::nullopt;
    }
    const fs::path target = albumFile(folder, taken.empty() ? 1 : taken.front().first + 1);
    std::error_code ec;
    if (takeFreeName(partial, target, ec)) return target;
    if (ec != std::errc::file_exists) return std::nullopt;
  }
  return std::nullopt;
}

// Copies the file at `path` into `folder` under the newest number: whole, through a temporary
// file of its own. The path it took, or nothing with `error` set.
std::optional<fs::path> copyAsNewest(const std::string& folder, const std::string& path,
                                     std::string& error) {
  const std::optional<std::string> bytes = stage::readWholeFile(path);
  if (!bytes) {
    error = "it cannot be read";
    return std::nullopt;
  }
  const std::optional<std::string> partial =
      stage::writePartialFile(folder + kAlbumPartialStem, *bytes, error);
  if (!partial) return std::nullopt;
  std::optional<fs::path> kept = claimNewest(folder, *partial);
  if (!kept) error = "no album number could be taken";
  std::error_code ec;
  fs::remove(*partial, ec);
  return kept;
}

// The texture cache lets go of the pictures removed.
void removeBeyondTheNewest(stage::Stage& stage, const std::string& folder) {
  const std::vector<std::pair<AlbumNumber, fs::path>> files = numberedFiles(folder);
  std::error_code ec;
  for (std::size_t i = kAlbumSize; i < files.size(); ++i) {
    if (fs::remove(files[i].second, ec))
      stage.textures().forgetDeletedFile(files[i].second.string());
  }
}

}  // namespace

std::string albumFolder(stage::Stage& stage) {
  return stage.assets().writablePath() + kAlbumFolder;
}

bool albumFolderIsOurs(stage::Stage& stage, bool create) {
  fs::path folder(albumFolder(stage));
  folder = folder.parent_path();
  std::error_code ec;
  fs::file_status status = fs::symlink_status(folder, ec);
  if (create && status.type() == fs::file_type::not_found) {
    fs::create_directories(folder, ec);
    status = fs::symlink_status(folder, ec);
  }
  if (fs::is_directory(status)) return true;
  if (fs::exists(status)) {
    stage.log().warning("album: %s is not a folder of the data directory; it is not used",
                        folder.string().c_str());
  }
  return false;
}

bool keepInAlbum(stage::Stage& stage, const std::string& path) {
  const std::string folder = albumFolder(stage);
  std::string error = "the album folder cannot be used";
  if (!albumFolderIsOurs(stage, true) || !copyAsNewest(folder, path, error)) {
    stage.log().warning("album: the snapshot %s could not be kept: %s", path.c_str(),
                        error.c_str());
    return false;
  }
  removeBeyondTheNewest(stage, folder);
  return true;
}

std::vector<std::string> albumPictures(stage::Stage& stage) {
  std::vector<std::string> out;
  if (!albumFolderIsOurs(stage, false)) return out;
  for (const auto& [number, path] : numberedFiles(albumFolder(stage))) out.push_back(path.string());
  return out;
}

bool removeFromAlbum(stage::Stage& stage, const std::string& path) {
  const fs::path file(path);
  if (file.parent_path() != fs::path(albumFolder(stage)).parent_path() ||
      !albumNumber(file.filename().string()) || !albumFolderIsOurs(stage, false)) {
    return false;
  }
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec)) || !fs::remove(file, ec)) return false;
  stage.textures().forgetDeletedFile(path);
  return true;
}

int removeUnfinishedAlbumFiles(stage::Stage& stage) {
  if (!albumFolderIsOurs(stage, false)) return 0;
  return stage::removeStalePartialFiles(albumFolder(stage));
}

}  // namespace stablestyle
