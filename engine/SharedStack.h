#pragma once
// A stack whose copies cost the same whatever its depth, for passes that
// snapshot their structural state at every conditional-compilation
// directive.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kavo::formatter {

// A stack whose copies share their entries, so that a copy costs the same
// whatever the depth: conditional-compilation frames snapshot the structural
// state at every {$IF...}, {$ELSE} and {$ENDIF} line. The entries are nodes
// of an arena that all copies share; only the top ever changes, and a changed
// top is a new node, so no copy sees another's change. Every node carries a
// summary of itself and all entries below it (TSummary::Of).
template <typename T, typename TSummary>
class TSharedStack {
public:
    size_t size() const { return FTop < 0 ? 0 : size_t(Node(FTop).Depth) + 1; }
    bool empty() const { return FTop < 0; }
    const T& back() const { return Node(FTop).Value; }
    // The summary of the whole stack (a default one when it is empty).
    TSummary Summary() const { return FTop < 0 ? TSummary() : Node(FTop).Sum; }

    void push_back(const T& v)
    {
        if (!FArena) FArena = std::make_shared<std::vector<TNode>>();
        DropUnreachable();
        const TNode* below = FTop < 0 ? nullptr : &Node(FTop);
        const int32_t depth = below ? below->Depth + 1 : 0;
        TNode n{v, TSummary::Of(below ? &below->Sum : nullptr, v, size_t(depth)), FTop, depth};
        FArena->push_back(std::move(n));
        FTop = int32_t(FArena->size() - 1);
    }

    void pop_back()
    {
        if (FTop < 0) return;
        FTop = Node(FTop).Parent;
        DropUnreachable();
    }

    // Applies AChange to the top entry (which must exist).
    template <typename F> void ChangeBack(F AChange)
    {
        T v = back();
        AChange(v);
        pop_back();
        push_back(v);
    }

    // Walking down from the top: node handles (arena indices, -1 below the bottom).
    int32_t TopNode() const { return FTop; }
    int32_t NodeBelow(int32_t ANode) const { return Node(ANode).Parent; }
    const T& NodeValue(int32_t ANode) const { return Node(ANode).Value; }
    // The entry at a stack index, reached from the top.
    const T& At(size_t AIndex) const
    {
        int32_t n = FTop;
        for (size_t i = size(); i-- > AIndex + 1;) n = Node(n).Parent;
        return Node(n).Value;
    }

private:
    struct TNode {
        T Value;
        TSummary Sum;
        int32_t Parent;
        int32_t Depth;
    };

    const TNode& Node(int32_t i) const { return (*FArena)[size_t(i)]; }

    // Nodes above the top are garbage once no other copy can reach them
    // (the indices along a chain increase towards its top).
    void DropUnreachable()
    {
        if (FArena && FArena.use_count() == 1 && FArena->size() > size_t(FTop + 1)) FArena->resize(size_t(FTop + 1));
    }

    std::shared_ptr<std::vector<TNode>> FArena;
    int32_t FTop = -1;
};

// For a stack that needs no summary.
struct TNoSummary {
    template <typename T> static TNoSummary Of(const TNoSummary*, const T&, size_t) { return {}; }
};

} // namespace kavo::formatter
