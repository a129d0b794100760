// FileStamp from stat.

#include "stage/file_stamp.h"

#include <sys/stat.h>

namespace stage {

// One stat call, which follows symbolic links, fills the whole stamp; any failure, a missing file
// included, gives nullopt.
std::optional<FileStamp> FileStamp::of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.size = static_cast<std::uintmax_t>(st.st_size);
  stamp.inode = static_cast<std::uintmax_t>(st.st_ino);
  // Widened before scaling: 2 s and 5 ns give 2000000005.
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace stage
