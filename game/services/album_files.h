#pragma once
// The snapshot album on disk: numbered copies of the snapshots ("snapshot" + n + ".png") in the
// folder "album/" of the writable directory. Each kept picture takes the number after the
// highest one there; only the newest 24 stay. Files of other names in the folder are left
// alone.

#include <string>
#include <vector>

namespace stage {
class Stage;
}

namespace stablestyle {

// The album folder of `stage`'s writable directory, with a trailing separator.
std::string albumFolder(stage::Stage& stage);
// Copies the picture at `path` into the album and removes the oldest beyond 24; false (and
// nothing added) when the copy fails.
bool keepInAlbum(stage::Stage& stage, const std::string& path);
// The full paths of the album's pictures, newest first.
std::vector<std::string> albumPictures(stage::Stage& stage);
// Removes one picture of the album (a path albumPictures gave); false when it was not there.
bool removeFromAlbum(stage::Stage& stage, const std::string& path);

}  // namespace stablestyle
