#pragma once
// What a host program needs of the game: the application object and the screens by name
// ("cleaning", "promotion-demo", ...), for starting somewhere other than the splash.

#include <functional>
#include <memory>
#include <string>

namespace stage {
class Application;
class Scene;
}  // namespace stage

namespace stablestyle {

// The application; `firstScene`, when given, replaces the splash as the first scene.
std::unique_ptr<stage::Application> makeApplication(
    std::function<std::shared_ptr<stage::Scene>()> firstScene = {});
// A new scene of the named screen, or null for an unknown name.
std::shared_ptr<stage::Scene> makeSceneByName(const std::string& name);

}  // namespace stablestyle
