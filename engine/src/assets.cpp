// Asset names: the root first, then the search directories in the order added; absolute
// names as they are.

#include "stage/assets.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "stage/missing.h"

namespace stage {

namespace fs = std::filesystem;

namespace {

// Absolute, so that paths built on it and stored (downloaded pictures) never resolve against
// the asset root instead; with a trailing separator.
std::string writableWithSeparator(const std::string& dir) {
  std::error_code ec;
  std::string full = dir.empty() ? dir : fs::absolute(dir, ec).string();
  if (ec) full = dir;
  if (full.empty() || full.back() != '/') full += '/';
  return full;
}

// A regular file, through links: a FIFO, a device (a link to /dev/zero) or a directory is no
// asset, so a read can neither block nor run on forever.
bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

Assets::Assets(std::string root, std::string writableDir, MissingLookups* missing)
    : root_(std::move(root)), writable_(writableWithSeparator(writableDir)), missing_(missing) {}

void Assets::addSearchPath(const std::string& dir) { searchPaths_.push_back(dir); }

std::optional<std::string> Assets::resolve(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  const fs::path asked(name);
  if (asked.is_absolute()) {
    if (isFile(asked)) return name;
    return std::nullopt;
  }
  const fs::path root(root_);
  if (isFile(root / asked)) return (root / asked).string();
  for (const std::string& dir : searchPaths_) {
    const fs::path candidate =
        fs::path(dir).is_absolute() ? fs::path(dir) / asked : root / dir / asked;
    if (isFile(candidate)) return candidate.string();
  }
  return std::nullopt;
}

std::optional<std::string> Assets::readFile(const std::string& name) const {
  const auto path = resolve(name);
  std::ifstream in;
  if (path) in.open(*path, std::ios::binary);
  if (!path || !in.is_open()) {
    if (missing_) missing_->record("file", name);
    return std::nullopt;
  }
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace stage
