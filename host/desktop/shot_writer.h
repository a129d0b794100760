#pragma once
// Writes a run's shots on a thread of their own, one at a time, so that a headless run goes on
// stepping frames while the last shot is encoded and written (the deflate of a frame costs more
// than stepping a second of the game):
//   - frame() is the buffer the next shot's pixels are copied into; submit(path, line) hands it
//     to the thread, first waiting until the shot before it is written (one in flight at most,
//     two frame buffers, both reused);
//   - each shot is encoded by one kept stage::PngEncoder and written whole
//     (stage/whole_file.h), exactly as a shot written at once;
//   - failed() tells, without waiting, whether a shot could not be written; finish() waits for
//     the one in flight and returns the first failure, with the shot's script line and the
//     reason.
// Leaves out: more than one shot in flight (memory stays at two frames).

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "stage/png_writer.h"
#include "stage/ports.h"

namespace stablestyle::desktop {

class ShotWriter {
 public:
  struct Failure {
    int line = 0;        // the script line of the shot
    std::string path;    // the file it was to write
    std::string reason;  // why it could not
  };

  ShotWriter();
  // Writes the shot in flight, then stops the thread.
  ~ShotWriter();
  ShotWriter(const ShotWriter&) = delete;
  ShotWriter& operator=(const ShotWriter&) = delete;

  stage::FramePixels& frame() { return spare_; }
  void submit(const std::string& path, int line);
  bool failed() const;
  std::optional<Failure> finish();

 private:
  void work();
  void waitUntilIdle(std::unique_lock<std::mutex>& lock);

  stage::FramePixels spare_;   // filled by the caller
  stage::FramePixels queued_;  // written by the thread
  std::string path_;
  int line_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  std::optional<Failure> failure_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  stage::PngEncoder encoder_;  // the thread's
  std::thread thread_;
};

}  // namespace stablestyle::desktop
