// The quiet steps of `make run` (scripts/steps.sh): a step that works is one line, a step that
// fails says so with its status and shows the end of its log (without make's directory lines)
// and passes the status on; the progress figure of each kind of log.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace {

std::string quotedForShell(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Shell {
  int status = -1;
  std::string out;
};

// Runs `commands` in bash with scripts/steps.sh sourced, its output not a terminal; the
// seconds a step took read "N".
Shell withSteps(const stagetest::TempDir& dir, const std::string& commands) {
  stagetest::writeFile(dir.file("run.sh"),
                       "source '" STAGE_SOURCE_DIR "/scripts/steps.sh'\n" + commands + "\n");
  const std::string command = "cd '" + dir.path() +
                              "' && bash run.sh 2>&1 </dev/null | sed -E 's/\\(([0-9]+) s\\)/(N "
                              "s)/; s/after [0-9]+ s/after N s/'"
                              " >out.txt; exit ${PIPESTATUS[0]}";
  const int raw = std::system(("bash -c " + quotedForShell(command)).c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, stagetest::readFile(dir.file("out.txt"))};
}

TEST(RunSteps, AStepThatWorksIsOneLineAndKeepsItsOutputInItsLog) {
  stagetest::TempDir dir;
  const Shell s = withSteps(dir, "step 'Making it' logs/make.log none sh -c 'echo made'");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.out, "Making it: done (N s)\n");
  EXPECT_EQ(stagetest::readFile(dir.file("logs/make.log")), "made\n");
}

TEST(RunSteps, AStepThatFailsShowsTheEndOfItsLogAndPassesItsStatusOn) {
  stagetest::TempDir dir;
  const Shell s = withSteps(
      dir,
      "STEP_TAIL_LINES=2 step 'Drawing' logs/draw.log none sh -c "
      "'echo first; echo \"make[2]: Leaving directory /x\"; echo second; echo third; exit 3'"
      " || echo \"status $?\"");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.out,
            "Drawing: FAILED (status 3 after N s)\n"
            "The end of logs/draw.log (make's directory lines left out):\n"
            "  | second\n"
            "  | third\n"
            "The whole log: logs/draw.log\n"
            "status 3\n");
}

TEST(RunSteps, TheProgressFigureOfEachKindOfLog) {
  struct Case {
    const char* kind;
    const char* log;
    const char* figure;  // "" while the log shows none yet
  };
  const Case cases[] = {
      {"build", "[ 12%] Building a\\n[ 45%] Building b\\n", "45"},
      {"build", "[3/12] a\\n[6/12] b\\n", "50"},
      {"build", "-- Configuring\\n", ""},
      {"assets", "[ 50%] Building artgen\\n", "10"},
      {"assets", "[100%] Built artgen\\nartgen [10/40] draw x.png\\n", "40"},
      {"assets", "artgen [40/40] draw y.png\\n", "100"},
      {"apt", "dlstatus:1:50:fetching\\n", "25"},
      {"apt", "dlstatus:1:100:x\\npmstatus:cmake:40:Unpacking\\n", "70"},
      {"count:] shot: :8", "[info] shot: a\\n[info] shot: b\\n[info] other\\n", "25"},
      {"count:] shot: :8", "[info] starting\\n", "0"},
  };
  for (const Case& c : cases) {
    stagetest::TempDir dir;
    const Shell s =
        withSteps(dir, std::string("printf '%b' '") + c.log + "' >log.txt\n" +
                           "printf '[%s]' \"$(step_progress '" + c.kind + "' log.txt)\"");
    EXPECT_EQ(s.out, std::string("[") + c.figure + "]") << c.kind << " on " << c.log;
  }
}

}  // namespace
