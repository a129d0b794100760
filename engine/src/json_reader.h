#pragma once
// Strict reading of our JSON documents (scene files, particle definitions): every member is
// checked for its type and range, members nobody reads are errors, and each error names its
// place in the document, e.g. `root.children[2].scale: expected a number or [sx, sy]`.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "stage/color.h"
#include "stage/geometry.h"

namespace stage::json {

using Json = nlohmann::json;

// The first problem found, as "<path>: <what is wrong>".
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& path, const std::string& message);

// Parses text; a syntax error becomes a FormatError "<path>: not JSON (...)".
Json parse(const std::string& text, const std::string& path);

// An object whose members are taken one by one; finish() rejects the ones left untaken.
class Object {
 public:
  Object(const Json& value, std::string path);
  const std::string& path() const { return path_; }
  std::string pathOf(const std::string& key) const { return path_ + "." + key; }
  // The member, or null when absent.
  const Json* take(const std::string& key);
  // The member; a FormatError "missing member" when absent.
  const Json& require(const std::string& key);
  // A FormatError naming the first member not taken.
  void finish() const;

 private:
  const Json& value_;
  std::string path_;
  std::vector<std::string> taken_;
};

float number(const Json& v, const std::string& path);
float numberIn(const Json& v, const std::string& path, float lo, float hi);
float numberAtLeast(const Json& v, const std::string& path, float lo);
int integerIn(const Json& v, const std::string& path, std::int64_t lo, std::int64_t hi);
bool boolean(const Json& v, const std::string& path);
std::string string(const Json& v, const std::string& path);
Vec2 pair(const Json& v, const std::string& path);  // [x, y]
Size size(const Json& v, const std::string& path);  // [w, h], neither negative
// A number (both axes) or [sx, sy].
void scale(const Json& v, const std::string& path, float& sx, float& sy);
Color3 color3(const Json& v, const std::string& path);  // [r, g, b], integers 0..255
Color4 color4(const Json& v, const std::string& path);  // [r, g, b, a], integers 0..255
const Json& array(const Json& v, const std::string& path);
std::string indexPath(const std::string& path, std::size_t i);  // "path[i]"

}  // namespace stage::json
