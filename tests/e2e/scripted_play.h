#pragma once
// One play of the real `stablestyle` binary, headless, on a script of tests/e2e with the built
// asset pack: its exit status, its trace, and the shots and writable directory it leaves. The
// shots are copied to <build>/e2e-shots/NAME for people to look at.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace stagetest {

struct ScriptedPlay {
  int status = -1;
  std::vector<nlohmann::json> trace;
  std::string shotDir;
  std::string dataDir;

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

// Plays `name`.script from `scene` with `seed` in directories of `dir`.
inline ScriptedPlay playScript(const TempDir& dir, const std::string& name,
                               const std::string& scene, int seed) {
  ScriptedPlay play;
  play.shotDir = dir.file("shots");
  play.dataDir = dir.file("data");
  const std::string traceFile = dir.file("trace.jsonl");
  const std::string command =
      shellQuoted(STABLESTYLE_BINARY) + " --headless --scene " + scene + " --seed " +
      std::to_string(seed) + " --assets " + shellQuoted(STAGE_ASSET_ROOT) + " --data " +
      shellQuoted(play.dataDir) + " --shots " + shellQuoted(play.shotDir) + " --script " +
      shellQuoted(std::string(STABLESTYLE_E2E_DIR) + "/" + name + ".script") + " --trace " +
      shellQuoted(traceFile) + " 2>" + shellQuoted(dir.file("stderr.txt"));
  const int raw = std::system(command.c_str());
  play.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(traceFile);
  for (std::string line; std::getline(in, line);) play.trace.push_back(nlohmann::json::parse(line));

  // Copies the screenshots where people look for them (several runs may do so at once).
  const std::filesystem::path kept = std::string(STAGE_BINARY_DIR) + "/e2e-shots/" + name;
  std::error_code ignored;
  std::filesystem::create_directories(kept, ignored);
  for (const auto& entry : std::filesystem::directory_iterator(play.shotDir, ignored)) {
    std::filesystem::copy_file(entry.path(), kept / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
  return play;
}

}  // namespace stagetest
