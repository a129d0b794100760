/*
 * Keeps the album purely as numbered files, with no index beside them: order and the next free
 * number come from the file names alone. Adding and listing pictures both read the folder afresh
 * through numberedFiles, which lets albumNumber decide what belongs to the album. Removal applies
 * the same name test, so a file that listing would pass over cannot be deleted either. The file
 * system calls report through error codes, which end as an empty list or a false result.
 */
#include "services/album_files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "services/grown_up_names.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace grown_up_names;
namespace fs = std::filesystem;

namespace {

// The number of an album file name ("snapshot12.png" is 12), or nothing for another name.
std::optional<long> albumNumber(std::string_view name) {
  const std::string_view prefix = kAlbumFilePrefix;
  const std::string_view suffix = kAlbumFileSuffix;
  // At least one character must stand between prefix and suffix: "snapshot.png" has 12, exactly 8
  // + 4, and is refused.
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix)) {
    return std::nullopt;
  }
  const std::string_view digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  long number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole middle part must be a positive number that fits a long, so "12a", "0" and "-3" are
  // all refused.
  if (ec != std::errc() || end != digits.data() + digits.size() || number <= 0) return std::nullopt;
  return number;
}

// The album's files with their numbers, newest (highest number) first.
std::vector<std::pair<long, fs::path>> numberedFiles(const std::string& folder) {
  std::vector<std::pair<long, fs::path>> files;
  std::error_code ec;
  // A missing folder sets the error code at once and gives an empty list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (auto number = albumNumber(it->path().filename().string())) {
      files.emplace_back(*number, it->path());
    }
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  return files;
}

}  // namespace

std::string albumFolder(stage::Stage& stage) {
  return stage.assets().writablePath() + kAlbumFolder;
}

bool keepInAlbum(stage::Stage& stage, const std::string& path) {
  const std::string folder = albumFolder(stage);
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::vector<std::pair<long, fs::path>> files = numberedFiles(folder);
  // Gaps are not refilled: with 3, 7 and 9 on disk the next picture is 10.
  const long next = files.empty() ? 1 : files.front().first + 1;
  const fs::path target = folder + kAlbumFilePrefix + std::to_string(next) + kAlbumFileSuffix;
  // Copied under a temporary name and renamed, so a failed copy leaves no half picture.
  const fs::path partial = target.string() + ".part";
  const bool copied = fs::copy_file(path, partial, fs::copy_options::overwrite_existing, ec);
  if (copied) fs::rename(partial, target, ec);
  if (!copied || ec) {
    fs::remove(partial, ec);
    stage.log().warning("album: the snapshot %s could not be kept", path.c_str());
    return false;
  }
  files.insert(files.begin(), {next, target});
  // With 24 pictures already there the list now holds 25, and index 24, the lowest number, is
  // deleted. A failed deletion does not change the result; the next call lists that file again and
  // retries.
  for (std::size_t i = kAlbumSize; i < files.size(); ++i) fs::remove(files[i].second, ec);
  return true;
}

std::vector<std::string> albumPictures(stage::Stage& stage) {
  std::vector<std::string> out;
  for (const auto& [number, path] : numberedFiles(albumFolder(stage))) out.push_back(path.string());
  return out;
}

bool removeFromAlbum(stage::Stage& stage, const std::string& path) {
  const fs::path file(path);
  // Both sides are compared as text, without looking at the disk. The folder's trailing separator
  // makes its parent_path the folder itself, "album".
  if (file.parent_path() != fs::path(albumFolder(stage)).parent_path() ||
      !albumNumber(file.filename().string())) {
    return false;
  }
  std::error_code ec;
  return fs::remove(file, ec);
}

}  // namespace stablestyle
