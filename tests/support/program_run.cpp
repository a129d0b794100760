// A run of the program: a shell command line, its exit status and its trace file read back.

#include "support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace stagetest {

namespace {

// Single quotes stop the shell from splitting or expanding the text, so a path may hold spaces or
// a dollar sign; the text must not contain a single quote itself.
std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

// Several test runs may copy at once; a failed copy only loses a picture to look at.
void keepShots(const std::string& shotDir, const std::string& keptAs) {
  const std::filesystem::path kept = std::string(STAGE_BINARY_DIR) + "/e2e-shots/" + keptAs;
  std::error_code ignored;
  std::filesystem::create_directories(kept, ignored);
  // With the error code overload, a missing shot directory gives an empty range instead of
  // throwing, so a run without screenshots copies nothing.
  for (const auto& entry : std::filesystem::directory_iterator(shotDir, ignored)) {
    std::filesystem::copy_file(entry.path(), kept / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
}

}  // namespace

std::vector<TraceRecord> ProgramRun::named(const std::string& ev) const {
  std::vector<TraceRecord> out;
  for (const TraceRecord& e : trace) {
    if (e.ev == ev) out.push_back(e);
  }
  return out;
}

ProgramRun runProgram(const TempDir& dir, const std::string& binary, const std::string& scriptDir,
                      const std::string& scene, const std::string& script,
                      const std::string& keptAs, const std::string& options) {
  ProgramRun run;
  run.shotDir = dir.file("shots");
  const std::string traceFile = dir.file("trace.jsonl");
  // `scene` and `options` go in unquoted, so `options` can carry several words and an empty one
  // adds nothing.
  const std::string command =
      shellQuoted(binary) + " --headless --scene " + scene + " --seed 7 " + options + " --assets " +
      shellQuoted(STAGE_ASSET_ROOT) + " --data " + shellQuoted(dir.file("data")) + " --shots " +
      shellQuoted(run.shotDir) + " --script " + shellQuoted(scriptDir + "/" + script) +
      " --trace " + shellQuoted(traceFile) + " 2>" + shellQuoted(dir.file("stderr.txt"));
  const int raw = std::system(command.c_str());
  // The raw value is a wait status, not the exit code: exit 3 arrives as 768 on Linux and is
  // unpacked to 3. Anything but a normal exit becomes -1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(traceFile);
  // Without a trace file the first read fails and the trace stays empty.
  for (std::string line; std::getline(in, line);) run.trace.push_back(recordOfLine(line));
  keepShots(run.shotDir, keptAs);
  return run;
}

}  // namespace stagetest
