#pragma once
// A fresh directory under the system's temporary directory, removed with the object.

#include <string>

namespace stagetest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Without a trailing separator.
  const std::string& path() const { return path_; }
  // `name` inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Leaves the directory on disk (to look at after a failure).
  void keep() { keep_ = true; }

 private:
  std::string path_;
  bool keep_ = false;
};

// Writes `bytes` to `path`, creating parent directories.
void writeFile(const std::string& path, const std::string& bytes);
// The whole file, or "" when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace stagetest
