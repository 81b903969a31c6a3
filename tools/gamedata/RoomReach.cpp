// The heroine's reach over a stage room's level: every place she stands at
// is tried with a step each way and a set of jumps (straight up or held to
// one side from the take-off or from the twentieth step of the flight,
// with no second jump, or once she has it an early one or one at the top
// of the first), each
// flown frame by frame with her gravity and fall cap until she lands.
#include "tools/gamedata/RoomReach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <queue>

#include "game/system/scripts.h"

namespace kkgame {

namespace {

// A step along the floor ends after this many pixels; places are told
// apart by as much sideways. A jump counts as this many steps of play more
// than its flight, so that the ways found walk where walking does.
constexpr double kReachStepLength = 8;
constexpr int32_t kReachKeyWidth = 8;
constexpr double kReachJumpCost = 30;
// The highest rise she climbs walking (the lowest of her wall probes
// stands 8 pixels above her feet).
constexpr int32_t kReachStepRise = 8;
constexpr int32_t kReachFlightFrames = 400;

} // namespace

void LevelCells::AddBox(const Box& box) {
    boxes_.push_back(box);
    boxed_.resize(cells.size(), false);
    const auto tile = [](double v) { return static_cast<int32_t>(std::floor(v / 32)); };
    for (int32_t row = std::max(0, tile(box.top)); row <= std::min(rows - 1, tile(box.bottom)); ++row)
        for (int32_t column = std::max(0, tile(box.left)); column <= std::min(columns - 1, tile(box.right));
             ++column)
            boxed_[static_cast<size_t>(row) * static_cast<size_t>(columns) + column] = true;
}

bool LevelCells::Solid(double x, double y) const {
    if (x < 0 || y < 0) return true;
    const int32_t column = static_cast<int32_t>(std::floor(x / 32));
    const int32_t row = static_cast<int32_t>(std::floor(y / 32));
    if (column >= columns || row >= rows) return true;
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(columns) + column;
    const uint32_t value = cells[at];
    if (value != 0 && game::LevelTileSolid(value, x - 32.0 * column, y - 32.0 * row)) return true;
    if (boxed_.empty() || !boxed_[at]) return false;
    return std::any_of(boxes_.begin(), boxes_.end(), [&](const Box& b) {
        return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
    });
}

RoomReach::RoomReach(const LevelCells& level, const HerBody& body) : level_(level), body_(body) {}

// Any part of her box in the level.
bool RoomReach::Hits(double x, double y) const {
    for (double px : {x - body_.left, x, x + body_.right})
        for (double py : {y - 1, y - body_.height / 2.0, y - body_.height})
            if (level_.Solid(px, py)) return true;
    return false;
}

// Her wall probes on either side: 8, 20, 32 and 44 pixels above her feet.
bool RoomReach::Wall(double x, double y) const {
    for (double px : {x - body_.left, x + body_.right})
        for (double up : {9.0, 21.0, 32.0, 44.0})
            if (level_.Solid(px, y - up)) return true;
    return false;
}

bool RoomReach::Ground(double x, double y) const {
    return level_.Solid(x - body_.left, y) || level_.Solid(x, y) || level_.Solid(x + body_.right, y);
}

// A start point put on the floor below it (or lifted out of the floor it
// is in); false when there is none near.
bool RoomReach::Drop(double& x, double& y) const {
    for (int32_t i = 0; i < 64 && Hits(x, y); ++i)
        y -= 1;
    for (int32_t i = 0; i < 720 && !Ground(x, y); ++i)
        y += 1;
    return Ground(x, y) && !Hits(x, y);
}

bool RoomReach::Fly(double x, double y, double vx0, double vy, int32_t dir, int32_t steerFrom,
                    int32_t secondAt, State& to) const {
    const double bottom = 32.0 * level_.rows;
    for (int32_t frame = 0; frame < kReachFlightFrames; ++frame) {
        const double vx = frame >= steerFrom ? dir * body_.walk : vx0;
        if (frame == secondAt) vy = -body_.takeOff;
        if (!Wall(x + vx, y)) x += vx;
        // Gravity counts from the take-off step on, as she leaves the ground
        // in the step she jumps.
        vy = std::min(vy + body_.gravity, body_.fallCap);
        double ny = y + vy;
        if (vy < 0) {
            if (level_.Solid(x - body_.left, ny - body_.height) || level_.Solid(x + body_.right, ny - body_.height)) {
                while (ny < y && (level_.Solid(x - body_.left, ny - body_.height) ||
                                  level_.Solid(x + body_.right, ny - body_.height)))
                    ny += 1;
                vy = 0;
            }
        } else {
            for (double yy = std::floor(y); yy <= std::ceil(ny); yy += 1) {
                if (Ground(x, yy) && !Hits(x, yy)) {
                    to = {x, yy};
                    to.time = frame + 1;
                    return true;
                }
            }
            // Come down into the top of a step beside her (her wall probes
            // leave her lowest 8 pixels out): lifted onto it, as the game's
            // floor push-out lifts her.
            for (double up = 1; up <= kReachStepRise + body_.fallCap && Hits(x, std::ceil(ny)); up += 1) {
                const double yy = std::ceil(ny) - up;
                if (Ground(x, yy) && !Hits(x, yy)) {
                    to = {x, yy};
                    to.time = frame + 1;
                    return true;
                }
            }
        }
        y = ny;
        if (y > bottom) return false;
    }
    return false;
}

bool RoomReach::Jump(State from, int32_t dir, int32_t steerFrom, int32_t secondAt, State& to) const {
    return Fly(from.x, from.y, 0, -body_.takeOff, dir, steerFrom, secondAt, to);
}

// A step along the floor: up rises lower than her lowest wall probe, down
// slopes, or off the edge and falling as she walks on.
bool RoomReach::Step(State from, int32_t dir, State& to) const {
    double x = from.x, y = from.y;
    const double vx = dir * body_.walk;
    double steps = 0;
    while (std::fabs(x - from.x) < kReachStepLength) {
        steps += 1;
        if (Wall(x + vx, y)) return false;
        x += vx;
        for (int32_t lift = 0; lift < kReachStepRise && Hits(x, y); ++lift)
            y -= 1;
        if (Hits(x, y)) return false;
        if (!Ground(x, y)) {
            int32_t down = 0;
            while (down < 4 && !Ground(x, y + down + 1))
                ++down;
            if (down == 4) {
                const bool landed = Fly(x, y, vx, 0, dir, 0, -1, to);
                to.time += steps;
                return landed;
            }
            y += down + 1;
        }
    }
    to = {x, y};
    to.time = steps;
    return true;
}

void RoomReach::Walk(const std::vector<std::pair<double, double>>& starts) {
    // The places in the order of the time she needs to reach them, each
    // with the quickest way found to it.
    using Waiting = std::pair<double, int32_t>;
    std::priority_queue<Waiting, std::vector<Waiting>, std::greater<Waiting>> queue;
    int32_t current = -1;
    const auto add = [&](State s, int32_t how) {
        s.from = current;
        s.how = how;
        if (current >= 0) s.time += standing_[static_cast<size_t>(current)].time;
        const std::pair<int32_t, int32_t> key{static_cast<int32_t>(std::lround(s.x / kReachKeyWidth)),
                                              static_cast<int32_t>(std::lround(s.y))};
        const auto found = keys_.find(key);
        if (found == keys_.end()) {
            keys_.emplace(key, static_cast<int32_t>(standing_.size()));
            standing_.push_back(s);
            queue.push({s.time, static_cast<int32_t>(standing_.size() - 1)});
        } else if (s.time < standing_[static_cast<size_t>(found->second)].time) {
            // A quicker way to a place found before.
            standing_[static_cast<size_t>(found->second)] = s;
            queue.push({s.time, found->second});
        }
    };
    for (const auto& [sx, sy] : starts) {
        double x = sx, y = sy;
        if (Drop(x, y)) add({x, y}, 0);
    }
    while (!queue.empty()) {
        const auto [time, index] = queue.top();
        queue.pop();
        if (time > standing_[static_cast<size_t>(index)].time) continue; // reached quicker since
        current = index;
        const State s = standing_[static_cast<size_t>(current)];
        State to{};
        for (int32_t dir : {-1, 1})
            if (Step(s, dir, to)) add(to, 0);
        // Jump k: direction k / 6 (left, up, right), held from step 20 when
        // k % 6 >= 3, second jump k % 3 (none, at step 14, at step 26).
        for (int32_t k = 0; k < 18; ++k) {
            const int32_t dir = k / 6 - 1;
            const int32_t steerFrom = k % 6 >= 3 ? 20 : 0;
            if ((dir == 0 && steerFrom != 0) || (k % 3 != 0 && !body_.secondJump)) continue;
            static constexpr int32_t kSecondAt[] = {-1, 14, 26};
            if (Jump(s, dir, steerFrom, kSecondAt[k % 3], to)) {
                to.time += kReachJumpCost;
                add(to, 1 + k);
            }
        }
    }
}

bool RoomReach::Near(double x, double y, double dx, double above, double below) const {
    return std::any_of(standing_.begin(), standing_.end(), [&](const State& s) {
        return std::fabs(s.x - x) <= dx && s.y >= y - above && s.y <= y + below;
    });
}

std::vector<std::string> RoomReach::Route(double x, double y, double dx, double above, double below) const {
    int32_t found = -1;
    for (size_t i = 0; i < standing_.size() && found < 0; ++i) {
        const State& s = standing_[i];
        if (std::fabs(s.x - x) <= dx && s.y >= y - above && s.y <= y + below) found = static_cast<int32_t>(i);
    }
    std::vector<std::string> lines;
    for (int32_t i = found; i >= 0; i = standing_[static_cast<size_t>(i)].from) {
        const State& s = standing_[static_cast<size_t>(i)];
        char line[160];
        if (s.from < 0) {
            std::snprintf(line, sizeof line, "start at %.0f, %.0f", s.x, s.y);
        } else if (s.how == 0) {
            // Steps in a row make one walk.
            if (!lines.empty() && lines.back().rfind("walk", 0) == 0) continue;
            std::snprintf(line, sizeof line, "walk to %.0f, %.0f", s.x, s.y);
        } else {
            const int32_t k = s.how - 1;
            static const char* const kDirs[] = {"left", "up", "right"};
            static const char* const kSeconds[] = {"", ", second jump at step 14", ", second jump at step 26"};
            std::snprintf(line, sizeof line, "jump %s%s%s to %.0f, %.0f", kDirs[k / 6],
                          k % 6 >= 3 ? " from step 20" : "", kSeconds[k % 3], s.x, s.y);
        }
        lines.push_back(line);
    }
    return {lines.rbegin(), lines.rend()};
}

} // namespace kkgame
