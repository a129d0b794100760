// The settings front end: typed reads with defaults and conversions, traced writes.
// Conversions: bool, int and float convert into each other (non-zero is true, floats
// truncate toward zero); strings parse ("true"/"false" or a number, whole text); anything
// converts to a string (bools as "true"/"false"). A failed parse gives the default.

#include "stage/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "json_number.h"
#include "stage/trace.h"

namespace stage {

namespace {

template <typename T>
std::optional<T> parseWhole(const std::string& s) {
  T v{};
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return v;
}

// A string as a number: "true"/"false" first, then a whole integer, then a whole float.
std::optional<double> parseNumber(const std::string& s) {
  if (s == "true") return 1.0;
  if (s == "false") return 0.0;
  if (const auto i = parseWhole<long long>(s)) return static_cast<double>(*i);
  if (const auto f = parseWhole<double>(s)) return *f;
  return std::nullopt;
}

std::optional<double> asNumber(const SettingValue& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
  if (const auto* i = std::get_if<int>(&v)) return *i;
  if (const auto* f = std::get_if<float>(&v)) return *f;
  return parseNumber(std::get<std::string>(v));
}

int toInt(double d) {
  if (std::isnan(d)) return 0;
  const double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(std::clamp(d, lo, hi)));
}

std::string floatText(float f) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, f).ptr;
  return std::string(text, end);
}

std::string asString(const SettingValue& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&v)) return floatText(*f);
  return std::get<std::string>(v);
}

const char* typeName(const SettingValue& v) {
  static const char* const names[] = {"bool", "int", "float", "string"};
  return names[v.index()];
}

TraceValue traceValue(const SettingValue& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<int>(&v)) return *i;
  if (const auto* f = std::get_if<float>(&v)) return jsonNumber(*f);
  return std::get<std::string>(v);
}

}  // namespace

bool Settings::getBool(const std::string& key, bool fallback) const {
  const auto v = store_.get(key);
  if (!v) return fallback;
  const auto n = asNumber(*v);
  return n ? *n != 0 : fallback;
}

int Settings::getInt(const std::string& key, int fallback) const {
  const auto v = store_.get(key);
  if (!v) return fallback;
  const auto n = asNumber(*v);
  return n ? toInt(*n) : fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
  const auto v = store_.get(key);
  if (!v) return fallback;
  const auto n = asNumber(*v);
  return n ? static_cast<float>(*n) : fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  const auto v = store_.get(key);
  return v ? asString(*v) : fallback;
}

void Settings::setBool(const std::string& key, bool v) { set(key, v); }
void Settings::setInt(const std::string& key, int v) { set(key, v); }
void Settings::setFloat(const std::string& key, float v) { set(key, v); }
void Settings::setString(const std::string& key, const std::string& v) { set(key, v); }

void Settings::set(const std::string& key, const SettingValue& v) {
  store_.set(key, v);
  trace_.emit("store", {{"key", key}, {"type", typeName(v)}, {"value", traceValue(v)}});
}

}  // namespace stage
