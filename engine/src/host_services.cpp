// Traced front ends of the URL opener and the host calls.

#include "stage/host_services.h"

#include <memory>

#include "stage/trace.h"

namespace stage {

// Each call is traced before it goes to the port; a URL first passes the guard, if one is set, and
// leaves no trace until the guard runs the callback.
bool Urls::open(const std::string& url) {
  if (!guard_) return openNow(url);
  // Shared with the callback, which may run after open has returned; the caller has then already
  // got false.
  auto opened = std::make_shared<bool>(false);
  guard_(url, [this, url, opened] { *opened = openNow(url); });
  return *opened;
}

bool Urls::openNow(const std::string& url) {
  trace_.emit("url", {{"url", url}});
  return port_.open(url);
}

void Host::callVoidInt(const std::string& className, const std::string& method, int arg) {
  trace_.emit("host", {{"method", method}, {"arg", arg}});
  port_.callVoidInt(className, method, arg);
}

std::string Host::callString(const std::string& className, const std::string& method) {
  trace_.emit("host", {{"method", method}, {"arg", nullptr}});
  return port_.callString(className, method);
}

}  // namespace stage
