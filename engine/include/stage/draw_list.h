#pragma once
// What one frame draws, in drawing order: textured or solid quads and web-view panels.
// The stage fills it by visiting the running scene; a Renderer backend consumes it.

#include <memory>
#include <string>
#include <vector>

#include "stage/color.h"
#include "stage/geometry.h"

namespace stage {

class Texture;

struct DrawQuad {
  std::shared_ptr<const Texture> texture;  // null: a solid quad of `color`
  // Corners in design space: bottom left, bottom right, top right, top left.
  Vec2 corners[4];
  // Part of the texture shown, in 0..1 texture coordinates (origin top left).
  Rect uv{{0, 0}, {1, 1}};
  Color4 color;              // tint with alpha
  bool axisAligned = false;  // no rotation or skew: a renderer may take a faster path
  bool additive = false;     // additive blending (particles)
};

struct WebViewPanel {
  Rect frame;  // design space
  std::string url;
};

class DrawList {
 public:
  void add(DrawQuad q) { quads_.push_back(std::move(q)); }
  void addWebView(WebViewPanel p) { webViews_.push_back(std::move(p)); }
  // A quad of `color` covering `r` in design space.
  void addSolid(const Rect& r, Color4 color);
  // A textured quad: the rectangle `local` of node space mapped by `world`.
  void addTextured(std::shared_ptr<const Texture> tex, const Rect& local, const Affine& world,
                   Color4 color, Rect uv = {{0, 0}, {1, 1}});
  const std::vector<DrawQuad>& quads() const { return quads_; }
  // For the stage's global z-order pass, which reorders what a visit emitted.
  std::vector<DrawQuad>& quads() { return quads_; }
  const std::vector<WebViewPanel>& webViews() const { return webViews_; }
  // The statistics overlay's line, drawn over everything in the bottom-left corner; empty when
  // the overlay is off.
  void setStatsText(std::string text) { statsText_ = std::move(text); }
  const std::string& statsText() const { return statsText_; }
  void clear() {
    quads_.clear();
    webViews_.clear();
    statsText_.clear();
  }

  // Storage the drawing visit and the culling of hidden quads reuse from frame to frame, so
  // that a frame allocates nothing: the runs of quads each node emitted with its global
  // z-order, the reordered quads, the boxes of covering quads and which quads are hidden.
  // Not part of what is drawn.
  struct ZRun {
    float globalZ;
    std::size_t begin, end;
  };
  struct VisitScratch {
    std::vector<ZRun> runs;
    std::vector<DrawQuad> reordered;
    std::vector<Rect> covers;
    std::vector<bool> hidden;
  };
  VisitScratch& visitScratch() { return scratch_; }

 private:
  VisitScratch scratch_;
  std::vector<DrawQuad> quads_;
  std::vector<WebViewPanel> webViews_;
  std::string statsText_;
};

}  // namespace stage
