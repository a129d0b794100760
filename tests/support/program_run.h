#pragma once
// One headless run of the real `stablestyle` binary on the built asset pack: a driver script
// from a given first screen with a fixed seed, its exit status, its trace, and its screenshots
// copied to <build>/e2e-shots/NAME for people to look at. Header-only: for the e2e tests, which
// know the binary and the scripts' directory.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace stagetest {

struct ProgramRun {
  int status = -1;
  std::string shotDir;
  std::vector<nlohmann::json> trace;

  // The events called `ev`, in order.
  std::vector<nlohmann::json> named(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : trace) {
      if (e["ev"] == ev) out.push_back(e);
    }
    return out;
  }
};

inline std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

// Runs `script` (a file of `scriptDir`) from the screen `scene` in the temporary directory `dir`
// with the program's `options` besides, and keeps its screenshots under the name `keptAs`.
inline ProgramRun runProgram(const TempDir& dir, const std::string& binary,
                             const std::string& scriptDir, const std::string& scene,
                             const std::string& script, const std::string& keptAs,
                             const std::string& options = "") {
  ProgramRun run;
  run.shotDir = dir.file("shots");
  const std::string traceFile = dir.file("trace.jsonl");
  const std::string command =
      shellQuoted(binary) + " --headless --scene " + scene + " --seed 7 " + options + " --assets " +
      shellQuoted(STAGE_ASSET_ROOT) + " --data " + shellQuoted(dir.file("data")) + " --shots " +
      shellQuoted(run.shotDir) + " --script " + shellQuoted(scriptDir + "/" + script) +
      " --trace " + shellQuoted(traceFile) + " 2>" + shellQuoted(dir.file("stderr.txt"));
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(traceFile);
  for (std::string line; std::getline(in, line);) run.trace.push_back(nlohmann::json::parse(line));
  // Several test runs may copy at once; a failed copy only loses a picture to look at.
  const std::filesystem::path kept = std::string(STAGE_BINARY_DIR) + "/e2e-shots/" + keptAs;
  std::error_code ignored;
  std::filesystem::create_directories(kept, ignored);
  for (const auto& entry : std::filesystem::directory_iterator(run.shotDir, ignored)) {
    std::filesystem::copy_file(entry.path(), kept / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
  return run;
}

}  // namespace stagetest
