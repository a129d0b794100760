// Parsing a scene file whose timeline names many animations: the duplicate-name check keeps it
// linear (100,000 animations took seconds while each name was compared with every earlier one).

#include <benchmark/benchmark.h>

#include <string>

#include "stage/scene_files.h"

namespace {

std::string manyAnimations(int count) {
  std::string doc = R"({"root": {"type": "node", "name": "r"}, "timeline": {"animations": [)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) doc += ",";
    doc += R"({"name": "a)" + std::to_string(i) + R"(", "start": 0, "end": 1})";
  }
  return doc + "]}}";
}

void BM_ParseAnimations(benchmark::State& state) {
  const std::string doc = manyAnimations(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(stage::parseSceneFile(doc, error));
  }
}
// 20,000 is about as many as a file within the 1 MiB limit holds.
BENCHMARK(BM_ParseAnimations)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
