#pragma once
// One object that a finger can hold in an activity scene (a tool, a loose item, a piece of
// rubbish): where it rests, what it must reach, whether it is armed and held, how many move
// events in a row it has spent over its target, and the rub rule it follows there. The frame
// (ActivityScene) applies the drag rule, the rub rule and the way home; a scene gives each object
// its values and the hooks that are its own.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/music_names.h"
#include "stage/geometry.h"

namespace stage {
class Node;
}

namespace stablestyle {

// How every held object of a scene moves (a row of the per-scene frame values).
struct DragRules {
  float topBandY;        // an object whose y has reached this is sent home
  double flightSeconds;  // the flight home
};

// A layer that a rub changes by `step` opacity units (+1 or -1) on each move event.
struct RubLayer {
  stage::Node* layer;
  int step;
};

// The rub rule. While the object is over its target each move event changes every layer by its
// step, plays the rub sound (on every `soundEvery`-th event in a row, or looped once per stay over
// the target when `soundEvery` is 0) and shows `shown`. The first layer is the gauge, tested
// before the change: a growing gauge is done at `doneAt` or more, a shrinking one below `doneAt`.
// A finished rub leaves every growing layer at 255 and every shrinking one at 0.
struct RubRule {
  std::vector<RubLayer> layers;  // none: touching the target is the success
  int doneAt = 0;
  const char* sound = nullptr;  // null: a silent rub
  int soundEvery = 0;
  stage::Node* shown = nullptr;  // null: nothing shows while rubbing
  bool quietOffTarget = true;    // off the target all effects stop (false: they play on)
};

struct HeldObject {
  // --- what the scene gives ------------------------------------------------------------------
  stage::Node* node = nullptr;
  stage::Vec2 home;               // where it flies back to
  stage::Node* target = nullptr;  // reached when the two bounding boxes intersect
  RubRule rub;
  bool fliesHome = true;             // false: letting go is all that happens
  double returnDelay = 0;            // seconds from letting go to `onReturned`
  std::function<void()> onLetGo;     // what letting go undoes besides `held`; may be empty
  std::function<void()> onReturned;  // after the flight: the scene takes touches again
  std::function<void()> onReached;   // the target touched, or the rub done

  // --- picking up (the frame's pick step) ------------------------------------------------------
  const char* pickSound = music_names::kSelectionSound;  // null: a silent pick
  std::string pickAnimation;          // played once on the root timeline, from a stop; empty: none
  bool pickedUnderFinger = false;     // a pick puts the node where the touch is
  std::optional<float> heldScale;     // the node's scale while held; none: unchanged
  std::optional<float> heldRotation;  // its rotation while held, degrees clockwise; none: unchanged
  std::function<void()> onPicked;     // the scene's own part of a pick; may be empty
  bool tapOnly = false;  // a tap runs `onPicked` and holds nothing; the pick step goes on

  // --- state ---------------------------------------------------------------------------------
  bool enabled = false;  // a touch-down on it is taken
  bool held = false;
  int rubCount = 0;          // move events in a row over the target
  bool loopSoundOn = false;  // the looped rub sound runs

  bool rubs() const { return !rub.layers.empty(); }
  bool reachesTarget() const;
  // Whether the rub's gauge has crossed its threshold.
  bool rubDone() const;
};

}  // namespace stablestyle
