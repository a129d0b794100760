// The settings store on its SQLite file: a committed write (WAL, synchronous=NORMAL), a read
// (from memory, through the typed front end) and opening a file of many keys.

#include <benchmark/benchmark.h>

#include "sqlite/sqlite_settings_store.h"
#include "stage/settings.h"
#include "stage/trace.h"
#include "support/temp_dir.h"

namespace {

void BM_SettingsWriteBool(benchmark::State& state) {
  stagetest::TempDir dir;
  stage::sqlite::SqliteSettingsStore store(dir.path());
  stage::Trace trace;
  stage::Settings settings(store, trace);
  bool v = false;
  for (auto _ : state) {
    // Flipping before the call makes the first write true and each later one the opposite of the
    // value before it, so no iteration repeats the stored value.
    settings.setBool("touchState", v = !v);
  }
}
BENCHMARK(BM_SettingsWriteBool);

void BM_SettingsWriteString(benchmark::State& state) {
  stagetest::TempDir dir;
  stage::sqlite::SqliteSettingsStore store(dir.path());
  stage::Trace trace;
  stage::Settings settings(store, trace);
  int i = 0;
  for (auto _ : state) {
    // The keys cycle through moregameName0 to moregameName10; the twelfth iteration comes back to
    // moregameName0 with the same text, so the set of keys stops growing at 11.
    settings.setString("moregameName" + std::to_string(i++ % 11), "http://127.0.0.1:8765/a.jpg");
  }
}
BENCHMARK(BM_SettingsWriteString);

void BM_SettingsReadBool(benchmark::State& state) {
  stagetest::TempDir dir;
  stage::sqlite::SqliteSettingsStore store(dir.path());
  stage::Trace trace;
  stage::Settings settings(store, trace);
  // Filled before the timed loop, so the lookup has 60 other keys beside the one it reads.
  for (int i = 0; i < 60; ++i) settings.setString("key" + std::to_string(i), "value");
  settings.setBool("BigBannerCross", true);
  for (auto _ : state) {
    benchmark::DoNotOptimize(settings.getBool("BigBannerCross"));
  }
}
BENCHMARK(BM_SettingsReadBool);

void BM_SettingsOpen(benchmark::State& state) {
  stagetest::TempDir dir;
  {
    // The inner scope destroys this filling store before the timed loop opens the same directory
    // again.
    stage::sqlite::SqliteSettingsStore store(dir.path());
    for (int i = 0; i < state.range(0); ++i) store.set("key" + std::to_string(i), i);
  }
  for (auto _ : state) {
    // Destroyed at the end of each pass, so the time covers closing as well as opening and one
    // read.
    stage::sqlite::SqliteSettingsStore store(dir.path());
    benchmark::DoNotOptimize(store.get("key0"));
  }
}
BENCHMARK(BM_SettingsOpen)->Arg(60)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
