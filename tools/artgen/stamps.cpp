/*
 * Remembers on disk the hash each output was last made from, one small file per output. The
 * output's name is encoded into a flat file name and decoded again when the directory is listed,
 * so the directory is the only index and nothing but its path is held in memory. A hash stored by
 * record() is what current() later compares.
 */
#include "stamps.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace artgen {
namespace {

namespace fs = std::filesystem;

// Output names hold '/', stamp files cannot: "%" -> "%25", "/" -> "%2F".
std::string encode(const std::string& name) {
  // Escaping '%' as well keeps the encoding reversible: "a/b%2F" becomes "a%2Fb%252F.stamp", and
  // decode() gives back the same name.
  std::string out;
  for (char c : name) {
    if (c == '%') {
      out += "%25";
    } else if (c == '/') {
      out += "%2F";
    } else {
      out += c;
    }
  }
  return out + ".stamp";
}

// The name must end in ".stamp"; stale() checks this before calling, as a shorter name would make
// the size below wrap around.
std::string decode(std::string file) {
  file.resize(file.size() - 6);  // ".stamp"
  std::string out;
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file.compare(i, 3, "%2F") == 0) {
      out += '/';
      i += 2;
    } else if (file.compare(i, 3, "%25") == 0) {
      out += '%';
      i += 2;
    } else {
      out += file[i];
    }
  }
  return out;
}

}  // namespace

std::uint64_t hashBytes(const std::string& bytes, std::uint64_t seed) {
  std::uint64_t hash = seed;
  for (char c : bytes) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // flip the upper bits of the hash. Passing one result as the next seed equals hashing the
    // joined bytes.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string readFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Stamps::Stamps(fs::path dir) : dir_(std::move(dir)) { fs::create_directories(dir_); }

fs::path Stamps::file(const std::string& name) const { return dir_ / encode(name); }

bool Stamps::current(const std::string& name, std::uint64_t hash, const fs::path& root) const {
  if (!fs::exists(root / name)) return false;
  std::ifstream in(file(name));
  std::uint64_t stored = 0;
  // A missing or unreadable stamp fails the extraction and so counts as out of date.
  return in >> std::hex >> stored && stored == hash;
}

void Stamps::record(const std::string& name, std::uint64_t hash) const {
  std::ofstream out(file(name), std::ios::trunc);
  out << std::hex << hash << '\n';
  if (!out) throw std::runtime_error("cannot write the stamp of " + name);
}

void Stamps::forget(const std::string& name) const { fs::remove(file(name)); }

std::set<std::string> Stamps::stale(const std::set<std::string>& live) const {
  std::set<std::string> out;
  for (const auto& item : fs::directory_iterator(dir_)) {
    std::string file = item.path().filename().string();
    if (file.size() <= 6 || file.compare(file.size() - 6, 6, ".stamp") != 0) continue;
    std::string name = decode(file);
    if (!live.count(name)) out.insert(name);
  }
  return out;
}

}  // namespace artgen
