// The desktop ports: stderr log, URL opener, host-call log, terminator.

#include "desktop_ports.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "stage/log.h"
#include "stage/network.h"

namespace stablestyle::desktop {
namespace {

// Starts `xdg-open url` detached (a double fork, so no child is left to reap).
bool launchBrowser(const std::string& url) {
  // The parent waits only for the first child, which exits at once, so the game is not held up
  // while the browser runs. The result therefore tells whether that child ended normally, not
  // whether xdg-open found a browser.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    if (fork() == 0) {
      // Keeps the browser's output out of the log, which shares this stderr.
      const int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      // Reached past this call only when exec fails. `_exit` then skips the exit handlers and
      // stdio buffers copied from the parent, which would otherwise run or be flushed a second
      // time.
      execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void StderrLogSink::write(stage::LogLevel level, const std::string& text) {
  std::fprintf(stderr, "[%s] %s\n", stage::logLevelName(level), text.c_str());
}

bool DesktopUrlOpener::open(const std::string& url) {
  // Headless runs report success, so the caller goes on as if the address had opened.
  if (!launch_) {
    log_.write(stage::LogLevel::info, "open url (not launched headless): " + url);
    return true;
  }
  if (!stage::isFetchableUrl(url)) {
    log_.write(stage::LogLevel::info, "open url (no desktop handler for it): " + url);
    return false;
  }
  log_.write(stage::LogLevel::info, "open url: " + url);
  return launchBrowser(url);
}

void DesktopHostCalls::callVoidInt(const std::string& className, const std::string& method,
                                   int arg) {
  log_.write(stage::LogLevel::debug,
             "host call " + className + "." + method + "(" + std::to_string(arg) + ")");
}

std::string DesktopHostCalls::callString(const std::string& className, const std::string& method) {
  log_.write(stage::LogLevel::debug,
             "host call " + className + "." + method + "() -> " + kDeviceId);
  // The same fixed value for every class and method, which keeps repeated runs comparable.
  return kDeviceId;
}

}  // namespace stablestyle::desktop
