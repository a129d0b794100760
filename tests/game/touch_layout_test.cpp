// The layout a child's hands meet: on every screen, no two things that take a tap and can show
// together overlap, compared with the touch boxes the game uses (bounding boxes, in world
// space). An overlay's buttons count with the screen's below them: a second tap where the
// banner's cross was lands on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/app_entry.h"
#include "app/app_names.h"
#include "stage/scene.h"
#include "support/cleaning_play.h"
#include "support/headless_stage.h"

namespace {

// The buttons of the screens and the frame: a second tap where an overlay's button was lands on
// them. (The screens' content, the boards and the tools, is held while an overlay shows and
// until the next 2 s check after it closed.)
const char* const kScreenButtons[] = {
    "homeButton", "nextButton", "cameraButton", "soundButton", "apppromotionbtn", "promotionButton",
    "moreFun",    "playBtn",    "privacybtn",   "rateusbtn",   "albumButton",     "settingsButton"};
// Everything the screens and the frame hit-test, by name.
const char* const kScreenTouchables[] = {"homeButton",
                                         "nextButton",
                                         "cameraButton",
                                         "soundButton",
                                         "apppromotionbtn",
                                         "promotionButton",
                                         "moreFun",
                                         "playBtn",
                                         "privacybtn",
                                         "rateusbtn",
                                         "albumButton",
                                         "settingsButton",
                                         "title",
                                         "boards0",
                                         "boards1",
                                         "boards2",
                                         "boards3",
                                         "btn0",
                                         "btn1",
                                         "btn2",
                                         "btn3",
                                         "btn4",
                                         "btn5",
                                         "btn6",
                                         "btn7",
                                         "btn8"};
const char* const kOverlayTouchables[] = {"cross", "crossbtn", "nextbtn", "backbtn"};

struct Box {
  std::string name;
  stage::Rect world;
};

bool shows(const stage::Node* n) {
  for (; n != nullptr; n = n->parent()) {
    if (!n->isVisible() || n->opacity() == 0) return false;
  }
  return true;
}

// The world boxes of the named nodes that show, with a size.
template <std::size_t N>
std::vector<Box> boxesOf(stage::Stage& stage, const char* const (&names)[N]) {
  std::vector<Box> out;
  for (const char* name : names) {
    stage::Node* n = stage.runningScene()->findShallowest(name);
    if (n == nullptr || n->parent() == nullptr || !shows(n)) continue;
    const stage::Rect local = n->boundingBox();
    if (local.size.width <= 0 || local.size.height <= 0) continue;
    const stage::Vec2 a = n->parent()->convertToWorldSpace(local.origin);
    const stage::Vec2 b = n->parent()->convertToWorldSpace({local.maxX(), local.maxY()});
    out.push_back(
        {name,
         {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}}});
  }
  return out;
}

void expectApart(const std::vector<Box>& a, const std::vector<Box>& b, const std::string& when) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = &a == &b ? i + 1 : 0; j < b.size(); ++j) {
      EXPECT_FALSE(a[i].world.intersects(b[j].world))
          << when << ": " << a[i].name << " and " << b[j].name << " overlap";
    }
  }
}

stagetest::HeadlessStageOptions packOptions() {
  stagetest::HeadlessStageOptions o;
  o.realAssets = true;
  for (const char* dir : stablestyle::app_names::kSearchDirectories) o.searchPaths.push_back(dir);
  return o;
}

class TouchLayout : public ::testing::TestWithParam<const char*> {};

// With the banner up, after it closed, and with the more-apps screen open.
TEST_P(TouchLayout, NoTwoTouchableThingsOverlap) {
  stagetest::HeadlessStage h(packOptions());
  stablestyle::AppDelegate app;
  app.attach(h.stage());
  if (h->view() == nullptr) h->setView(std::make_unique<stage::View>("thisGame"));
  h->view()->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
  h->runWithScene(stablestyle::makeSceneByName(h.stage(), GetParam()));
  h.stepSeconds(1.5);
  const std::vector<Box> banner = boxesOf(h.stage(), kOverlayTouchables);
  expectApart(banner, boxesOf(h.stage(), kScreenButtons), "with the banner");
  if (stage::Node* cross = h->runningScene()->findShallowest("cross"); cross && shows(cross)) {
    h->touch(stage::TouchPhase::began, 1,
             cross->parent()->convertToWorldSpace(cross->boundingBox().center()));
    h->touch(stage::TouchPhase::ended, 1, {0, 0});
  }
  h.stepSeconds(8.0);
  const std::vector<Box> screen = boxesOf(h.stage(), kScreenTouchables);
  expectApart(screen, screen, "in play");
  for (const char* opener : {"apppromotionbtn", "promotionButton", "moreFun"}) {
    if (stage::Node* n = h->runningScene()->findShallowest(opener); n && shows(n)) {
      h->touch(stage::TouchPhase::began, 1,
               n->parent()->convertToWorldSpace(n->boundingBox().center()));
      h->touch(stage::TouchPhase::ended, 1, {0, 0});
      h.stepSeconds(1.0);
      break;
    }
  }
  expectApart(boxesOf(h.stage(), kOverlayTouchables), boxesOf(h.stage(), kScreenButtons),
              "with the more-apps screen");
  h->missing().clear();
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchLayout,
                         ::testing::Values("cleaning", "spa", "makeup", "dressup", "selection",
                                           "main-menu", "promotion-demo"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The cleaning's tools come one by one: each armed tool is apart from the frame's buttons.
class CleaningLayout : public stagetest::CleaningPlay {};

TEST_F(CleaningLayout, EachArmedToolIsApartFromTheButtons) {
  startPlaying();
  for (int step = static_cast<int>(stagetest::CleaningStep::pot);
       step <= static_cast<int>(stagetest::CleaningStep::bee); ++step) {
    playUpTo(static_cast<stagetest::CleaningStep>(step));
    const std::vector<Box> shown = boxesOf(h.stage(), kScreenTouchables);
    expectApart(shown, shown, "at cleaning step " + std::to_string(step));
  }
}

}  // namespace
