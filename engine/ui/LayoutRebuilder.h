#pragma once

namespace Engine {

class RectTransform;

// Layout rebuilds. Marking finds the layout root (up through the chain of layout groups) and queues
// it for the Draw slot, where each dirty root rebuilds once.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Rebuilds the layout below and at this rect now.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Per axis, horizontal first: sizes bottom-up, then size fitters and groups top-down.
    static void Rebuild(RectTransform& root);
    // True while a rebuild runs: the sizes it sets mark nothing dirty.
    static bool rebuilding();
};

}  // namespace Engine
