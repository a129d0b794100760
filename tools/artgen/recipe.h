#pragma once
// Recipe files and the hand-written tree, expanded into one job per output file.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "values.h"

namespace artgen {

struct Job {
  enum class Kind { Picture, Sound, Copy };
  Kind kind = Kind::Picture;
  std::string name;                   // output path below the asset root
  std::filesystem::path source;       // recipe file, or the file copied
  std::shared_ptr<const Json> entry;  // recipe entry (pictures and sounds)
  std::shared_ptr<const Json> defs;   // the recipe file's defs
  std::optional<int> frame;           // frame number of a sequence
  std::string var = "n";              // its variable
  int first = 0, count = 1;           // the sequence
};

// The jobs of one recipe file; throws std::runtime_error naming the file and entry.
std::vector<Job> loadRecipe(const std::filesystem::path& file);

// One copy job per regular file below `dir`, named by its path relative to `dir`.
std::vector<Job> listCopies(const std::filesystem::path& dir);

// Throws when two jobs write the same output, naming both sources.
void checkUnique(const std::vector<Job>& jobs);

}  // namespace artgen
