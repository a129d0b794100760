// The drawing visit: world transforms and cascaded colour go down the tree; each node's own
// quads are filed with its global z-order, and a stable sort of those files orders the frame.

#include "draw_visit.h"

#include <algorithm>
#include <vector>

#include "stage/draw_list.h"
#include "stage/node.h"

namespace stage {

namespace {

class DrawingVisit {
 public:
  explicit DrawingVisit(DrawList& out)
      : out_(out), start_(out.quads().size()), runs_(out.visitScratch().runs) {
    runs_.clear();
  }

  void visit(const Node& n, const Affine& parentWorld, Color4 parentColor) {
    if (!n.isVisible()) return;
    const Affine world = parentWorld * n.nodeToParentTransform();
    const Color3 tint = n.color();
    const Color4 color{mulChannel(parentColor.r, tint.r), mulChannel(parentColor.g, tint.g),
                       mulChannel(parentColor.b, tint.b), mulChannel(parentColor.a, n.opacity())};
    const auto& kids = n.sortedChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) visit(*kids[i], world, color);
    const std::size_t begin = out_.quads().size();
    n.draw(out_, world, color);
    const std::size_t end = out_.quads().size();
    if (end > begin) {
      runs_.push_back({n.globalZOrder(), begin, end});
      if (n.globalZOrder() != 0) anyGlobalZ_ = true;
    }
    for (; i < kids.size(); ++i) visit(*kids[i], world, color);
  }

  // Reorders the emitted runs of quads by global z-order (stable) when any node has one.
  void finish() {
    if (!anyGlobalZ_) return;
    // Ties keep the order of the visit (a run's first quad), which makes the sort stable
    // without the buffer std::stable_sort allocates.
    std::sort(runs_.begin(), runs_.end(), [](const Run& l, const Run& r) {
      return l.globalZ < r.globalZ || (l.globalZ == r.globalZ && l.begin < r.begin);
    });
    auto& quads = out_.quads();
    auto& sorted = out_.visitScratch().reordered;
    sorted.clear();
    for (const Run& run : runs_) {
      for (std::size_t q = run.begin; q < run.end; ++q) sorted.push_back(std::move(quads[q]));
    }
    quads.resize(start_);
    for (auto& q : sorted) quads.push_back(std::move(q));
    sorted.clear();
  }

 private:
  using Run = DrawList::ZRun;
  DrawList& out_;
  std::size_t start_;
  std::vector<Run>& runs_;
  bool anyGlobalZ_ = false;
};

}  // namespace

void visitForDrawing(const Node& root, DrawList& out) {
  DrawingVisit visit(out);
  visit.visit(root, Affine::identity(), Color4{255, 255, 255, 255});
  visit.finish();
}

}  // namespace stage
