// Strict, path-naming reads of JSON values.

#include "json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace stage::json {

// Turns JSON text into checked engine values, throwing a FormatError that begins with the path of
// the offending value at the first mismatch. Members are pulled out of an Object by take or
// require and handed to the typed readers; finish comes last, because it rejects whatever was not
// taken by then. Readers of arrays extend the path by an index, so the error points at the
// element.
void fail(const std::string& path, const std::string& message) {
  throw FormatError(path + ": " + message);
}

Json parse(const std::string& text, const std::string& path) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {  // syntax errors, and numbers too large for a double
    fail(path, std::string("not JSON (") + e.what() + ")");
  }
}

Object::Object(const Json& value, std::string path) : value_(value), path_(std::move(path)) {
  if (!value_.is_object()) fail(path_, "expected an object");
}

// A null result means the member is absent; a member written as JSON null still gives a pointer.
// That pointer leads into value_ and must not outlive it.
const Json* Object::take(const std::string& key) {
  auto it = value_.find(key);
  if (it == value_.end()) return nullptr;
  // Recorded only when found, so that finish can tell known members from unknown ones.
  taken_.push_back(key);
  return &*it;
}

const Json& Object::require(const std::string& key) {
  const Json* v = take(key);
  if (!v) fail(path_, "missing member \"" + key + "\"");
  return *v;
}

void Object::finish() const {
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    if (std::find(taken_.begin(), taken_.end(), it.key()) == taken_.end()) {
      fail(path_, "unknown member \"" + it.key() + "\"");
    }
  }
}

float number(const Json& v, const std::string& path) {
  if (!v.is_number()) fail(path, "expected a number");
  const double d = v.get<double>();
  // The limit lies well below the largest float, so the narrowing that follows cannot overflow.
  if (!std::isfinite(d) || std::abs(d) > 1e30) fail(path, "number out of range");
  return static_cast<float>(d);
}

namespace {

std::string numberText(float f) {
  char buf[32];
  // to_chars writes no terminating zero; the end pointer it returns sets the length.
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
}

}  // namespace

float numberIn(const Json& v, const std::string& path, float lo, float hi) {
  // The type test comes first because get<double> on a string would throw the library's own
  // exception instead of a FormatError.
  if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
    fail(path, "expected a number in " + numberText(lo) + ".." + numberText(hi));
  }
  return number(v, path);
}

float numberAtLeast(const Json& v, const std::string& path, float lo) {
  if (!v.is_number() || v.get<double>() < lo) fail(path, "expected a number >= " + numberText(lo));
  return number(v, path);
}

int integerIn(const Json& v, const std::string& path, std::int64_t lo, std::int64_t hi) {
  bool ok = v.is_number_integer();
  // Values stored as unsigned are compared as unsigned: read as signed, 18446744073709551615 would
  // turn into -1 and pass a range such as -1..10. A negative hi is ruled out before its cast,
  // which would make it huge. A number written as 1.0 is not an integer here.
  if (ok && v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    ok = hi >= 0 && u <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(u) >= lo;
  } else if (ok) {
    const auto i = v.get<std::int64_t>();
    ok = i >= lo && i <= hi;
  }
  if (!ok) fail(path, "expected an integer in " + std::to_string(lo) + ".." + std::to_string(hi));
  return static_cast<int>(v.get<std::int64_t>());
}

bool boolean(const Json& v, const std::string& path) {
  if (!v.is_boolean()) fail(path, "expected true or false");
  return v.get<bool>();
}

std::string string(const Json& v, const std::string& path) {
  if (!v.is_string()) fail(path, "expected a string");
  return v.get<std::string>();
}

const Json& array(const Json& v, const std::string& path) {
  if (!v.is_array()) fail(path, "expected an array");
  return v;
}

std::string indexPath(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

namespace {

// Two numbers in an array, or a FormatError with `shape`.
std::pair<float, float> twoNumbers(const Json& v, const std::string& path, const char* shape) {
  // The size is tested before the elements, since indexing a const array past its end is
  // undefined.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    fail(path, std::string("expected ") + shape);
  }
  return {number(v[0], indexPath(path, 0)), number(v[1], indexPath(path, 1))};
}

std::uint8_t channel(const Json& v, const std::string& path) {
  return static_cast<std::uint8_t>(integerIn(v, path, 0, 255));
}

// The caller's out must have room for n bytes. A wrong length is reported at path itself, a bad
// element at its index, such as path[2].
void channels(const Json& v, const std::string& path, std::size_t n, const char* shape,
              std::uint8_t* out) {
  if (!v.is_array() || v.size() != n) fail(path, std::string("expected ") + shape);
  for (std::size_t i = 0; i < n; ++i) out[i] = channel(v[i], indexPath(path, i));
}

}  // namespace

Vec2 pair(const Json& v, const std::string& path) {
  const auto [x, y] = twoNumbers(v, path, "[x, y]");
  return {x, y};
}

Size size(const Json& v, const std::string& path) {
  const auto [w, h] = twoNumbers(v, path, "[width, height]");
  // Zero passes, so an empty size is valid.
  if (w < 0 || h < 0) fail(path, "a size cannot be negative");
  return {w, h};
}

void scale(const Json& v, const std::string& path, float& sx, float& sy) {
  if (v.is_number()) {
    sx = sy = number(v, path);
    return;
  }
  if (!v.is_array()) fail(path, "expected a number or [sx, sy]");
  const auto [x, y] = twoNumbers(v, path, "a number or [sx, sy]");
  // Both numbers have been read by now, so a failure leaves the caller's sx and sy untouched.
  sx = x;
  sy = y;
}

Color3 color3(const Json& v, const std::string& path) {
  std::uint8_t c[3];
  channels(v, path, 3, "[r, g, b] with integers 0..255", c);
  return {c[0], c[1], c[2]};
}

Color4 color4(const Json& v, const std::string& path) {
  std::uint8_t c[4];
  channels(v, path, 4, "[r, g, b, a] with integers 0..255", c);
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace stage::json
