// The demonstration scene and its application.

#include "demo_scene.h"

#include <cmath>
#include <numbers>

#include "stage/actions.h"
#include "stage/draw_list.h"
#include "stage/event_listener.h"
#include "stage/layer.h"
#include "stage/menu.h"
#include "stage/particle_system.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/stage.h"
#include "stage/timeline.h"

namespace stablestyle::desktop {
namespace {

using stage::Color4;
using stage::Vec2;

// Added to the asset search path at launch, before the scene is built, because the scene names
// files such as "camera.png" without a directory.
constexpr const char* kSearchDirectories[] = {"Armatures", "misc",     "scenes",
                                              "sounds",    "starsPop", "promotion"};
constexpr int kButterflyFrames = 100;
// Compared with the integer value of a KeyCode, so quitting relies on a letter key having its
// character's value.
constexpr int kQuitKey = 'q';

// Blends channel by channel: t = 0 gives `a`, t = 1 gives `b`. The difference is taken as an int
// and may be negative: from 196 to 110 at 0.5 gives 153. t is not clamped and must stay within 0
// to 1.
Color4 mix(Color4 a, Color4 b, float t) {
  auto ch = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// Applies the colour passed to draw() to all four channels, not to alpha alone, so the backdrop
// takes on the node's tint as well as its opacity.
Color4 withAlpha(Color4 c, Color4 cascade) {
  return {stage::mulChannel(c.r, cascade.r), stage::mulChannel(c.g, cascade.g),
          stage::mulChannel(c.b, cascade.b), stage::mulChannel(c.a, cascade.a)};
}

// Sky, meadow, a sun and flowers, all solid quads (so the backdrop needs no picture).
class Backdrop : public stage::Node {
 public:
  // Quads are added from back to front, so the order of the blocks matters: sky, meadow, sun, then
  // flowers.
  void draw(stage::DrawList& out, const stage::Affine& world, Color4 color) const override {
    constexpr int kBands = 12;
    for (int i = 0; i < kBands; ++i) {  // sky, lighter towards the horizon
      const float y0 = 180 + 460.0f * static_cast<float>(i) / kBands;
      const Color4 c = mix({196, 232, 255, 255}, {110, 180, 250, 255}, float(i) / (kBands - 1));
      // Each band is 460 / 12, about 38.3 units, plus one unit that overlaps the next band, so
      // rounding leaves no gap between them.
      square(out, world, {{0, y0}, {960, 460.0f / kBands + 1}}, 0, withAlpha(c, color));
    }
    square(out, world, {{0, 0}, {960, 180}}, 0, withAlpha({126, 208, 112, 255}, color));
    square(out, world, {{0, 150}, {960, 30}}, 0, withAlpha({150, 222, 128, 255}, color));
    // The same square upright and turned by 45 degrees makes an eight-pointed star. The smaller
    // square added after the loop shares its centre, (785, 525).
    for (float turn : {0.0f, 45.0f}) {
      square(out, world, {{730, 470}, {110, 110}}, turn, withAlpha({255, 214, 90, 255}, color));
    }
    square(out, world, {{745, 485}, {80, 80}}, 0, withAlpha({255, 236, 140, 255}, color));
    const Color4 petals[] = {{255, 120, 170, 255}, {255, 255, 255, 255}, {190, 140, 255, 255}};
    for (int i = 0; i < 14; ++i) {
      // x runs from 30 to 914. (i * 7) % 3 equals i % 3, so y cycles through 30, 65 and 100 in
      // step with the petal colours, and each colour keeps its own height.
      const float x = 30 + 68.0f * static_cast<float>(i),
                  y = 30 + 70.0f * static_cast<float>((i * 7) % 3) / 2;
      square(out, world, {{x, y}, {22, 22}}, 45, withAlpha(petals[i % 3], color));
      // The offset of 6 is (22 - 10) / 2, which centres the small square in the petals.
      square(out, world, {{x + 6, y + 6}, {10, 10}}, 0, withAlpha({255, 220, 80, 255}, color));
    }
  }

 private:
  // A square (or rectangle) `r` turned by `degrees` about its centre.
  static void square(stage::DrawList& out, const stage::Affine& world, const stage::Rect& r,
                     float degrees, Color4 color) {
    if (degrees == 0) {
      out.add(quadOf(world, r, color, true));
      return;
    }
    stage::DrawQuad q = quadOf(world, r, color, false);
    const Vec2 c = world.apply(r.center());
    // The minus sign makes positive degrees turn clockwise where y grows upwards: at 90, an offset
    // of (1, 0) becomes (0, -1). The turn is applied to corners already in world space, about the
    // transformed centre.
    const float a = -degrees * std::numbers::pi_v<float> / 180, cs = std::cos(a), sn = std::sin(a);
    for (Vec2& p : q.corners) {
      const Vec2 d = p - c;
      p = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
    }
    out.add(q);
  }
  // Corners run round the rectangle from (minX, minY), through (maxX, minY), so neighbours in the
  // array share an edge.
  static stage::DrawQuad quadOf(const stage::Affine& world, const stage::Rect& r, Color4 color,
                                bool upright) {
    stage::DrawQuad q;
    q.corners[0] = world.apply({r.minX(), r.minY()});
    q.corners[1] = world.apply({r.maxX(), r.minY()});
    q.corners[2] = world.apply({r.maxX(), r.maxY()});
    q.corners[3] = world.apply({r.minX(), r.maxY()});
    q.color = color;
    q.axisAligned = upright;
    return q;
  }
};

// The bounding box is in the parent's space, so the point is converted to that space and not to
// the node's own.
bool hits(const stage::Node& node, Vec2 world) {
  const Vec2 local = node.parent() ? node.parent()->convertToNodeSpace(world) : world;
  return node.boundingBox().contains(local);
}

// setPosition takes parent coordinates, hence the same conversion as in hits(); a node without a
// parent takes the point as it is.
void moveTo(stage::Node& node, Vec2 world) {
  node.setPosition(node.parent() ? node.parent()->convertToNodeSpace(world) : world);
}

// The demonstration's layer: build() fills it from a scene file and connects the input, after
// which touches drag the "home" node or pull the sparkles along, and the button sets off the
// burst, a sound and a screen capture.
class DemoLayer : public stage::Layer {
 public:
  explicit DemoLayer(stage::Stage& stage) : stage_(stage) {}

  // Must succeed before the layer is put in a scene. On false the layer holds only the backdrop,
  // and makeDemoScene() discards it.
  bool build(const std::string& sceneFile) {
    setName("DemoScene");
    addChild(std::make_shared<Backdrop>(), -10);
    std::shared_ptr<stage::Node> tree = stage::loadSceneNode(stage_, sceneFile);
    if (!tree) return false;
    addChild(tree, 0);
    home_ = tree->childByName("home");
    // The cast gives null both for a missing node and for one that is not a particle system; the
    // effect is then left out.
    sparkles_ = dynamic_cast<stage::ParticleSystem*>(tree->childByName("sparkles"));
    burst_ = dynamic_cast<stage::ParticleSystem*>(tree->childByName("burst"));
    std::shared_ptr<stage::Timeline> timeline = stage::loadTimeline(stage_, sceneFile);
    tree->runAction(timeline);
    timeline->play("fly", true);
    for (const char* name : {"butterfly0", "butterfly1", "butterfly2"}) {
      if (stage::Node* b = tree->childByName(name)) flutter(*b);
    }
    addMenu();
    listen();
    return true;
  }

  // Music starts on entering and not in build(), so a layer that is built but not shown stays
  // silent.
  void onEnter() override {
    stage::Layer::onEnter();
    stage_.audio().playBackgroundMusic("bg.mp3", true);
  }

 private:
  // Loads 1.png to 100.png, numbered from one. At 1/30 second each, a loop lasts about 3.3
  // seconds.
  void flutter(stage::Node& butterfly) {
    auto animation = stage::Animation::create(stage_);
    for (int i = 1; i <= kButterflyFrames; ++i) {
      animation->addSpriteFrameWithFile("butterfly1/" + std::to_string(i) + ".png");
    }
    animation->setDelayPerUnit(1.0f / 30);
    butterfly.runAction(stage::RepeatForever::create(stage::Animate::create(animation)));
  }

  void addMenu() {
    auto item = stage::MenuItemImage::create(stage_, "camera.png", "camera.png",
                                             [this](stage::MenuItemImage*) { tapped(); });
    item->setName("demoButton");
    item->setPosition(480, 120);
    auto menu = stage::Menu::create(item);
    menu->setName("demoMenu");
    // With the menu at the origin, the item's (480, 120) is also its place in the layer, halfway
    // across the 960-wide design.
    menu->setPosition(0, 0);
    addChild(menu, 10);
  }

  void tapped() {
    stage_.log().info("demo: button tapped");
    stage_.audio().playEffect("sounds/selection.mp3");
    if (burst_) burst_->resetSystem();
    stage_.captureScreen("demo-capture.png", [this](bool ok, const std::string& path) {
      stage_.log().info("demo: capture %s %s", ok ? "written to" : "failed for", path.c_str());
    });
  }

  void listen() {
    auto touch = stage::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](stage::Touch* t) {
      // Decided once, when the touch begins: a touch that starts elsewhere moves the sparkles to
      // its end, even if it passes over home_.
      dragging_ = home_ && hits(*home_, t->location);
      follow(t->location);
      // Returning true claims the touch, without which its moves and its end would not be
      // delivered here.
      return true;
    };
    touch->onTouchMoved = [this](stage::Touch* t) { follow(t->location); };
    touch->onTouchEnded = [this](stage::Touch* t) {
      follow(t->location);
      // Tested before the flag is cleared, so only a real drag is logged as a drop.
      if (dragging_) {
        stage_.log().info("demo: dropped home at %d %d",
                          static_cast<int>(std::lround(t->location.x)),
                          static_cast<int>(std::lround(t->location.y)));
      }
      dragging_ = false;
    };
    // A cancelled touch logs no drop and leaves the node where the last move put it.
    touch->onTouchCancelled = [this](stage::Touch*) { dragging_ = false; };
    auto keys = stage::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](stage::KeyCode k) {
      stage_.log().info("demo: key %d", static_cast<int>(k));
      if (static_cast<int>(k) == kQuitKey) stage_.terminate(0);
    };
    auto& dispatcher = stage_.dispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(touch, this);
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
  }

  // dragging_ is set only when home_ is not null, so home_ needs no check here, while sparkles_
  // does.
  void follow(Vec2 at) {
    if (dragging_) {
      moveTo(*home_, at);
    } else if (sparkles_) {
      moveTo(*sparkles_, at);
    }
  }

  stage::Stage& stage_;
  // These three point into the loaded tree, which the layer holds as a child; they own nothing and
  // stay null when the scene has no such node.
  stage::Node* home_ = nullptr;
  stage::ParticleSystem* sparkles_ = nullptr;
  stage::ParticleSystem* burst_ = nullptr;
  bool dragging_ = false;
};

}  // namespace

// Null when the scene file cannot be loaded; otherwise the scene holds the layer.
std::shared_ptr<stage::Scene> makeDemoScene(stage::Stage& stage, const std::string& sceneFile) {
  auto layer = std::make_shared<DemoLayer>(stage);
  if (!layer->build(sceneFile)) return nullptr;
  auto scene = stage::Scene::create();
  scene->addChild(layer);
  return scene;
}

// The view and the search paths are set up before the scene is made, since loading it already
// looks up assets. The 960 x 640 design size matches the coordinates the backdrop and the menu
// use.
bool DemoApplication::didFinishLaunching(stage::Stage& s) {
  auto view = std::make_unique<stage::View>("Stable Style");
  view->setDesignResolutionSize(960, 640, stage::ResolutionPolicy::exactFit);
  s.setView(std::move(view));
  s.setAnimationInterval(1.0 / 30);
  for (const char* dir : kSearchDirectories) s.assets().addSearchPath(dir);
  std::shared_ptr<stage::Scene> scene = makeDemoScene(s, sceneFile_);
  if (!scene) {
    s.log().error("demo: cannot build the demonstration scene from %s", sceneFile_.c_str());
    return false;
  }
  s.runWithScene(scene);
  return true;
}

void DemoApplication::didEnterBackground(stage::Stage& s) {
  s.stopAnimation();
  s.log().info("demo: background");
}

void DemoApplication::willEnterForeground(stage::Stage& s) {
  s.startAnimation();
  s.log().info("demo: foreground");
}

}  // namespace stablestyle::desktop
