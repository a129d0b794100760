/*
 * Builds the application object and turns screen names into scenes for a host program. appInit
 * logs one line, through the host's function or stderr, and puts a new application in a
 * process-wide slot. nativeApplication lends out a plain pointer to it, valid until the next
 * appInit replaces the object. makeSceneByName picks a factory function from a fixed table and
 * runs it on the given stage.
 */
#include "app/app_entry.h"

#include <cstdio>
#include <functional>
#include <map>

#include "app/app_delegate.h"
#include "app/app_names.h"
#include "app/scene_factories.h"
#include "promotion/promotion_demo.h"
#include "stage/scene.h"

namespace stablestyle {

std::unique_ptr<stage::Application> makeApplication(
    std::function<std::shared_ptr<stage::Scene>(stage::Stage&)> firstScene,
    const std::string& promotionBase) {
  return std::make_unique<AppDelegate>(std::move(firstScene), promotionBase);
}

namespace {

std::unique_ptr<stage::Application>& applicationSlot() {
  static std::unique_ptr<stage::Application> slot;
  return slot;
}

void stderrLog(int priority, const char* tag, const char* text) {
  std::fprintf(stderr, "%d/%s: %s\n", priority, tag, text);
}

}  // namespace

void appInit(void* /*env*/, const EntryLog& log) {
  using namespace app_names;
  // An empty std::function throws when called, so it is tested before use.
  if (log) {
    log(kEntryLogPriority, kEntryLogTag, __func__);
  } else {
    stderrLog(kEntryLogPriority, kEntryLogTag, __func__);
  }
  // reset() stores the new object before it deletes the old one.
  applicationSlot().reset(makeApplication().release());
}

stage::Application* nativeApplication() { return applicationSlot().get(); }

std::shared_ptr<stage::Scene> makeSceneByName(stage::Stage& stage, const std::string& name) {
  using Factory = std::shared_ptr<stage::Scene> (*)(stage::Stage&);
  static const std::map<std::string, Factory> screens = {
      {"splash", makeSplashScene},
      {"main-menu", makeMainMenuScene},
      {"selection", makeSelectionScene},
      {"cleaning", makeCleaningScene},
      {"spa", makeSpaScene},
      {"make-up", makeMakeUpScene},
      {"makeup", makeMakeUpScene},
      {"dress-up", makeDressUpScene},
      {"dressup", makeDressUpScene},
      {"promotion-demo", PromotionDemo::scene},
  };
  // The match is exact: "make-up" and "makeup" both reach the make-up scene, "Spa" finds nothing.
  const auto found = screens.find(name);
  return found == screens.end() ? nullptr : found->second(stage);
}

}  // namespace stablestyle
