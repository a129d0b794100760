#pragma once
// One play of the real `stablestyle` binary, headless, on a script of tests/e2e with the built
// asset pack (NAME.script from a given screen): the program's run and the writable directory it
// leaves. The shots are copied to <build>/e2e-shots/NAME for people to look at.

#include <string>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace stagetest {

struct ScriptedPlay : ProgramRun {
  std::string dataDir;
};

// Plays `name`.script from `scene` in directories of `dir`.
inline ScriptedPlay playScript(const TempDir& dir, const std::string& name,
                               const std::string& scene) {
  ScriptedPlay play;
  static_cast<ProgramRun&>(play) =
      runProgram(dir, STABLESTYLE_BINARY, STABLESTYLE_E2E_DIR, scene, name + ".script", name);
  play.dataDir = dir.file("data");
  return play;
}

}  // namespace stagetest
