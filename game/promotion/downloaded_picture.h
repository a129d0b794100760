#pragma once
// Shows a picture that the feed client downloaded into the writable directory.

#include <string>

namespace stage {
class Sprite;
class Stage;
}  // namespace stage

namespace stablestyle {

// Puts the file at `path` on `sprite`, read afresh through the texture cache of `stage` (a later
// batch rewrites files under the same names). A file that is not there (yet: one task of a batch
// may finish before the others), or that does not decode as a picture, leaves the sprite's own
// picture in place.
void showDownloadedPicture(stage::Stage& stage, stage::Sprite* sprite, const std::string& path);

}  // namespace stablestyle
