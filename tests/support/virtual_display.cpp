// VirtualDisplay: Xvfb with -displayfd, and programs beside it.

#include "support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

extern char** environ;

namespace stagetest {
namespace {

// Starts `command` with its output on /dev/null and the descriptor `close` closed in it.
pid_t spawnQuiet(std::vector<std::string> command, int close = -1) {
  std::vector<char*> argv;
  // The pointers lead into the strings of `command`, taken by value so that they are writable and
  // live until the spawn call has returned.
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (close >= 0) posix_spawn_file_actions_addclose(&actions, close);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
  int ready[2];
  if (pipe(ready) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The server inherits the write end of the pipe under the same descriptor number, which is why
  // that number can be passed as an argument. The read end is closed in it.
  const pid_t server = spawnQuiet(
      {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten", "tcp"},
      ready[0]);
  // Without this close the parent would itself hold a write end, and the read loop below would
  // wait forever if the server exited without reporting a number.
  close(ready[1]);
  if (server > 0) children_.push_back(server);
  std::string number;
  char c = 0;
  while (server > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(ready[0]);
  // `name_` stays empty here, which makes ok() false. A server that did start is already in
  // `children_`, so the destructor still stops it.
  if (number.empty()) return;
  name_ = ":" + number;
  // Programs spawned later are given `environ`, so they find the display through this variable.
  setenv("DISPLAY", name_.c_str(), 1);
}

bool VirtualDisplay::start(const std::vector<std::string>& command) {
  if (!ok() || command.empty()) return false;
  const pid_t child = spawnQuiet(command);
  if (child <= 0) return false;
  children_.push_back(child);
  return true;
}

VirtualDisplay::~VirtualDisplay() {
  std::reverse(children_.begin(), children_.end());  // the clients, then the server
  for (pid_t child : children_) {
    kill(child, SIGTERM);
    // Waiting reaps the child and also keeps the order: the server is signalled only after each
    // client has exited.
    waitpid(child, nullptr, 0);
  }
}

}  // namespace stagetest
