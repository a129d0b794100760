/*
 * Computes the value while parsing, without building a tree: each precedence level is a method
 * that calls the next tighter one and combines the doubles it returns. The methods share one
 * position in the text, which moves forward only. Parentheses and call arguments lead back to
 * sum(), the loosest level. An error throws at once, with the position reached.
 */
#include "expr.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace artgen {
namespace {

using Function = std::function<double(const std::vector<double>&)>;

struct FunctionInfo {
  std::size_t arity;
  Function apply;
};

// Built once, on first use. The lambdas index their arguments without a check and rely on call()
// having compared the count with arity.
const std::map<std::string, FunctionInfo>& functions() {
  static const std::map<std::string, FunctionInfo> table = {
      {"sin", {1, [](auto& a) { return std::sin(a[0]); }}},
      {"cos", {1, [](auto& a) { return std::cos(a[0]); }}},
      {"tan", {1, [](auto& a) { return std::tan(a[0]); }}},
      {"abs", {1, [](auto& a) { return std::abs(a[0]); }}},
      {"sqrt", {1, [](auto& a) { return std::sqrt(a[0]); }}},
      {"floor", {1, [](auto& a) { return std::floor(a[0]); }}},
      {"ceil", {1, [](auto& a) { return std::ceil(a[0]); }}},
      {"round", {1, [](auto& a) { return std::round(a[0]); }}},
      {"min", {2, [](auto& a) { return std::min(a[0], a[1]); }}},
      {"max", {2, [](auto& a) { return std::max(a[0], a[1]); }}},
      {"pow", {2, [](auto& a) { return std::pow(a[0], a[1]); }}},
      {"clamp", {3, [](auto& a) { return std::clamp(a[0], a[1], a[2]); }}},
      {"mix", {3, [](auto& a) { return a[0] + (a[1] - a[0]) * a[2]; }}},
  };
  return table;
}

// Recursive descent: sum := product (('+'|'-') product)*; product := power (('*'|'/'|'%')
// power)*; power := unary ('^' power)?; unary := '-' unary | primary.
class Parser {
 public:
  // Keeps references only, so the text and the scope must outlive the parser; evaluate() uses it
  // within a single expression.
  Parser(const std::string& text, const Scope& scope) : text_(text), scope_(scope) {}

  // Text left over after a full expression is an error: "1 2" stops after the 1 and reports
  // unexpected '2' at 2.
  double parseAll() {
    double value = sum();
    skipSpace();
    if (pos_ != text_.size()) fail("unexpected '" + std::string(1, text_[pos_]) + "'");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("expression \"" + text_ + "\": " + what + " at " +
                             std::to_string(pos_));
  }

  void skipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  // Skips spaces even when the character does not match, but consumes the character only on a
  // match, so callers can try one operator after another.
  bool accept(char c) {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // The loop makes the operators group from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3.
  double sum() {
    double value = product();
    for (;;) {
      if (accept('+')) {
        value += product();
      } else if (accept('-')) {
        value -= product();
      } else {
        return value;
      }
    }
  }

  double product() {
    double value = power();
    for (;;) {
      if (accept('*')) {
        value *= power();
      } else if (accept('/')) {
        value /= power();
      } else if (accept('%')) {
        // fmod keeps the sign of the left side, so -7 % 3 gives -1, not 2.
        value = std::fmod(value, power());
      } else {
        return value;
      }
    }
  }

  // The recursion on the right makes ^ group from the right: 2^3^2 is 2^9 = 512. The base comes
  // from unary(), so a minus binds tighter than ^ and -2^2 is 4. The exponent may carry its own
  // minus, as in 2^-1.
  double power() {
    double base = unary();
    return accept('^') ? std::pow(base, power()) : base;
  }

  double unary() { return accept('-') ? -unary() : primary(); }

  double primary() {
    skipSpace();
    if (accept('(')) {
      double value = sum();
      if (!accept(')')) fail("missing ')'");
      return value;
    }
    if (pos_ < text_.size() &&
        (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
      return number();
    }
    if (pos_ < text_.size() && (std::isalpha(static_cast<unsigned char>(text_[pos_])))) {
      return nameOrCall();
    }
    fail(pos_ < text_.size() ? "unexpected '" + std::string(1, text_[pos_]) + "'"
                             : "unexpected end");
  }

  double number() {
    std::size_t used = 0;
    // stod reads the longest number at the start of the rest and reports its length, so "2e3*x"
    // takes 2e3 and leaves pos_ on the '*'.
    double value = std::stod(text_.substr(pos_), &used);
    pos_ += used;
    return value;
  }

  std::string identifier() {
    std::size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

  // A following '(' decides for a function before any variable is looked up. Since pi is tested
  // before the scope, a variable of that name is never seen.
  double nameOrCall() {
    std::string name = identifier();
    if (accept('(')) return call(name);
    if (name == "pi") return std::numbers::pi;
    if (auto value = scope_.number(name)) return *value;
    fail("unknown variable '" + name + "'");
  }

  double call(const std::string& name) {
    auto it = functions().find(name);
    if (it == functions().end()) fail("unknown function '" + name + "'");
    std::vector<double> args;
    // Tests for ')' first because an empty list has no sum to parse; "min()" then fails on the
    // argument count instead of on a missing operand.
    if (!accept(')')) {
      do {
        args.push_back(sum());
      } while (accept(','));
      if (!accept(')')) fail("missing ')' after arguments of " + name);
    }
    if (args.size() != it->second.arity) {
      fail(name + " takes " + std::to_string(it->second.arity) + " arguments");
    }
    return it->second.apply(args);
  }

  const std::string& text_;
  const Scope& scope_;
  std::size_t pos_ = 0;
};

}  // namespace

double evaluate(const std::string& text, const Scope& scope) {
  return Parser(text, scope).parseAll();
}

}  // namespace artgen
