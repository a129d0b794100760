// Culling hidden quads from a draw list: which quad hides which (an opaque upright quad drawn
// later, or the opaque interior of a picture drawn later, a margin from its edges), which never
// hide anything, and what is kept in order.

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

// A picture of `size` pixels whose opaque interior a renderer found to be `interior`.
std::shared_ptr<const Texture> picture(Size size, Rect interior) {
  auto t = std::make_shared<const Texture>("p.png", "/p.png", size);
  t->markOpaqueInterior(interior);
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

// The quad under test, after what `first` adds and before the cover: dropped when hidden,
// kept otherwise.
void expectCase(const Case& c, const std::function<void(DrawList&)>& first) {
  constexpr float kMargin = 3;
  SCOPED_TRACE(c.what);
  DrawList list;
  first(list);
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

TEST(HiddenQuads, AQuadInsideAnOpaqueUprightQuadDrawnLaterIsDropped) {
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
    const bool before = std::string(c.what) == "a cover drawn before it";
    expectCase(c, [&](DrawList& l) {
      if (before) addCover(l, opaque);
    });
  }
}

TEST(HiddenQuads, AQuadInsideTheOpaqueInteriorOfAPictureDrawnLaterIsDropped) {
  // 100 x 100 pixels, opaque from (20, 10) to (80, 70) (from the top left): drawn at (100, 100)
  // it covers (122, 132) to (178, 188), the interior taken in by two texels.
  const auto framed = picture({100, 100}, {{20, 10}, {60, 60}});
  // Opaque over its top 60 rows, from edge to edge: not taken in at the picture's edges.
  const auto topOpaque = picture({100, 100}, {{0, 0}, {100, 60}});
  // An atlas of two frames of 100 x 100, opaque over its left 120 columns.
  const auto atlas = picture({200, 100}, {{0, 0}, {120, 100}});
  const auto frame = [&](float u0) {
    return [&, u0](DrawList& l) {
      l.addTextured(atlas, {{0, 0}, {100, 100}}, Affine::translation(100, 100), {},
                    {{u0, 0}, {1 - u0, 1}});
    };
  };
  const Case cases[] = {
      {"inside the interior by the margin",
       {{125.1f, 135.1f}, {49.8f, 49.8f}},
       [&](DrawList& l) { addCover(l, framed); },
       true},
      {"across the interior's left edge",
       {{124.9f, 135.1f}, {49.8f, 49.8f}},
       [&](DrawList& l) { addCover(l, framed); },
       false},
      {"across the interior's top edge",
       {{125.1f, 135.1f}, {49.8f, 50.1f}},
       [&](DrawList& l) { addCover(l, framed); },
       false},
      {"the interior at the picture's edges",
       {{103, 145.1f}, {94, 51.8f}},
       [&](DrawList& l) { addCover(l, topOpaque); },
       true},
      {"tinted",
       {{125.1f, 135.1f}, {49.8f, 49.8f}},
       [&](DrawList& l) {
         addCover(l, framed, {10, 200, 30, 255});
       },
       true},
      {"drawn translucent",
       {{125.1f, 135.1f}, {49.8f, 49.8f}},
       [&](DrawList& l) {
         addCover(l, framed, {255, 255, 255, 254});
       },
       false},
      // At half size, (111, 116) to (139, 144): two texels are one point.
      {"scaled down, inside",
       {{114.1f, 119.1f}, {21.8f, 21.8f}},
       [&](DrawList& l) {
         l.addTextured(framed, {{0, 0}, {100, 100}}, {0.5f, 0, 0, 0.5f, 100, 100}, {});
       },
       true},
      {"scaled down, across its right edge",
       {{114.1f, 119.1f}, {22.2f, 21.8f}},
       [&](DrawList& l) {
         l.addTextured(framed, {{0, 0}, {100, 100}}, {0.5f, 0, 0, 0.5f, 100, 100}, {});
       },
       false},
      {"turned",
       {{148, 158}, {4, 4}},
       [&](DrawList& l) {
         l.addTextured(framed, {{0, 0}, {100, 100}}, {0.99f, 0.14f, -0.14f, 0.99f, 100, 100}, {});
       },
       false},
      // The right frame shows columns 100 to 200, opaque up to 118 (taken in): (100, 100) to
      // (118, 200) on screen.
      {"the part of an atlas frame inside the interior",
       {{103, 103}, {11.9f, 94}},
       frame(0.5f),
       true},
      {"an atlas frame past the interior's edge", {{103, 103}, {12.1f, 94}}, frame(0.5f), false},
      {"an atlas frame outside the interior", {{120, 120}, {10, 10}}, frame(0.6f), false},
      {"a picture without an opaque interior",
       {{120, 120}, {10, 10}},
       [&](DrawList& l) {
         addCover(l, picture({100, 100}, {}));
       },
       false},
  };
  for (const Case& c : cases) expectCase(c, [](DrawList&) {});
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
