// Progress and cover of a fade through black.

#include "fade_transition.h"

#include <algorithm>
#include <cmath>

#include "stage/action.h"
#include "stage/scene.h"

namespace stage {

// Elapsed time, measured against the total length, decides which scene shows, how dark the cover
// is and when the fade ends. A negative length becomes zero, which is done at once.
FadeTransition::FadeTransition(std::shared_ptr<Scene> outgoing, std::shared_ptr<Scene> incoming,
                               double seconds)
    : outgoing_(std::move(outgoing)),
      incoming_(std::move(incoming)),
      seconds_(std::max(seconds, 0.0)) {}

bool FadeTransition::isDone() const { return elapsed_ >= seconds_ - kTimeTolerance; }

Scene* FadeTransition::shownScene() const {
  // With no outgoing scene, the incoming one shows from the start.
  const bool firstHalf = elapsed_ < seconds_ / 2 - kTimeTolerance;
  return firstHalf && outgoing_ ? outgoing_.get() : incoming_.get();
}

std::uint8_t FadeTransition::coverAlpha() const {
  const double half = seconds_ / 2;
  // Keeps the divisions below away from a zero half.
  if (half <= kTimeTolerance) return 0;
  const double rising = elapsed_ / half;       // 0..1 over the first half
  const double falling = 2 - elapsed_ / half;  // 1..0 over the second half
  const double cover = std::clamp(std::min(rising, falling), 0.0, 1.0);
  // With seconds_ 2 and elapsed_ 0.5, cover is min(0.5, 1.5), giving 128.
  return static_cast<std::uint8_t>(std::lround(cover * 255));
}

}  // namespace stage
