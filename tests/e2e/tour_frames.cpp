// The whole-game tour with frames compared along the way.

#include "e2e/tour_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_entry.h"
#include "frame_loops.h"
#include "script_driver.h"
#include "script_parser.h"
#include "stage/application.h"

namespace stagetest {

namespace {

namespace desktop = stablestyle::desktop;

// Directory iteration has no set order, so the legs are sorted by path to play alike on every run.
// Nothing is put between files: each must end with its own newline.
std::string tourScript() {
  std::ostringstream text;
  text << std::ifstream(std::string(STABLESTYLE_E2E_DIR) + "/whole_game.script").rdbuf();
  std::vector<std::filesystem::path> legs;
  for (const auto& e : std::filesystem::directory_iterator(std::string(STABLESTYLE_E2E_DIR) +
                                                           "/../../scripts/tours")) {
    if (e.path().extension() == ".leg") legs.push_back(e.path());
  }
  std::sort(legs.begin(), legs.end());
  for (const auto& leg : legs) text << std::ifstream(leg).rdbuf();
  return text.str();
}

// The headless loop, handing every `every`-th frame to the comparison.
class ComparingLoop : public desktop::FrameLoop {
 public:
  ComparingLoop(stage::Stage& stage, desktop::TransferGate* gate, int every,
                const std::function<bool(stage::Stage&)>& same)
      : inner_(stage, gate), stage_(stage), every_(every), same_(same) {}
  void frame() override {
    inner_.frame();
    // The count goes up even on frames that are not compared. With `every` at 3, if frame 6 is
    // needed for pixels, the next candidate is 9, not 7. `every` must not be 0.
    if (++frames_ % every_ == 0 && !stage_.needsPixels()) compare();
  }
  bool drawNow() override { return inner_.drawNow(); }
  bool finished() const override { return inner_.finished(); }

  ComparedFrames result;

 private:
  void compare() {
    ++result.compared;
    // The old count is tested, so only the first mismatch records its frame number.
    if (!same_(stage_) && result.different++ == 0) result.firstDifferent = stage_.frame();
  }

  desktop::HeadlessLoop inner_;
  stage::Stage& stage_;
  int every_;
  // Held by reference: the caller's function must outlive the loop.
  const std::function<bool(stage::Stage&)>& same_;
  int frames_ = 0;
};

}  // namespace

ComparedFrames playTourComparing(desktop::DesktopPlatform ports, const std::string& dataDir,
                                 int every, const std::function<bool(stage::Stage&)>& same) {
  // Only the platform is moved out; `ports` keeps the transfer gate, which the loop uses through a
  // raw pointer.
  stage::Stage stage(std::move(ports.platform));
  stage.seedRandom(1);
  auto app = stablestyle::makeApplication({}, "http://127.0.0.1:9");
  ComparingLoop loop(stage, ports.transfers.get(), every, same);
  desktop::ScriptDriver driver(stage, *app, loop, dataDir);
  stage.setSurfaceAttributes(app->surfaceAttributes());
  EXPECT_TRUE(app->didFinishLaunching(stage));
  desktop::ScriptError error;
  const auto script = desktop::parseScript(tourScript(), error);
  if (!script) {
    // ADD_FAILURE does not leave the function, so the return keeps the empty script from being
    // dereferenced.
    ADD_FAILURE() << error.message;
    return loop.result;
  }
  EXPECT_TRUE(driver.run(*script, 0, error)) << error.message;
  return loop.result;
}

std::vector<std::uint8_t> pixelsOf(const SDL_Surface* s) {
  const auto* p = static_cast<const std::uint8_t*>(s->pixels);
  // Copies whole rows, padding included: a pitch of 256 and 10 rows give 2560 bytes. The cast
  // widens before multiplying.
  return {p, p + static_cast<std::ptrdiff_t>(s->pitch) * s->h};
}

}  // namespace stagetest
