#include "app/app_delegate.h"

#include "app/app_names.h"
#include "app/scene_factories.h"
#include "promotion/promotion.h"
#include "stage/scene.h"
#include "stage/stage.h"

namespace stablestyle {

using namespace app_names;

AppDelegate::AppDelegate(SceneFactory firstScene) : firstScene_(std::move(firstScene)) {}

stage::SurfaceAttributes AppDelegate::surfaceAttributes() {
  return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8, .samples = 0};
}

bool AppDelegate::didFinishLaunching() {
  stage::Stage& stage = stage::Stage::current();
  if (stage.view() == nullptr) stage.setView(std::make_unique<stage::View>(kViewName));
  stage.setDisplayStats(false);
  stage.setAnimationInterval(kFrameInterval);
  stage.view()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                        stage::ResolutionPolicy::exactFit);
  for (const char* dir : kSearchDirectories) stage.assets().addSearchPath(dir);

  std::shared_ptr<stage::Scene> first = firstScene_ ? firstScene_() : makeSplashScene();
  for (const char* key : kLaunchResetKeys) stage.settings().setBool(key, false);
  Promotion::instance()->callforMoreApps();
  Promotion::instance()->callForLinks();
  stage.runWithScene(std::move(first));
  return true;
}

void AppDelegate::didEnterBackground() { stage::Stage::current().stopAnimation(); }

void AppDelegate::willEnterForeground() { stage::Stage::current().startAnimation(); }

}  // namespace stablestyle
