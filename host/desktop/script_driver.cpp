// ScriptDriver: the commands of a script carried out on the stage.

#include "script_driver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

#include "node_points.h"
#include "script_parser.h"
#include "stage/application.h"
#include "stage/scene.h"
#include "stage/stage.h"
#include "usable_cores.h"

namespace stablestyle::desktop {

using stage::TouchPhase;
using stage::Vec2;

// Carries out a parsed script on the stage, one command after another. applyPresets() handles the
// leading store commands and returns the index from which run() is to go on; run() passes each
// command to execute(), which steps frames, sends touches and keys, or takes shots. Strokes and
// single touches share down_ and finger_, which touch() keeps up to date. Shots may be written in
// the background, so run() ends by collecting their result in finishShots().
std::size_t ScriptDriver::applyPresets(const Script& script) {
  std::size_t n = 0;
  while (n < script.size() && script[n].kind == CommandKind::store) store(script[n++]);
  return n;
}

bool ScriptDriver::run(const Script& script, std::size_t first, ScriptError& error) {
  bool ok = true;
  // A run that finishes early ends the script without an error, whatever commands remain.
  for (std::size_t i = first; i < script.size() && !loop_.finished(); ++i) {
    std::string problem;
    if (!execute(script[i], problem)) {
      error = {script[i].line, std::string(commandName(script[i].kind)) + ": " + problem};
      ok = false;
      break;
    }
    // Leaves ok true: finishShots() below supplies both the error and the false result.
    if (writer_ && writer_->failed()) break;
  }
  // A shot that failed came before any later command's failure.
  return finishShots(error) && ok;
}

bool ScriptDriver::finishShots(ScriptError& error) {
  if (!writer_) return true;
  const std::optional<ShotWriter::Failure> failure = writer_->finish();
  if (!failure) return true;
  // After the game quit nothing more is traced: the error then reaches stderr only.
  if (!stage_.isEnded()) {
    stage_.log().error("renderer: cannot write a frame: %s", failure->reason.c_str());
  }
  error = {failure->line,
           std::string(commandName(CommandKind::shot)) + ": cannot write " + failure->path};
  return false;
}

// A wait longer than a long can count is as good as endless (and converting it would be
// undefined).
long ScriptDriver::framesFor(double seconds) const {
  // Rounds up, so 0.51 s at 1/60 s a frame (30.6) takes 31 frames. The small subtraction keeps a
  // quotient that rounding left just above a whole number from costing an extra frame.
  const double frames = std::ceil(seconds / stage_.animationInterval() - 1e-6);
  constexpr auto most = std::numeric_limits<long>::max();
  // The comparison is strict because a 64-bit maximum rounds up to 2^63 as a double, which no long
  // can hold.
  return frames < static_cast<double>(most) ? static_cast<long>(std::max(frames, 0.0)) : most;
}

bool ScriptDriver::execute(const ScriptCommand& c, std::string& error) {
  switch (c.kind) {
    case CommandKind::wait:
      frames(framesFor(c.seconds));
      return true;
    case CommandKind::frames:
      frames(c.count);
      return true;
    case CommandKind::down:
    case CommandKind::move:
    case CommandKind::up:
    case CommandKind::cancel:
      return executeTouch(c, error);
    case CommandKind::tap:
    case CommandKind::drag:
    case CommandKind::rub:
      return executeStroke(c, error);
    case CommandKind::key:
      // Press and release reach the stage with no frame between them.
      stage_.key(static_cast<stage::KeyCode>(c.keyCode), true);
      stage_.key(static_cast<stage::KeyCode>(c.keyCode), false);
      return true;
    case CommandKind::background:
      app_.didEnterBackground(stage_);
      return true;
    case CommandKind::foreground:
      app_.willEnterForeground(stage_);
      return true;
    case CommandKind::shot:
      return shot(c.word, c.line, error);
    case CommandKind::store:
      store(c);
      return true;
  }
  return true;
}

bool ScriptDriver::executeTouch(const ScriptCommand& c, std::string& error) {
  if (c.kind == CommandKind::down) {
    if (down_) {
      error = "the finger is down already";
      return false;
    }
    auto at = resolve(c.p1, error);
    if (!at) return false;
    touch(TouchPhase::began, *at);
    return true;
  }
  if (!down_) {
    error = "the finger is not down";
    return false;
  }
  if (c.kind == CommandKind::move) {
    auto at = resolve(c.p1, error);
    if (!at) return false;
    touch(TouchPhase::moved, *at);
  } else {
    // up and cancel carry no point of their own, so the finger leaves from its last position.
    touch(c.kind == CommandKind::up ? TouchPhase::ended : TouchPhase::cancelled, finger_);
  }
  return true;
}

// tap, drag and rub: a whole stroke from touch-down to lift; the target is found once the
// finger is down.
bool ScriptDriver::executeStroke(const ScriptCommand& c, std::string& error) {
  if (down_) {
    error = "the finger is down already (lift it with up first)";
    return false;
  }
  auto from = resolve(c.p1, error);
  if (!from) return false;
  touch(TouchPhase::began, *from);
  if (c.kind == CommandKind::tap) {
    touch(TouchPhase::ended, *from);
    return true;
  }
  auto to = resolve(c.p2, error);
  if (!to) {
    // Ends the stroke already begun, so neither the stage nor down_ is left with a finger down
    // after the error.
    touch(TouchPhase::cancelled, *from);
    return false;
  }
  if (c.kind == CommandKind::drag) {
    for (long i = 1; i <= c.count; ++i) {
      // Runs from 1/count to 1, so the last move lands on the target: from x 0 to 100 in 10 steps
      // the moves go to 10, 20 and so on to 100.
      const float t = static_cast<float>(i) / static_cast<float>(c.count);
      touch(TouchPhase::moved, *from + (*to - *from) * t);
    }
  } else {
    touch(TouchPhase::moved, *to);
    for (long i = 0; i < c.count; ++i) {
      // Eight points 45 degrees apart, repeated as long as count lasts: i = 0 is offset by (8, 0),
      // i = 2 by about (0, 8).
      const double a = 2 * std::numbers::pi * static_cast<double>(i % 8) / 8;
      touch(TouchPhase::moved, *to + Vec2{static_cast<float>(std::cos(a)) * kRubRadius,
                                          static_cast<float>(std::sin(a)) * kRubRadius});
    }
  }
  // Lifts where the last move left the finger; after a rub with moves that is a point on the
  // circle, not the target itself.
  touch(TouchPhase::ended, finger_);
  return true;
}

bool ScriptDriver::shot(const std::string& file, int line, std::string& error) {
  // Asked for before drawNow(), since the request concerns the next frame drawn and that frame is
  // the one the shot takes.
  stage_.keepNextFrame();
  if (!stage_.hasPixels() || !loop_.drawNow()) {
    stage_.log().warning("shot %s skipped: this run draws no pixels", file.c_str());
    // A skipped shot counts as success, so the same script can run where nothing is drawn.
    return true;
  }
  const std::filesystem::path path = std::filesystem::path(shotsDir_) / file;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!writer_) writer_ = std::make_unique<ShotWriter>(shotWritersFor(usableCores()));
  // A renderer that can copy its frame out fills the writer's buffer, and submit() queues it,
  // waiting if the queue is full. Otherwise the renderer writes the file here and a failure is
  // known at once.
  if (stage_.copyLastFrame(writer_->frame())) {
    writer_->submit(path.string(), line);
  } else if (!stage_.writeLastFrame(path.string())) {
    error = "cannot write " + path.string();
    return false;
  }
  // For a queued shot this is logged before the file is known to be written; a later failure comes
  // out through finishShots().
  stage_.log().info("shot: %s", path.string().c_str());
  return true;
}

void ScriptDriver::store(const ScriptCommand& c) {
  stage::Settings& s = stage_.settings();
  // The type held by the value picks the setter; whatever is not bool, int or float goes to
  // setString.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          s.setBool(c.word, v);
        } else if constexpr (std::is_same_v<T, int>) {
          s.setInt(c.word, v);
        } else if constexpr (std::is_same_v<T, float>) {
          s.setFloat(c.word, v);
        } else {
          s.setString(c.word, v);
        }
      },
      c.value);
}

void ScriptDriver::frames(long count) {
  // Checking finished() before each frame lets even an endless wait stop when the game quits or
  // the window closes. A count of zero or less does nothing.
  for (long i = 0; i < count && !loop_.finished(); ++i) loop_.frame();
}

std::optional<Vec2> ScriptDriver::resolve(const ScriptPoint& p, std::string& error) const {
  return resolvePoint(p, stage_.runningScene(), error);
}

void ScriptDriver::touch(TouchPhase phase, Vec2 at) {
  // Every touch of the script passes through here, so down_ and finger_ match what the stage was
  // last told: began and moved leave the finger down, ended and cancelled lift it.
  down_ = phase == TouchPhase::began || phase == TouchPhase::moved;
  finger_ = at;
  stage_.touch(phase, 0, at);
}

}  // namespace stablestyle::desktop
