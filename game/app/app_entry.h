#pragma once
// What a host program needs of the game: the application object and the screens by name
// ("cleaning", "promotion-demo", ...), for starting somewhere other than the splash.

#include <functional>
#include <memory>
#include <string>

namespace stage {
class Application;
class Scene;
class Stage;
}  // namespace stage

namespace stablestyle {

// The application; `firstScene`, when given, replaces the splash as the first scene, and
// `promotionBase`, when not empty, the build's promotion server.
std::unique_ptr<stage::Application> makeApplication(
    std::function<std::shared_ptr<stage::Scene>(stage::Stage&)> firstScene = {},
    const std::string& promotionBase = {});
// A new scene of the named screen on `stage`, or null for an unknown name.
std::shared_ptr<stage::Scene> makeSceneByName(stage::Stage& stage, const std::string& name);

// Where the native entry point writes its line: priority (3 is debug), tag and text. The
// phone build passes the platform log (host/android); the default is stderr.
using EntryLog = std::function<void(int priority, const char* tag, const char* text)>;

// The native entry point: the host app's glue calls it once when the library is loaded, with
// the virtual machine's environment, which is not used. It logs its own name at debug
// priority under the tag "main" and keeps a new application in the process-wide slot; an
// application held there before is deleted after the new one is stored.
void appInit(void* env, const EntryLog& log = {});
// The application in that slot; null until appInit has run.
stage::Application* nativeApplication();

}  // namespace stablestyle
