#pragma once
// Writes a run's shots on a thread of their own, in the order given, so that a headless run
// goes on stepping frames while its shots are encoded and written (the deflate of a frame costs
// more than stepping a second of the game):
//   - frame() is the buffer the next shot's pixels are copied into; submit(path, line) queues it
//     and hands out another (frame buffers are reused); at most kMostQueued shots wait or are
//     being written, a further submit waits for room;
//   - each shot is encoded by one kept stage::PngEncoder and written whole
//     (stage/whole_file.h), exactly as a shot written at once;
//   - failed() tells, without waiting, whether a shot could not be written; finish() waits until
//     every shot queued is written and returns the first failure, with the shot's script line
//     and the reason.
// Leaves out: writing two shots at once (one file after the other, as the script names them).

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "stage/png_writer.h"
#include "stage/ports.h"

namespace stablestyle::desktop {

class ShotWriter {
 public:
  // Frames of 960 x 640 are 2.4 MB each: the queue holds at most this many.
  static constexpr std::size_t kMostQueued = 4;

  struct Failure {
    int line = 0;        // the script line of the shot
    std::string path;    // the file it was to write
    std::string reason;  // why it could not
  };

  ShotWriter();
  // Writes the shots queued, then stops the thread.
  ~ShotWriter();
  ShotWriter(const ShotWriter&) = delete;
  ShotWriter& operator=(const ShotWriter&) = delete;

  stage::FramePixels& frame() { return spare_; }
  void submit(const std::string& path, int line);
  bool failed() const;
  std::optional<Failure> finish();

 private:
  struct Shot {
    stage::FramePixels frame;
    std::string path;
    int line = 0;
  };
  void work();
  void write(const Shot& shot);

  stage::FramePixels spare_;                 // filled by the caller
  std::deque<Shot> queue_;                   // the front one is being written
  std::vector<stage::FramePixels> written_;  // buffers of written shots, to reuse
  bool stopping_ = false;
  std::optional<Failure> failure_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  stage::PngEncoder encoder_;  // the thread's
  std::thread thread_;
};

}  // namespace stablestyle::desktop
