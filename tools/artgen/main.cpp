// artgen: draws the pictures and synthesizes the sounds of the asset pack from recipe files,
// and copies the hand-written asset tree beside them. See docs/asset-pipeline.md.
//
//   artgen --out ROOT --stamps DIR [--copy DIR]... [--force] [--check] RECIPE.json...

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "build.h"
#include "recipe.h"
#include "stamps.h"

namespace {

namespace fs = std::filesystem;

struct Arguments {
  fs::path root, stamps;
  std::vector<fs::path> copies, recipes;
  bool force = false, check = false;
};

Arguments parseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--out") {
      args.root = value();
    } else if (arg == "--stamps") {
      args.stamps = value();
    } else if (arg == "--copy") {
      args.copies.emplace_back(value());
    } else if (arg == "--force") {
      args.force = true;
    } else if (arg == "--check") {
      args.check = true;
    } else if (!arg.empty() && arg[0] == '-') {
      throw std::runtime_error("unknown option " + arg);
    } else {
      args.recipes.emplace_back(arg);
    }
  }
  if (!args.check && (args.root.empty() || args.stamps.empty())) {
    throw std::runtime_error("usage: artgen --out ROOT --stamps DIR [--copy DIR]... RECIPE...");
  }
  return args;
}

// Changes whenever the program is rebuilt differently, so that every output is made again.
std::uint64_t toolHash(const char* argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return artgen::hashBytes(artgen::readFileBytes(error ? fs::path(argv0) : self));
}

// Frees the font caches of Cairo and fontconfig at exit, so that leak checkers see only leaks
// of our own.
struct FontCacheRelease {
  ~FontCacheRelease() {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

}  // namespace

int main(int argc, char** argv) {
  FontCacheRelease release;
  try {
    Arguments args = parseArguments(argc, argv);
    std::vector<artgen::Job> jobs;
    for (const fs::path& recipe : args.recipes) {
      auto more = artgen::loadRecipe(recipe);
      jobs.insert(jobs.end(), more.begin(), more.end());
    }
    for (const fs::path& dir : args.copies) {
      auto more = artgen::listCopies(dir);
      jobs.insert(jobs.end(), more.begin(), more.end());
    }
    if (args.check) {
      artgen::checkUnique(jobs);
      std::cout << "artgen: " << jobs.size() << " outputs\n";
      return 0;
    }
    artgen::BuildOptions options{args.root, args.stamps, toolHash(argv[0]), args.force};
    artgen::BuildCounts counts = artgen::build(jobs, options, std::cout);
    std::cout << "artgen: " << counts.written << " written, " << counts.copied << " copied, "
              << counts.upToDate << " up to date, " << counts.removed << " removed";
    if (counts.failed > 0) std::cout << ", " << counts.failed << " FAILED";
    std::cout << '\n';
    return counts.failed > 0 ? 1 : 0;
  } catch (const std::exception& e) {
    std::cerr << "artgen: error: " << e.what() << '\n';
    return 1;
  }
}
