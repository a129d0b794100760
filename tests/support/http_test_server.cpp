// The test HTTP server on plain POSIX sockets. The accept loop waits on the listening socket
// and a wake pipe (written at shutdown); each connection reads one request head, answers it
// with "Connection: close" and closes.

#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace stagetest {

namespace {

// Answers HTTP requests on a loopback port with routes set by the test. One thread accepts
// connections and starts a thread for each; that thread reads a request head, copies the matching
// route, waits out its delay or hold, and sends the answer whole, dripped, cut short or stalled.
// The mutex guards the routes, the counts and the stopping and released flags, and the condition
// variable wakes waiting threads when these change. Shutdown sets the stopping flag before it
// joins the threads.
constexpr std::size_t kMaxHead = 64 * 1024;
// A client that connects and sends nothing, or stops reading what it is sent.
constexpr int kSocketLimitSeconds = 30;

// The limit holds for each single recv or send, not for the whole exchange. When it runs out the
// call fails, readHead or sendAll gives up, and the connection's thread can end and be joined.
void limitWaits(int fd) {
  timeval limit{};
  limit.tv_sec = kSocketLimitSeconds;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

int boundLoopbackSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The text is taken before close, which may overwrite errno.
    const std::string error = std::strerror(errno);
    ::close(fd);
    throw std::runtime_error("bind 127.0.0.1: " + error);
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool sendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished client
    // into an error return instead of a SIGPIPE that would end the test process.
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// The request head up to the blank line; empty when the peer closed or sent too much.
std::string readHead(int fd) {
  std::string head;
  char buffer[4096];
  // Searches everything received so far, since the blank line may be split between two reads.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return {};
    head.append(buffer, static_cast<std::size_t>(got));
  }
  return head;
}

// The target of "GET <target> HTTP/1.1".
std::string targetOf(const std::string& head) {
  const std::size_t start = head.find(' ');
  if (start == std::string::npos) return {};
  const std::size_t end = head.find(' ', start + 1);
  if (end == std::string::npos) return {};
  // "GET /a?b=1 HTTP/1.1" gives "/a?b=1": a query stays part of the path that routes are looked up
  // by.
  return head.substr(start + 1, end - start - 1);
}

const char* reasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

std::string headOf(const HttpRoute& route) {
  std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + reasonOf(route.status) +
                     "\r\nContent-Type: " + route.contentType + "\r\n";
  // An endless body has no length to announce.
  if (!route.endless) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
  head += "Connection: close\r\n";
  for (const auto& [name, value] : route.headers) head += name + ": " + value + "\r\n";
  return head + "\r\n";
}

}  // namespace

HttpRoute textRoute(std::string body) {
  HttpRoute route;
  route.body = std::move(body);
  route.contentType = "text/xml";
  return route;
}

HttpRoute statusRoute(int status, std::string body) {
  HttpRoute route;
  route.status = status;
  route.body = std::move(body);
  route.contentType = "text/plain";
  return route;
}

HttpRoute redirectRoute(std::string location) {
  HttpRoute route = statusRoute(302);
  route.headers.emplace_back("Location", std::move(location));
  return route;
}

HttpTestServer::HttpTestServer() {
  listener_ = boundLoopbackSocket(port_);
  int pipeEnds[2];
  if (::listen(listener_, SOMAXCONN) != 0 || ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    const std::string error = std::strerror(errno);
    ::close(listener_);
    throw std::runtime_error("listen: " + error);
  }
  wakeRead_ = pipeEnds[0];
  wakeWrite_ = pipeEnds[1];
  // Started last, because the loop uses the listener and the read end of the pipe at once.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that a thread about to wait can't miss both the flag and the
    // notification.
    stopping_ = true;
  }
  changed_.notify_all();
  const char wake = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &wake, 1);
  // Once the acceptor has ended, the connection list can't grow, so it is walked without the lock,
  // which the connection threads still need to finish.
  acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  ::close(listener_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

void HttpTestServer::route(const std::string& path, HttpRoute route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

std::string HttpTestServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int HttpTestServer::requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

int HttpTestServer::totalRequests() const {
  std::lock_guard lock(mutex_);
  int total = 0;
  for (const auto& [path, count] : requests_) total += count;
  return total;
}

bool HttpTestServer::waitForHeld(int count, std::chrono::seconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return heldWaiting_ >= count; });
}

void HttpTestServer::releaseHeld() {
  {
    std::lock_guard lock(mutex_);
    // Stays set for good: later held or stalled routes no longer wait.
    released_ = true;
  }
  changed_.notify_all();
}

void HttpTestServer::acceptLoop() {
  for (;;) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the listener, so shutdown wins over a connection that arrives at the same
    // time.
    if (waits[1].revents != 0) return;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    limitWaits(connection);
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, connection] {
      serve(connection);
      ::close(connection);
    });
  }
}

std::optional<HttpRoute> HttpTestServer::routeFor(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Counts paths without a route too, so a test can see requests that got a 404.
  ++requests_[path];
  const auto it = routes_.find(path);
  if (it == routes_.end()) return std::nullopt;
  return it->second;
}

bool HttpTestServer::waitBeforeAnswer(const HttpRoute& route) {
  std::unique_lock lock(mutex_);
  if (route.delay.count() > 0) {
    // Shutdown cuts the delay short.
    changed_.wait_for(lock, route.delay, [this] { return stopping_; });
  }
  // waitForRelease locks the same mutex, which is not recursive; keeping it here would deadlock.
  lock.unlock();
  if (route.held) waitForRelease();
  std::lock_guard check(mutex_);
  return !stopping_;
}

void HttpTestServer::waitForRelease() {
  std::unique_lock lock(mutex_);
  ++heldWaiting_;
  // Wakes waitForHeld, which waits for this count to reach its target.
  changed_.notify_all();
  changed_.wait(lock, [this] { return released_ || stopping_; });
  --heldWaiting_;
}

bool HttpTestServer::isStopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

bool HttpTestServer::sendSlowly(int connection, const HttpRoute& route) {
  do {
    for (std::size_t at = 0; at < route.body.size();) {
      if (isStopping()) return false;
      // With a drip, one byte goes out per round: 5 bytes at 100 ms take about half a second.
      const std::size_t count = route.drip.count() > 0 ? 1 : route.body.size() - at;
      if (!sendAll(connection, route.body.data() + at, count)) return false;
      at += count;
      if (route.drip.count() > 0) std::this_thread::sleep_for(route.drip);
    }
  } while (route.endless);
  return true;
}

void HttpTestServer::serve(int connection) {
  const std::string head = readHead(connection);
  if (head.empty()) return;
  const HttpRoute route = routeFor(targetOf(head)).value_or(statusRoute(404, "not found"));
  if (!waitBeforeAnswer(route)) return;
  const std::string answer = headOf(route);
  if (!sendAll(connection, answer.data(), answer.size())) return;
  if (route.endless || route.drip.count() > 0) {
    sendSlowly(connection, route);
    ::shutdown(connection, SHUT_WR);
    return;
  }
  // The smallest limit wins: a 10-byte body with cutAfter 4 sends 4 bytes, though the head has
  // announced 10.
  const std::size_t sent =
      std::min({route.cutAfter.value_or(route.body.size()),
                route.stallAfter.value_or(route.body.size()), route.body.size()});
  sendAll(connection, route.body.data(), sent);
  // Keeps the connection open with the rest unsent until releaseHeld or shutdown.
  if (route.stallAfter) waitForRelease();
  ::shutdown(connection, SHUT_WR);
}

// The socket is bound but never listens, so connections are refused, and holding it keeps the port
// from being given to another program.
RefusingPort::RefusingPort() { socket_ = boundLoopbackSocket(port_); }

RefusingPort::~RefusingPort() { ::close(socket_); }

std::string RefusingPort::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace stagetest
