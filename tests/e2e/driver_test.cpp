// The `stablestyle` program run headless with a driver script against the demonstration
// scene: what the trace shows of touches, a menu tap by name, a drag, a key, background and
// foreground, screenshots and captures; failing scripts; presets; no display; same seed, same
// trace.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "e2e/picture.h"
#include "sqlite/sqlite_settings_store.h"
#include "support/http_test_server.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

struct ProgramRun {
  int status = -1;
  std::string err;          // what the program wrote on stderr
  std::vector<json> trace;  // the events in order
};

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// A start that must fail: its status and what it said.
struct Refusal {
  int status = -1;
  std::string err;
};

class DriverTest : public ::testing::Test {
 protected:
  // Runs the program on `script` with `extra` options before the common ones.
  // Options before the common ones; the demonstration scene unless they say otherwise.
  ProgramRun run(const std::string& script, const std::string& extra = "--headless --scene demo",
                 const std::string& env = "") {
    const std::string n = std::to_string(++runs_);
    const std::string scriptFile = dir.file("script" + n + ".txt");
    const std::string traceFile = dir.file("trace" + n + ".jsonl");
    const std::string errFile = dir.file("stderr" + n + ".txt");
    stagetest::writeFile(scriptFile, script);
    const std::string command = env + " " + quoted(STABLESTYLE_BINARY) + " " + extra +
                                " --seed 7 --assets " + quoted(STAGE_ASSET_ROOT) + " --data " +
                                quoted(data()) + " --shots " + quoted(shots()) + " --script " +
                                quoted(scriptFile) + " --trace " + quoted(traceFile) + " 2>" +
                                quoted(errFile);
    ProgramRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = stagetest::readFile(errFile);
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) r.trace.push_back(json::parse(line));
    return r;
  }
  // Runs the program with `arguments` and the data directory only.
  Refusal start(const std::string& arguments) {
    const std::string err = dir.file("stderr-start.txt");
    const std::string command = quoted(STABLESTYLE_BINARY) + " " + arguments + " --data " +
                                quoted(data()) + " 2>" + quoted(err);
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, stagetest::readFile(err)};
  }
  std::string data() const { return dir.file("data"); }
  std::string shots() const { return dir.file("shots"); }

  stagetest::TempDir dir;
  int runs_ = 0;
};

// Index of the first event from `from` on with this name whose fields include `fields`.
std::optional<std::size_t> find(const ProgramRun& r, const std::string& ev, const json& fields = {},
                                std::size_t from = 0) {
  for (std::size_t i = from; i < r.trace.size(); ++i) {
    const json& e = r.trace[i];
    if (e.at("ev") != ev) continue;
    bool all = true;
    for (auto it = fields.begin(); fields.is_object() && it != fields.end(); ++it) {
      all = all && e.contains(it.key()) && e.at(it.key()) == it.value();
    }
    if (all) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> findLog(const ProgramRun& r, const std::string& text,
                                   std::size_t from = 0) {
  return find(r, "log", {{"text", text}}, from);
}

std::size_t count(const ProgramRun& r, const std::string& ev) {
  std::size_t n = 0;
  for (const json& e : r.trace) n += e.at("ev") == ev;
  return n;
}

using stagetest::Picture;

TEST_F(DriverTest, TheDemonstrationSceneDrivenByAScript) {
  const ProgramRun r =
      run("# the demonstration scene, driven\n"
          "wait 0.5\n"
          "tap @demoButton\n"
          "wait 0.2\n"
          "drag @home 700 300 steps=8\n"
          "key back\n"
          "background\n"
          "wait 1\n"
          "foreground\n"
          "frames 3\n"
          "shot demo.png\n"
          "rub 200 200 400 300 moves=12\n"
          "wait 0.2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace.front().at("ev"), "scene");
  EXPECT_EQ(r.trace.front().at("name"), "DemoScene");
  EXPECT_EQ(count(r, "missing"), 0u) << "the pack lacks a picture or sound the demo uses";

  // The tap aims at the menu item's centre (480, 120) after 15 frames, and fires it.
  const auto tapDown = find(r, "touch", {{"phase", "began"}, {"x", 480.0}, {"y", 120.0}});
  ASSERT_TRUE(tapDown);
  EXPECT_EQ(r.trace[*tapDown].at("frame"), 15);
  EXPECT_NEAR(r.trace[*tapDown].at("t").get<double>(), 0.5, 1e-9);
  const auto tapUp = find(r, "touch", {{"phase", "ended"}, {"x", 480.0}, {"y", 120.0}}, *tapDown);
  ASSERT_TRUE(tapUp);
  const auto tapped = findLog(r, "demo: button tapped", *tapUp);
  ASSERT_TRUE(tapped);
  EXPECT_TRUE(find(r, "effect", {{"path", "sounds/selection.mp3"}}, *tapped));
  const auto capture = find(r, "capture", {{"path", "demo-capture.png"}}, *tapped);
  ASSERT_TRUE(capture);
  EXPECT_EQ(r.trace[*capture].at("ok"), true);

  // The drag starts on the home picture, moves in 8 steps and drops it where it ends.
  const auto dragDown = find(r, "touch", {{"phase", "began"}, {"x", 90.0}, {"y", 560.0}}, *tapUp);
  ASSERT_TRUE(dragDown);
  for (std::size_t i = 1; i <= 8; ++i) {
    EXPECT_EQ(r.trace.at(*dragDown + i).at("phase"), "moved") << i;
  }
  const json& last = r.trace.at(*dragDown + 8);
  EXPECT_EQ(last.at("x"), 700.0);
  EXPECT_EQ(last.at("y"), 300.0);
  const auto dropped = findLog(r, "demo: dropped home at 700 300", *dragDown);
  ASSERT_TRUE(dropped);

  // The back key reaches the scene's key listener as 6.
  const auto key = findLog(r, "demo: key 6", *dropped);
  ASSERT_TRUE(key);

  // Background stops stage time: a second of waiting passes no time and no frame.
  const auto bg = findLog(r, "demo: background", *key);
  ASSERT_TRUE(bg);
  const auto fg = findLog(r, "demo: foreground", *bg);
  ASSERT_TRUE(fg);
  EXPECT_EQ(r.trace[*fg].at("t"), r.trace[*bg].at("t"));
  EXPECT_EQ(r.trace[*fg].at("frame"), r.trace[*bg].at("frame"));
  const auto rubDown = find(r, "touch", {{"phase", "began"}, {"x", 200.0}, {"y", 200.0}}, *fg);
  ASSERT_TRUE(rubDown);
  EXPECT_EQ(r.trace[*rubDown].at("frame").get<int>(), r.trace[*fg].at("frame").get<int>() + 3);
  // rub: to P2, 12 small moves around it, then up.
  std::size_t moves = 0;
  std::size_t i = *rubDown + 1;
  for (; r.trace.at(i).at("phase") == "moved"; ++i) ++moves;
  EXPECT_EQ(moves, 13u);
  EXPECT_EQ(r.trace.at(i).at("phase"), "ended");
  EXPECT_EQ(r.trace.back().at("ev"), "quit");
  EXPECT_EQ(r.trace.back().at("status"), 0);

  // Both pictures are real frames: many colours; the home picture was at its start in the
  // capture and has moved away in the shot.
  const Picture shot(shots() + "/demo.png"), captured(data() + "/demo-capture.png");
  ASSERT_TRUE(shot.s) << IMG_GetError();
  ASSERT_TRUE(captured.s) << IMG_GetError();
  EXPECT_EQ(shot.s->w, 960);
  EXPECT_EQ(shot.s->h, 640);
  EXPECT_GT(shot.variety(), 30u);
  EXPECT_GT(captured.variety(), 30u);
  EXPECT_GT(shot.differenceAround(captured, 90, 560, 25), 20.0);
}

TEST_F(DriverTest, ScriptErrorsNameTheirLineAndFail) {
  struct Case {
    const char* script;
    const char* says;
    bool ran;  // a runtime error: the run started and its trace ends in quit 2
  } cases[] = {
      {"wait 1\nfly away\n", "script1.txt:2: unknown command \"fly\"", false},
      {"wait 0.1\n\ntap @nowhere\n", ":3: tap: no node @nowhere in the running scene", true},
      {"up\n", ":1: up: the finger is not down", true},
  };
  for (const Case& c : cases) {
    const ProgramRun r = run(c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(!r.trace.empty(), c.ran) << c.script;
    if (c.ran && !r.trace.empty()) {
      EXPECT_EQ(r.trace.back().at("ev"), "quit");
      EXPECT_EQ(r.trace.back().at("status"), 2);
    }
  }
}

// Headless shots are written while the script goes on: one that cannot be written (its name is
// taken by a folder) still ends the run with 2 and an error naming its own line, and the shot
// before it is there whole; no temporary file is left.
TEST_F(DriverTest, AShotThatCannotBeWrittenEndsTheRunNamingItsLine) {
  std::filesystem::create_directories(shots() + "/taken.png");
  const ProgramRun r =
      run("wait 0.2\nshot first.png\nwait 0.2\nshot taken.png\nwait 0.5\nshot later.png\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(":4: shot: cannot write " + shots() + "/taken.png"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("renderer: cannot write a frame"), std::string::npos) << r.err;
  const Picture first(shots() + "/first.png");
  ASSERT_TRUE(first.s) << IMG_GetError();
  EXPECT_EQ(first.s->w, 960);
  EXPECT_TRUE(std::filesystem::is_directory(shots() + "/taken.png"));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(shots())) {
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
  }
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace.back().at("ev"), "quit");
  EXPECT_EQ(r.trace.back().at("status"), 2);

  // The game quits while the shot is still being written: the run fails all the same, and the
  // game's quit stays the trace's last event.
  const ProgramRun quit = run("wait 0.2\nshot taken.png\nkey q\n");
  EXPECT_EQ(quit.status, 2);
  EXPECT_NE(quit.err.find(":2: shot: cannot write " + shots() + "/taken.png"), std::string::npos)
      << quit.err;
  ASSERT_FALSE(quit.trace.empty());
  EXPECT_EQ(quit.trace.back().at("ev"), "quit");
}

TEST_F(DriverTest, WithoutARendererCapturesFailAndShotsAreSkipped) {
  const ProgramRun r =
      run("wait 0.2\ntap @demoButton\nwait 0.2\nshot none.png\n", "--no-render --scene demo");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto capture = find(r, "capture", {{"path", "demo-capture.png"}});
  ASSERT_TRUE(capture);
  EXPECT_EQ(r.trace[*capture].at("ok"), false);
  EXPECT_TRUE(find(r, "log", {{"level", "warning"}}));
  EXPECT_FALSE(std::filesystem::exists(shots() + "/none.png"));
}

TEST_F(DriverTest, LeadingStoresArePresetBeforeTheFirstFrameAndPersist) {
  const ProgramRun r =
      run("store soundState bool false\nstore useCase int 3\nwait 0.1\n"
          "store later string x y\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto useCase = find(r, "store", {{"key", "useCase"}});
  const auto scene = find(r, "scene");
  ASSERT_TRUE(useCase && scene);
  EXPECT_LT(*useCase, *scene);
  EXPECT_EQ(r.trace[*useCase].at("frame"), 0);
  const auto later = find(r, "store", {{"key", "later"}});
  ASSERT_TRUE(later);
  EXPECT_EQ(r.trace[*later].at("frame"), 3);
  stage::sqlite::SqliteSettingsStore store(data());
  EXPECT_EQ(store.get("useCase"), stage::SettingValue(3));
  EXPECT_EQ(store.get("soundState"), stage::SettingValue(false));
  EXPECT_EQ(store.get("later"), stage::SettingValue(std::string("x y")));
}

// The game's debug lines always reach the trace; stderr gets them only when asked.
TEST_F(DriverTest, DebugLinesGoToStderrOnlyWhenAskedForAndAlwaysToTheTrace) {
  struct Case {
    const char* options;
    const char* env;
    bool onStderr;
  };
  for (const Case& c :
       {Case{"", "", false}, Case{"--verbose", "", true}, Case{"", "STABLESTYLE_VERBOSE=1", true},
        Case{"", "STABLESTYLE_VERBOSE=0", false}}) {
    SCOPED_TRACE(std::string(c.options) + c.env);
    const ProgramRun r =
        run("wait 1\n", std::string("--headless --scene main-menu ") + c.options, c.env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(find(r, "log", {{"level", "debug"}})) << "the trace keeps the debug lines";
    EXPECT_EQ(r.err.find("[debug] ") != std::string::npos, c.onStderr) << r.err;
  }
}

TEST_F(DriverTest, WithoutADisplayItSaysSoAndRunsHeadless) {
  const ProgramRun r =
      run("wait 0.1\nshot nodisplay.png\n", "--scene demo", "env -u DISPLAY -u WAYLAND_DISPLAY");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(shots() + "/nodisplay.png"));
}

TEST_F(DriverTest, AnAssetDirectoryThatIsNotThereIsAnErrorThatSaysSo) {
  stagetest::writeFile(dir.file("a-file"), "not a directory");
  for (const std::string& assets : {dir.file("no-such-pack"), dir.file("a-file")}) {
    SCOPED_TRACE(assets);
    const Refusal r = start("--headless --scene cleaning --assets " + quoted(assets));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the asset directory " + assets + " does not exist or is not a directory"),
              std::string::npos)
        << r.err;
  }
}

TEST_F(DriverTest, ADirectoryGivenAsTheScriptIsAnError) {
  const Refusal r = start("--headless --scene demo --assets " + quoted(STAGE_ASSET_ROOT) +
                          " --script " + quoted(dir.path()));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the script " + dir.path() + " is not a file"), std::string::npos) << r.err;
}

TEST_F(DriverTest, AnEmptyOrUnknownScreenNameIsAnError) {
  struct Case {
    const char* scene;
    const char* says;
  } cases[] = {
      {"''", "--scene needs the name of a screen"},
      {"nowhere", "unknown scene \"nowhere\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const Refusal r = start(std::string("--headless --assets ") + quoted(STAGE_ASSET_ROOT) +
                            " --scene " + c.scene);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// A trace that cannot be written whole (a full disk) is no successful run.
TEST_F(DriverTest, ATraceThatCannotBeWrittenEndsTheRunWithAFailure) {
  stagetest::writeFile(dir.file("s.txt"), "wait 0.5\n");
  const Refusal r = start("--headless --scene demo --assets " + quoted(STAGE_ASSET_ROOT) +
                          " --script " + quoted(dir.file("s.txt")) + " --trace /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write the whole trace to /dev/full"), std::string::npos) << r.err;
}

// A display that is named but cannot be reached: SDL would fall back to a driver that shows
// nothing, so the run goes headless and says so instead of running an invisible window.
TEST_F(DriverTest, ADisplayThatCannotBeOpenedRunsHeadlessAndSaysSo) {
  const ProgramRun r = run("wait 0.1\nshot unreachable.png\n", "--scene demo",
                           "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:65000");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("no display could be opened"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(shots() + "/unreachable.png"));
}

TEST_F(DriverTest, HeadlessTransfersTakeNoStageTimeAndArriveInTheOrderTheyStarted) {
  // The game asks for the more-apps feed, then the banner feed, at launch. The first answers
  // late; still both arrive in the next frame, in the order they were asked for.
  stagetest::HttpTestServer server;
  stagetest::HttpRoute slow = stagetest::textRoute("<feed/>");
  slow.delay = std::chrono::milliseconds(300);
  server.route("/mobileGameAd2.xml", slow);
  server.route("/mobileGameAd.xml", stagetest::textRoute("<feed/>"));
  const std::string options = "--headless --promotion-base " + quoted(server.url(""));
  const ProgramRun a = run("wait 0.5\n", options), b = run("wait 0.5\n", options);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  std::vector<json> http, done;
  for (const json& e : a.trace) {
    if (e.at("ev") == "http") http.push_back(e);
    if (e.at("ev") == "http-done") done.push_back(e);
  }
  ASSERT_GE(http.size(), 2u);
  EXPECT_EQ(http[0].at("url"), server.url("/mobileGameAd2.xml"));
  EXPECT_EQ(http[1].at("url"), server.url("/mobileGameAd.xml"));
  ASSERT_GE(done.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(done[i].at("url"), http[i].at("url"));
    EXPECT_EQ(done[i].at("ok"), true);
    EXPECT_EQ(done[i].at("frame").get<int>(), http[i].at("frame").get<int>() + 1);
  }
  EXPECT_EQ(server.requests("/mobileGameAd2.xml"), 2);
  EXPECT_EQ(a.trace, b.trace);
}

TEST_F(DriverTest, WhenTheGameTerminatesTheRunEndsThere) {
  const ProgramRun r = run("wait 0.1\nkey q\nwait 1\nshot after.png\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(count(r, "quit"), 1u);
  EXPECT_EQ(r.trace.back().at("ev"), "quit");
  EXPECT_EQ(r.trace.back().at("frame"), 3) << "the wait after the key does not run";
  EXPECT_FALSE(std::filesystem::exists(shots() + "/after.png"));
}

TEST_F(DriverTest, TheDocumentedExampleScriptRuns) {
  const ProgramRun r = run(stagetest::readFile(STABLESTYLE_E2E_DIR "/demo.script"));
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* shot : {"demo-start.png", "demo-burst.png", "demo-end.png"}) {
    const Picture p(shots() + "/" + shot);
    ASSERT_TRUE(p.s) << shot;
    EXPECT_GT(p.variety(), 30u) << shot;
  }
  EXPECT_TRUE(findLog(r, "demo: key 6"));
}

TEST_F(DriverTest, TheSameSeedGivesTheSameTrace) {
  const std::string script = "wait 0.3\ntap @demoButton\ndrag 100 100 800 500\nwait 0.5\n";
  const ProgramRun a = run(script), b = run(script);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.trace, b.trace);
}

}  // namespace
