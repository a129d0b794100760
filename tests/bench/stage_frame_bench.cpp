// One stage frame of a 500-node tree (sprites and plain nodes built from a scene file) in which
// every node runs an action and one timeline animates a handful of them: the update alone, the
// drawing visit alone, and both with the null renderer.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "stage/actions.h"
#include "stage/draw_list.h"
#include "stage/layer.h"
#include "stage/scene.h"
#include "stage/scene_files.h"
#include "stage/timeline.h"
#include "support/headless_stage.h"
#include "support/temp_dir.h"

namespace {

constexpr int kGroups = 10;
constexpr int kPerGroup = 49;  // 10 groups of 1 + 49 nodes: 500 nodes below the file's root

// 10 groups, each a node holding 49 children (sprites, every seventh a plain node), and a
// timeline that moves, turns and scales the first child of each group over two seconds.
std::string sceneFile() {
  nlohmann::json groups = nlohmann::json::array();
  nlohmann::json tracks = nlohmann::json::array();
  for (int g = 0; g < kGroups; ++g) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < kPerGroup; ++i) {
      nlohmann::json n = {{"name", "n" + std::to_string(i)},
                          {"position", {20 * (i % 7), 20 * (i / 7)}},
                          {"z", i % 3 - 1}};
      if (i % 7 == 6) {
        n["type"] = "node";
        n["size"] = {16, 16};
      } else {
        n["type"] = "sprite";
        n["picture"] = "pictures/size-37x23.png";
      }
      children.push_back(n);
    }
    const std::string group = "g" + std::to_string(g);
    groups.push_back({{"type", "node"},
                      {"name", group},
                      {"position", {90 * g, 60 * (g % 4)}},
                      {"children", children}});
    const std::string path = group + "/n0";
    tracks.push_back({{"node", path},
                      {"property", "position"},
                      {"keys",
                       {{{"frame", 0}, {"value", {0, 0}}},
                        {{"frame", 120}, {"value", {40, 30}}, {"ease", "easeInOut"}}}}});
    tracks.push_back({{"node", path},
                      {"property", "rotation"},
                      {"keys", {{{"frame", 0}, {"value", 0}}, {{"frame", 120}, {"value", 360}}}}});
    tracks.push_back({{"node", path},
                      {"property", "scale"},
                      {"keys", {{{"frame", 0}, {"value", 1}}, {{"frame", 60}, {"value", 1.3}}}}});
  }
  nlohmann::json doc = {
      {"root", {{"type", "node"}, {"name", "bench"}, {"size", {960, 640}}, {"children", groups}}},
      {"timeline",
       {{"tracks", tracks}, {"animations", {{{"name", "loop"}, {"start", 0}, {"end", 120}}}}}}};
  return doc.dump();
}

// Every node below the file's root runs a looping action of its own.
void runActions(stage::Node& node, int& count) {
  for (const auto& c : node.children()) {
    std::shared_ptr<stage::Action> loop;
    switch (count++ % 3) {
      case 0:
        loop = stage::RepeatForever::create(stage::Sequence::create(
            stage::MoveTo::create(0.5, {c->position().x + 10, c->position().y}),
            stage::MoveTo::create(0.5, c->position())));
        break;
      case 1:
        loop = stage::RepeatForever::create(stage::Sequence::create(
            stage::EaseCubicInOut::create(stage::ScaleTo::create(0.4, 1.2f)),
            stage::EaseCubicInOut::create(stage::ScaleTo::create(0.4, 1.0f))));
        break;
      default:
        loop = stage::RepeatForever::create(stage::Sequence::create(
            stage::DelayTime::create(0.3), stage::TintTo::create(0.3, {255, 200, 200}),
            stage::TintTo::create(0.3, {255, 255, 255})));
        break;
    }
    c->runAction(loop);
    runActions(*c, count);
  }
}

// A running stage with the tree on a layer.
struct Bench {
  Bench() {
    stagetest::writeFile(dir.file("bench.csb"), sceneFile());
    const std::string file = dir.file("bench.csb");
    auto scene = stage::Scene::create();
    auto layer = stage::Layer::create();
    layer->setName("Bench");
    tree = h->sceneFiles().createNode(file);
    layer->addChild(tree);
    scene->addChild(layer);
    int count = 0;
    runActions(*tree, count);
    nodes = count;
    auto timeline = h->sceneFiles().createTimeline(file);
    tree->runAction(timeline);
    timeline->play("loop", true);
    h->runWithScene(scene);
    h.stepFrames(3);
    animated = tree->findByPath("g0/n0")->rotation() != 0;
  }
  stagetest::TempDir dir;
  stagetest::HeadlessStage h;
  std::shared_ptr<stage::Node> tree;
  int nodes = 0;
  bool animated = false;  // the timeline has turned its first node
};

void report(benchmark::State& state, const Bench& b) {
  state.counters["nodes"] = b.nodes;
  state.SetItemsProcessed(state.iterations() * b.nodes);
  if (!b.h.trace.named("missing").empty()) state.SkipWithError("the bench tree missed a name");
  if (!b.animated) state.SkipWithError("the timeline does not run");
}

void BM_StageFrameUpdate(benchmark::State& state) {
  Bench b;
  for (auto _ : state) b.h->stepFrame();
  report(state, b);
}
BENCHMARK(BM_StageFrameUpdate);

void BM_StageFrameVisit(benchmark::State& state) {
  Bench b;
  stage::DrawList list;
  for (auto _ : state) {
    list.clear();
    b.h->collectDrawList(list);
    benchmark::DoNotOptimize(list.quads().data());
  }
  state.counters["quads"] = static_cast<double>(list.quads().size());
  report(state, b);
}
BENCHMARK(BM_StageFrameVisit);

void BM_StageFrameUpdateAndDraw(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.h->stepFrame();
    b.h->drawFrame();
  }
  report(state, b);
}
BENCHMARK(BM_StageFrameUpdateAndDraw);

}  // namespace

BENCHMARK_MAIN();
