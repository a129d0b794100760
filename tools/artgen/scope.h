#pragma once
// Variables visible to the expressions of a recipe: numbers and colour strings, looked up
// through a chain of nested scopes (picture, repeat, use).

#include <map>
#include <optional>
#include <string>

namespace artgen {

class Scope {
 public:
  explicit Scope(const Scope* parent = nullptr) : parent_(parent) {}

  void setNumber(const std::string& name, double value) { numbers_[name] = value; }
  void setText(const std::string& name, const std::string& value) { texts_[name] = value; }

  std::optional<double> number(const std::string& name) const;
  std::optional<std::string> text(const std::string& name) const;

 private:
  const Scope* parent_;
  std::map<std::string, double> numbers_;
  std::map<std::string, std::string> texts_;
};

}  // namespace artgen
