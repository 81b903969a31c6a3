// The instance tree against a brute-force scan of the same 10,000 boxes:
// a point query (as position_meeting asks the tree) and a 64 x 64
// rectangle query (as collision_rectangle does), over a room of
// 4,000 x 4,000 pixels with boxes of 16 to 48 pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Collision/RTree.h"

namespace {

struct Box {
    RTreeRect rect;
};

struct Room {
    std::vector<Box> boxes;
    RTree<Box*> tree{1024};
    std::vector<RTreeRect> points;
    std::vector<RTreeRect> areas;

    Room() {
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int32_t> pos(0, 4000);
        std::uniform_int_distribution<int32_t> size(16, 48);
        boxes.resize(10000);
        for (Box& b : boxes) {
            int32_t x = pos(rng), y = pos(rng);
            b.rect = RTreeRect{x, y, x + size(rng) - 1, y + size(rng) - 1};
            tree.Insert(b.rect, &b);
        }
        for (int i = 0; i < 1024; ++i) {
            int32_t x = pos(rng), y = pos(rng);
            points.push_back(RTreeRect{x, y, x, y});
            areas.push_back(RTreeRect{x, y, x + 63, y + 63});
        }
    }
};

Room& TheRoom() {
    static Room room;
    return room;
}

bool CountHit(Box*, void* user) {
    ++*static_cast<int64_t*>(user);
    return true;
}

int64_t Scan(const std::vector<Box>& boxes, const RTreeRect& q) {
    int64_t hits = 0;
    for (const Box& b : boxes)
        if (RTreeRect_Overlaps(b.rect, q)) ++hits;
    return hits;
}

// The tree must find what the scan finds, or it is timing a wrong answer.
bool TreeAgrees(Room& room, const std::vector<RTreeRect>& queries) {
    for (const RTreeRect& q : queries) {
        int64_t hits = 0;
        room.tree.Search(q, CountHit, &hits);
        if (hits != Scan(room.boxes, q)) return false;
    }
    return true;
}

void BM_PointQuery_Tree(benchmark::State& state) {
    Room& room = TheRoom();
    if (!TreeAgrees(room, room.points)) state.SkipWithError("the tree and the scan disagree");
    size_t i = 0;
    for (auto _ : state) {
        int64_t hits = 0;
        room.tree.Search(room.points[i++ & 1023], CountHit, &hits);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PointQuery_Tree);

void BM_PointQuery_BruteForce(benchmark::State& state) {
    Room& room = TheRoom();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Scan(room.boxes, room.points[i++ & 1023]));
}
BENCHMARK(BM_PointQuery_BruteForce);

void BM_RectangleQuery_Tree(benchmark::State& state) {
    Room& room = TheRoom();
    if (!TreeAgrees(room, room.areas)) state.SkipWithError("the tree and the scan disagree");
    size_t i = 0;
    for (auto _ : state) {
        int64_t hits = 0;
        room.tree.Search(room.areas[i++ & 1023], CountHit, &hits);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RectangleQuery_Tree);

void BM_RectangleQuery_BruteForce(benchmark::State& state) {
    Room& room = TheRoom();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Scan(room.boxes, room.areas[i++ & 1023]));
}
BENCHMARK(BM_RectangleQuery_BruteForce);

// An instance moving each step: its entry removed at the old box and
// inserted at the new one.
void BM_MoveInTree(benchmark::State& state) {
    Room& room = TheRoom();
    size_t i = 0;
    for (auto _ : state) {
        Box& b = room.boxes[(i++ * 7919) % room.boxes.size()];
        room.tree.Remove(b.rect, &b);
        int32_t dx = (i & 1) != 0 ? 3 : -3;
        b.rect = RTreeRect{b.rect.minX + dx, b.rect.minY, b.rect.maxX + dx, b.rect.maxY};
        room.tree.Insert(b.rect, &b);
    }
    if (!TreeAgrees(room, room.areas)) state.SkipWithError("the tree lost boxes as they moved");
}
BENCHMARK(BM_MoveInTree);

} // namespace
