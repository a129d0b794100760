#pragma once
// The snapshot album on disk: numbered copies of the snapshots ("snapshot" + n + ".png") in the
// folder "album/" of the writable directory. Each kept picture takes the number after the
// highest one there; only the newest 24 stay. Files of other names in the folder are left
// alone.
//
// Whole or nothing, and safe beside another program on the same folder: a copy is written to
// a temporary file of its own ("new.png.part-...") and given its number with a hard link, which
// takes a name only where there is none, so two programs never take one number and no half
// picture ever has an album name. When the newest number is the last there is, the pictures
// are numbered 1, 2, ... again in their order first. An album folder that is a link (or not a
// folder) is not used: nothing is kept, shown or removed through it; links inside the folder
// are no pictures.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace stage {
class Stage;
}

namespace stablestyle {

// A picture's number in the album: 1 up to the largest 64-bit number, on every ABI.
using AlbumNumber = std::int64_t;
inline constexpr AlbumNumber kLastAlbumNumber = std::numeric_limits<AlbumNumber>::max();

// The album folder of `stage`'s writable directory, with a trailing separator.
std::string albumFolder(stage::Stage& stage);
// True when the album folder is a folder of the writable directory itself (made first when
// `create` and absent); a link or another kind of file there is logged and refused.
bool albumFolderIsOurs(stage::Stage& stage, bool create);
// Copies the picture at `path` into the album and removes the oldest beyond 24 (and the
// textures kept for them); false (and nothing added) when the copy fails.
bool keepInAlbum(stage::Stage& stage, const std::string& path);
// The full paths of the album's pictures, newest first.
std::vector<std::string> albumPictures(stage::Stage& stage);
// Removes one picture of the album (a path albumPictures gave) and the texture kept for it;
// false when it was not there.
bool removeFromAlbum(stage::Stage& stage, const std::string& path);
// Removes the temporary files a copy ended mid-way left in the album (stage/whole_file.h);
// returns how many.
int removeUnfinishedAlbumFiles(stage::Stage& stage);

}  // namespace stablestyle
