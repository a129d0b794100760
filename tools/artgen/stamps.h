#pragma once
// Per-output stamps: a hash of everything an output is made from, kept in a directory so
// that an unchanged output is not made again and outputs no job makes any more are found.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace artgen {

std::uint64_t hashBytes(const std::string& bytes, std::uint64_t seed = 1469598103934665603ull);
std::string readFileBytes(const std::filesystem::path& file);

class Stamps {
 public:
  explicit Stamps(std::filesystem::path dir);

  // True when `name` was last made from `hash` (and the output still exists in `root`).
  bool current(const std::string& name, std::uint64_t hash,
               const std::filesystem::path& root) const;
  void record(const std::string& name, std::uint64_t hash) const;
  void forget(const std::string& name) const;
  // Names with a stamp that are not in `live`.
  std::set<std::string> stale(const std::set<std::string>& live) const;

 private:
  std::filesystem::path file(const std::string& name) const;
  std::filesystem::path dir_;
};

}  // namespace artgen
