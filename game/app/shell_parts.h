#pragma once
// Parts that the main menu and the activity selection build the same way, on the stage the
// screen is made for: the dark band at the top, the finger sparkle, the exit menu over
// everything, the fluttering butterflies, a scene file's node with its timeline, and the
// sparkle's trail while a finger is down.

#include <memory>

namespace stage {
class Node;
class ParticleSystem;
class Stage;
class Timeline;
struct Vec2;
}  // namespace stage

namespace stablestyle {

class Music;

// "black.png" with its top-left corner at the top-left corner of the design area, z-order 30.
void addBlackBand(stage::Stage& stage, stage::Node* layer);
// The sparkle of "particles/moveParticle.plist" at (480, 320), stopped, at local z-order 6.
stage::ParticleSystem* addTouchSparkle(stage::Stage& stage, stage::Node* layer);
// The exit menu of `layer` at local z-order 30, global z-order 10.
void addExitMenu(stage::Stage& stage, stage::Node* layer);
// Starts the flutter of the nodes "Butterfly0" and "Butterfly1" under `root`.
void startButterflies(Music& music, stage::Node* root);
// A new timeline of `file` run on `node` and held at `frame`; null when there is no node.
stage::Timeline* heldTimelineOn(stage::Stage& stage, stage::Node* node, const char* file,
                                int frame);
// Plays `animation` on `timeline`; nothing when there is no timeline (its node is missing).
void playOn(stage::Timeline* timeline, const char* animation, bool loop);
// The sparkle moves to `point` and starts emitting anew.
void restartSparkle(stage::ParticleSystem* sparkle, stage::Vec2 point);

}  // namespace stablestyle
