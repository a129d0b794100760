/*
 * Binds the game to its stage, runs the launch sequence and holds the two objects that the
 * process-wide accessors hand out. Both are built on first use from the bound stage, so attach()
 * has to run before promotion() or root(). The static accessors go through runningApplication,
 * which the constructor sets, and throw std::logic_error when no application is alive or its stage
 * is not bound yet.
 */
#include "app/app_delegate.h"

#include <stdexcept>

#include "activities/item_grid_names.h"
#include "app/app_names.h"
#include "app/scene_factories.h"
#include "build_settings.h"
#include "promotion/promotion.h"
#include "promotion/root.h"
#include "services/album_files.h"
#include "services/way_out.h"
#include "stage/scene.h"
#include "stage/stage.h"
#include "stage/whole_file.h"

namespace stablestyle {

using namespace app_names;

namespace {

// The application made last (null once it is destroyed): the one owner of the game's
// process-wide objects, reached through their own names.
AppDelegate* runningApplication = nullptr;

AppDelegate& runningOne() {
  if (runningApplication == nullptr) throw std::logic_error("no application is alive");
  return *runningApplication;
}

// The temporary files of pictures an ended run was writing: the capture's and the album's.
void removeUnfinishedPictures(stage::Stage& stage) {
  const int removed = stage::removeStalePartialFiles(stage.assets().writablePath(),
                                                     item_grid_names::kGalleryImageName) +
                      removeUnfinishedAlbumFiles(stage);
  if (removed > 0) stage.log().info("removed %d unfinished pictures", removed);
}

}  // namespace

Promotion* Promotion::instance() { return &runningOne().promotion(); }

Root* Root::getInstance() { return &runningOne().root(); }

AppDelegate::AppDelegate(SceneFactory firstScene, std::string promotionBase)
    : firstScene_(std::move(firstScene)), promotionBase_(std::move(promotionBase)) {
  runningApplication = this;
}

AppDelegate::~AppDelegate() {
  // A newer application may already have taken the pointer; the comparison keeps the end of an
  // older one from clearing it.
  if (runningApplication == this) runningApplication = nullptr;
}

AppDelegate* AppDelegate::instance() { return runningApplication; }

stage::Stage& AppDelegate::stage() const {
  if (stage_ == nullptr) throw std::logic_error("the application has no stage yet");
  return *stage_;
}

Promotion& AppDelegate::promotion() {
  // stage() throws before attach(), which leaves promotion_ empty, so a later call can still build
  // the client.
  if (!promotion_) promotion_ = std::make_unique<Promotion>(stage(), promotionBase());
  return *promotion_;
}

Root& AppDelegate::root() {
  if (!root_) root_ = std::make_unique<Root>(stage());
  return *root_;
}

std::string AppDelegate::promotionBase() const {
  return promotionBase_.empty() ? build::promotionBase() : promotionBase_;
}

stage::SurfaceAttributes AppDelegate::surfaceAttributes() {
  return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .samples = 0};
}

void AppDelegate::attach(stage::Stage& stage) {
  stage_ = &stage;
  stage.bindApplication(this);
  guardTheWayOut(stage);
}

bool AppDelegate::didFinishLaunching(stage::Stage& stage) {
  // Comes first because promotion(), called further down, needs stage_.
  attach(stage);
  if (stage.view() == nullptr) stage.setView(std::make_unique<stage::View>(kViewName));
  stage.setDisplayStats(false);
  stage.setAnimationInterval(kFrameInterval);
  stage.view()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                        stage::ResolutionPolicy::exactFit);
  for (const char* dir : kSearchDirectories) stage.assets().addSearchPath(dir);
  removeUnfinishedPictures(stage);

  // The scene is built before the reset loop, so a value stored under one of those keys while it
  // is being built is overwritten with false. It starts running after the feed requests have been
  // made.
  std::shared_ptr<stage::Scene> first = firstScene_ ? firstScene_(stage) : makeSplashScene(stage);
  for (const char* key : kLaunchResetKeys) stage.settings().setBool(key, false);
  promotion().callforMoreApps();
  promotion().callForLinks();
  stage.runWithScene(std::move(first));
  return true;
}

void AppDelegate::didEnterBackground(stage::Stage& stage) { stage.stopAnimation(); }

void AppDelegate::willEnterForeground(stage::Stage& stage) { stage.startAnimation(); }

}  // namespace stablestyle
