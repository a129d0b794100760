/*
 * Turns JSON members into numbers, points and colours, and reports unusable input by throwing
 * std::runtime_error. The number readers and point all end in the single-value number(), so an
 * expression string is accepted wherever a plain number is. Colours take their own path: a '$'
 * name is looked up in the scope and read again as a colour, and hex text goes to parseHex.
 * Nothing is kept between calls; variables come from the scope passed in.
 */
#include "values.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "expr.h"

namespace artgen {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects non-empty text whose first character is the '#', which colour() has checked; that
// character is dropped unseen.
Rgba parseHex(const std::string& text) {
  std::string digits = text.substr(1);
  // Short form doubles each digit: "#f80" becomes "ff8800".
  if (digits.size() == 3)
    digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
  if (digits.size() != 6 && digits.size() != 8) {
    throw std::runtime_error("colour \"" + text + "\" is not #rgb, #rrggbb or #rrggbbaa");
  }
  // Alpha starts at 1 and is overwritten only when eight digits are given.
  double channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < digits.size() / 2; ++i) {
    int hi = hexDigit(digits[2 * i]), lo = hexDigit(digits[2 * i + 1]);
    if (hi < 0 || lo < 0) throw std::runtime_error("colour \"" + text + "\" has a bad digit");
    // Two digits make 0 to 255, scaled to 0 to 1: "80" is 8 * 16 + 0 = 128, about 0.502.
    channels[i] = (hi * 16 + lo) / 255.0;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

bool listed(std::initializer_list<const char*> names, const std::string& key) {
  return std::any_of(names.begin(), names.end(), [&](const char* name) { return key == name; });
}

}  // namespace

double number(const Json& value, const Scope& scope) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return evaluate(value.get<std::string>(), scope);
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  throw std::runtime_error("expected a number or an expression, got " + value.dump());
}

double number(const Json& object, const char* key, double fallback, const Scope& scope) {
  auto it = object.find(key);
  // The fallback covers an absent member only; one that is present but null still reaches number()
  // and throws.
  return it == object.end() ? fallback : number(*it, scope);
}

double required(const Json& object, const char* key, const Scope& scope) {
  auto it = object.find(key);
  if (it == object.end()) throw std::runtime_error(std::string("member \"") + key + "\" missing");
  return number(*it, scope);
}

std::pair<double, double> point(const Json& value, const Scope& scope) {
  if (!value.is_array() || value.size() != 2) {
    throw std::runtime_error("expected [x, y], got " + value.dump());
  }
  return {number(value[0], scope), number(value[1], scope)};
}

Rgba colour(const Json& value, const Scope& scope) {
  if (!value.is_string()) throw std::runtime_error("expected a colour, got " + value.dump());
  std::string text = value.get<std::string>();
  if (!text.empty() && text[0] == '$') {
    auto bound = scope.text(text.substr(1));
    if (!bound) throw std::runtime_error("unknown colour variable \"" + text + "\"");
    // The bound text goes through the same checks as a literal, so it may be a hex colour or
    // another '$' name.
    return colour(Json(*bound), scope);
  }
  if (text.empty() || text[0] != '#') {
    throw std::runtime_error("colour \"" + text + "\" must start with '#' or '$'");
  }
  return parseHex(text);
}

void checkMembers(const Json& object, std::initializer_list<const char*> allowed,
                  const std::string& what) {
  checkMembers(object, allowed, {}, what);
}

// Stops at the first member found in neither list, so a misspelt optional member is reported
// instead of silently falling back to its default.
void checkMembers(const Json& object, std::initializer_list<const char*> common,
                  std::initializer_list<const char*> own, const std::string& what) {
  if (!object.is_object()) throw std::runtime_error(what + " must be an object");
  for (const auto& [key, value] : object.items()) {
    if (!listed(common, key) && !listed(own, key)) {
      throw std::runtime_error(what + ": unknown member \"" + key + "\"");
    }
  }
}

}  // namespace artgen
