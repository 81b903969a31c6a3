// The spatial index of instances: a Guttman R-tree over inclusive integer
// rectangles with the quadratic split, whose leaves carry data pointers.
// Nodes come from a pool of fixed-size blocks with a free list, so a tree
// that churns (instances moving every step) allocates nothing once warm.
//
// What must stay true: every leaf entry lies under branches whose rectangles
// cover it; every node but the root holds between kMinNodes and kMaxNodes
// entries; a leaf entry is found for removal by its data pointer alone (its
// rectangle only guides the descent); blocks are freed only with the tree.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

struct RTreeRect {
    int32_t minX;
    int32_t minY;
    int32_t maxX;
    int32_t maxY;
};

inline bool operator==(const RTreeRect& a, const RTreeRect& b) {
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

// Inclusive bounds: rectangles that share an edge pixel overlap.
inline bool RTreeRect_Overlaps(const RTreeRect& a, const RTreeRect& b) {
    return a.maxX >= b.minX && b.maxX >= a.minX && a.maxY >= b.minY && b.maxY >= a.minY;
}

// The segment's own box against a rectangle. Unlike the sloped test below
// it can only fail for a rectangle when it fails for every rectangle inside
// it, so internal nodes use it and never hide an entry the sloped test would
// accept.
inline bool RTreeRect_MeetsSegmentBox(const RTreeRect& r, int32_t x0, int32_t y0, int32_t dx, int32_t dy) {
    int64_t xEnd = static_cast<int64_t>(x0) + dx;
    int64_t yEnd = static_cast<int64_t>(y0) + dy;
    if (!(static_cast<int64_t>(x0) < static_cast<int64_t>(r.maxX) + 1)) return false;
    if (!(xEnd >= r.minX)) return false;
    int64_t yLo = std::min<int64_t>(y0, yEnd);
    int64_t yHi = std::max<int64_t>(y0, yEnd);
    if (!(yLo < static_cast<int64_t>(r.maxY) + 1)) return false;
    return yHi >= r.minY;
}

// The broad-phase test of a segment from (x0, y0) with extent (dx >= 0, dy)
// against a leaf entry: the segment's box, then its y range over the
// rectangle's columns, walked with a slope of (dy + 1) / (dx + 1) pixels.
inline bool RTreeRect_MeetsSegment(const RTreeRect& r, int32_t x0, int32_t y0, int32_t dx, int32_t dy) {
    if (!RTreeRect_MeetsSegmentBox(r, x0, y0, dx, dy)) return false;
    int64_t xEnd = static_cast<int64_t>(x0) + dx;
    int64_t yEnd = static_cast<int64_t>(y0) + dy;
    float yLeft = static_cast<float>(y0);
    if (x0 < r.minX) {
        yLeft = static_cast<float>(y0) + static_cast<float>(dy + 1) / static_cast<float>(dx + 1) *
                                             static_cast<float>(static_cast<int64_t>(r.minX) - x0);
    }
    float yRight = static_cast<float>(yEnd);
    if (xEnd > r.maxX) {
        float span = static_cast<float>(xEnd - std::max<int64_t>(r.minX, x0) + 1);
        yRight -= (static_cast<float>(yEnd) - yLeft + 1.0f) / span * static_cast<float>(xEnd - r.maxX);
    }
    float lo = std::min(yLeft, yRight);
    float hi = std::max(yLeft, yRight);
    return lo < static_cast<float>(r.maxY) + 1.0f && hi >= static_cast<float>(r.minY);
}

template <typename DataT, typename AreaT = float, int kMaxNodes = 6, int kMinNodes = 2> class RTree {
public:
    // Answer false to stop the whole search.
    using Visitor = bool (*)(DataT data, void* user);

    explicit RTree(int32_t blockSize = 1024) : m_blockSize(blockSize > 0 ? blockSize : 1024) {
        m_root = AllocNode();
        m_root->level = 0;
    }
    ~RTree() {
        for (Node* block : m_blocks)
            delete[] block;
    }
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    void Insert(const RTreeRect& rect, DataT data) {
        Branch branch{};
        branch.rect = rect;
        branch.data = data;
        InsertAtLevel(branch, 0);
    }

    // True when the entry was not found.
    bool Remove(const RTreeRect& rect, DataT data) {
        std::vector<Node*> reinsert;
        if (RemoveRec(rect, data, m_root, reinsert)) return true;
        // Orphans go back in at the level they came from; leaves hold data,
        // internal nodes their subtrees.
        for (Node* orphan : reinsert) {
            for (int i = 0; i < orphan->count; ++i)
                InsertAtLevel(orphan->branch[i], orphan->level);
            FreeNode(orphan);
        }
        if (m_root->count == 1 && m_root->level > 0) {
            Node* child = m_root->branch[0].child;
            FreeNode(m_root);
            m_root = child;
        }
        return false;
    }

    int32_t Search(const RTreeRect& rect, Visitor visitor, void* user) const {
        int32_t hits = 0;
        SearchRec(m_root, rect, visitor, user, hits);
        return hits;
    }

    int32_t SearchSegment(int32_t x0, int32_t y0, int32_t dx, int32_t dy, Visitor visitor, void* user) const {
        int32_t hits = 0;
        SegmentRec(m_root, x0, y0, dx, dy, visitor, user, hits);
        return hits;
    }

    // The cover of every entry (a degenerate rectangle when empty).
    RTreeRect Cover() const { return NodeCover(m_root); }
    int32_t RootLevel() const { return m_root->level; }
    int32_t RootCount() const { return m_root->count; }
    int32_t BlockCount() const { return static_cast<int32_t>(m_blocks.size()); }
    // Nodes in use (a check of the pool's bookkeeping).
    int32_t NodesInUse() const { return m_nodesInUse; }

    // Walks the structure and answers false when a node breaks the fill or
    // cover rules (for tests).
    bool CheckStructure() const { return CheckRec(m_root, true); }

private:
    struct Node;
    struct Branch {
        RTreeRect rect;
        Node* child;
        DataT data;
    };
    struct Node {
        int32_t count;
        int32_t level;
        Branch branch[kMaxNodes];
        Node* nextFree;
    };

    static AreaT Area(const RTreeRect& r) {
        return static_cast<AreaT>(static_cast<AreaT>(r.maxX) - static_cast<AreaT>(r.minX)) *
               static_cast<AreaT>(static_cast<AreaT>(r.maxY) - static_cast<AreaT>(r.minY));
    }
    static RTreeRect Combine(const RTreeRect& a, const RTreeRect& b) {
        return RTreeRect{std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                         std::max(a.maxY, b.maxY)};
    }
    static RTreeRect NodeCover(const Node* node) {
        if (node->count == 0) return RTreeRect{0, 0, 0, 0};
        RTreeRect r = node->branch[0].rect;
        for (int i = 1; i < node->count; ++i)
            r = Combine(r, node->branch[i].rect);
        return r;
    }

    Node* AllocNode() {
        Node* node = nullptr;
        if (m_freeList != nullptr) {
            node = m_freeList;
            m_freeList = node->nextFree;
        } else {
            if (m_blocks.empty() || m_nextUnused >= m_blockSize) {
                m_blocks.push_back(new Node[static_cast<size_t>(m_blockSize)]);
                m_nextUnused = 0;
            }
            node = &m_blocks.back()[m_nextUnused++];
        }
        node->count = 0;
        node->level = 0;
        node->nextFree = nullptr;
        ++m_nodesInUse;
        return node;
    }
    void FreeNode(Node* node) {
        node->count = 0;
        node->level = -1;
        node->nextFree = m_freeList;
        m_freeList = node;
        --m_nodesInUse;
    }

    void InsertAtLevel(const Branch& branch, int32_t level) {
        Node* split = nullptr;
        if (InsertRec(branch, m_root, &split, level)) {
            Node* root = AllocNode();
            root->level = m_root->level + 1;
            root->branch[0] = Branch{NodeCover(m_root), m_root, DataT{}};
            root->branch[1] = Branch{NodeCover(split), split, DataT{}};
            root->count = 2;
            m_root = root;
        }
    }

    // True when node split; *split then receives the new sibling.
    bool InsertRec(const Branch& branch, Node* node, Node** split, int32_t level) {
        if (node->level > level) {
            int i = PickBranch(branch.rect, node);
            Node* other = nullptr;
            if (!InsertRec(branch, node->branch[i].child, &other, level)) {
                node->branch[i].rect = Combine(branch.rect, node->branch[i].rect);
                return false;
            }
            node->branch[i].rect = NodeCover(node->branch[i].child);
            Branch added{NodeCover(other), other, DataT{}};
            return AddBranch(added, node, split);
        }
        return AddBranch(branch, node, split);
    }

    bool AddBranch(const Branch& branch, Node* node, Node** split) {
        if (node->count < kMaxNodes) {
            node->branch[node->count++] = branch;
            return false;
        }
        SplitNode(node, branch, split);
        return true;
    }

    // Least growth, then least area, then the first.
    int PickBranch(const RTreeRect& rect, const Node* node) const {
        int best = 0;
        AreaT bestIncrease = 0;
        AreaT bestArea = 0;
        for (int i = 0; i < node->count; ++i) {
            AreaT area = Area(node->branch[i].rect);
            AreaT increase = Area(Combine(rect, node->branch[i].rect)) - area;
            if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea)) {
                best = i;
                bestIncrease = increase;
                bestArea = area;
            }
        }
        return best;
    }

    void SplitNode(Node* node, const Branch& extra, Node** split) {
        constexpr int kTotal = kMaxNodes + 1;
        Branch all[kTotal];
        for (int i = 0; i < kMaxNodes; ++i)
            all[i] = node->branch[i];
        all[kMaxNodes] = extra;
        int group[kTotal];
        for (int& g : group)
            g = -1;
        int count[2] = {0, 0};
        RTreeRect cover[2] = {};
        AreaT area[2] = {0, 0};
        auto classify = [&](int i, int g) {
            group[i] = g;
            cover[g] = count[g] == 0 ? all[i].rect : Combine(all[i].rect, cover[g]);
            area[g] = Area(cover[g]);
            ++count[g];
        };

        // Seeds: the pair that wastes most.
        int seed0 = 0, seed1 = 1;
        AreaT worst = 0;
        bool first = true;
        for (int a = 0; a < kTotal - 1; ++a) {
            for (int b = a + 1; b < kTotal; ++b) {
                AreaT waste = Area(Combine(all[a].rect, all[b].rect)) - Area(all[a].rect) - Area(all[b].rect);
                if (first || waste > worst) {
                    worst = waste;
                    seed0 = a;
                    seed1 = b;
                    first = false;
                }
            }
        }
        classify(seed0, 0);
        classify(seed1, 1);

        while (count[0] + count[1] < kTotal && count[0] < kTotal - kMinNodes &&
               count[1] < kTotal - kMinNodes) {
            AreaT biggest = -1;
            int chosen = -1, chosenGroup = 0;
            for (int i = 0; i < kTotal; ++i) {
                if (group[i] != -1) continue;
                AreaT grow0 = Area(Combine(all[i].rect, cover[0])) - area[0];
                AreaT grow1 = Area(Combine(all[i].rect, cover[1])) - area[1];
                AreaT diff = grow1 - grow0;
                int g = 0;
                if (diff < 0) {
                    g = 1;
                    diff = -diff;
                }
                if (chosen < 0 || diff > biggest || (diff == biggest && count[g] < count[chosenGroup])) {
                    biggest = diff;
                    chosen = i;
                    chosenGroup = g;
                }
            }
            classify(chosen, chosenGroup);
        }
        if (count[0] + count[1] < kTotal) {
            int rest = count[0] >= kTotal - kMinNodes ? 1 : 0;
            for (int i = 0; i < kTotal; ++i)
                if (group[i] == -1) classify(i, rest);
        }

        Node* sibling = AllocNode();
        sibling->level = node->level;
        node->count = 0;
        for (int i = 0; i < kTotal; ++i) {
            if (group[i] == 0) {
                node->branch[node->count++] = all[i];
            } else {
                sibling->branch[sibling->count++] = all[i];
            }
        }
        *split = sibling;
    }

    static void Disconnect(Node* node, int i) {
        node->branch[i] = node->branch[node->count - 1];
        --node->count;
    }

    // True when not found below node.
    bool RemoveRec(const RTreeRect& rect, DataT data, Node* node, std::vector<Node*>& reinsert) {
        if (node->level > 0) {
            for (int i = 0; i < node->count; ++i) {
                if (!RTreeRect_Overlaps(rect, node->branch[i].rect)) continue;
                Node* child = node->branch[i].child;
                if (RemoveRec(rect, data, child, reinsert)) continue;
                if (child->count >= kMinNodes) {
                    node->branch[i].rect = NodeCover(child);
                } else {
                    reinsert.push_back(child);
                    Disconnect(node, i);
                }
                return false;
            }
            return true;
        }
        for (int i = 0; i < node->count; ++i) {
            if (node->branch[i].data == data) {
                Disconnect(node, i);
                return false;
            }
        }
        return true;
    }

    bool SearchRec(const Node* node, const RTreeRect& rect, Visitor visitor, void* user,
                   int32_t& hits) const {
        for (int i = 0; i < node->count; ++i) {
            if (!RTreeRect_Overlaps(rect, node->branch[i].rect)) continue;
            if (node->level > 0) {
                if (!SearchRec(node->branch[i].child, rect, visitor, user, hits)) return false;
            } else {
                ++hits;
                if (visitor != nullptr && !visitor(node->branch[i].data, user)) return false;
            }
        }
        return true;
    }

    bool SegmentRec(const Node* node, int32_t x0, int32_t y0, int32_t dx, int32_t dy, Visitor visitor,
                    void* user, int32_t& hits) const {
        for (int i = 0; i < node->count; ++i) {
            const RTreeRect& r = node->branch[i].rect;
            if (node->level > 0) {
                if (!RTreeRect_MeetsSegmentBox(r, x0, y0, dx, dy)) continue;
                if (!SegmentRec(node->branch[i].child, x0, y0, dx, dy, visitor, user, hits)) return false;
            } else if (RTreeRect_MeetsSegment(r, x0, y0, dx, dy)) {
                ++hits;
                if (visitor != nullptr && !visitor(node->branch[i].data, user)) return false;
            }
        }
        return true;
    }

    bool CheckRec(const Node* node, bool isRoot) const {
        if (!isRoot && (node->count < kMinNodes || node->count > kMaxNodes)) return false;
        if (node->level == 0) return true;
        for (int i = 0; i < node->count; ++i) {
            const Node* child = node->branch[i].child;
            if (child->level != node->level - 1) return false;
            if (!(node->branch[i].rect == NodeCover(child))) return false;
            if (!CheckRec(child, false)) return false;
        }
        return true;
    }

    int32_t m_blockSize;
    std::vector<Node*> m_blocks;
    int32_t m_nextUnused = 0;
    Node* m_freeList = nullptr;
    Node* m_root = nullptr;
    int32_t m_nodesInUse = 0;
};
