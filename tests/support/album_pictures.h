#pragma once
// Two small pictures of the fixtures to put into the album, and the file names of paths.

#include <filesystem>
#include <string>
#include <vector>

namespace stagetest {

inline const std::string kPicture37x23 =
    std::string(STAGE_FIXTURES_DIR) + "/pictures/size-37x23.png";
inline const std::string kPicture640x2 =
    std::string(STAGE_FIXTURES_DIR) + "/pictures/size-640x2.png";

inline std::vector<std::string> fileNames(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const std::string& p : paths) out.push_back(std::filesystem::path(p).filename().string());
  return out;
}

}  // namespace stagetest
