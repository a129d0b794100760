#pragma once
// Traced front ends of the URL opener, the host calls and termination.

#include <functional>
#include <string>

#include "stage/ports.h"

namespace stage {

class Trace;

class Urls {
 public:
  // Decides whether and when an address leaves: it is given the address and the call that opens
  // it (traced, then handed to the opener), which it may make at once, later or never.
  using Guard = std::function<void(const std::string& url, std::function<void()> open)>;

  Urls(UrlOpener& port, Trace& trace) : port_(port), trace_(trace) {}
  // Every later open goes through `guard` (none: straight to the opener); the opener port is
  // reached through nothing else.
  void setGuard(Guard guard) { guard_ = std::move(guard); }
  // Traced as "url" when it reaches the opener; false when the opener failed or the guard has
  // not (yet) let it through.
  bool open(const std::string& url);

 private:
  bool openNow(const std::string& url);

  UrlOpener& port_;
  Trace& trace_;
  Guard guard_;
};

class Host {
 public:
  Host(HostCalls& port, Trace& trace) : port_(port), trace_(trace) {}
  // Traced as "host" with the method and its argument.
  void callVoidInt(const std::string& className, const std::string& method, int arg);
  std::string callString(const std::string& className, const std::string& method);

 private:
  HostCalls& port_;
  Trace& trace_;
};

}  // namespace stage
