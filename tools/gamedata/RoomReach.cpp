// The heroine's reach over a stage room's level: every place she stands at
// is tried with a step each way and a set of jumps (straight up or held to
// one side from the take-off or from the twentieth step of the flight,
// with no second jump, or once she has it an early one or one at the top
// of the first), each flown frame by frame with her gravity and fall cap
// until she lands on the level or on a carrier's surface; a place on a
// carrier is also tried with a ride to its neighbouring places.
#include "tools/gamedata/RoomReach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <queue>
#include <unordered_set>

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

bool Inside(const LevelCells::Box& b, double x, double y) {
    return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

uint64_t PlaceKey(double x, double y, int32_t carrier, int32_t place) {
    const uint64_t kx = static_cast<uint64_t>(std::lround(x / kReachKeyWidth) + (1 << 19)) & 0xFFFFF;
    const uint64_t ky = static_cast<uint64_t>(std::lround(y) + (1 << 19)) & 0xFFFFF;
    const uint64_t kc = static_cast<uint64_t>(carrier + 1) & 0xFF;
    const uint64_t kp = static_cast<uint64_t>(place + 1) & 0xFFFF;
    return kx | ky << 20 | kc << 40 | kp << 48;
}

} // namespace

void LevelCells::AddBox(const Box& box) {
    boxes_.push_back(box);
    boxed_.resize(cells.size());
    const auto tile = [](double v) { return static_cast<int32_t>(std::floor(v / 32)); };
    for (int32_t row = std::max(0, tile(box.top)); row <= std::min(rows - 1, tile(box.bottom)); ++row)
        for (int32_t column = std::max(0, tile(box.left)); column <= std::min(columns - 1, tile(box.right));
             ++column)
            boxed_[static_cast<size_t>(row) * static_cast<size_t>(columns) + column].push_back(
                static_cast<uint32_t>(boxes_.size() - 1));
}

bool LevelCells::Solid(double x, double y) const {
    if (x < 0 || y < 0) return true;
    const int32_t column = static_cast<int32_t>(std::floor(x / 32));
    const int32_t row = static_cast<int32_t>(std::floor(y / 32));
    if (column >= columns || row >= rows) return true;
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(columns) + column;
    const uint32_t value = cells[at];
    // Most tiles are full or empty; the shapes answer the rest.
    if (value == 1 || value == 33) return true;
    if (value != 0 && game::LevelTileSolid(value, x - 32.0 * column, y - 32.0 * row)) return true;
    if (boxed_.empty()) return false;
    for (uint32_t b : boxed_[at])
        if (Inside(boxes_[b], x, y)) return true;
    return false;
}

bool Zone::Holds(double x, double y) const {
    if (bounds_.left <= bounds_.right && !Inside(bounds_, x, y)) return false;
    return std::any_of(boxes.begin(), boxes.end(), [&](const LevelCells::Box& b) { return Inside(b, x, y); });
}

RoomReach::RoomReach(const LevelCells& level, const HerBody& body) : level_(level), body_(body) {}

bool RoomReach::Solid(double x, double y) const {
    return level_.Solid(x, y) || (riding_ != nullptr && Inside(*riding_, x, y));
}

// Any part of her box in the level.
bool RoomReach::Hits(double x, double y) const {
    for (double px : {x - body_.left, x, x + body_.right})
        for (double py : {y - 1, y - body_.height / 2.0, y - body_.height})
            if (Solid(px, py)) return true;
    return false;
}

// Her wall probes on either side: 8, 20, 32 and 44 pixels above her feet.
bool RoomReach::Wall(double x, double y) const {
    for (double px : {x - body_.left, x + body_.right})
        for (double up : {9.0, 21.0, 32.0, 44.0})
            if (Solid(px, y - up)) return true;
    return false;
}

bool RoomReach::Ground(double x, double y) const {
    return Solid(x - body_.left, y) || Solid(x, y) || Solid(x + body_.right, y);
}

// Her box standing at (x, y) meets a burning band.
bool RoomReach::Burns(double x, double y) const {
    return std::any_of(burning_.begin(), burning_.end(), [&](const LevelCells::Box& b) {
        return x + body_.right >= b.left && x - body_.left <= b.right && y - 1 >= b.top && y - body_.height <= b.bottom;
    });
}

LevelCells::Box RoomReach::CarrierBox(int32_t carrier, int32_t place) const {
    const Carrier& c = carriers_[static_cast<size_t>(carrier)];
    const auto& [x, y] = c.places[static_cast<size_t>(place)];
    return {x - c.halfWidth, y, x + c.halfWidth, y + c.depth};
}

bool RoomReach::CarrierLanding(double x, double y, double ny, int32_t skip, State& to) const {
    bool found = false;
    for (size_t c = 0; c < carriers_.size(); ++c) {
        if (static_cast<int32_t>(c) == skip) continue;
        const LevelCells::Box& bounds = carrierBounds_[c];
        if (x + body_.right < bounds.left || x - body_.left > bounds.right || ny < bounds.top || y > bounds.bottom)
            continue;
        const Carrier& carrier = carriers_[c];
        for (size_t p = 0; p < carrier.places.size(); ++p) {
            const auto& [px, py] = carrier.places[p];
            if (py < y || py > ny) continue;
            if (x + body_.right < px - carrier.halfWidth || x - body_.left > px + carrier.halfWidth) continue;
            if (found && py >= to.y) continue;
            if (Hits(x, py)) continue;
            to = {x, py};
            to.carrier = static_cast<int32_t>(c);
            to.place = static_cast<int32_t>(p);
            found = true;
        }
    }
    return found;
}

bool RoomReach::OnCarrierTop(double x, double y, State& on) const {
    return CarrierLanding(x, y - 0.5, y + 0.5, -1, on);
}

// A start point put on the floor below it (or lifted out of the floor it
// is in); false when there is none near.
bool RoomReach::Drop(double& x, double& y) const {
    for (int32_t i = 0; i < 64 && Hits(x, y); ++i)
        y -= 1;
    y = std::max(y, body_.highestFeet);
    for (int32_t i = 0; i < 720 && !Ground(x, y); ++i) {
        State on;
        if (OnCarrierTop(x, y, on)) return true;
        y += 1;
    }
    return Ground(x, y) && !Hits(x, y);
}

void RoomReach::Watch(double px, double py, double x, double y) const {
    if (!watching_) return;
    for (size_t z = 0; z < zones_.size(); ++z)
        if (!zones_[z].Holds(px, py) && zones_[z].Holds(x, y)) {
            crossings_.push_back({z, x, y, trying_, -1, entered_});
            entered_ |= Zones{1} << z;
        }
}

bool RoomReach::Fly(double x, double y, double vx0, double vy, int32_t dir, int32_t steerFrom, int32_t secondAt,
                    int32_t skipCarrier, State& to) const {
    const double bottom = 32.0 * level_.rows;
    for (int32_t frame = 0; frame < kReachFlightFrames; ++frame) {
        const double px = x, py = y;
        const double vx = frame >= steerFrom ? dir * body_.walk : vx0;
        if (frame == secondAt) vy = -body_.takeOff;
        if (!Wall(x + vx, y)) x += vx;
        // Gravity counts from the take-off step on, as she leaves the ground
        // in the step she jumps.
        vy = std::min(vy + body_.gravity, body_.fallCap);
        double ny = y + vy;
        if (vy < 0) {
            if (Solid(x - body_.left, ny - body_.height) || Solid(x + body_.right, ny - body_.height)) {
                while (ny < y && (Solid(x - body_.left, ny - body_.height) || Solid(x + body_.right, ny - body_.height)))
                    ny += 1;
                vy = 0;
            }
            // Held under the highest line her feet may reach.
            ny = std::max(ny, body_.highestFeet);
        } else {
            State onCarrier;
            const bool carried = CarrierLanding(x, y, ny, skipCarrier, onCarrier);
            for (double yy = std::floor(y); yy <= std::ceil(ny); yy += 1) {
                if (carried && yy > onCarrier.y) break;
                if (Ground(x, yy) && !Hits(x, yy)) {
                    Watch(px, py, x, yy);
                    to = {x, yy};
                    to.time = frame + 1;
                    return true;
                }
            }
            if (carried) {
                Watch(px, py, x, onCarrier.y);
                to = onCarrier;
                to.time = frame + 1;
                return true;
            }
            // Come down into the top of a step beside her (her wall probes
            // leave her lowest 8 pixels out): lifted onto it, as the game's
            // floor push-out lifts her.
            for (double up = 1; up <= kReachStepRise + body_.fallCap && Hits(x, std::ceil(ny)); up += 1) {
                const double yy = std::ceil(ny) - up;
                if (Ground(x, yy) && !Hits(x, yy)) {
                    Watch(px, py, x, yy);
                    to = {x, yy};
                    to.time = frame + 1;
                    return true;
                }
            }
        }
        y = ny;
        Watch(px, py, x, y);
        if (y > bottom) return false;
    }
    return false;
}

bool RoomReach::Jump(const State& from, int32_t dir, int32_t steerFrom, int32_t secondAt, State& to) const {
    return Fly(from.x, from.y, 0, -body_.takeOff, dir, steerFrom, secondAt, from.carrier, to);
}

// A step along the floor: up rises lower than her lowest wall probe, down
// slopes, or off the edge and falling as she walks on.
bool RoomReach::Step(const State& from, int32_t dir, State& to) const {
    double x = from.x, y = from.y;
    const double vx = dir * body_.walk;
    double steps = 0;
    while (std::fabs(x - from.x) < kReachStepLength) {
        steps += 1;
        if (Wall(x + vx, y)) return false;
        const double px = x, py = y;
        x += vx;
        for (int32_t lift = 0; lift < kReachStepRise && Hits(x, y); ++lift)
            y -= 1;
        if (Hits(x, y) || y < body_.highestFeet) return false;
        if (!Ground(x, y)) {
            int32_t down = 0;
            while (down < 4 && !Ground(x, y + down + 1))
                ++down;
            if (down == 4) {
                Watch(px, py, x, y);
                const bool landed = Fly(x, y, vx, 0, dir, 0, -1, from.carrier, to);
                to.time += steps;
                return landed;
            }
            y += down + 1;
        }
        Watch(px, py, x, y);
    }
    to = {x, y};
    to.time = steps;
    // Still on the carrier she walks on, when its surface holds her up.
    if (riding_ != nullptr && !(level_.Solid(x - body_.left, y) || level_.Solid(x, y) ||
                                level_.Solid(x + body_.right, y))) {
        to.carrier = from.carrier;
        to.place = from.place;
    }
    return true;
}

void RoomReach::Walk(const std::vector<std::pair<double, double>>& starts) {
    carrierBounds_.clear();
    for (const Carrier& c : carriers_) {
        LevelCells::Box b{1e18, 1e18, -1e18, -1e18};
        for (const auto& [x, y] : c.places)
            b = {std::min(b.left, x - c.halfWidth), std::min(b.top, y), std::max(b.right, x + c.halfWidth),
                 std::max(b.bottom, y)};
        carrierBounds_.push_back(b);
    }
    for (Zone& z : zones_) {
        z.bounds_ = {1e18, 1e18, -1e18, -1e18};
        for (const LevelCells::Box& b : z.boxes)
            z.bounds_ = {std::min(z.bounds_.left, b.left), std::min(z.bounds_.top, b.top),
                         std::max(z.bounds_.right, b.right), std::max(z.bounds_.bottom, b.bottom)};
    }
    watching_ = true;
    // The places in the order of the time she needs to reach them, each
    // with the quickest way found to it.
    using Waiting = std::pair<double, int32_t>;
    std::priority_queue<Waiting, std::vector<Waiting>, std::greater<Waiting>> queue;
    int32_t current = -1;
    const auto add = [&](State s, int32_t how) {
        if (Burns(s.x, s.y)) {
            entered_ = 0;
            return -1;
        }
        s.from = current;
        s.how = how;
        for (size_t z = 0; z < zones_.size(); ++z)
            if (zones_[z].Holds(s.x, s.y)) s.inside |= Zones{1} << z;
        if (current >= 0) s.time += standing_[static_cast<size_t>(current)].time;
        const uint64_t key = PlaceKey(s.x, s.y, s.carrier, s.place);
        const auto found = keys_.find(key);
        int32_t index = -1;
        if (found == keys_.end()) {
            index = static_cast<int32_t>(standing_.size());
            keys_.emplace(key, index);
            standing_.push_back(s);
            moves_.emplace_back();
            queue.push({s.time, index});
        } else {
            index = found->second;
            if (s.time < standing_[static_cast<size_t>(index)].time) {
                // A quicker way to a place found before.
                standing_[static_cast<size_t>(index)] = s;
                queue.push({s.time, index});
            }
        }
        if (current >= 0) moves_[static_cast<size_t>(current)].push_back({index, entered_, how});
        entered_ = 0;
        return index;
    };
    for (const auto& [sx, sy] : starts) {
        double x = sx, y = sy;
        int32_t index = -1;
        if (Drop(x, y)) {
            State s{x, y};
            State on;
            if (OnCarrierTop(x, y, on)) s = on;
            index = add(s, 0);
            for (size_t z = 0; z < zones_.size() && index >= 0; ++z)
                if (zones_[z].Holds(s.x, s.y))
                    crossings_.push_back({z, s.x, s.y, -1, static_cast<int32_t>(startPlace_.size()), 0});
        }
        startPlace_.push_back(index);
    }
    while (!queue.empty()) {
        const auto [time, index] = queue.top();
        queue.pop();
        if (time > standing_[static_cast<size_t>(index)].time) continue; // reached quicker since
        current = index;
        trying_ = index;
        const State s = standing_[static_cast<size_t>(current)];
        LevelCells::Box box{};
        riding_ = nullptr;
        if (s.carrier >= 0) {
            box = CarrierBox(s.carrier, s.place);
            riding_ = &box;
        }
        // A place on the level that is also the top of a carrier's place.
        State on;
        entered_ = 0;
        if (s.carrier < 0 && OnCarrierTop(s.x, s.y, on)) add(on, 0);
        State to{};
        for (int32_t dir : {-1, 1}) {
            entered_ = 0;
            if (Step(s, dir, to)) add(to, 0);
        }
        // Jump k: direction k / 6 (left, up, right), held from step 20 when
        // k % 6 >= 3, second jump k % 3 (none, at step 14, at step 26).
        for (int32_t k = 0; k < 18; ++k) {
            const int32_t dir = k / 6 - 1;
            const int32_t steerFrom = k % 6 >= 3 ? 20 : 0;
            if ((dir == 0 && steerFrom != 0) || (k % 3 != 0 && !body_.secondJump)) continue;
            static constexpr int32_t kSecondAt[] = {-1, 14, 26};
            entered_ = 0;
            if (Jump(s, dir, steerFrom, kSecondAt[k % 3], to)) {
                to.time += kReachJumpCost;
                add(to, 1 + k);
            }
        }
        // Carried to the carrier's next places, where she fits.
        if (s.carrier >= 0) {
            const Carrier& c = carriers_[static_cast<size_t>(s.carrier)];
            const int32_t last = static_cast<int32_t>(c.places.size()) - 1;
            const int32_t next[] = {s.place - 1, s.place + 1};
            const auto& [cx, cy] = c.places[static_cast<size_t>(s.place)];
            for (int32_t p : next) {
                if (p < 0 || p > last) continue;
                const auto& [nx, ny] = c.places[static_cast<size_t>(p)];
                State ride{s.x + nx - cx, s.y + ny - cy};
                ride.carrier = s.carrier;
                ride.place = p;
                // Her box goes the whole way with it (a lift's travel between
                // its stops too), clear of the level.
                const int32_t samples =
                    std::max(1, static_cast<int32_t>(std::ceil(std::hypot(nx - cx, ny - cy) / 2)));
                bool fits = true;
                for (int32_t k = 1; k <= samples && fits; ++k) {
                    const double f = static_cast<double>(k) / samples;
                    const double dx = (nx - cx) * f, dy = (ny - cy) * f;
                    LevelCells::Box there{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
                    riding_ = &there;
                    fits = !Hits(s.x + dx, s.y + dy);
                }
                riding_ = &box;
                if (!fits) continue;
                entered_ = 0;
                Watch(s.x, s.y, ride.x, ride.y);
                ride.time = c.stepsPerPlace;
                add(ride, -1);
            }
        }
        riding_ = nullptr;
    }
    trying_ = -1;
    watching_ = false;
}

bool RoomReach::WalkTowards(double x, double y, double toX, double& endX, double& endY) const {
    if (!Drop(x, y)) {
        endX = x;
        endY = y;
        return false;
    }
    State s{x, y};
    const int32_t dir = toX >= x ? 1 : -1;
    for (int32_t i = 0; i < 10000 && (toX - s.x) * dir > 0; ++i) {
        State to{};
        if (!Step(s, dir, to)) break;
        s = to;
    }
    endX = s.x;
    endY = s.y;
    return (toX - s.x) * dir <= 0;
}

RoomReach::Places RoomReach::From(const std::vector<std::size_t>& starts, Zones stops) const {
    Places seen(standing_.size(), false);
    std::vector<int32_t> open;
    const auto visit = [&](int32_t place) {
        if (seen[static_cast<size_t>(place)]) return;
        seen[static_cast<size_t>(place)] = true;
        // Her way ends in a stop zone.
        if ((standing_[static_cast<size_t>(place)].inside & stops) == 0) open.push_back(place);
    };
    for (std::size_t s : starts)
        if (s < startPlace_.size() && startPlace_[s] >= 0) visit(startPlace_[s]);
    while (!open.empty()) {
        const int32_t at = open.back();
        open.pop_back();
        for (const Move& move : moves_[static_cast<size_t>(at)])
            if ((move.entered & stops) == 0) visit(move.to);
    }
    return seen;
}

bool RoomReach::Near(double x, double y, double dx, double above, double below) const {
    return Near(x, y, dx, above, below, Places(standing_.size(), true));
}

bool RoomReach::Near(double x, double y, double dx, double above, double below, const Places& among) const {
    for (size_t i = 0; i < standing_.size(); ++i) {
        const State& s = standing_[i];
        if (i < among.size() && among[i] && std::fabs(s.x - x) <= dx && s.y >= y - above && s.y <= y + below)
            return true;
    }
    return false;
}

std::vector<int32_t> RoomReach::Matching(const std::function<bool(double x, double y)>& test) const {
    std::vector<int32_t> out;
    for (size_t i = 0; i < standing_.size(); ++i)
        if (test(standing_[i].x, standing_[i].y)) out.push_back(static_cast<int32_t>(i));
    return out;
}

bool RoomReach::Nearest(double x, double y, const Places& among, double& nx, double& ny) const {
    double best = -1;
    for (size_t i = 0; i < standing_.size(); ++i) {
        if (i >= among.size() || !among[i]) continue;
        const double d = std::hypot(standing_[i].x - x, standing_[i].y - y);
        if (best < 0 || d < best) {
            best = d;
            nx = standing_[i].x;
            ny = standing_[i].y;
        }
    }
    return best >= 0;
}

std::vector<RoomReach::Crossing> RoomReach::Crossings(std::size_t zone, const std::vector<std::size_t>& starts,
                                                     Zones stops) const {
    stops |= Zones{1} << zone;
    const Places among = From(starts, stops);
    std::vector<Crossing> out;
    std::unordered_set<uint64_t> seen;
    for (const Crossing& c : crossings_) {
        if (c.zone != zone || (c.before & stops) != 0) continue;
        if (c.start >= 0) {
            if (std::find(starts.begin(), starts.end(), static_cast<size_t>(c.start)) == starts.end()) continue;
        } else if (static_cast<size_t>(c.from) >= among.size() || !among[static_cast<size_t>(c.from)] ||
                   (standing_[static_cast<size_t>(c.from)].inside & stops) != 0) {
            continue;
        }
        const uint64_t key = PlaceKey(c.x, c.y, -1, -1);
        if (!seen.insert(key).second) continue;
        out.push_back(c);
    }
    return out;
}

std::string RoomReach::Describe(int32_t how, const State& s) const {
    char line[200];
    if (how == 0) {
        std::snprintf(line, sizeof line, "walk to %.0f, %.0f", s.x, s.y);
    } else if (how < 0) {
        std::snprintf(line, sizeof line, "ride %s to %.0f, %.0f", carriers_[static_cast<size_t>(s.carrier)].name.c_str(),
                      s.x, s.y);
    } else {
        const int32_t k = how - 1;
        static const char* const kDirs[] = {"left", "up", "right"};
        static const char* const kSeconds[] = {"", ", second jump at step 14", ", second jump at step 26"};
        std::snprintf(line, sizeof line, "jump %s%s%s to %.0f, %.0f", kDirs[k / 6], k % 6 >= 3 ? " from step 20" : "",
                      kSeconds[k % 3], s.x, s.y);
    }
    return line;
}

std::vector<std::string> RoomReach::WayTo(const std::vector<std::size_t>& starts, Zones stops, int32_t place,
                                          std::size_t* fromStart) const {
    std::vector<int32_t> parent(standing_.size(), -2), how(standing_.size(), 0);
    std::vector<int32_t> open;
    for (std::size_t s : starts)
        if (s < startPlace_.size() && startPlace_[s] >= 0 && parent[static_cast<size_t>(startPlace_[s])] == -2) {
            parent[static_cast<size_t>(startPlace_[s])] = -1;
            open.push_back(startPlace_[s]);
        }
    for (size_t i = 0; i < open.size(); ++i) {
        const int32_t at = open[i];
        if ((standing_[static_cast<size_t>(at)].inside & stops) != 0) continue;
        for (const Move& move : moves_[static_cast<size_t>(at)])
            if ((move.entered & stops) == 0 && parent[static_cast<size_t>(move.to)] == -2) {
                parent[static_cast<size_t>(move.to)] = at;
                how[static_cast<size_t>(move.to)] = move.how;
                open.push_back(move.to);
            }
    }
    std::vector<std::string> lines;
    if (place < 0 || static_cast<size_t>(place) >= parent.size() || parent[static_cast<size_t>(place)] == -2)
        return lines;
    for (int32_t i = place; i >= 0; i = parent[static_cast<size_t>(i)]) {
        const State& s = standing_[static_cast<size_t>(i)];
        if (parent[static_cast<size_t>(i)] < 0) {
            if (fromStart != nullptr)
                for (std::size_t k = 0; k < startPlace_.size(); ++k)
                    if (startPlace_[k] == i && std::find(starts.begin(), starts.end(), k) != starts.end()) *fromStart = k;
            char line[80];
            std::snprintf(line, sizeof line, "start at %.0f, %.0f", s.x, s.y);
            lines.push_back(line);
            continue;
        }
        const std::string line = Describe(how[static_cast<size_t>(i)], s);
        // Steps in a row make one walk, rides in a row one ride.
        if (!lines.empty() && how[static_cast<size_t>(i)] <= 0 &&
            lines.back().substr(0, 4) == line.substr(0, 4))
            continue;
        lines.push_back(line);
    }
    return {lines.rbegin(), lines.rend()};
}

std::vector<std::string> RoomReach::Route(double x, double y, double dx, double above, double below) const {
    int32_t found = -1;
    for (size_t i = 0; i < standing_.size() && found < 0; ++i) {
        const State& s = standing_[i];
        if (std::fabs(s.x - x) <= dx && s.y >= y - above && s.y <= y + below) found = static_cast<int32_t>(i);
    }
    std::vector<std::string> lines;
    // The way the walk being gathered heads (-1 left, 1 right, 0 not yet
    // known), read backwards from its end.
    int32_t heading = 0;
    for (int32_t i = found; i >= 0; i = standing_[static_cast<size_t>(i)].from) {
        const State& s = standing_[static_cast<size_t>(i)];
        char line[200];
        if (s.from < 0) {
            std::snprintf(line, sizeof line, "start at %.0f, %.0f", s.x, s.y);
        } else if (s.how == 0) {
            // Steps in a row make one walk, as long as they head one way: where
            // they turn back (off a ledge and back under it) the turn is a
            // walk's end of its own.
            const double from = standing_[static_cast<size_t>(s.from)].x;
            const int32_t step = s.x > from ? 1 : s.x < from ? -1 : 0;
            const bool walking = !lines.empty() && lines.back().rfind("walk", 0) == 0;
            if (walking && (step == 0 || heading == 0 || step == heading)) {
                if (heading == 0) heading = step;
                continue;
            }
            heading = step;
            std::snprintf(line, sizeof line, "walk to %.0f, %.0f", s.x, s.y);
        } else if (s.how < 0) {
            if (!lines.empty() && lines.back().rfind("ride", 0) == 0) continue;
            std::snprintf(line, sizeof line, "ride %s to %.0f, %.0f",
                          carriers_[static_cast<size_t>(s.carrier)].name.c_str(), s.x, s.y);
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
