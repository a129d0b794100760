#pragma once
// Files written whole or not at all. The bytes go to a new temporary file beside the final one
// ("NAME.part-" and 16 hex digits, created exclusively, so no two writers ever share one), every
// write and the close are checked, and only a whole file takes the final name. A failure (a full
// disk, a folder that cannot be written) leaves what was under the final name as it was and no
// temporary file behind; a kill mid-write leaves the final name as it was and a temporary file,
// which removeStalePartialFiles clears at a later start. The data is not synced to the device:
// a power cut may still lose the last file written, never cut one.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace stage {

// What a temporary file's name adds to its final name.
inline constexpr std::string_view kPartialFileMark = ".part-";
// A temporary file not written to for this long is stale (its writer was ended): seconds.
inline constexpr int kStalePartialFileSeconds = 60;

// Creates, exclusively, a new temporary file for `path` and opens it for writing; nullptr (with
// errno set) when none can be made. `name` receives its path.
std::FILE* createPartialFile(const std::string& path, std::string& name);

// Writes `bytes` into a new temporary file for `path` and returns its path; nothing when a
// write or the close failed (the temporary file is removed then, `error` says why).
std::optional<std::string> writePartialFile(const std::string& path, std::string_view bytes,
                                            std::string& error);

// Writes `bytes` to `path` whole: a temporary file renamed over `path` when complete. False,
// with `error` set and `path` untouched, on any failure.
bool writeFileWhole(const std::string& path, std::string_view bytes, std::string& error);

// The whole content of the regular file at `path`, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Removes the stale temporary files of `folder` (not followed when it is a link): names that
// start with `prefix` and hold kPartialFileMark or end in ".part", last written more than
// kStalePartialFileSeconds ago. Returns how many were removed.
int removeStalePartialFiles(const std::string& folder, std::string_view prefix = {});

}  // namespace stage
