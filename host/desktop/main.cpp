// The `stablestyle` program: options, then one run (desktop_run.h).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop_options.h"
#include "desktop_run.h"

namespace {

// The asset pack installed beside the program (<prefix>/bin/stablestyle with
// <prefix>/share/stablestyle/assets), else the build's.
std::string defaultAssets() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto installed = self.parent_path() / STABLESTYLE_INSTALLED_ASSETS;
    if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal();
  }
  return STABLESTYLE_DEFAULT_ASSETS;
}

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value && std::string(value) != "0";
}

// Defaults: the installed or the build's asset pack, a data directory under the user's home,
// ./shots, debug lines on stderr when STABLESTYLE_VERBOSE is set (to anything but 0).
stablestyle::desktop::DesktopOptions defaults() {
  stablestyle::desktop::DesktopOptions d;
  d.assets = defaultAssets();
  d.verbose = isSet("STABLESTYLE_VERBOSE");
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && *xdg) {
    d.data = std::string(xdg) + "/stablestyle";
  } else if (home && *home) {
    d.data = std::string(home) + "/.local/share/stablestyle";
  } else {
    d.data = "stablestyle-data";
  }
  d.shots = "shots";
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  // Skips argv[0], the program name. Options that are not given keep the values from defaults().
  auto options = stablestyle::desktop::parseOptions(std::vector<std::string>(argv + 1, argv + argc),
                                                    defaults(), error);
  // Bad options print the reason and the usage on stderr and end with 2, whereas a request for
  // help prints to stdout and ends with 0.
  if (!options) {
    std::fprintf(stderr, "stablestyle: %s\n%s", error.c_str(),
                 stablestyle::desktop::usage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(stablestyle::desktop::usage().c_str(), stdout);
    return 0;
  }
  return stablestyle::desktop::runProgram(*options);
}
