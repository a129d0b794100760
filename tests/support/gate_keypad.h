#pragma once
// Answering the parental gate as a grown-up does: read the sum from the pictures of its
// question ("grownups/gate/number23.png", "grownups/gate/plus41.png") and type the digits of
// the answer on its keypad. Header-only.

#include <string>
#include <vector>

#include "stage/node.h"
#include "stage/scene.h"
#include "stage/sprite.h"
#include "stage/texture.h"

namespace stagetest {

// The number at the end of a picture's name ("plus41.png" gives 41); -1 without one.
inline int numberInPictureName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  std::size_t start = dot;
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  return dot == std::string::npos || start == dot ? -1 : std::stoi(name.substr(start, dot - start));
}

inline int numberShownBy(stage::Scene* scene, const char* name) {
  auto* line =
      scene != nullptr ? dynamic_cast<stage::Sprite*>(scene->findShallowest(name)) : nullptr;
  if (line == nullptr || line->texture() == nullptr) return -1;
  return numberInPictureName(line->texture()->name());
}

// The answer to the sum the gate shows.
inline int gateAnswer(stage::Scene* scene) {
  return numberShownBy(scene, "gateFirstNumber") + numberShownBy(scene, "gateSecondNumber");
}

// The keys that type `answer`, a two-digit number: {"gateKey6", "gateKey4"} for 64.
inline std::vector<std::string> gateKeysFor(int answer) {
  return {"gateKey" + std::to_string(answer / 10), "gateKey" + std::to_string(answer % 10)};
}

// A wrong answer: every sum is at least 20, so 11 never passes.
inline std::vector<std::string> gateKeysOfAWrongAnswer() { return {"gateKey1", "gateKey1"}; }

}  // namespace stagetest
