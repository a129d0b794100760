// Whole-or-nothing file writes: an exclusive temporary file, every write and the close checked,
// then a rename.

#include "stage/whole_file.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace stage {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 8;

// Two 32-bit draws print as 16 hex digits, which with the terminating zero fill the 17 bytes of
// the buffer exactly. The name extends the full path, so the partial file lies in the target's
// folder and the later rename stays inside it.
std::string partialName(const std::string& path) {
  std::random_device source;
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%08x%08x", source(), source());
  return path + std::string(kPartialFileMark) + suffix;
}

// Reads errno, so it must follow the failed call before another library call can overwrite it.
std::string describeErrno(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool isPartialName(std::string_view name, std::string_view prefix) {
  return name.starts_with(prefix) &&
         (name.find(kPartialFileMark) != std::string_view::npos || name.ends_with(".part"));
}

}  // namespace

// The x in the mode makes fopen fail on a name that exists instead of truncating that file. Only
// such a clash earns another draw; a missing folder or denied access ends the loop at once. The
// caller owns the returned file and finds its name in `name`.
std::FILE* createPartialFile(const std::string& path, std::string& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = partialName(path);
    if (std::FILE* file = std::fopen(name.c_str(), "wbx")) return file;
    if (errno != EEXIST) break;
  }
  return nullptr;
}

std::optional<std::string> writePartialFile(const std::string& path, std::string_view bytes,
                                            std::string& error) {
  std::string name;
  std::FILE* file = createPartialFile(path, name);
  if (file == nullptr) {
    error = describeErrno("cannot create a file beside", path);
    return std::nullopt;
  }
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  if (!written) error = describeErrno("cannot write", name);
  // The file is closed even after a failed write, and the earlier error text is kept because it
  // names the first cause.
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) error = describeErrno("cannot close", name);
  if (written && closed) return name;
  std::remove(name.c_str());
  return std::nullopt;
}

bool writeFileWhole(const std::string& path, std::string_view bytes, std::string& error) {
  const std::optional<std::string> partial = writePartialFile(path, bytes, error);
  if (!partial) return false;
  std::error_code ec;
  fs::rename(*partial, path, ec);
  if (!ec) return true;
  error = "cannot rename " + *partial + " to " + path + ": " + ec.message();
  fs::remove(*partial, ec);
  return false;
}

// An empty file gives an empty string, while nullopt means that the path is no regular file or
// that a step failed.
std::optional<std::string> readWholeFile(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  // Read in one call into a buffer of the file's size: pictures of several megabytes are read
  // this way for every decode.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
  return bytes;
}

int removeStalePartialFiles(const std::string& folder, std::string_view prefix) {
  std::error_code ec;
  fs::path place(folder);
  // A folder given as "saves/" has an empty last part. Dropping it leaves "saves", so the link
  // test looks at the link itself and not at the folder behind it.
  if (!place.has_filename()) place = place.parent_path();
  if (fs::is_symlink(place, ec)) return 0;
  const auto staleBefore =
      fs::file_time_type::clock::now() - std::chrono::seconds(kStalePartialFileSeconds);
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
    if (!isPartialName(it->path().filename().string(), prefix)) continue;
    const auto written = it->last_write_time(entryError);
    // A younger file may belong to a write still in progress, so it stays.
    if (entryError || written >= staleBefore) continue;
    if (fs::remove(it->path(), entryError)) ++removed;
  }
  return removed;
}

}  // namespace stage
