#pragma once
// The desktop program's URL opener:
//   - window runs: http and https addresses open in the user's browser through the desktop's
//     opener (xdg-open, started detached with its output dropped); a store link
//     "market://details?id=ID" opens the store's web page for ID; any other address is refused
//     with a log line;
//   - headless runs (and tests): every address is logged and nothing is launched, so a run
//     records the addresses (the trace's "url") without opening a browser.
// Leaves out: openers other than xdg-open (a desktop without it gets a warning per address).

#include <optional>
#include <string>

#include "stage/ports.h"

namespace stablestyle::desktop {

// The store's web page for a package id.
inline constexpr const char* kStoreWebPage = "https://play.google.com/store/apps/details?id=";

// The address a browser is given for `url`: http(s) ones as they are, "market://details?id=ID"
// as the store's web page for ID (an id of letters, digits, '.' and '_'; parameters after it
// are dropped); nothing for any other address, or one holding spaces or control characters.
std::optional<std::string> browserAddressFor(const std::string& url);

class DesktopUrlOpener : public stage::UrlOpener {
 public:
  // `launch`: hand addresses to the desktop's opener (window runs); otherwise only log them.
  DesktopUrlOpener(stage::LogSink& log, bool launch) : log_(log), launch_(launch) {}
  // True when the opener was started (or, not launching, the address was logged).
  bool open(const std::string& url) override;

 private:
  stage::LogSink& log_;
  bool launch_;
};

// Starts `program address` detached (a double fork: no child is left to reap), its standard
// streams on /dev/null. False, with `error` set, when the program could not be started.
bool startDetached(const std::string& program, const std::string& address, std::string& error);

}  // namespace stablestyle::desktop
