#pragma once
// Arithmetic expressions in recipe numbers: "0.3 + 0.7 * abs(cos(t * 10 * pi))".
// Operators + - * / % ^, parentheses, unary minus, a few functions; variables from a Scope.

#include <string>

#include "scope.h"

namespace artgen {

// Evaluates `text`; throws std::runtime_error naming the problem and its position.
double evaluate(const std::string& text, const Scope& scope);

}  // namespace artgen
