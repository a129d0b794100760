#pragma once
// Traced front ends of the URL opener, the host calls and termination.

#include <string>

#include "stage/ports.h"

namespace stage {

class Trace;

class Urls {
 public:
  Urls(UrlOpener& port, Trace& trace) : port_(port), trace_(trace) {}
  // Traced as "url".
  bool open(const std::string& url);

 private:
  UrlOpener& port_;
  Trace& trace_;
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
