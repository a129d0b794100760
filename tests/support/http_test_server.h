#pragma once
// A small real HTTP/1.1 server for tests: listens on 127.0.0.1 on a port the system picks,
// answers each connection on a thread of its own with the scripted route of the requested
// path (404 for others) and closes the connection. Routes can wait before answering, be held
// until the test releases them, announce a whole body and close halfway through it, send a
// body that never ends or drip it a byte at a time.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace stagetest {

struct HttpRoute {
  int status = 200;
  std::string body;
  std::string contentType = "application/octet-stream";
  std::vector<std::pair<std::string, std::string>> headers;  // extra, e.g. Location
  std::chrono::milliseconds delay{0};                        // waits this long before answering
  bool held = false;                                         // answers only after releaseHeld()
  // Announces the whole body but sends only this many bytes of it, then closes.
  std::optional<std::size_t> cutAfter;
  // Sends this many bytes of the body, then waits like a held route (counted among the held)
  // and closes when released, without the rest.
  std::optional<std::size_t> stallAfter;
  // Sends the body again and again, announcing no length, until the client closes the
  // connection or the server stops: a body that never ends.
  bool endless = false;
  // Sends the body one byte at a time with this pause between bytes (until the server stops).
  std::chrono::milliseconds drip{0};
};

// Convenience routes.
HttpRoute textRoute(std::string body);
HttpRoute statusRoute(int status, std::string body = {});
HttpRoute redirectRoute(std::string location);

class HttpTestServer {
 public:
  // Starts listening and accepting; throws std::runtime_error when it cannot.
  HttpTestServer();
  // Stops accepting, lets held and waiting answers go, joins every thread.
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  void route(const std::string& path, HttpRoute route);
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string url(const std::string& path) const;
  // Requests that arrived for `path` so far.
  int requests(const std::string& path) const;
  int totalRequests() const;
  // Blocks until `count` requests of held routes are waiting at the same time; false when
  // `limit` passes first (a generous bound for a broken client, not a measurement).
  bool waitForHeld(int count, std::chrono::seconds limit = std::chrono::seconds(30));
  // Lets the held requests go, and every later one of a held route at once.
  void releaseHeld();

 private:
  void acceptLoop();
  void serve(int connection);
  std::optional<HttpRoute> routeFor(const std::string& path);
  // Waits for the route's delay and hold; false when the server is stopping.
  bool waitBeforeAnswer(const HttpRoute& route);
  void waitForRelease();
  // Sends the body of an endless or dripping route; false when the peer or the server stopped.
  bool sendSlowly(int connection, const HttpRoute& route);
  bool isStopping() const;

  int listener_ = -1;
  int wakeRead_ = -1, wakeWrite_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, HttpRoute> routes_;
  std::map<std::string, int> requests_;
  int heldWaiting_ = 0;
  bool released_ = false;
  bool stopping_ = false;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// A port on 127.0.0.1 that refuses connections for as long as this object lives (bound, never
// listening, so no other test can take it meanwhile).
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }
  std::string url(const std::string& path) const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace stagetest
