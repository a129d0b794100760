#pragma once
// Parts that the shell screens and the activity frame build the same way, on the stage the
// screen is made for: the dark band at the top, the finger sparkle, the exit menu over
// everything, the fluttering butterflies, a scene file's timeline on a node, and the sparkle's
// restart where a finger comes down.

#include <string>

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
// The sparkle of the particle file `file` at (480, 320), stopped, at local z-order 6.
stage::ParticleSystem* addTouchSparkle(stage::Stage& stage, stage::Node* layer, const char* file);
// The exit menu of `layer` at local z-order 30, global z-order 10; null when it failed.
stage::Node* addExitMenu(stage::Stage& stage, stage::Node* layer);
// Starts the flutter of the nodes "Butterfly0" and "Butterfly1" under `root`.
void startButterflies(Music& music, stage::Node* root);
// A new timeline of the scene file `file`, run on `node` (an action the node owns); null when
// there is no node.
stage::Timeline* runTimelineOn(stage::Stage& stage, stage::Node* node, const char* file);
// The same, held at `frame`.
stage::Timeline* heldTimelineOn(stage::Stage& stage, stage::Node* node, const char* file,
                                int frame);
// Plays `animation` of `timeline` once or looped; nothing when a missing node left it null.
void playOn(stage::Timeline* timeline, const std::string& animation, bool loop);
// The sparkle moves to `point` and starts emitting anew.
void restartSparkle(stage::ParticleSystem* sparkle, stage::Vec2 point);

}  // namespace stablestyle
