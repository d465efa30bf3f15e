#pragma once
// The UI layout pass. MarkLayoutForRebuild records a request to lay a rectangle out again; the requests
// run in Canvas::ForceUpdateCanvases (or RebuildPending). ForceRebuildLayoutImmediate lays the tree out
// at once: layout
// elements compute their inputs (children first), then controllers set widths, then heights (parents
// first).
#include "engine/RectTransform.h"

#include <vector>

namespace engine {

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void ForceRebuildLayoutImmediate(RectTransform* rect);

    // Rectangles with a pending request, oldest first; RebuildPending runs and clears them.
    static std::vector<RectTransform*> PendingRebuilds();
    static void RebuildPending();
    // How many rebuild requests were made for a rectangle since the boot (tests).
    static int RequestCount(const RectTransform* rect);
};

} // namespace engine
