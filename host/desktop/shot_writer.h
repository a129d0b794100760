#pragma once
// Writes a run's shots on threads of their own, so that a headless run goes on stepping frames
// while its shots are encoded and written (the deflate of a frame costs more than stepping a
// second of the game):
//   - frame() is the buffer the next shot's pixels are copied into; submit(path, line) queues it
//     and hands out another (frame buffers are reused); at most kMostQueued shots wait or are
//     being written, a further submit waits for room;
//   - each of `writers` threads takes the oldest shot waiting, encodes it with a stage::PngEncoder
//     of its own and writes it whole (stage/whole_file.h), exactly as a shot written at once: two
//     threads write two shots at once where the program has the cores (a run's shots would
//     otherwise queue up behind one thread, and the run wait for the last of them);
//   - failed() tells, without waiting, whether a shot could not be written; finish() waits until
//     every shot queued is written and returns the failure of the first shot submitted that
//     failed, with its script line and the reason.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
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

  explicit ShotWriter(int writers = 1);
  // Writes the shots queued, then stops the threads.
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
    std::uint64_t number = 0;  // in the order submitted
  };
  void work();
  void write(const Shot& shot, stage::PngEncoder& encoder);

  stage::FramePixels spare_;  // filled by the caller
  std::deque<Shot> waiting_;  // queued, not taken by a writer yet
  std::size_t writing_ = 0;   // taken, being written
  std::uint64_t submitted_ = 0;
  std::vector<stage::FramePixels> written_;  // buffers of written shots, to reuse
  bool stopping_ = false;
  std::optional<Failure> failure_;
  std::uint64_t failedNumber_ = 0;  // of the shot failure_ is about
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
};

}  // namespace stablestyle::desktop
