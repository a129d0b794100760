/*
 * Reads SVG path text from left to right and turns each command into Cairo path calls. `run` picks
 * the command letter and `apply` consumes the numbers that command needs, so one letter followed
 * by several groups of numbers repeats. The reader keeps its own current point, sub-path start and
 * last control points, since relative coordinates and the smooth commands S and T are worked out
 * from them.
 */
#include "path_data.h"

#include <cctype>
#include <stdexcept>

namespace artgen {
namespace {

struct Pt {
  double x = 0, y = 0;
};

// Holds `d` by reference, so the string must outlive the reader; `appendSvgPath` runs it within
// one expression.
class PathReader {
 public:
  PathReader(cairo_t* cr, const std::string& d) : cr_(cr), d_(d) {}

  void run() {
    char command = 0;
    for (;;) {
      skipSeparators();
      if (pos_ >= d_.size()) return;
      if (std::isalpha(static_cast<unsigned char>(d_[pos_]))) {
        command = d_[pos_++];
      } else if (command == 0) {
        fail("path must start with a command");
      } else if (command == 'M') {
        // "M 0 0 10 0" moves to (0, 0) and then draws a line to (10, 0).
        command = 'L';  // numbers after a move continue as lines
      } else if (command == 'm') {
        command = 'l';
      }
      apply(command);
    }
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("path \"" + d_ + "\": " + what + " at " + std::to_string(pos_));
  }

  void skipSeparators() {
    while (pos_ < d_.size() &&
           (std::isspace(static_cast<unsigned char>(d_[pos_])) || d_[pos_] == ',')) {
      ++pos_;
    }
  }

  double num() {
    skipSeparators();
    std::size_t used = 0;
    try {
      // `stod` stops at the first character that cannot belong to the number, so "10-5" reads as
      // 10 and then -5 without a separator.
      double value = std::stod(d_.substr(pos_), &used);
      pos_ += used;
      return value;
    } catch (const std::exception&) {
      fail("expected a number");
    }
  }

  Pt pt(bool relative) {
    double x = num(), y = num();
    return relative ? Pt{cur_.x + x, cur_.y + y} : Pt{x, y};
  }

  void cubic(Pt c1, Pt c2, Pt end) {
    cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    lastCubic_ = c2;
    cur_ = end;
  }

  void quadratic(Pt q, Pt end) {
    // Cairo has only cubic curves, so the quadratic is raised to one: each control point lies two
    // thirds of the way from an end point to `q`. From (0, 0) with q (30, 60) to (60, 0) they are
    // (20, 40) and (40, 40).
    Pt c1{cur_.x + 2.0 / 3 * (q.x - cur_.x), cur_.y + 2.0 / 3 * (q.y - cur_.y)};
    Pt c2{end.x + 2.0 / 3 * (q.x - end.x), end.y + 2.0 / 3 * (q.y - end.y)};
    cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    lastQuad_ = q;
    cur_ = end;
  }

  static Pt mirror(Pt control, Pt around) {
    return {2 * around.x - control.x, 2 * around.y - control.y};
  }

  void apply(char command) {
    bool rel = std::islower(static_cast<unsigned char>(command));
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    Pt keepCubic = cur_, keepQuad = cur_;
    switch (upper) {
      case 'M':
        cur_ = start_ = pt(rel);
        cairo_move_to(cr_, cur_.x, cur_.y);
        break;
      case 'L':
        cur_ = pt(rel);
        cairo_line_to(cr_, cur_.x, cur_.y);
        break;
      case 'H':
        cur_.x = rel ? cur_.x + num() : num();
        cairo_line_to(cr_, cur_.x, cur_.y);
        break;
      case 'V':
        cur_.y = rel ? cur_.y + num() : num();
        cairo_line_to(cr_, cur_.x, cur_.y);
        break;
      case 'C': {
        Pt c1 = pt(rel), c2 = pt(rel), end = pt(rel);
        cubic(c1, c2, end);
        previous_ = 'C';
        return;
      }
      case 'S': {
        // Only a preceding C or S gives a control point to mirror; after other commands the curve
        // starts from the current point itself.
        Pt c1 = previous_ == 'C' ? mirror(lastCubic_, cur_) : cur_;
        Pt c2 = pt(rel), end = pt(rel);
        cubic(c1, c2, end);
        previous_ = 'C';
        return;
      }
      case 'Q': {
        Pt q = pt(rel), end = pt(rel);
        quadratic(q, end);
        previous_ = 'Q';
        return;
      }
      case 'T': {
        Pt q = previous_ == 'Q' ? mirror(lastQuad_, cur_) : cur_;
        quadratic(q, pt(rel));
        previous_ = 'Q';
        return;
      }
      case 'Z':
        cairo_close_path(cr_);
        // A relative command after Z counts from the start of the closed sub-path.
        cur_ = start_;
        break;
      default:
        fail(std::string("unknown command '") + command + "'");
    }
    lastCubic_ = keepCubic;
    lastQuad_ = keepQuad;
    previous_ = upper;
  }

  cairo_t* cr_;
  const std::string& d_;
  std::size_t pos_ = 0;
  Pt cur_, start_, lastCubic_, lastQuad_;
  char previous_ = 0;
};

}  // namespace

void appendSvgPath(cairo_t* cr, const std::string& d) { PathReader(cr, d).run(); }

}  // namespace artgen
