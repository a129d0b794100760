#pragma once
// One headless run of the real `stablestyle` binary on the built asset pack: a driver script
// from a given first screen with a fixed seed, its exit status, its trace, and its screenshots
// copied to <build>/e2e-shots/NAME for people to look at. For the e2e tests, which know the
// binary and the scripts' directory.

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/trace_recorder.h"

namespace stagetest {

struct ProgramRun {
  int status = -1;
  std::string shotDir;
  std::vector<TraceRecord> trace;  // the events the program wrote, in order

  // The events called `ev`, in order.
  std::vector<TraceRecord> named(const std::string& ev) const;
};

// Runs `script` (a file of `scriptDir`) from the screen `scene` in the temporary directory `dir`
// with the program's `options` besides, and keeps its screenshots under the name `keptAs`.
ProgramRun runProgram(const TempDir& dir, const std::string& binary, const std::string& scriptDir,
                      const std::string& scene, const std::string& script,
                      const std::string& keptAs, const std::string& options = "");

}  // namespace stagetest
