#pragma once
// Reading recipe values: numbers or expressions, points, colours, and the check that an
// object holds only the members it may have.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "scope.h"

namespace artgen {

using Json = nlohmann::json;

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// A number, or a string expression evaluated in `scope`.
double number(const Json& value, const Scope& scope);
// The member `key` as a number, `fallback` when absent.
double number(const Json& object, const char* key, double fallback, const Scope& scope);
// The member `key` as a number; throws when absent.
double required(const Json& object, const char* key, const Scope& scope);
// [x, y] of numbers or expressions.
std::pair<double, double> point(const Json& value, const Scope& scope);
// "#rgb", "#rrggbb", "#rrggbbaa", or "$name" for a colour variable of the scope.
Rgba colour(const Json& value, const Scope& scope);
// Throws when `object` is not an object or has a member outside `allowed`.
void checkMembers(const Json& object, std::initializer_list<const char*> allowed,
                  const std::string& what);
// Same, allowing two lists (common members plus the members of one kind).
void checkMembers(const Json& object, std::initializer_list<const char*> common,
                  std::initializer_list<const char*> own, const std::string& what);

}  // namespace artgen
