#pragma once
// The drawing visit of a node tree.

namespace stage {

class DrawList;
class Node;

// Appends the quads of the visible tree under `root` to `out` in drawing order: children of
// negative local z-order before their parent, then the parent, then the others (ascending
// local z, ties in order of addition); then a stable sort by global z-order. Opacity and
// colour cascade down the tree.
void visitForDrawing(const Node& root, DrawList& out);

}  // namespace stage
