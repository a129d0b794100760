#pragma once
// Asset names resolve against the asset root first, then the search directories in the order
// they were added. Absolute paths are taken as they are. The writable directory holds the
// settings, downloads and captures; it is made absolute and always ends with a separator.

#include <optional>
#include <string>
#include <vector>

namespace stage {

class MissingLookups;

class Assets {
 public:
  // `missing` (may be null) records the names readFile does not find.
  Assets(std::string root, std::string writableDir, MissingLookups* missing = nullptr);
  const std::string& root() const { return root_; }
  // Appends a directory (relative to the root, or absolute) at the end of the search path.
  void addSearchPath(const std::string& dir);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }
  // The full path of the first existing match, or nothing. Does not record a miss.
  std::optional<std::string> resolve(const std::string& name) const;
  bool exists(const std::string& name) const { return resolve(name).has_value(); }
  // Whole file contents, or nothing when absent (records a missing "file").
  std::optional<std::string> readFile(const std::string& name) const;
  // With a trailing separator.
  const std::string& writablePath() const { return writable_; }

 private:
  std::string root_;
  std::string writable_;
  std::vector<std::string> searchPaths_;
  MissingLookups* missing_ = nullptr;
};

}  // namespace stage
