// Culling hidden quads from a draw list: which quad hides which (an opaque upright quad drawn
// later, a margin from its edges), which never hide anything, and what is kept in order.

#include "stage/hidden_quads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "stage/draw_list.h"
#include "stage/texture.h"

namespace stage {
namespace {

std::shared_ptr<const Texture> picture(bool opaque) {
  auto t = std::make_shared<const Texture>("p.png", "/p.png", Size{10, 10});
  if (opaque) t->markOpaque();
  return t;
}

// A list of a quad under test (marked by its red 7) and a cover of 100 x 100 at (100, 100)
// drawn after it; `cover` may change the cover.
struct Case {
  const char* what;
  Rect under;
  std::function<void(DrawList&)> cover;
  bool hidden;
};

void addCover(DrawList& list, std::shared_ptr<const Texture> tex, Color4 color = {}) {
  list.addTextured(std::move(tex), {{0, 0}, {100, 100}}, Affine::translation(100, 100), color);
}

TEST(HiddenQuads, AQuadInsideAnOpaqueUprightQuadDrawnLaterIsDropped) {
  constexpr float kMargin = 3;
  const auto opaque = picture(true), translucent = picture(false);
  const Case cases[] = {
      {"inside by the margin",
       {{103, 103}, {94, 94}},
       [&](DrawList& l) { addCover(l, opaque); },
       true},
      {"one hundredth closer to the left edge",
       {{102.99f, 103}, {94, 94}},
       [&](DrawList& l) { addCover(l, opaque); },
       false},
      {"one hundredth closer to the top edge",
       {{103, 103}, {94, 94.01f}},
       [&](DrawList& l) { addCover(l, opaque); },
       false},
      {"a solid cover",
       {{120, 120}, {10, 10}},
       [](DrawList& l) {
         l.addSolid({{100, 100}, {100, 100}}, {0, 0, 0, 255});
       },
       true},
      {"a translucent solid cover",
       {{120, 120}, {10, 10}},
       [](DrawList& l) {
         l.addSolid({{100, 100}, {100, 100}}, {0, 0, 0, 254});
       },
       false},
      {"a picture not known to be opaque",
       {{120, 120}, {10, 10}},
       [&](DrawList& l) { addCover(l, translucent); },
       false},
      {"an opaque picture drawn translucent",
       {{120, 120}, {10, 10}},
       [&](DrawList& l) {
         addCover(l, opaque, {255, 255, 255, 254});
       },
       false},
      {"an opaque picture tinted",
       {{120, 120}, {10, 10}},
       [&](DrawList& l) {
         addCover(l, opaque, {10, 200, 30, 255});
       },
       true},
      {"an additive cover",
       {{120, 120}, {10, 10}},
       [&](DrawList& l) {
         addCover(l, opaque);
         l.quads().back().additive = true;
       },
       false},
      {"a turned cover",
       {{140, 140}, {2, 2}},
       [&](DrawList& l) {
         l.addTextured(opaque, {{0, 0}, {100, 100}}, {0.99f, 0.14f, -0.14f, 0.99f, 150, 150}, {});
       },
       false},
      {"a mirrored cover",
       {{120, 120}, {10, 10}},
       [&](DrawList& l) {
         l.addTextured(opaque, {{0, 0}, {100, 100}}, {-1, 0, 0, 1, 200, 100}, {});
       },
       false},
      {"a cover drawn before it", {{120, 120}, {10, 10}}, [](DrawList&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    const bool before = std::string(c.what) == "a cover drawn before it";
    if (before) addCover(list, opaque);
    list.addSolid(c.under, {7, 0, 0, 255});
    c.cover(list);
    const std::size_t all = list.quads().size();
    const HiddenQuads dropped = cullHiddenQuads(list, kMargin);
    EXPECT_EQ(dropped.covered, c.hidden ? 1u : 0u);
    EXPECT_EQ(list.quads().size(), all - dropped.covered);
    const bool kept = std::any_of(list.quads().begin(), list.quads().end(),
                                  [](const DrawQuad& q) { return q.color.r == 7; });
    EXPECT_EQ(kept, !c.hidden);
  }
}

TEST(HiddenQuads, InvisibleQuadsAreDroppedAndTheRestKeepTheirOrder) {
  const auto opaque = picture(true);
  DrawList list;
  list.addSolid({{0, 0}, {10, 10}}, {1, 0, 0, 255});
  list.addSolid({{0, 0}, {10, 10}}, {2, 0, 0, 0});  // invisible
  list.addSolid({{300, 300}, {10, 10}}, {3, 0, 0, 255});
  list.addSolid({{20, 20}, {900, 600}}, {4, 0, 0, 128});
  list.quads().back().additive = true;
  list.addSolid({{500, 0}, {10, 10}}, {5, 0, 0, 255});
  list.addSolid({{290, 290}, {30, 30}}, {6, 0, 0, 255});  // covers 3
  list.addSolid({{0, 0}, {960, 640}}, {0, 0, 0, 0});      // a clear fade cover
  const HiddenQuads dropped = cullHiddenQuads(list, 3);
  EXPECT_EQ(dropped.invisible, 2u);
  EXPECT_EQ(dropped.covered, 1u);
  std::vector<int> order;
  for (const auto& q : list.quads()) order.push_back(q.color.r);
  EXPECT_EQ(order, (std::vector<int>{1, 4, 5, 6}));
  // A black cover over the whole screen leaves only itself.
  list.addSolid({{-10, -10}, {980, 660}}, {0, 0, 0, 255});
  EXPECT_EQ(cullHiddenQuads(list, 3).covered, 4u);
  EXPECT_EQ(list.quads().size(), 1u);
}

}  // namespace
}  // namespace stage
