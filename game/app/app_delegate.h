#pragma once
// The application object: fixes the surface, the frame rate, the design resolution and the
// asset search path at launch, clears four promotion flags and runs the first scene. It owns
// the promotion feed client and the host bridge of its stage, and binds itself to that stage so
// that the game's screens reach them through it (promotionOf(stage), rootOf(stage)). The
// process-wide names Promotion::instance() and Root::getInstance() stay as views of those of
// the application made last.

#include <functional>
#include <memory>
#include <string>

#include "promotion/promotion_owner.h"
#include "stage/application.h"

namespace stage {
class Scene;
class Stage;
}  // namespace stage

namespace stablestyle {

class Promotion;
class Root;

class AppDelegate : public stage::Application, public PromotionOwner {
 public:
  using SceneFactory = std::function<std::shared_ptr<stage::Scene>(stage::Stage&)>;
  // `firstScene` replaces the splash as the first scene (the desktop program's --scene);
  // `promotionBase`, when not empty, replaces the build's promotion server for this run.
  explicit AppDelegate(SceneFactory firstScene = {}, std::string promotionBase = {});
  ~AppDelegate() override;
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // The application of the process: the one made last; null once it is destroyed.
  static AppDelegate* instance();

  stage::SurfaceAttributes surfaceAttributes() override;
  bool didFinishLaunching(stage::Stage& stage) override;
  void didEnterBackground(stage::Stage& stage) override;
  void willEnterForeground(stage::Stage& stage) override;

  // Binds the stage the game runs on; launching does it (a test that runs a screen without
  // launching does it itself). The feed client and the host bridge are made on it.
  // It also guards the way out of the game on that stage (services/way_out.h).
  void attach(stage::Stage& stage);
  // The feed client and the host bridge, each made on first use (after attach or launch).
  Promotion& promotion() override;
  Root& root() override;
  // The promotion server of this run.
  std::string promotionBase() const;

 private:
  stage::Stage& stage() const;

  SceneFactory firstScene_;
  std::string promotionBase_;
  stage::Stage* stage_ = nullptr;
  std::unique_ptr<Promotion> promotion_;
  std::unique_ptr<Root> root_;
};

}  // namespace stablestyle
