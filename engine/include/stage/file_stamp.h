#pragma once
// What tells one version of a file from another without reading it: its size, inode and
// modification time. A file replaced by a rename (as every file the engine writes is) gets a new
// inode, so a stamp taken after writing a file tells whether it is still that file.

#include <cstdint>
#include <optional>
#include <string>

namespace stage {

struct FileStamp {
  std::uintmax_t size = 0, inode = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
  // The stamp of the file at `path`, or nothing when it cannot be looked at.
  static std::optional<FileStamp> of(const std::string& path);
};

}  // namespace stage
