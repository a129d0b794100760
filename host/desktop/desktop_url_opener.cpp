// DesktopUrlOpener: store links to web pages, http(s) to the desktop's opener.

#include "desktop_url_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "stage/network.h"

namespace stablestyle::desktop {
namespace {

// Turns an address the game wants opened into one a browser can take, and passes it to the
// desktop's opener in a separate process. open() only logs when launching is off; otherwise
// browserAddressFor() accepts, rewrites or refuses the address, and startDetached() runs the
// opener with the result. A refusal and a failed start both end in a warning and false.
constexpr const char* kStoreLinkPrefix = "market://details?id=";
constexpr const char* kDesktopOpener = "xdg-open";

bool hasSpaceOrControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // controls.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

bool isPackageId(const std::string& id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
  });
}

// In the grandchild: the standard streams on /dev/null, then the program; on failure the
// errno goes up `report` (closed on a successful exec).
[[noreturn]] void execDetached(const char* program, const char* address, int report) {
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  execlp(program, program, address, static_cast<char*>(nullptr));
  const int failure = errno;
  [[maybe_unused]] const auto written = write(report, &failure, sizeof failure);
  // _exit rather than exit: the exit handlers and unflushed stdio buffers copied from the parent
  // must not run here.
  _exit(127);
}

}  // namespace

std::optional<std::string> browserAddressFor(const std::string& url) {
  if (hasSpaceOrControl(url)) return std::nullopt;
  if (stage::isFetchableUrl(url)) return url;
  if (!url.starts_with(kStoreLinkPrefix)) return std::nullopt;
  const std::string rest = url.substr(std::strlen(kStoreLinkPrefix));
  const std::string id = rest.substr(0, rest.find('&'));
  if (!isPackageId(id)) return std::nullopt;
  return kStoreWebPage + id;
}

bool startDetached(const std::string& program, const std::string& address, std::string& error) {
  int report[2];
  // Close-on-exec makes the pipe tell the outcome: a successful exec closes the write end and
  // sends nothing, a failed one sends its errno.
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    setsid();
    if (fork() == 0) execDetached(program.c_str(), address.c_str(), report[1]);
    _exit(0);
  }
  // Must come before the read below: while this process held a write end, the read would never
  // reach end of file.
  close(report[1]);
  if (child < 0) {
    error = std::strerror(errno);
    close(report[0]);
    return false;
  }
  int status = 0;
  // Returns quickly, as the middle process exits right after its own fork.
  waitpid(child, &status, 0);
  int failure = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof failure)) {
    error = std::strerror(failure);
    return false;
  }
  return true;
}

bool DesktopUrlOpener::open(const std::string& url) {
  if (!launch_) {
    log_.write(stage::LogLevel::info, "open url (not launched headless): " + url);
    return true;
  }
  const auto address = browserAddressFor(url);
  if (!address) {
    log_.write(stage::LogLevel::warning, "open url: no desktop handler for " + url);
    return false;
  }
  std::string error;
  if (!startDetached(kDesktopOpener, *address, error)) {
    log_.write(stage::LogLevel::warning, std::string("open url: cannot start ") + kDesktopOpener +
                                             " (" + error + ") for " + *address);
    return false;
  }
  log_.write(stage::LogLevel::info, "open url: " + *address);
  return true;
}

}  // namespace stablestyle::desktop
