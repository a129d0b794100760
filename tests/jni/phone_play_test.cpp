// The phone library played as a phone plays it: a GL ES context of Mesa's EGL (a pbuffer, no
// display) current on the test's thread stands in for the GLSurfaceView's, the stand-in
// activity loads libstablestyle.so in a real Java machine (-Xcheck:jni) and a finger taps
// through the launch, the main menu, the selection and into the cleaning activity and its
// banner. Beside it a twin stage of the same game runs in this process on the same virtual
// time and the same touches, drawn by the software renderer: the phone's frames, read back
// with glReadPixels, match the twin's within the tolerance of tests/gles/renderer_pair.h.
// What the activity's static methods receive is checked against what the phone's own trace
// says the game did: the sound calls in order, the store links (behind the parental gate when
// it is on) and the privacy page's web view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "activity_methods.h"
#include "app/app_delegate.h"
#include "app/app_names.h"
#include "build_settings.h"
#include "egl_pbuffer.h"
#include "phone_activity.h"
#include "renderer_pair.h"
#include "services/grown_up_names.h"
#include "sqlite/sqlite_settings_store.h"
#include "stage/png_writer.h"
#include "stage/scene.h"
#include "support/gate_keypad.h"
#include "support/headless_stage.h"

namespace {

using jnitest::callsOf;
using Calls = std::vector<std::string>;

constexpr int kWidth = 960, kHeight = 640;
constexpr const char* kStoreLink = "market://details?id=com.lumbrook.stablestyle";

stagetest::HeadlessStageOptions twinOptions(stagetest::KeptListRenderer*& kept) {
  stagetest::HeadlessStageOptions o;
  o.realAssets = true;
  o.platformSetup = [&kept](stage::Platform& p) { stagetest::keepDrawLists(p, kept); };
  return o;
}

// Made before the twin, whose stage puts its renderer here.
struct KeptListSlot {
  stagetest::KeptListRenderer* kept = nullptr;
};

class PhonePlay : public jnitest::PhoneActivity, private KeptListSlot {
 protected:
  PhonePlay() : twin_(twinOptions(kept)) {}

  void SetUp() override {
    PhoneActivity::SetUp();
    std::string error;
    gl_ = stagetest::EglPbuffer::open(kWidth, kHeight, error);
    ASSERT_TRUE(gl_) << error;
    software_ = stage::sdl::OffscreenRenderer::create(kWidth, kHeight, error);
    ASSERT_TRUE(software_) << error;
  }

  // The phone's launch (onCreate, the first surface and its size) and the twin's.
  void launchBoth() {
    create();
    ASSERT_TRUE(surfaceCreated());
    surfaceChanged(kWidth, kHeight);
    twin_->setSurfaceAttributes(app_.surfaceAttributes());
    ASSERT_TRUE(app_.didFinishLaunching(twin_.stage()));
  }

  void framesBoth(int n) {
    ASSERT_EQ(drawFrames(n), n);
    twin_.stepFrames(n);
  }
  void secondsBoth(double seconds) { framesBoth(twin_.framesFor(seconds)); }

  // A tap on the node the twin has under `name`, given to both, one frame down and one up.
  void tapBoth(const std::string& name) {
    stage::Scene* scene = twin_->runningScene();
    stage::Node* node = scene ? scene->findShallowest(name) : nullptr;
    ASSERT_NE(node, nullptr) << name;
    ASSERT_NE(node->parent(), nullptr) << name;
    const stage::Vec2 p = node->parent()->convertToWorldSpace(node->boundingBox().center());
    touch(0, p.x, p.y);
    twin_->touch(stage::TouchPhase::began, 0, p);
    framesBoth(1);
    touch(2, p.x, p.y);
    twin_->touch(stage::TouchPhase::ended, 0, p);
    framesBoth(1);
  }

  // The phone's last frame, read back from the pbuffer, beside the twin's drawn in software.
  void expectSameFrame(const std::string& screen) {
    SCOPED_TRACE(screen);
    const stage::Image phone = gl_->readPixels();
    twin_->drawFrame();
    ASSERT_NE(kept, nullptr);
    // The phone leaves web views to the activity, which shows them over the surface.
    stage::DrawList withoutWebViews;
    for (const stage::DrawQuad& q : kept->list.quads()) withoutWebViews.add(q);
    software_->renderFrame(withoutWebViews);
    const stage::Image twin = stagetest::softwarePixels(*software_);
    const stagetest::FrameDifference d = stagetest::compare(twin, phone);
    EXPECT_TRUE(stagetest::withinTolerance(d)) << stagetest::describe(d);
    EXPECT_EQ(runningScene(), sceneOf(twin_));
    if (const char* dir = std::getenv("STAGE_GLES_SCREENS_DIR")) {
      stage::writePngFile(std::string(dir) + "/phone-" + screen + ".png", phone);
      std::printf("phone %s: %s\n", screen.c_str(), stagetest::describe(d).c_str());
    }
  }

  static std::string sceneOf(stagetest::HeadlessStage& stage) {
    const auto scenes = stage.trace.named("scene");
    return scenes.empty() ? "" : scenes.back().text("name");
  }

  std::unique_ptr<stagetest::EglPbuffer> gl_;
  std::unique_ptr<stage::sdl::OffscreenRenderer> software_;
  stagetest::HeadlessStage twin_;
  stablestyle::AppDelegate app_{stablestyle::AppDelegate::SceneFactory{},
                                stablestyle::build::promotionBase()};
};

// The sound calls the game made, as the activity's methods must have received them: each
// audio event of the phone's trace gives one call (of a resolved file, whose path ends with
// the name the game asked for).
struct SoundCall {
  std::string method, name, loop;
};

std::vector<SoundCall> soundCallsOf(const std::vector<stagetest::TraceRecord>& trace) {
  std::vector<SoundCall> out;
  for (const auto& e : trace) {
    const std::string& ev = e.ev;
    const std::string loop = e.flag("loop") ? "true" : "false";
    if (ev == "music") out.push_back({"playMusic", e.text("path"), loop});
    if (ev == "effect") out.push_back({"playEffect", e.text("path"), loop});
    if (ev == "music-volume") out.push_back({"setMusicVolume", "", ""});
    if (ev == "effects-stopped") out.push_back({"stopAllEffects", "", ""});
  }
  return out;
}

bool isSoundCall(const std::string& call) {
  for (const char* m : {"playMusic", "playEffect", "setMusicVolume", "stopAllEffects"}) {
    if (call == m || call.rfind(std::string(m) + " ", 0) == 0) return true;
  }
  return false;
}

// "playEffect /.../sounds/pop.mp3 false" answers {"playEffect", "sounds/pop.mp3", "false"}.
bool answers(const std::string& call, const SoundCall& expected) {
  if (call.rfind(expected.method, 0) != 0) return false;
  if (expected.name.empty()) return true;
  const std::string tail = "/" + expected.name + " " + expected.loop;
  const std::string bare = expected.name.substr(expected.name.rfind('/') + 1);
  return call.ends_with(tail) || call.ends_with("/" + bare + " " + expected.loop);
}

TEST_F(PhonePlay, FromLaunchIntoTheCleaningActivityTheFramesAndTheHostCallsAreTheGames) {
  launchBoth();
  secondsBoth(1.0);
  expectSameFrame("splash");
  secondsBoth(6.5);  // the splash, the fade and the main menu's intro
  expectSameFrame("main-menu");
  // Paused, and back with a new surface and context (the old one lost): the pictures come back.
  callVoid("onPause");
  app_.didEnterBackground(twin_.stage());
  gl_.reset();
  std::string error;
  gl_ = stagetest::EglPbuffer::open(kWidth, kHeight, error);
  ASSERT_TRUE(gl_) << error;
  ASSERT_TRUE(surfaceCreated());
  surfaceChanged(kWidth, kHeight);
  callVoid("onResume");
  app_.willEnterForeground(twin_.stage());
  framesBoth(2);
  expectSameFrame("main-menu-new-context");

  tapBoth("rateusbtn");
  secondsBoth(0.6);
  tapBoth("yes");  // the gate is off: the store page opens at once
  secondsBoth(0.6);
  tapBoth("moreFun");  // the privacy button is armed once a more-apps visit has ended
  secondsBoth(1.0);
  expectSameFrame("more-apps");
  tapBoth("crossbtn");
  secondsBoth(2.5);
  tapBoth("privacybtn");
  secondsBoth(1.0);
  expectSameFrame("privacy");
  tapBoth("policyCross");
  secondsBoth(2.5);  // the main menu's 2 s check sees the pop-up closed

  tapBoth("playBtn");
  secondsBoth(1.5 + 0.5 + 2.5);  // the change, the fade, the "Getting ready" overlay
  EXPECT_EQ(runningScene(), "GamePlaySceneSelection");
  expectSameFrame("selection-banner");
  tapBoth("cross");
  secondsBoth(3.0);
  expectSameFrame("selection");
  tapBoth("boards0");
  secondsBoth(0.5 + 1.5 + 2.5);
  EXPECT_EQ(runningScene(), "GamePlaySceneCleaning");
  expectSameFrame("cleaning-banner");
  tapBoth("cross");
  secondsBoth(4.0);
  expectSameFrame("cleaning");

  const std::vector<stagetest::TraceRecord> trace = takeTrace();
  for (const auto& e : trace) EXPECT_NE(e.ev, "missing") << e.line;
  const Calls calls = takeCalls();

  EXPECT_EQ(callsOf(calls, "openURL"), Calls{std::string("openURL ") + kStoreLink});
  // The privacy page at the pop-up's place and size: 800 x 400 points centred on
  // (475.26, 304.47), in pixels of the surface from its top left; removed by the cross.
  EXPECT_EQ(
      callsOf(calls, "showWebView"),
      Calls{std::string("showWebView ") + stablestyle::build::privacyUrl() + " 75 136 800 400"});
  EXPECT_EQ(callsOf(calls, "removeWebView"), Calls{"removeWebView"});

  std::vector<std::string> sounds;
  for (const std::string& c : calls) {
    if (isSoundCall(c)) sounds.push_back(c);
  }
  const std::vector<SoundCall> expected = soundCallsOf(trace);
  ASSERT_EQ(sounds.size(), expected.size());
  EXPECT_GT(sounds.size(), 3u);
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    EXPECT_TRUE(answers(sounds[i], expected[i]))
        << i << ": " << sounds[i] << " for " << expected[i].method << " " << expected[i].name;
  }
  EXPECT_TRUE(jnitest::contains(calls, "showAd 1"));
  // Every call the activity received is one of the library's list.
  for (const std::string& c : calls) {
    const std::string method = c.substr(0, c.find(' '));
    EXPECT_TRUE(std::any_of(std::begin(stage::android::kHostMethods),
                            std::end(stage::android::kHostMethods),
                            [&](const auto& m) { return method == m.name; }))
        << c;
  }
}

// With the gate on, rate-us "yes" opens nothing until a grown-up has answered the gate's sum;
// a wrong answer opens nothing at all. The sums come from the same seeded source in both, so
// the twin's question is the phone's.
TEST_F(PhonePlay, TheParentalGateStandsBeforeTheStoreLink) {
  {
    stage::sqlite::SqliteSettingsStore store(data_.path());
    store.set(stablestyle::grown_up_names::kParentalGateKey, true);
  }
  twin_->settings().setBool(stablestyle::grown_up_names::kParentalGateKey, true);
  launchBoth();
  secondsBoth(7.5);
  tapBoth("rateusbtn");
  secondsBoth(0.6);
  tapBoth("yes");
  secondsBoth(0.5);
  expectSameFrame("gate");
  for (const std::string& key : stagetest::gateKeysOfAWrongAnswer()) tapBoth(key);
  secondsBoth(1.0);
  EXPECT_EQ(callsOf(takeCalls(), "openURL"), Calls{});

  tapBoth("rateusbtn");
  secondsBoth(0.6);
  tapBoth("yes");
  secondsBoth(0.5);
  EXPECT_EQ(callsOf(takeCalls(), "openURL"), Calls{});
  // The phone asks the twin's sum: both stages draw from the same seeded random source.
  const int answer = stagetest::gateAnswer(twin_->runningScene());
  ASSERT_GE(answer, 20);
  for (const std::string& key : stagetest::gateKeysFor(answer)) tapBoth(key);
  secondsBoth(0.5);
  EXPECT_EQ(callsOf(takeCalls(), "openURL"), Calls{std::string("openURL ") + kStoreLink});
}

}  // namespace
