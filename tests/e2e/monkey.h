#pragma once
// A seeded monkey: random taps (some held a few frames), drags (some cancelled), rubs, keys
// (back among them), background and foreground, and touches held across a trip to the background,
// written as driver script lines (docs/driver.md) and run through the script driver on a headless
// stage with the real asset pack. Half the points aim at what the running scene shows (a named
// node's box), half fall anywhere on the screen; neither lands on the screen's spared buttons
// (those that leave it) nor on "yes", which only rare "leave" and "quit" actions tap. The same seed
// gives the same actions against the same game, so a run replays exactly, in process or with
// `stablestyle
// --headless --scene NAME --seed SEED --script FILE`.
//
//   stagetest::MonkeyRun run(screen, seed);
//   run.play(300);         // 300 actions; every frame validated
//   run.checkTheRun();     // no missing lookups, quit last, no file outside the data directory
//   run.playCorrectly();   // closes the overlays, checks the touch lock, plays the screen again
//   run.playNext(other);   // or: with the overlays as they are, plays another screen

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/app_delegate.h"
#include "app/app_names.h"
#include "script_driver.h"
#include "script_parser.h"
#include "sdl/sdl_image_decoder.h"
#include "sdl/sdl_offscreen_renderer.h"
#include "services/music_names.h"
#include "stage/node.h"
#include "stage/scene.h"
#include "support/headless_stage.h"
#include "support/temp_dir.h"

namespace stagetest {

// An event looked for in a trace: its name and fields it has with these values.
struct ExpectedEvent {
  std::string ev;
  std::vector<TraceField> fields;

  bool matches(const TraceRecord& e) const {
    return e.ev == ev && std::all_of(fields.begin(), fields.end(), [&e](const TraceField& f) {
             return e.fieldIs(f.first, f.second);
           });
  }
  // "ev key=value ..." for failure messages.
  std::string describe() const {
    std::string out = ev;
    for (const auto& [key, value] : fields) {
      out += std::string(" ") + key + "=";
      std::visit(
          [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>) {
              out += "null";
            } else if constexpr (std::is_same_v<V, bool>) {
              out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, double>) {
              out += std::to_string(v);
            } else {
              out += v;
            }
          },
          value.value);
    }
    return out;
  }
};

// A screen the monkey plays: how it starts, the buttons it spares, and a correct play that must
// still finish on a fresh screen of the same kind afterwards (with the event it ends with).
struct MonkeyScreen {
  const char* name;
  std::function<std::shared_ptr<stage::Scene>(stage::Stage&)> make;
  std::vector<std::string> spared;
  std::string correctPlay;  // driver script text
  ExpectedEvent finish;     // the event the correct play ends with
  // Boolean settings stored true before the launch ("parentalGate").
  std::vector<std::string> storedTrue{};
};

inline void PrintTo(const MonkeyScreen& screen, std::ostream* out) { *out << screen.name; }

// Reads a driver script of tests/e2e.
inline std::string e2eScript(const std::string& name) {
  return readFile(std::string(STABLESTYLE_E2E_DIR) + "/" + name);
}

class Monkey {
 public:
  Monkey(std::uint32_t seed, std::vector<std::string> spared)
      : random_(seed), spared_(std::move(spared)) {}

  // The script lines of the next action against what `scene` shows now.
  std::string nextAction(stage::Scene* scene) {
    look(scene);
    std::ostringstream out;
    switch (pick()) {
      case Action::tap:
        out << "tap " << text(point()) << "\n";
        break;
      case Action::press:
        out << "down " << text(point()) << "\nframes " << below(4) << "\nup\n";
        break;
      case Action::drag:
        out << "drag " << text(point()) << " " << text(point()) << " steps=" << 1 + below(24)
            << "\n";
        break;
      case Action::cancelledDrag:
        out << "down " << text(point()) << "\n";
        for (std::uint32_t i = 1 + below(12); i > 0; --i)
          out << "move " << text(point()) << "\nframes 1\n";
        out << "cancel\n";
        break;
      case Action::rub:
        out << "rub " << text(point()) << " " << text(point()) << " moves=" << 1 + below(80)
            << "\n";
        break;
      case Action::back:
        out << "key back\n";
        break;
      case Action::otherKey:
        out << "key " << kOtherKeys[below(std::size(kOtherKeys))] << "\n";
        break;
      case Action::wait:
        out << "wait " << 0.05 * (1 + below(30)) << "\n";
        break;
      case Action::frames:
        out << "frames " << 1 + below(3) << "\n";
        break;
      case Action::pause:
        out << "background\nwait " << 0.5 * below(5) << "\nforeground\n";
        break;
      case Action::heldPause:
        out << "down " << text(point()) << "\nmove " << text(point()) << "\nframes " << below(3)
            << "\nbackground\nframes " << below(3) << "\nforeground\n"
            << (below(2) == 0 ? "up" : "cancel") << "\n";
        break;
      case Action::leave:
        out << tapOneOf(sparedBoxes_);
        break;
      case Action::quit:
        out << tapOneOf(quitBoxes_);
        break;
    }
    return out.str();
  }

 private:
  enum class Action {
    tap,
    press,
    drag,
    cancelledDrag,
    rub,
    back,
    otherKey,
    wait,
    frames,
    pause,
    heldPause,
    leave,
    quit
  };
  // In tenths of a percent.
  static constexpr std::pair<Action, int> kWeights[] = {
      {Action::tap, 250},      {Action::press, 50},
      {Action::drag, 144},     {Action::cancelledDrag, 16},
      {Action::rub, 80},       {Action::back, 70},
      {Action::otherKey, 20},  {Action::wait, 160},
      {Action::frames, 120},   {Action::pause, 30},
      {Action::heldPause, 40}, {Action::leave, 19},
      {Action::quit, 1}};
  // The button that quits the game (the exit panel's; the rate-us dialog has one too).
  static constexpr const char* kQuitButton = "yes";
  static constexpr const char* kOtherKeys[] = {"backspace", "enter", "space", "q", "escape"};
  static constexpr float kWidth = 960, kHeight = 640;

  // A box in world space.
  struct Box {
    float x0, y0, x1, y1;
    bool contains(stage::Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  };

  std::uint32_t below(std::size_t n) { return static_cast<std::uint32_t>(random_() % n); }

  Action pick() {
    int total = 0;
    for (const auto& [action, weight] : kWeights) total += weight;
    int r = static_cast<int>(below(total));
    for (const auto& [action, weight] : kWeights) {
      if (r < weight) return action;
      r -= weight;
    }
    return Action::frames;
  }

  static std::string text(stage::Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
  }

  // A tap inside one of `boxes`, or a frame when there is none.
  std::string tapOneOf(const std::vector<Box>& boxes) {
    if (boxes.empty()) return "frames 1\n";
    return "tap " + text(inside(boxes[below(boxes.size())])) + "\n";
  }

  stage::Vec2 inside(const Box& b) {
    const float x = b.x0 + (b.x1 - b.x0) * static_cast<float>(below(1001)) / 1000;
    const float y = b.y0 + (b.y1 - b.y0) * static_cast<float>(below(1001)) / 1000;
    return {std::clamp(x, 0.f, kWidth - 1), std::clamp(y, 0.f, kHeight - 1)};
  }

  // Half aimed at a shown node, half anywhere; never on a spared button (a few tries, then a
  // corner, where no screen keeps one).
  stage::Vec2 point() {
    for (int attempt = 0; attempt < 8; ++attempt) {
      const stage::Vec2 p =
          !targets_.empty() && below(2) == 0
              ? inside(targets_[below(targets_.size())])
              : stage::Vec2{static_cast<float>(below(960)), static_cast<float>(below(640))};
      const auto on = [p](const Box& b) { return b.contains(p); };
      if (std::none_of(sparedBoxes_.begin(), sparedBoxes_.end(), on) &&
          std::none_of(quitBoxes_.begin(), quitBoxes_.end(), on)) {
        return p;
      }
    }
    return {1, 639};
  }

  // The boxes of the shown named nodes of `scene`, breadth-first in tree order.
  void look(stage::Scene* scene) {
    targets_.clear();
    sparedBoxes_.clear();
    quitBoxes_.clear();
    if (scene == nullptr) return;
    std::deque<stage::Node*> queue{scene};
    while (!queue.empty()) {
      stage::Node* n = queue.front();
      queue.pop_front();
      if (!n->isVisible()) continue;
      for (const auto& child : n->children()) queue.push_back(child.get());
      if (n->name().empty() || n->parent() == nullptr) continue;
      const stage::Rect r = n->boundingBox();
      if (r.size.width < 1 || r.size.height < 1) continue;
      const stage::Vec2 a = n->parent()->convertToWorldSpace(r.origin);
      const stage::Vec2 b =
          n->parent()->convertToWorldSpace({r.origin.x + r.size.width, r.origin.y + r.size.height});
      const Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      if (box.x1 < 0 || box.y1 < 0 || box.x0 >= kWidth || box.y0 >= kHeight) continue;
      const bool spared = std::find(spared_.begin(), spared_.end(), n->name()) != spared_.end();
      (n->name() == kQuitButton ? quitBoxes_ : spared ? sparedBoxes_ : targets_).push_back(box);
    }
  }

  std::mt19937 random_;
  std::vector<std::string> spared_;
  std::vector<Box> targets_;
  std::vector<Box> sparedBoxes_;
  std::vector<Box> quitBoxes_;
};

// The files below a directory with their sizes and times, to see that nothing changed there.
inline std::map<std::string, std::string> filesBelow(const std::string& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const auto time = fs::last_write_time(it->path(), ec).time_since_epoch().count();
    const auto size = it->is_regular_file(ec) ? fs::file_size(it->path(), ec) : 0;
    out[fs::relative(it->path(), dir).string()] = std::to_string(size) + "@" + std::to_string(time);
  }
  return out;
}

// The ports of a headless run of the program: the SQLite store, pictures decoded by SDL2_image,
// the software renderer (captures write real files); the transports stay offline.
inline HeadlessStageOptions monkeyStageOptions(const std::string& dataDir) {
  HeadlessStageOptions o;
  o.realAssets = true;
  o.sqliteSettings = true;
  o.writableDir = dataDir;
  o.platformSetup = [](stage::Platform& p) {
    p.images = std::make_unique<stage::sdl::SdlImageDecoder>();
    std::string error;
    if (auto renderer = stage::sdl::OffscreenRenderer::create(960, 640, error)) {
      p.renderer = std::move(renderer);
    }
  };
  for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
  return o;
}

// One monkey run on one screen: the launched game on a headless stage whose data directory and
// working directory are folders of a fresh temporary directory.
class MonkeyRun {
 public:
  MonkeyRun(const MonkeyScreen& screen, std::uint32_t seed)
      : screen_(screen),
        seed_(seed),
        dataDir_(outer_.file("data")),
        workDir_(outer_.file("work")),
        assetsBefore_(filesBelow(STAGE_ASSET_ROOT)),
        h_(prepare(monkeyStageOptions(dataDir_))),
        app_(screen.make),
        loop_(h_),
        driver_(h_.stage(), app_, loop_, outer_.file("shots")),
        monkey_(seed, screen.spared) {
    previousDir_ = std::filesystem::current_path().string();
    std::filesystem::current_path(workDir_);
    h_->seedRandom(seed);
    for (const std::string& key : screen.storedTrue) h_->settings().setBool(key, true);
    app_.didFinishLaunching(h_.stage());
  }
  ~MonkeyRun() {
    std::error_code ignored;
    std::filesystem::current_path(previousDir_, ignored);
    if (failedSince(partsAtStart_) || std::getenv("STABLESTYLE_MONKEY_KEEP") != nullptr) {
      keepScript();
    }
  }
  MonkeyRun(const MonkeyRun&) = delete;
  MonkeyRun& operator=(const MonkeyRun&) = delete;

  // The number of results the running test has so far, and whether one of those after the
  // first `parts` failed (a failure of this run, not of one before it in the same test).
  static int resultParts() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  }
  static bool failedSince(int parts) {
    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = parts; i < result->total_part_count(); ++i) {
      if (result->GetTestPartResult(i).failed()) return true;
    }
    return false;
  }

  // Runs `actions` monkey actions (fewer when the game quits).
  void play(int actions) {
    for (int i = 0; i < actions && !h_->isEnded(); ++i) {
      run(monkey_.nextAction(h_->runningScene()));
      ++actionsRun;
    }
  }

  // Replays a kept monkey script (tests/e2e/monkey-found) instead of new actions.
  void replay(const std::string& script) { run(script); }

  // No lookup in vain, `quit` the last event, nothing written outside the data directory.
  void checkTheRun() {
    for (const TraceRecord& e : h_.trace.named("missing")) {
      ADD_FAILURE() << "missing " << e.fieldsText();
    }
    const auto& events = h_.trace.events();
    const auto quit = std::find_if(events.begin(), events.end(),
                                   [](const TraceRecord& e) { return e.ev == "quit"; });
    if (quit != events.end() && quit + 1 != events.end()) {
      ADD_FAILURE() << "events after quit, the first: " << (quit + 1)->ev << " "
                    << (quit + 1)->fieldsText();
    }
    std::vector<std::string> outside;
    for (const auto& entry : std::filesystem::directory_iterator(outer_.path())) {
      outside.push_back(entry.path().filename().string());
    }
    std::sort(outside.begin(), outside.end());
    EXPECT_EQ(outside, (std::vector<std::string>{"data", "work"})) << "beside the data directory";
    EXPECT_TRUE(std::filesystem::is_empty(workDir_)) << "in the working directory";
    EXPECT_TRUE(filesBelow(STAGE_ASSET_ROOT) == assetsBefore_) << "in the asset pack";
  }

  // Closes what the monkey left open (the exit panel by "no", the parental gate, the more-apps
  // screen, the privacy pop-up and the banner by their crosses), checks that the touch lock is
  // released, then plays the screen's correct play on a fresh screen and checks that it ends as it
  // should.
  void playCorrectly() {
    if (h_->isEnded()) return;  // the game quit: nothing more to play
    closeTheOverlays();
    EXPECT_TRUE(h_->settings().getBool(stablestyle::music_names::kTouchStateKey, true))
        << "the touch lock is still held once the overlays are closed";
    const std::size_t mark = h_.trace.events().size();
    h_->replaceScene(screen_.make(h_.stage()), 0.5);
    run(screen_.correctPlay);
    EXPECT_TRUE(endedWith(mark, screen_.finish))
        << "the correct play did not end with " << screen_.finish.describe();
  }

  // With the overlays as the monkey left them, 3 s later (a timed scene change would come so)
  // another screen replaces this one, as a fresh one of its kind, and its correct play must
  // end as it should: no lock the monkey took outlives the screen it took it on.
  void playNext(const MonkeyScreen& next) {
    if (h_->isEnded()) return;
    run("wait 3\n");
    const std::size_t mark = h_.trace.events().size();
    h_->replaceScene(next.make(h_.stage()), 0.5);
    run(next.correctPlay);
    EXPECT_TRUE(endedWith(mark, next.finish))
        << "after the monkey, the correct play of " << next.name << " did not end with "
        << next.finish.describe();
  }

  const TraceRecorder& trace() const { return h_.trace; }
  std::uint64_t frames() { return h_->frame(); }
  bool quit() { return h_->isEnded(); }
  const std::string& script() const { return script_; }
  int actionsRun = 0;

 private:
  // Frames step the headless stage, each validated; drawn when a capture waits for pixels.
  class Loop : public stablestyle::desktop::FrameLoop {
   public:
    explicit Loop(HeadlessStage& h) : h_(h) {}
    void frame() override { h_.stepFrames(1); }
    bool drawNow() override { return false; }
    bool finished() const override { return h_.stage().isEnded(); }

   private:
    HeadlessStage& h_;
  };

  HeadlessStageOptions prepare(HeadlessStageOptions o) {
    std::filesystem::create_directories(dataDir_);
    std::filesystem::create_directories(workDir_);
    return o;
  }

  void run(const std::string& lines) {
    script_ += lines;
    stablestyle::desktop::ScriptError error;
    const auto commands = stablestyle::desktop::parseScript(lines, error);
    ASSERT_TRUE(commands) << error.message << " in\n" << lines;
    if (!driver_.run(*commands, 0, error)) ADD_FAILURE() << error.message << " in\n" << lines;
  }

  void closeTheOverlays() {
    for (int round = 0; round < 3; ++round) {
      run("wait 2.5\n");
      tapBelow("ParentalGate", "gateCross");
      if (h_->settings().getBool("exitVisible", false)) tapBelow("exitMenu", "no");
      tapBelow("GamePlay", "crossbtn");
      tapBelow("lorvikPolicy", "policyCross");
      tapBelow("BigBannerPromotion", "cross");
    }
    run("wait 2.5\n");
  }

  // Taps the shown node `name` below the shallowest node `owner`, if there is one.
  void tapBelow(const std::string& owner, const std::string& name) {
    stage::Scene* scene = h_->runningScene();
    stage::Node* top = scene != nullptr ? scene->findShallowest(owner) : nullptr;
    stage::Node* n = top != nullptr ? top->findShallowest(name) : nullptr;
    if (n == nullptr || !n->isVisible() || n->parent() == nullptr) return;
    const stage::Vec2 p = n->parent()->convertToWorldSpace(n->boundingBox().center());
    run("tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 1\n");
  }

  // Whether an event since the `mark`-th matches `want`.
  bool endedWith(std::size_t mark, const ExpectedEvent& want) const {
    const auto& events = h_.trace.events();
    return std::any_of(events.begin() + static_cast<std::ptrdiff_t>(mark), events.end(),
                       [&](const TraceRecord& e) { return want.matches(e); });
  }

  // The script and the trace of a failed run, for replaying it and reading what happened:
  // <build>/monkey/SCREEN-SEED.script and .jsonl.
  void keepScript() const {
    const std::string dir = std::string(STAGE_BINARY_DIR) + "/monkey";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    const std::string file = dir + "/" + screen_.name + "-" + std::to_string(seed_) + ".script";
    std::ofstream(file) << "# monkey on " << screen_.name << ", seed " << seed_ << "\n" << script_;
    std::ofstream(file.substr(0, file.size() - 6) + "jsonl") << h_.trace.dump();
    std::cerr << "monkey script kept: " << file << "\n";
  }

  const MonkeyScreen& screen_;
  std::uint32_t seed_;
  TempDir outer_;
  std::string dataDir_;
  std::string workDir_;
  std::map<std::string, std::string> assetsBefore_;
  std::string previousDir_;
  int partsAtStart_ = resultParts();
  HeadlessStage h_;
  stablestyle::AppDelegate app_;
  Loop loop_;
  stablestyle::desktop::ScriptDriver driver_;
  Monkey monkey_;
  std::string script_;
};

}  // namespace stagetest
