/*
 * Looks a name up in this scope and then outward through its parents, so an inner value hides an
 * outer one; numbers and texts are searched separately.
 */
#include "scope.h"

namespace artgen {

std::optional<double> Scope::number(const std::string& name) const {
  if (auto it = numbers_.find(name); it != numbers_.end()) return it->second;
  return parent_ ? parent_->number(name) : std::nullopt;
}

std::optional<std::string> Scope::text(const std::string& name) const {
  if (auto it = texts_.find(name); it != texts_.end()) return it->second;
  return parent_ ? parent_->text(name) : std::nullopt;
}

}  // namespace artgen
