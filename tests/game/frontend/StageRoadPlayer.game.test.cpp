// The stage road's segments, played and written down. A segment from a save
// starts as a player starts it: the kept save file of the segment
// (tests/game/frontend/StageRoad/<name>.sav, what the segment before it
// saved) in slot 0, the game started, slot 0 continued from the save-slot
// screen (kRoadContinueKeys). The first segment starts at the boot screen
// and plays the road's recorded keys (StageRoad.h) first. From there a
// list of steps, each done when the game says so: a way walked, a boss
// fought down, a pick-up taken, a room entered, a save made, a screen of
// its own (the shop, the dice table, the archery booth) driven through.
// Segment 01, on from the end of the recorded keys, RETRY taken: back to
// the water serpent's arena, its fight won and its reward taken, the way up
// to the stage's boss, its fight, the spirit taken in the doorway at the
// end of its arena, the exit beyond it into room 6 and the walk to room 6's
// first save point, which saves the run for the next segment.
// Segment 02, from that save: west into the dragon's arena, its villain's
// message confirmed, the dragon's rise and its fight, until it falls; its
// defeat waited out, and back east to the same save point, which saves
// the run with the dragon felled for the next segment.
// Segment 03, from that save: the saved run continued, east up the E
// column to the save point beside the lower warp, which saves the run for
// the next segment.
// Segment 04, from that save: the saved run continued, up into the middle
// rows, east through the door in the wall at x 5760 and down to the save
// point before the twins' arena, which saves the run for the next segment.
// Segment 05, from that save: into the twins' arena from its right, their
// fight, their defeat, a round at the dice table of the host beyond the
// arena and back to the save point. Segment 06, from that save: the shop
// keeper in the last cell, one item bought, and back to the save point.
//
// The keys are what a player presses, each held 7 frames (120 ms) at the
// least and let go for 4 at the least, every message and banner
// confirmed; they are chosen as a careful player chooses them, by looking
// ahead: at every decision some thirty ways of going on are tried for two
// seconds in copies of the running game (each a forked process, a few at a
// time), and the best of them, scored by progress against harm, is kept for
// the next half second. Ways through a room are walked stop by stop, as the
// room's reach walker finds them; the serpent's fan of drain shots is
// planned whole from the laser before it, rounds of ways each moved a
// little from the best of the last, until one costs her nothing.
//
// The keys it pressed are the baseline tests/game/frontend/StageRoad<name>.h,
// which the real program plays (the "stageroad.<name>" and
// "wholeroad.<name>" cases of tests/app/ProgramRuns.sh). Played with
// KK_RECORD_BASELINES=1 only (KK_ROAD_SEGMENT names the segment, 02 unless
// set); otherwise the test is skipped, as playing takes hours. The keys are
// written at the end of each step too; KK_ROAD_RESUME=1 plays those keys
// and goes on from their end (KK_ROAD_SEED picks other ways to try there).
// KK_ROAD_WORKERS is how many copies run at a time (6 unless set): the
// ways tried and the one kept do not depend on it. KK_ROAD_TRACE=1 prints
// her place and the keys of every frame played (not those of the copies).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "FrontEndFixture.h"
#include "FrontGolden.h"
#include "RoomFiveWay.h"
#include "StageRoad.h"
#include "StageRoadSegments.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "game/stages/ReachLevel.h"
#include "support/NamedCallSupport.h"

namespace {

using namespace fronttest;

// The keys she plays with, one bit each.
constexpr int32_t kPlayKeys[] = {kZ, kX, 37, kRight, 'W', 40, 38, kS, 'Q'};
constexpr int32_t kKeyCount = 9;
using Keys = uint16_t;
enum : Keys { kSword = 1, kJump = 2, kLeft = 4, kRightBit = 8, kDash = 16, kDown = 32, kUp = 64, kBow = 128, kSwitch = 256 };
constexpr int32_t kMinDown = 7, kMinUp = 4;

// How long each key has been down or up.
struct Held {
    bool down[kKeyCount] = {};
    int32_t since[kKeyCount] = {100, 100, 100, 100, 100, 100, 100, 100, 100};

    // What is pressed this frame when `want` is wanted: a press lasts
    // kMinDown frames, a let-go kMinUp.
    Keys Shape(Keys want) const {
        Keys out = 0;
        for (int32_t k = 0; k < kKeyCount; ++k) {
            const bool wanted = (want >> k & 1) != 0;
            bool now = down[k];
            if (wanted != down[k] && since[k] >= (down[k] ? kMinDown : kMinUp)) now = wanted;
            if (now) out = static_cast<Keys>(out | 1 << k);
        }
        return out;
    }
    void Take(Keys bits) {
        for (int32_t k = 0; k < kKeyCount; ++k) {
            const bool now = (bits >> k & 1) != 0;
            since[k] = now == down[k] ? since[k] + 1 : 1;
            down[k] = now;
        }
    }
};

// What a plan asks of a frame: a direction (0 none, 1 left, 2 right,
// 3 towards the aim, 4 away from it, 5 to `to` and staying there, 6 the
// way's walker, its jumps aimed `to` pixels past their stops), the jump,
// the sword, the back dash and the crouch.
struct Want {
    uint8_t dir = 0;
    int16_t to = 0;
    int16_t lead = 0; // the way's walker: a jump taken only this near its stop (0: as soon as she stands)
    bool jump = false, sword = false, dash = false, down = false;
    bool bow = false, up = false; // the bow drawn, its aim raised
};

// A point of a way through a room, her feet.
struct Point {
    double x, y;
};

constexpr int32_t kHorizon = 120, kCommit = 30, kTries = 28, kBatches = 3;
constexpr int32_t kFanFrames = 620, kFanTries = 84, kFanRounds = 8, kLongest = 640;
constexpr int32_t kGameOverRoom = 4;
constexpr int32_t kEndingRoom = 11;
constexpr int32_t kRerouteAfter = 1200; // frames without a stop reached before a way is found again

// What a step of a segment asks of her.
enum class Goal {
    Points, // along a way of points, until the step is done
    Stops,  // stop by stop, as the reach walker finds them (or to the room `into`)
    Fight,  // a boss fought down in its arena
    Pick,   // a pick-up taken
    Wait,   // nothing but the messages confirmed, until the step is done
    Drive,  // the keys a screen of its own asks for (a shop, a game), each frame
};
struct Step {
    Step(const char* what_, Goal goal_) : what(what_), goal(goal_) {}
    const char* what;
    Goal goal;
    std::vector<Point> points;
    std::vector<WayStop> stops;
    std::vector<const char*> bosses; // Fight: the nearest aimed at, their hit points fought down
    int32_t left = 0, right = 0;     // Fight: the arena's floor
    const char* object = nullptr;    // Pick
    int32_t into = -1;               // Stops: the room the last stop leads into
    bool routed = false;             // Stops: its way found to (x, y) once she stands free
    double x = 0, y = 0;
    std::function<Keys()> drive; // Drive: the keys wanted this frame
    std::function<bool()> done;
};

class StageRoadPlayer : public FrontEndTest {
protected:
    std::string segment = SegmentName();
    static std::string SegmentName() {
        const char* name = std::getenv("KK_ROAD_SEGMENT");
        return name != nullptr && name[0] != '\0' ? name : "02";
    }
    std::string KeptSave() const { return BaselineFolder() + "StageRoad/" + segment + ".sav"; }
    // The first segment starts at the boot screen with the road's recorded
    // keys; the others from their kept saves.
    bool FromBoot() const { return segment == "01"; }
    void Prepare() override {
        WriteConfig(RoadConfig());
        if (!FromBoot()) filestest::WriteAll(Save("game0.sav"), filestest::ReadAll(KeptSave()));
    }

    std::vector<Step> steps;
    size_t at = 0;
    int32_t room = -1; // the room she plays in
    Held held;
    std::vector<Keys> played; // the keys of each frame from the program's first on
    int32_t playFrom = 0;        // the first frame of the saved room, or of her own play
    int32_t writeFrom = 0;       // the first frame of the keys written
    std::vector<Want> best;      // the rest of the plan last kept
    std::mt19937 rng{Seed()};
    static uint32_t Seed() {
        const char* seed = std::getenv("KK_ROAD_SEED");
        return seed != nullptr ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261220u;
    }
    static int32_t Workers() {
        const char* n = std::getenv("KK_ROAD_WORKERS");
        const long workers = n != nullptr ? std::strtol(n, nullptr, 10) : 6;
        return static_cast<int32_t>(std::clamp(workers, 1L, static_cast<long>(kTries)));
    }
    size_t wayAt = 0;
    bool fanDone = false;
    // How much a hit on the way weighs: less and less while she makes no
    // headway (a hazard she cannot pass unhurt), back to whole once she does.
    double wayCare = 1;
    int32_t wayStuck = 0;
    double wayBest = -1e18;
    // The furthest stop of the way reached, and the frame it was reached.
    size_t stopBest = 0;
    int32_t stopFrame = -1;

    const Step& Now() const { return steps[at]; }
    bool Walking() const { return at < steps.size() && Now().goal == Goal::Stops; }
    bool Fighting() const { return at < steps.size() && Now().goal == Goal::Fight; }

    double HerHp() { return Global("hp"); }
    CInstance* Heroine() {
        const std::vector<CInstance*> all = G().InstancesOf("player");
        return all.empty() ? nullptr : all[0];
    }
    bool Exists(const char* object) { return !G().InstancesOf(object).empty(); }
    double BossHp(const char* object) {
        double least = 0;
        bool any = false;
        for (CInstance* b : G().InstancesOf(object)) {
            const double hp = Of(b, "enemy_hp");
            least = any ? std::min(least, hp) : hp;
            any = true;
        }
        return any ? least : 0;
    }
    // The hit points left of the step's bosses.
    double BossesHp() {
        double sum = 0;
        for (const char* b : Now().bosses)
            sum += BossHp(b);
        return sum;
    }
    bool Busy() {
        GameHarness& game = G();
        CInstance* gauge = game.InstancesOf("gauge").empty() ? nullptr : game.InstancesOf("gauge")[0];
        // A caption (layout kind 5) waits for no key: the game closes it.
        bool message = false;
        for (CInstance* box : game.InstancesOf("textbox"))
            message = message || Of(box, "format_temp") != 5;
        return message || !game.InstancesOf("manual_ob").empty() || (gauge != nullptr && Of(gauge, "item_get") != 0);
    }
    bool HelpOpen() {
        const std::vector<CInstance*> gauge = G().InstancesOf("gauge");
        return Exists("manual_ob") && (gauge.empty() || Of(gauge[0], "item_get") == 0);
    }
    // The boss the plans aim at: the nearest of the step's bosses, passing
    // over one held down while its partner fights on; null when she or
    // they are not there.
    CInstance* NearestBoss() {
        CInstance* her = Heroine();
        if (her == nullptr || at >= steps.size()) return nullptr;
        const double x = Of(her, "x");
        bool standing = false;
        for (const char* object : Now().bosses)
            for (CInstance* b : G().InstancesOf(object))
                standing = standing || Of(b, "enemy_hp") > 0;
        CInstance* nearest = nullptr;
        double bestDistance = 1e9;
        for (const char* object : Now().bosses)
            for (CInstance* b : G().InstancesOf(object)) {
                if (standing && Of(b, "enemy_hp") <= 0) continue;
                const double d = std::fabs(Of(b, "x") - x);
                if (d < bestDistance) {
                    bestDistance = d;
                    nearest = b;
                }
            }
        return nearest;
    }
    // Where the plan's "towards" points: the nearest boss, or where she
    // stands when there is none.
    double Aim() {
        CInstance* her = Heroine();
        if (her == nullptr) return 0;
        CInstance* boss = NearestBoss();
        return boss != nullptr ? Of(boss, "x") : Of(her, "x");
    }

    bool EnemyNear(double range) {
        CInstance* her = Heroine();
        if (her == nullptr) return false;
        for (CInstance* i : G().Instances())
            if (std::fabs(i->x - her->x) < range && std::fabs(i->y - her->y) < 96 &&
                ObjectName(i).rfind("NSenemy_", 0) == 0)
                return true;
        return false;
    }

    // The way from where she stands to (x, y), as the reach walker finds it
    // over the running room: its walks and jumps as stops.
    std::vector<WayStop> RouteTo(double x, double y) {
        CInstance* her = Heroine();
        std::vector<WayStop> out;
        if (her == nullptr) return out;
        // The walker keeps a reference to the level: it lives as long.
        const kkgame::LevelCells level = stagetest::ReachLevel(G(), true);
        kkgame::RoomReach reach(level, stagetest::ReachBody(G(), her));
        reach.Walk({{Of(her, "x"), Of(her, "y")}});
        for (const std::string& line : reach.Route(x, y, 24, 48, 112)) {
            const size_t to = line.rfind(" to ");
            if (to == std::string::npos) continue;
            double sx = 0, sy = 0;
            if (std::sscanf(line.c_str() + to + 4, "%lf, %lf", &sx, &sy) != 2) continue;
            out.push_back({sx, sy, line.rfind("jump", 0) == 0});
        }
        std::printf("frame %d: %zu stops to (%.0f, %.0f):", G().FrameCount(), out.size(), x, y);
        for (const WayStop& s : out)
            std::printf(" %s(%.0f, %.0f)", s.jump ? "jump " : "", s.x, s.y);
        std::printf("\n");
        return out;
    }

    // The way's walker: to each stop in turn, the direction towards it, the
    // jump where the stop asks for one (held 18 frames: high enough for a
    // 64-pixel step, short of the ceilings above the mounds), and a hop
    // over a bump that stops her walk.
    struct Walker {
        size_t stop = 0;
        int32_t jumpFrom = -1, since = 0;
        double best = 1e9, towards = 1;
        bool started = false;
    };
    std::vector<WayStop> stops;
    Walker walker;
    static constexpr int32_t kJumpHold = 18;
    Keys WalkWish(double offset, double lead = 0) {
        CInstance* her = Heroine();
        if (her == nullptr || walker.stop >= stops.size()) return 0;
        const WayStop& stop = stops[walker.stop];
        const double x = Of(her, "x"), y = Of(her, "y");
        if (!walker.started) {
            walker = Walker{walker.stop};
            walker.started = true;
            walker.towards = stop.x >= x ? 1 : -1;
        }
        const int32_t now = G().FrameCount();
        const bool standing = Of(her, "ground_D") == 0;
        const double dx = stop.x + (stop.jump ? offset * walker.towards : 0) - x;
        Keys bits = 0;
        if (std::fabs(dx) > (standing ? 10 : 1)) bits |= dx > 0 ? kRightBit : kLeft;
        if (stop.jump && standing && walker.jumpFrom < 0 && (lead <= 0 || std::fabs(stop.x - x) <= lead))
            walker.jumpFrom = now;
        if (std::fabs(dx) < walker.best - 2) {
            walker.best = std::fabs(dx);
            walker.since = 0;
        } else if (++walker.since > 40 && standing && walker.jumpFrom < 0) {
            walker.jumpFrom = now;
            walker.since = 0;
        }
        if (walker.jumpFrom >= 0 && now - walker.jumpFrom < kJumpHold) bits |= kJump;
        if (walker.jumpFrom >= 0 && now - walker.jumpFrom > 30 && standing)
            walker.jumpFrom = stop.jump && std::fabs(y - stop.y) > 40 ? now : -1;
        return bits;
    }
    // Knocked off the way (an enemy's blow, a fall), she takes it up again
    // at the leg of it she is nearest to.
    void WalkResync() {
        CInstance* her = Heroine();
        if (her == nullptr || walker.stop >= stops.size() || walker.stop == 0 || Of(her, "ground_D") != 0) return;
        const double x = Of(her, "x"), y = Of(her, "y");
        size_t nearest = walker.stop;
        double least = 1e18;
        for (size_t k = 1; k <= walker.stop; ++k) {
            const WayStop a = stops[k - 1], b = stops[k];
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0;
            const double d = std::hypot(a.x + t * dx - x, a.y + t * dy - y);
            if (d < least - 1) {
                least = d;
                nearest = k;
            }
        }
        if (nearest != walker.stop) {
            walker.stop = nearest;
            walker.started = false;
        }
    }
    // After the frame: the stop reached, the next one taken.
    void WalkAfter(int32_t now) {
        CInstance* her = Heroine();
        if (her == nullptr || walker.stop >= stops.size()) return;
        const WayStop& stop = stops[walker.stop];
        const bool standing = Of(her, "ground_D") == 0;
        if ((standing || !stop.jump) && std::fabs(Of(her, "x") - stop.x) < (stop.jump ? 24 : 16) &&
            std::fabs(Of(her, "y") - stop.y) < (stop.jump ? 40 : 96) &&
            (walker.jumpFrom < 0 || now - walker.jumpFrom > kJumpHold)) {
            ++walker.stop;
            walker.started = false;
            // Each stop reached along the way played (not in a copy).
            if (getpid() == mainPid)
                std::printf("frame %d: stop %zu of %zu at (%.0f, %.0f)\n", now, walker.stop, stops.size(), stop.x,
                            stop.y);
        }
    }
    const pid_t mainPid = getpid();

    // The keys of one frame: messages and banners are confirmed, else the
    // plan's wish.
    Keys Wish(const Want& w, int32_t frame) {
        // Messages and banners are confirmed; the help window a pick-up
        // opens after its banner (and that holds any message under it) is
        // closed with cancel.
        if (Busy()) return frame % 14 < 7 ? (HelpOpen() ? kJump : kSword) : 0;
        // A shop that opens on a walk elsewhere is left with cancel.
        if (Exists("purchase")) return frame % 14 < 7 ? kJump : 0;
        // Her spirit's element turned over where the other strikes the boss
        // she aims at harder.
        if (WrongElement()) return kSwitch;
        const Keys walk = Walking() ? WalkWish(w.dir == 6 ? w.to : 10, w.dir == 6 ? w.lead : 0) : 0;
        // On the way the sword is for enemies only: it would strike the
        // room's switches too.
        const bool swing = w.sword && (!Walking() || EnemyNear(160));
        if (w.dir == 6) return static_cast<Keys>(walk | (swing ? kSword : 0));
        if (w.bow) {
            int32_t face = w.dir;
            if (face == 3 && Heroine() != nullptr) face = Aim() < Of(Heroine(), "x") ? 1 : 2;
            return static_cast<Keys>(kBow | (w.up ? kUp : 0) | (face == 1 ? kLeft : face == 2 ? kRightBit : 0) |
                                        (w.jump ? kJump : 0));
        }
        Keys bits = 0;
        CInstance* her = Heroine();
        const double x = her != nullptr ? Of(her, "x") : 0;
        const double aim = Aim();
        int32_t dir = w.dir;
        if (dir == 3) dir = aim < x - 24 ? 1 : aim > x + 24 ? 2 : 0;
        if (dir == 4) dir = aim < x ? 2 : 1;
        if (dir == 5) dir = w.to < x - 8 ? 1 : w.to > x + 8 ? 2 : 0;
        if (dir == 1) bits |= kLeft;
        if (dir == 2) bits |= kRightBit;
        if (w.jump) bits |= kJump;
        if (swing) bits |= kSword;
        if (w.dash) bits |= kDash;
        if (w.down) bits |= kDown;
        return bits;
    }
    // Plays one frame with these keys down.
    bool Play(Keys bits) {
        GameHarness& game = G();
        const int32_t now = game.FrameCount();
        for (int32_t k = 0; k < kKeyCount; ++k)
            if (bits >> k & 1) game.HoldKey(kPlayKeys[k], now, now);
        held.Take(bits);
        const bool on = game.Frame();
        if (Walking()) WalkAfter(now);
        return on;
    }

    // A random plan of kHorizon frames: runs of 7 to 40 frames of one
    // direction, with jumps and swings.
    std::vector<Want> RandomPlan(std::mt19937& r, bool fight) {
        std::vector<Want> plan;
        std::uniform_int_distribution<int32_t> length(7, 60), dirs(0, fight ? 4 : 2), hold(7, 22), pct(0, 99);
        const int32_t arenaLeft = fight ? Now().left : 0, arenaRight = fight ? Now().right : 0;
        while (static_cast<int32_t>(plan.size()) < kHorizon) {
            Want w;
            w.dir = static_cast<uint8_t>(dirs(r));
            if (!fight && pct(r) < 60) w.dir = 2;
            const int32_t n = length(r);
            const bool jump = pct(r) < (fight ? 35 : 30);
            const int32_t jumpHold = hold(r);
            const bool swing = pct(r) < (fight ? 75 : 40);
            const bool dash = fight && pct(r) < 12;
            if (fight && pct(r) < 35) {
                w.dir = 5;
                w.to = static_cast<int16_t>(arenaLeft + pct(r) * (arenaRight - arenaLeft) / 99);
            }
            const bool crouch = fight && !jump && pct(r) < 12;
            // In a fight, now and then a shot of the bow: drawn, its aim
            // raised for a while (at bosses that float), and let go.
            const bool shoot = fight && pct(r) < 25;
            const int32_t draw = 12 + pct(r) % 24, raise = pct(r) % (draw + 1);
            for (int32_t i = 0; i < n; ++i) {
                Want f = w;
                f.jump = jump && i < jumpHold;
                f.sword = swing && i % 12 < 7;
                f.dash = dash && i < 7;
                f.down = crouch;
                if (shoot && i < draw) {
                    f.bow = true;
                    f.up = i < raise;
                    f.sword = false;
                    f.dash = false;
                    f.down = false;
                    f.dir = i < 2 ? 3 : 0;
                }
                plan.push_back(f);
            }
        }
        plan.resize(kHorizon);
        return plan;
    }

    // How good the state is for the step, to be compared between tries.
    double Progress() {
        CInstance* her = Heroine();
        if (her == nullptr || at >= steps.size()) return 0;
        const double x = Of(her, "x"), y = Of(her, "y");
        switch (Now().goal) {
        case Goal::Fight:
            return -BossesHp() - 0.02 * std::fabs(Aim() - x);
        case Goal::Pick: {
            const std::vector<CInstance*> r = G().InstancesOf(Now().object);
            return r.empty() ? 1000 : -std::fabs(Of(r[0], "x") - x);
        }
        case Goal::Stops: {
            // The way's length up to the stop she goes to, less what is left
            // of it, and a little more for every stop reached.
            double along = 0;
            for (size_t k = 1; k <= walker.stop && k < stops.size(); ++k)
                along += std::hypot(stops[k].x - stops[k - 1].x, stops[k].y - stops[k - 1].y);
            // Past the last stop she stays, for a step done only once what it
            // waits for there has come. A routed walk's last stop is the
            // nearest standing place the walker found, which may lie beside
            // the point itself (a save point's touch): there the point is
            // what counts.
            if (walker.stop >= stops.size()) {
                if (Now().routed) return along + 1e6 - std::fabs(Now().x - x) - std::fabs(Now().y - y);
                return along + 1e6 - (stops.empty() ? 0 : std::hypot(stops.back().x - x, stops.back().y - y));
            }
            const WayStop& stop = stops[walker.stop];
            return along + 100.0 * static_cast<double>(walker.stop) - std::hypot(stop.x - x, stop.y - y) +
                   GateLift() - 300.0 * static_cast<double>(StuckBlades().size());
        }
        default:
            return WayProgress(x, y);
        }
    }
    // Her progress along the step's way of points: the points passed, and
    // how near the next (over the next few from the last one reached).
    double WayProgress(double x, double y, size_t* reached = nullptr) {
        const std::vector<Point>& way = Now().points;
        double bestScore = -1e9, along = 0;
        const size_t from = wayAt > 0 ? wayAt - 1 : 0;
        for (size_t i = 0; i < from && i + 1 < way.size(); ++i)
            along += std::hypot(way[i + 1].x - way[i].x, way[i + 1].y - way[i].y);
        for (size_t i = from; i + 1 < way.size() && i < wayAt + 4; ++i) {
            const Point a = way[i], b = way[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            double t = len > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / (len * len) : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double off = std::hypot(a.x + t * dx - x, a.y + t * dy - y);
            const double score = along + t * len + 100.0 * static_cast<double>(i) - 2 * off;
            if (score > bestScore) {
                bestScore = score;
                if (reached != nullptr) *reached = off < 48 ? i : wayAt;
            }
            along += len;
        }
        return bestScore;
    }
    void AdvanceWay() {
        CInstance* her = Heroine();
        if (her == nullptr || at >= steps.size() || Now().goal != Goal::Points) return;
        size_t reached = wayAt;
        WayProgress(Of(her, "x"), Of(her, "y"), &reached);
        wayAt = std::max(wayAt, reached);
    }
    // One try in a forked copy of the game: plays the plan, answers its
    // score, what she lost and the keys of every frame it played.
    struct Try {
        double score = -1e18;
        double lost = 0;
        int32_t frames = 0;
        Walker walkerAt;
        Keys bits[kLongest] = {};
        Want plan[kLongest];
    };
    Try Run(const std::vector<Want>& plan, bool fight) {
        Try t;
        const double hp0 = HerHp(), p0 = Progress();
        const bool poisoned0 = Heroine() != nullptr && Of(Heroine(), "player_poison") != 0;
        double lost = 0, lowest = hp0, early = 0;
        bool dead = false;
        const int32_t n = static_cast<int32_t>(std::min(plan.size(), static_cast<size_t>(kLongest)));
        for (int32_t i = 0; i < n; ++i) {
            const Keys bits = held.Shape(Wish(plan[static_cast<size_t>(i)], G().FrameCount()));
            t.bits[i] = bits;
            t.frames = i + 1;
            if (i == kCommit) {
                t.walkerAt = walker;
                early = Progress() - p0;
            }
            const double before = HerHp();
            if (!Play(bits) || Room_Current() != room) {
                dead = Room_Current() == kGameOverRoom;
                if (dead) break;
                // Through the exit the step walks to: the sooner the better.
                if (Walking() && Room_Current() == Now().into) {
                    t.score = 1e12 - i;
                    std::copy(plan.begin(), plan.begin() + n, t.plan);
                    return t;
                }
                break;
            }
            // The step done: the sooner the better (what it waits for may
            // hold her or lead her off its way).
            if (Now().done()) {
                t.score = 1e12 - i;
                std::copy(plan.begin(), plan.begin() + n, t.plan);
                return t;
            }
            const double after = HerHp();
            if (after < before) lost += before - after;
            lowest = std::min(lowest, after);
            if (after <= 0) dead = true;
        }
        const bool poisoned = Heroine() != nullptr && Of(Heroine(), "player_poison") != 0;
        t.lost = lost + (dead ? 1000 : 0);
        t.score = (Progress() - p0) - lost * (fight ? 30 : 40 * wayCare) - (dead ? 1e9 : 0) -
                  (poisoned && !poisoned0 ? 600 : 0) - (fight && lowest < 30 ? 500 : 0);
        // On a walk, a little more for the way made in the frames that are
        // played: else a way that waits and then runs scores as one that
        // runs at once, and each time only its wait is played.
        if (Walking()) t.score += 0.25 * early;
        std::copy(plan.begin(), plan.begin() + n, t.plan);
        return t;
    }

    // Each plan tried in a forked copy, Workers() at a time; the best try
    // (the first of equal ones, whatever the number of workers).
    bool Search(const std::vector<std::vector<Want>>& plans, bool fight, Try& chosen, bool& any,
                std::vector<double>* scores = nullptr) {
        if (scores != nullptr) scores->assign(plans.size(), -1e18);
        const size_t workers = static_cast<size_t>(Workers());
        for (size_t from = 0; from < plans.size(); from += workers) {
            std::vector<pid_t> children;
            std::vector<int> pipes;
            std::fflush(nullptr);
            for (size_t k = from; k < plans.size() && k < from + workers; ++k) {
                int fd[2];
                if (pipe(fd) != 0) return false;
                const pid_t pid = fork();
                if (pid < 0) return false;
                if (pid == 0) {
                    close(fd[0]);
                    const auto t = std::make_unique<Try>(Run(plans[k], fight));
                    const ssize_t w = write(fd[1], t.get(), sizeof(Try));
                    _exit(w == static_cast<ssize_t>(sizeof(Try)) ? 0 : 1);
                }
                close(fd[1]);
                children.push_back(pid);
                pipes.push_back(fd[0]);
            }
            auto t = std::make_unique<Try>();
            for (size_t i = 0; i < children.size(); ++i) {
                size_t got = 0;
                auto* bytes = reinterpret_cast<char*>(t.get());
                while (got < sizeof(Try)) {
                    const ssize_t n = read(pipes[i], bytes + got, sizeof(Try) - got);
                    if (n <= 0) break;
                    got += static_cast<size_t>(n);
                }
                close(pipes[i]);
                int status = 0;
                waitpid(children[i], &status, 0);
                if (got == sizeof(Try) && scores != nullptr) (*scores)[from + i] = t->score;
                if (got == sizeof(Try) && (!any || t->score > chosen.score)) {
                    chosen = *t;
                    any = true;
                }
            }
        }
        return true;
    }
    // Plays the chosen try's first `frames` frames here.
    bool Commit(const Try& chosen, int32_t frames) {
        static const bool trace = std::getenv("KK_ROAD_TRACE") != nullptr;
        for (int32_t i = 0; i < frames && i < chosen.frames; ++i) {
            if (trace && Heroine() != nullptr)
                std::printf("frame %d: (%.0f, %.0f) keys %d, stop %zu, score %.1f, lost %.1f\n", G().FrameCount(),
                            Of(Heroine(), "x"), Of(Heroine(), "y"), chosen.bits[i], walker.stop, chosen.score,
                            chosen.lost);
            played.push_back(chosen.bits[i]);
            const double hpBefore = HerHp();
            if (!Play(chosen.bits[i])) return false;
            if (HerHp() < hpBefore) Hit();
            if (Room_Current() != room) return true;
        }
        return true;
    }

    // Looks ahead kHorizon frames in kTries ways (the first the rest of the
    // plan last kept; more rounds while every way costs her hit points) and
    // plays the best way's first kCommit frames.
    bool Decide(bool fight) {
        std::vector<std::vector<Want>> plans;
        if (!best.empty()) {
            std::vector<Want> carried(best.begin() + std::min<size_t>(kCommit, best.size()), best.end());
            std::vector<Want> tail = RandomPlan(rng, fight);
            carried.insert(carried.end(), tail.begin(), tail.end());
            carried.resize(kHorizon);
            plans.push_back(carried);
        }
        // A walker's own ways: on to the right or the left, jumping as she
        // goes (held 20 frames of every 40).
        if (!fight)
            for (const uint8_t dir : {uint8_t{2}, uint8_t{1}})
                for (const int32_t phaseShift : {0, 20}) {
                    std::vector<Want> walk(kHorizon);
                    for (int32_t i = 0; i < kHorizon; ++i) {
                        walk[static_cast<size_t>(i)].dir = dir;
                        walk[static_cast<size_t>(i)].jump = (i + phaseShift) % 40 < 20;
                    }
                    plans.push_back(walk);
                }
        // On the way: the walker's keys, with the sword swung or not and a
        // wait first or not.
        if (Walking())
            for (int32_t k = 0; k < 16; ++k) {
                std::vector<Want> walk(kHorizon);
                std::uniform_int_distribution<int32_t> wait(0, 60);
                const int32_t first = k < 4 ? 0 : wait(rng);
                // Where a jump aims, from short of its stop to past it: a
                // press of the direction lasts 7 frames, so she runs on.
                const auto offset = static_cast<int16_t>(k == 0 ? 10 : std::uniform_int_distribution<int32_t>(-32, 12)(rng));
                // Where a jump is taken: as soon as she stands, or only once
                // she is this near its stop (a run-up over what lies before
                // a step).
                const auto lead = static_cast<int16_t>(k < 8 ? 0 : std::uniform_int_distribution<int32_t>(60, 170)(rng));
                for (int32_t f = 0; f < kHorizon; ++f) {
                    Want& w = walk[static_cast<size_t>(f)];
                    w.dir = f < first ? 0 : 6;
                    w.to = offset;
                    w.lead = lead;
                    w.sword = (k % 2 == 1) && f % 12 < 7;
                }
                plans.push_back(walk);
            }
        if (Walking()) AddAimPlans(plans);
        if (Walking()) AddBladePlans(plans);
        if (fight) AddFightPlans(plans);
        while (static_cast<int32_t>(plans.size()) < kTries)
            plans.push_back(RandomPlan(rng, fight));
        Try chosen;
        bool any = false;
        // Low on hit points in a fight, more rounds while every way costs her.
        const bool careful = fight && HerHp() < 50;
        for (int32_t batch = 0;
             batch < kBatches || (any && chosen.lost >= 1000 && batch < 12) || (careful && any && chosen.lost > 0 && batch < 6);
             ++batch) {
            if (batch > 0) {
                if (any && chosen.lost <= 0) break;
                plans.clear();
                while (static_cast<int32_t>(plans.size()) < kTries)
                    plans.push_back(RandomPlan(rng, fight));
            }
            if (!Search(plans, fight, chosen, any)) return false;
        }
        if (!any) return false;
        best.assign(chosen.plan, chosen.plan + chosen.frames);
        const bool on = Commit(chosen, kCommit);
        if (Walking()) {
            walker = chosen.walkerAt;
            WalkResync();
            const double now = Progress();
            wayStuck = now > wayBest + 20 ? 0 : wayStuck + 1;
            wayBest = std::max(wayBest, now);
            wayCare = wayStuck < 12 ? 1 : std::max(0.1, 1.0 - 0.1 * (wayStuck - 11));
            // Stuck off the way for twenty seconds (knocked where its legs
            // do not lead on): the way is found again from where she stands.
            const int32_t frame = G().FrameCount();
            if (walker.stop > stopBest || stopFrame < 0) {
                stopBest = walker.stop;
                stopFrame = frame;
            }
            // No stop reached for ten seconds, though she creeps on now and
            // then (held before an enemy that guards the way): her care
            // falls over the next eight, until the way is worth a hit; not
            // while she has few hit points left to pay with.
            const int32_t since = frame - stopFrame;
            if (since > 600 && HerHp() >= 60)
                wayCare = std::min(wayCare, std::max(0.25, 1.0 - (since - 600) / 500.0));
            if (frame - stopFrame >= kRerouteAfter && Now().routed && Free()) {
                std::printf("frame %d: no stop reached since frame %d: the way found again\n", frame, stopFrame);
                NoteSolidsNear();
                stopBest = 0;
                stopFrame = frame;
                stops = RouteTo(Now().x, Now().y);
                walker = Walker{};
                wayStuck = 0;
                wayBest = -1e18;
                wayCare = 1;
                best.clear();
            }
        }
        return on;
    }

    // The serpent's fan of drain shots, from its first step: a place to
    // wait at (the wall away from the serpent as often as not), crouched or
    // not, swinging or not, with up to three jumps. Rounds of kFanTries
    // ways over the whole fan, each round the best ways of the last moved a
    // little, until one costs her nothing; the best way is played whole.
    struct FanWay {
        int32_t to = 0, leave = 0;
        bool crouch = false, swing = false;
        std::vector<std::pair<int32_t, int32_t>> jumps;
        double score = -1e18;
    };
    std::vector<Want> FanPlan(const FanWay& way) {
        std::vector<Want> plan(kFanFrames);
        for (int32_t f = 0; f < kFanFrames; ++f) {
            Want& w = plan[static_cast<size_t>(f)];
            if (f < way.leave) {
                w.dir = 3;
                w.sword = f % 12 < 7;
                continue;
            }
            w.dir = 5;
            w.to = static_cast<int16_t>(way.to);
            for (const auto& [at, length] : way.jumps)
                w.jump = w.jump || (f >= at && f < at + length);
            w.down = way.crouch && !w.jump;
            w.sword = way.swing && f % 12 < 7;
        }
        return plan;
    }
    bool DodgeFan() {
        // The fan comes from the other side than the laser's, its rays going
        // away from the serpent: under its mouth she is behind them.
        CInstance* serpent = G().InstancesOf("NSenemy_0_010")[0];
        const double side = Of(serpent, "attack_number") == 2 ? -Of(serpent, "is_xscale") : Of(serpent, "is_xscale");
        // Between the steepest ray and the serpent's neck: a pocket 430
        // pixels from the arena's middle, on the serpent's side.
        const int32_t arenaLeft = Now().left, arenaRight = Now().right;
        std::uniform_int_distribution<int32_t> under(-25, 25);
        const int32_t pocket = (arenaLeft + arenaRight) / 2 + static_cast<int32_t>(430 * side);
        std::uniform_int_distribution<int32_t> place(arenaLeft, arenaRight), pct(0, 99), when(0, kFanFrames - 1),
            hold(8, 22), count(0, 3), nudge(-12, 12), shift(-40, 40);
        // The laser's count now: the fan's first volleys leave some 270
        // frames after the laser's step 300.
        const double laser = Of(serpent, "attack_number") == 2 ? Of(serpent, "attack_00f") : 360;
        const int32_t leaveLatest = std::max(0, static_cast<int32_t>(360 - laser));
        std::vector<FanWay> tried;
        Try chosen;
        bool any = false;
        for (int32_t round = 0; round < kFanRounds; ++round) {
            std::vector<FanWay> ways;
            std::sort(tried.begin(), tried.end(), [](const FanWay& a, const FanWay& b) { return a.score > b.score; });
            while (static_cast<int32_t>(ways.size()) < kFanTries) {
                FanWay w;
                if (round > 0 && pct(rng) < 75) {
                    w = tried[static_cast<size_t>(pct(rng) % 14)];
                    w.to = std::clamp(w.to + shift(rng), arenaLeft, arenaRight);
                    for (auto& [at, length] : w.jumps) {
                        at = std::clamp(at + nudge(rng), 0, kFanFrames - 1);
                        length = std::clamp(length + nudge(rng) / 3, 8, 22);
                    }
                    if (pct(rng) < 20) w.jumps.emplace_back(when(rng), hold(rng));
                    if (pct(rng) < 20 && !w.jumps.empty()) w.jumps.pop_back();
                    if (pct(rng) < 10) w.crouch = !w.crouch;
                    if (pct(rng) < 10) w.swing = !w.swing;
                    w.leave = std::clamp(w.leave + shift(rng), 0, kFanFrames);
                } else {
                    w.to = pct(rng) < 70 ? pocket + under(rng) : place(rng);
                    w.crouch = pct(rng) < 50;
                    w.swing = pct(rng) < 50;
                    w.leave = std::uniform_int_distribution<int32_t>(0, leaveLatest)(rng);
                    for (int32_t j = count(rng); j > 0; --j)
                        w.jumps.emplace_back(when(rng), hold(rng));
                }
                ways.push_back(w);
            }
            std::vector<std::vector<Want>> plans;
            for (const FanWay& w : ways)
                plans.push_back(FanPlan(w));
            std::vector<double> scores;
            if (!Search(plans, true, chosen, any, &scores)) return false;
            for (size_t i = 0; i < ways.size(); ++i) {
                ways[i].score = scores[i];
                tried.push_back(ways[i]);
            }
            if (any && chosen.lost <= 0 && round >= 2) break;
        }
        if (!any) return false;
        std::printf("frame %d: the fan, dodged at a cost of %.1f (score %.1f)\n", G().FrameCount(), chosen.lost,
                    chosen.score);
        best.clear();
        return Commit(chosen, chosen.frames);
    }

    // A frame where nothing is to be chosen: messages confirmed, else no key.
    bool Idle() {
        const Keys bits = held.Shape(Wish(Want{}, G().FrameCount()));
        played.push_back(bits);
        best.clear();
        return Play(bits);
    }

    static std::string ObjectName(const CInstance* i) {
        const CObjectDef* def = Object_Find(i->objectIndex);
        return def != nullptr ? def->Name() : "";
    }
    // What hurt her: the nearest instance of an enemy's object.
    void Hit() {
        CInstance* her = Heroine();
        if (her == nullptr) return;
        const double x = Of(her, "x"), y = Of(her, "y");
        std::string name;
        double nearest = 1e9;
        for (CInstance* i : G().Instances()) {
            const std::string object = ObjectName(i);
            if (object.rfind("NSenemy_", 0) != 0) continue;
            const double d = std::hypot(i->x - x, i->y - (y - 24));
            if (d < nearest) {
                nearest = d;
                name = object;
            }
        }
        std::printf("frame %d: hit at (%.0f, %.0f) by %s %.0f px away\n", G().FrameCount(), x, y, name.c_str(),
                    nearest);
    }

    void Note(const char* what) {
        CInstance* her = Heroine();
        std::printf("frame %d: %s; she is at (%.0f, %.0f) in room %d, hp %.1f, mp %.1f; bosses %.1f", G().FrameCount(),
                    what, her ? Of(her, "x") : 0.0, her ? Of(her, "y") : 0.0, Room_Current(), HerHp(), Global("mp"),
                    Fighting() ? BossesHp() : 0.0);
        if (Fighting())
            for (const char* object : Now().bosses)
                for (CInstance* b : G().InstancesOf(object))
                    std::printf(" (%s at (%.0f, %.0f), hp %.0f, elements %.0f %.0f)", object, Of(b, "x"), Of(b, "y"),
                                Of(b, "enemy_hp"), Of(b, "attri_array", 1), Of(b, "attri_array", 2));
        if (Fighting()) std::printf("; her element %.0f, actions %.0f", Global("attribute"), Global("exaction"));
        std::printf("\n");
    }

    // The played keys as the baseline header: runs of each key, frames from
    // the program's first.
    void WriteBaseline() {
        // Written up to the last frame with every key up, so that no press is
        // cut short (a later run goes on from there).
        size_t length = played.size();
        while (length > 0 && played[length - 1] != 0)
            --length;
        const std::string k = "kRoad" + segment;
        std::string out = "// The keys of the stage road's segment " + segment +
                          ", as StageRoadPlayer.game.test.cpp played them\n"
                          "// (KK_RECORD_BASELINES=1 writes this file), " +
                          std::string(FromBoot() ? "on from the end of the road's\n// recorded keys"
                                                 : "from the program's start with\n// the segment's save in slot 0") +
                          ". Frames count from the program's first.\n"
                          "#pragma once\n\n#include \"FrontRoad.h\"\n\nnamespace fronttest {\n\n";
        out += "// The first frame these keys play, and the segment's frames.\n";
        out += "constexpr int32_t " + k + "Play = " + std::to_string(playFrom) + ";\n";
        out += "constexpr int32_t " + k + "Frames = " + std::to_string(length) + ";\n\n";
        out += "constexpr RoadKey " + k + "Keys[] = {\n";
        for (int32_t key = 0; key < kKeyCount; ++key) {
            int32_t from = -1;
            for (size_t i = static_cast<size_t>(writeFrom); i <= length; ++i) {
                const bool down = i < length && (played[i] >> key & 1) != 0;
                if (down && from < 0) from = static_cast<int32_t>(i);
                if (!down && from >= 0) {
                    out += "    {" + std::to_string(kPlayKeys[key]) + ", " + std::to_string(from) + ", " +
                           std::to_string(static_cast<int32_t>(i) - 1) + "},\n";
                    from = -1;
                }
            }
        }
        out += "};\n\n} // namespace fronttest\n";
        filestest::WriteAll(BaselineFolder() + "StageRoad" + segment + ".h", out);
    }
    // The keys already written, played again here (the steps advancing as
    // they did); false when they are none or cannot be read.
    bool ResumeKeys() {
        const std::string text = filestest::ReadAll(BaselineFolder() + "StageRoad" + segment + ".h");
        std::vector<Keys> keys;
        size_t pos = text.find("Keys[] = {");
        if (pos == std::string::npos) return false;
        int32_t key = 0, from = 0, to = 0, n = 0;
        while ((pos = text.find("    {", pos)) != std::string::npos &&
               std::sscanf(text.c_str() + pos, "    {%d, %d, %d}%n", &key, &from, &to, &n) == 3) {
            pos += static_cast<size_t>(n);
            const int32_t* bit = std::find(std::begin(kPlayKeys), std::end(kPlayKeys), key);
            if (bit == std::end(kPlayKeys) || from < 0 || to < from || to > 1000000) return false;
            if (keys.size() <= static_cast<size_t>(to)) keys.resize(static_cast<size_t>(to) + 1, 0);
            for (int32_t f = from; f <= to; ++f)
                keys[static_cast<size_t>(f)] |= static_cast<Keys>(1 << (bit - std::begin(kPlayKeys)));
        }
        if (keys.size() <= played.size()) return false;
        for (size_t f = played.size(); f < keys.size(); ++f) {
            played.push_back(keys[f]);
            // A screen of its own follows what it shows as it did when
            // played (its keys are the written ones), so that its step ends.
            if (at < steps.size() && Now().goal == Goal::Drive) Now().drive();
            if (!Play(keys[f])) return false;
            room = Room_Current();
            Advance();
            if (NeedsWay()) stops = RouteTo(Now().x, Now().y);
        }
        return true;
    }
    // She stands free: on the floor, nothing open that holds her.
    bool Free() {
        const std::vector<CInstance*> input = G().InstancesOf("input_task");
        return Heroine() != nullptr && Of(Heroine(), "ground_D") == 0 && !Busy() && !input.empty() &&
               Of(input[0], "ignore_A") == 0;
    }

    // Begins the step: its walker, care and way afresh.
    void Begin() {
        best.clear();
        wayAt = 0;
        walker = Walker{};
        wayBest = -1e18;
        wayStuck = 0;
        wayCare = 1;
        stopBest = 0;
        stopFrame = -1;
        fanDone = false;
        stops.clear();
        if (at < steps.size() && Now().goal == Goal::Stops) stops = Now().stops;
        if (at < steps.size()) Note(("on to " + std::string(Now().what)).c_str());
    }
    // The steps done by now, each noted and the keys written at its end.
    void Advance() {
        while (at < steps.size() && Now().done()) {
            Note(("done: " + std::string(Now().what)).c_str());
            WriteBaseline();
            ++at;
            Begin();
        }
    }

    // The steps of each segment.
    std::vector<Step> StepsOf(const std::string& name) {
        std::vector<Step> out;
        if (name == "01") {
            // On from where the recorded keys leave her, RETRY taken at the
            // save point of the bottom floor: back up onto the arena row,
            // over the step before its wall, until the serpent rises with
            // her in its arena; its fight, until it falls, and its reward.
            Step toArena{"the water serpent's arena", Goal::Points};
            toArena.points = {{2880, 4640}, {3200, 4640}, {3430, 4480}, {3630, 4400}, {3704, 4448},
                              {3704, 4380}, {3800, 4384}, {3834, 4320}, {5800, 4320}};
            toArena.done = [this] {
                return Exists("NSenemy_0_010") && Global("hp") > 0 && Heroine() && Of(Heroine(), "x") > 5300;
            };
            out.push_back(toArena);
            AddFight(out, "the water serpent's fight", {"NSenemy_0_010"}, 5200, 6330,
                     [this] { return !Exists("NSenemy_0_010"); });
            Step reward{"the serpent's reward", Goal::Pick};
            reward.object = "NSitem_0_89";
            reward.done = [this] { return !Exists("NSitem_0_89"); };
            out.push_back(reward);
            // Once the arena's right wall has slid away, the way up to the
            // stage's boss (past the third warp, whose save point saves the
            // run on her way), on to the middle of its arena, until it
            // rises.
            Step up{"the way up to the stage's boss", Goal::Stops};
            up.stops = kRoomFiveWayUp;
            up.stops.push_back({11600, 2144, false});
            up.done = [this] { return Exists("NSenemy_0_020"); };
            out.push_back(up);
            AddFight(out, "the stage boss's fight", {"NSenemy_0_020"}, 10960, 12080,
                     [this] { return !Exists("NSenemy_0_020") && !Exists("NSdestroy_0_020"); });
            // Into the doorway at the end of its arena, where the spirit
            // joins her (its banner and help pages closed), through the exit
            // beyond it into room 6, and on west to its first save point, at
            // the east end of the dragon's cell, which saves the run into
            // slot 0.
            AddWalk(out, "the spirit in the doorway", 12176, 2112, [this] { return Global("attribute") >= 0; });
            AddExit(out, "the exit into room 6", 12300, 2112, kFirstStageRoom + 1);
            AddSave(out, "room 6's first save point", 1904, 4592);
        }
        if (name == "02") {
            // West from the first save point into the dragon's arena from
            // its right, as its trigger expects: the walls close, the
            // villain comes and speaks (its message confirmed) and goes, and
            // the dragon rises. (East, the E column's first step is lined
            // with a row of spikes and its guard stands on it: the way up
            // there is not played.)
            AddWalk(out, "into the dragon's arena", 1150, 4640, [this] { return Exists("NSenemy_0_070"); });
            // The fight, until the dragon falls and its defeat takes over.
            AddFight(out, "the dragon's fight", {"NSenemy_0_070"}, 720, 1840,
                     [this] { return Exists("NSdestroy_0_070"); });
            // Its defeat plays out (her keys its own meanwhile) and the
            // walls slide away; then back east out of the arena to the save
            // point she came from, which saves the run with the dragon
            // felled: the file the next segment starts from.
            AddDefeat(out, "the dragon's defeat", {"NSdestroy_0_070"});
            AddSave(out, "back to room 6's first save point", 1904, 4592);
        }
        if (name == "03") {
            // From that save, with the dragon felled: the saved run
            // continued, until she stands free at the save point.
            AddContinued(out);
            // East and up the E column to the save point beside the lower
            // warp, on its floor above the lava, which saves the run for
            // the next segment.
            AddSave(out, "up the E column to the lower warp's save point", 4064, 3152);
        }
        if (name == "04") {
            // From that save, beside the lower warp: the saved run
            // continued, until she stands free at the save point.
            AddContinued(out);
            // Up the D column into the middle rows, east through the door
            // in the wall at x 5760 and down the k, m and n columns to the
            // save point in the cell before the twins' arena, which saves
            // the run for the next segment.
            AddSave(out, "east through the wall's door down to the twins' save point", 7360, 3568);
        }
        if (name == "05") {
            // From that save: the saved run continued; west into the twins'
            // arena from its right, as its trigger expects (the wind twin
            // waits in the cell from her first step into it; the walls
            // close behind her further in), and their fight until one of
            // them falls and takes the other with it.
            AddContinued(out);
            AddWalk(out, "into the twins' arena", 6500, 3552, [this] { return Exists("boss_brock_ob"); });
            AddFight(out, "the twins' fight", {"NSenemy_0_050", "NSenemy_0_060"}, 5824, 6975,
                     [this] { return Exists("NSdestroy_0_050") || Exists("NSdestroy_0_060"); });
            // Their defeat plays out and the walls slide away; then west
            // through the door of the old wall into the host's cell, one
            // round at his dice table, and back east to the save point,
            // which saves the run with the twins felled.
            AddDefeat(out, "the twins' defeat", {"NSdestroy_0_050", "NSdestroy_0_060"});
            // 50 gold staked: its winnings make up the 100 gold of the
            // shop's fifth row, which the next segment buys.
            AddDice(out, 5400, 3568, 50);
            AddSave(out, "back to the twins' save point", 7360, 3568);
        }
        if (name == "06") {
            // From that save, the twins felled: the saved run continued;
            // east to the shop keeper in the last cell, one item bought, and
            // back to the save point, which saves the run with the purchase
            // and the shop's visit for the next segment.
            AddContinued(out);
            AddShop(out, 8640, 3568);
            AddSave(out, "back to the twins' save point", 7360, 3568);
        }
        if (name == "07") {
            // From that save, with the purchase: the saved run continued;
            // up out of the twins' row over the mound, west along the
            // corridor above and back through the gear gate, the wall's door
            // and the middle rows, down the E column past the dragon's felled
            // arena to the exit into the second stage's room, and to the save
            // point at its start, which saves the run for the next segment.
            AddContinued(out);
            AddExit(out, "west to the exit into room 7", 576, 4576, 7);
            AddSave(out, "to room 7's first save point", 13312, 4240);
        }
        if (name == "08") {
            // From room 7's first save point: the saved run continued; up
            // out of the start's cell into the row above and west along it
            // past the rooted creature of cell e (its arms and shots across
            // the way cost her what the look-ahead weighs against the way
            // made), through the villains' cells (their scene played, its
            // messages confirmed), up the z column into the row above and
            // west to the save point in the cell below the lower arena.
            AddContinued(out);
            AddSave(out, "west along the row above to the lower arena's save point", 2240, 3568);
        }
        if (name == "09") {
            // From that save: the saved run continued; west along the row to
            // the archery booth's edge and one game there (scored, its
            // results shown and confirmed); then back east to the save
            // point, which saves the run.
            AddContinued(out);
            AddArchery(out, 1064, 3584);
            AddSave(out, "back to the save point below the lower arena", 2240, 3568);
        }
        if (name == "10") {
            // From that save, the archery played: the saved run continued;
            // east along the row to the e column, up it and back west along
            // the row above, past its rooted creatures, to the save point
            // before the striding walkers, which saves the run.
            AddContinued(out);
            AddSave(out, "up the e column and back west to the save point before the walkers", 6528, 3216);
        }
        if (name == "11") {
            // From that save: the saved run continued; on west past the
            // striding walkers to the save point at the lower arena's right
            // wall, on the way into the arena, which saves the run.
            AddContinued(out);
            AddSave(out, "west past the walkers to the lower arena's save point", 2544, 3184);
        }
        if (name == "12") {
            // From that save: the saved run continued; west into the lower
            // arena from its right, as its trigger expects (she is stopped,
            // the hooded caster comes, speaks and the walls close), and its
            // fight until it falls; its defeat brings the melee fighter
            // where it stood, and that fight until it falls too. Then back
            // east to the save point at its right wall, which saves the run
            // with both felled.
            AddContinued(out);
            AddWalk(out, "into the lower arena", 1900, 3200, [this] { return Exists("NSenemy_0_110"); });
            AddFight(out, "the hooded caster's fight", {"NSenemy_0_110"}, 1344, 2496,
                     [this] { return Exists("NSenemy_0_120"); });
            AddFight(out, "the melee fighter's fight", {"NSenemy_0_120"}, 1344, 2496,
                     [this] { return Exists("NSdestroy_0_120"); });
            AddDefeat(out, "the melee fighter's defeat", {"NSdestroy_0_120"});
            AddSave(out, "back to the lower arena's save point", 2544, 3184);
        }
        if (name == "13") {
            // From that save, the lower arena's bosses felled: the saved
            // run continued; up the r column, east along the row above to
            // the t column and up it, and west to the save point beside the
            // warp of that row, which saves the run.
            AddContinued(out);
            AddSave(out, "up the r and t columns to the save point beside the warp", 4064, 2480);
        }
        if (name == "14") {
            // From that save: the saved run continued; up the I, J and S
            // columns and along the row past the warp to its save point,
            // which saves the run.
            AddContinued(out);
            AddSave(out, "up the I, J and S columns to the save point beside the upper warp", 2112, 1040);
        }
        if (name == "15") {
            // From that save: the saved run continued; along the row past
            // entry 2 and the exit into room 5 to the U column, up it to the
            // save point before the upper arena, which saves the run.
            AddContinued(out);
            AddSave(out, "east and up the U column to the save point before the upper arena", 4800, 688);
        }
        if (name == "16") {
            // From that save: the saved run continued; west into the upper
            // arena from its right, as its trigger expects (she is stopped,
            // the hooded caster comes again, speaks and the walls close),
            // and its fight until it falls; its defeat brings the winged
            // boss over the floor, and that fight until it falls too. Then
            // back east to the save point, which saves the run with both
            // felled.
            AddContinued(out);
            AddWalk(out, "into the upper arena", 3820, 672, [this] { return Exists("NSenemy_0_110"); });
            AddFight(out, "the hooded caster's second fight", {"NSenemy_0_110"}, 3264, 4416,
                     [this] { return Exists("NSenemy_0_100"); });
            AddFight(out, "the winged boss's fight", {"NSenemy_0_100"}, 3264, 4416,
                     [this] { return Exists("NSdestroy_0_100"); });
            AddDefeat(out, "the winged boss's defeat", {"NSdestroy_0_100"});
            AddSave(out, "back to the save point before the upper arena", 4800, 688);
        }
        if (name == "17") {
            // From that save, both of the upper arena's bosses felled: the
            // saved run continued; west through the open arena to the exit
            // into the third stage's room, and to the save point at its
            // start, which saves the run.
            AddContinued(out);
            AddExit(out, "west through the upper arena to the exit into room 8", 3136, 640, 8);
            AddSave(out, "to room 8's first save point", 3280, 3888);
        }
        if (name == "18") {
            // From room 8's first save point: the saved run continued; up
            // the a, b, v and p columns to the save point in the cell below
            // the four-legged beast's arena, which saves the run.
            AddContinued(out);
            AddSave(out, "up the a, b, v and p columns to the save point below the beast's arena", 2240, 2480);
        }
        if (name == "19") {
            // From that save: the saved run continued; up the s column into
            // the beast's arena, as its trigger expects (west of x 2192 in
            // it), and its fight until it falls; its defeat played out and
            // the walls slid away, back down to the save point, which saves
            // the run with the beast felled.
            AddContinued(out);
            AddWalk(out, "into the beast's arena", 2100, 2064, [this] { return Exists("NSenemy_0_130"); });
            // The beast's body (130a) holds its hit points and plays its
            // own defeat (its rings), and is gone once that is over.
            AddFight(out, "the four-legged beast's fight", {"NSenemy_0_130a"}, 1344, 2496,
                     [this] { return Exists("boss_destroy_ring"); });
            AddDefeat(out, "the beast's defeat", {"NSenemy_0_130a"});
            AddSave(out, "back to the save point below the beast's arena", 2240, 2480);
        }
        if (name == "20") {
            // From that save, the beast felled: the saved run continued;
            // east into the f column's bottom cell from e, its event played
            // and its messages confirmed, and on east through g and h to the
            // save point beside the warp of the middle row, which saves the
            // run.
            AddContinued(out);
            AddSave(out, "east through the f column's event to the save point beside the middle warp", 6592, 2480);
        }
        if (name == "21") {
            // From that save: the saved run continued; east along the way
            // the room's walker finds (along the floors past the middle of
            // the stage, not through the second event's cell or the shop)
            // and down the mound to the save point in the cell before the
            // sword fighter's arena, which saves the run.
            AddContinued(out);
            AddSave(out, "east and down to the save point before the sword fighter's arena", 11840, 2864);
        }
        if (name == "22") {
            // From that save: the saved run continued; east into the sword
            // fighter's arena, as its trigger expects (walked right to x
            // 12672), and its fight until it falls. Its defeat's line
            // confirmed, the closing in the first stage's room plays out and
            // the game goes into the ending, whose staff roll runs to its
            // last block.
            AddContinued(out);
            AddWalk(out, "into the sword fighter's arena", 12720, 2800, [this] { return Exists("NSenemy_0_140"); });
            AddFight(out, "the sword fighter's fight", {"NSenemy_0_140"}, 12224, 13376,
                     [this] { return Exists("NSdestroy_0_140"); });
            Step ending{"the sword fighter's defeat, the closing and the ending's staff roll", Goal::Wait};
            ending.done = [this] {
                const std::vector<CInstance*> roll = G().InstancesOf("ending_system");
                // The roll reads its first block at step 180; once no line
                // is left it reads none, and no block stands.
                return Room_Current() == kEndingRoom && !roll.empty() && Of(roll[0], "count") > 180 &&
                       Of(roll[0], "read_on") == 0 && Of(roll[0], "text_line") == 0 &&
                       Of(roll[0], "text_end") == 0;
            };
            out.push_back(ending);
        }
        return out;
    }
    // A fight with `bosses` inside the arena's walls (her plans' places
    // between left and right), until `done`.
    void AddFight(std::vector<Step>& out, const char* what, std::vector<const char*> bosses, int32_t left,
                  int32_t right, std::function<bool()> done) {
        Step fight{what, Goal::Fight};
        fight.bosses = std::move(bosses);
        fight.left = left;
        fight.right = right;
        fight.done = std::move(done);
        out.push_back(fight);
    }
    // A boss's defeat played out (her keys its own meanwhile): done once its
    // defeat objects are gone, the arena's walls have slid away and she
    // stands free.
    void AddDefeat(std::vector<Step>& out, const char* what, std::vector<const char*> defeats) {
        Step defeat{what, Goal::Wait};
        defeat.done = [this, defeats] {
            for (const char* d : defeats)
                if (Exists(d)) return false;
            const std::vector<CInstance*> scroll = G().InstancesOf("scroll");
            return !Exists("boss_brock_ob") && !scroll.empty() && Of(scroll[0], "wall_mode") == 0 && Free();
        };
        out.push_back(defeat);
    }
    // The saved run continued from the save-slot screen, until she stands
    // free at the save point it was saved at.
    void AddContinued(std::vector<Step>& out) {
        Step start{"the saved run continued", Goal::Wait};
        start.done = [this] { return Free(); };
        out.push_back(start);
    }
    // A walk through the exit at (x, y) into `into`, its way found once she
    // stands free; done once she is in that room.
    void AddExit(std::vector<Step>& out, const char* what, double x, double y, int32_t into) {
        Step walk{what, Goal::Stops};
        walk.routed = true;
        walk.x = x;
        walk.y = y;
        walk.into = into;
        walk.done = [into] { return Room_Current() == into; };
        out.push_back(walk);
    }
    // A walk to (x, y), its way found once she stands free; done when `done`
    // holds, or without one once she has walked the way.
    void AddWalk(std::vector<Step>& out, const char* what, double x, double y, std::function<bool()> done = {}) {
        Step walk{what, Goal::Stops};
        walk.routed = true;
        walk.x = x;
        walk.y = y;
        walk.done = done ? std::move(done) : [this] { return !stops.empty() && walker.stop >= stops.size(); };
        out.push_back(walk);
    }
    // A walk to the save point at (x, y), done once the point has saved the
    // run.
    void AddSave(std::vector<Step>& out, const char* what, double x, double y) {
        AddWalk(out, what, x, y, [this, x, y] {
            for (CInstance* p : G().InstancesOf("save_object"))
                if (std::fabs(Of(p, "x") - x) < 1 && std::fabs(Of(p, "y") - y) < 1 && Of(p, "save_complete") != 0)
                    return true;
            return false;
        });
    }
    // A key pressed as a player presses one on a menu: down 7 frames, then
    // let go 5, before the next press is asked for.
    struct Presser {
        int32_t frame = 0;
        Keys key = 0;
        Keys Next(Keys wanted) {
            if (frame > 0) {
                --frame;
                return frame >= 5 ? key : 0;
            }
            if (wanted == 0) return 0;
            key = wanted;
            frame = 11;
            return key;
        }
    };
    // The shop of the keeper at (x, y): walked up to until his shop opens;
    // then the cheapest consumable bought once (the fifth row, 100 gold:
    // down to it, confirm, "yes", confirm) and the shop left (cancel back
    // out of the list and the top menu). Done once the shop is gone and
    // her input is hers again.
    void AddShop(std::vector<Step>& out, double x, double y) {
        AddWalk(out, "to the shop keeper", x, y, [this] { return Exists("purchase"); });
        Step shop{"a purchase at the shop", Goal::Drive};
        struct State {
            Presser press;
            double gold = -1;
            bool bought = false;
        };
        auto state = std::make_shared<State>();
        shop.drive = [this, state] {
            const std::vector<CInstance*> shops = G().InstancesOf("purchase");
            if (shops.empty()) return state->press.Next(Busy() ? kSword : 0);
            CInstance* s = shops[0];
            if (state->gold < 0) state->gold = Global("gold");
            if (Global("gold") < state->gold) state->bought = true;
            if (Of(s, "move_on") != 1 || Of(s, "window_off") != 0) return state->press.Next(0);
            const double screen = Of(s, "purchase_temp");
            Keys key = kJump; // cancel
            if (screen == 0 && !state->bought) key = Of(s, "purchase_select_A") != 0 ? kLeft : kSword;
            if (screen == 1 && !state->bought) key = Of(s, "purchase_select_B") != kShopRow ? kDown : kSword;
            if (screen == 3) key = Of(s, "purchase_select_D") != 0 ? kLeft : kSword;
            return state->press.Next(key);
        };
        shop.done = [this, state] {
            const std::vector<CInstance*> input = G().InstancesOf("input_task");
            return state->bought && !Exists("purchase") && !input.empty() && Of(input[0], "ignore_A") == 0;
        };
        out.push_back(shop);
    }
    static constexpr double kShopRow = 4;
    static constexpr int32_t kDiceWaits = 120;

    // The frames to wait on the throw button before the throw that wins:
    // each wait tried in a forked copy (the button pressed as a player
    // presses it), the shortest that pays; -1 when none of them does.
    int32_t WinningWait(int32_t longest) {
        const size_t workers = static_cast<size_t>(Workers());
        for (int32_t from = 0; from <= longest; from += static_cast<int32_t>(workers)) {
            std::vector<std::pair<pid_t, int>> children;
            std::fflush(nullptr);
            for (int32_t d = from; d <= longest && d < from + static_cast<int32_t>(workers); ++d) {
                int fd[2];
                if (pipe(fd) != 0) return -1;
                const pid_t pid = fork();
                if (pid < 0) return -1;
                if (pid == 0) {
                    close(fd[0]);
                    for (int32_t f = 0; f < d + 90; ++f)
                        Play(held.Shape(f >= d && f < d + kMinDown ? kSword : 0));
                    const std::vector<CInstance*> tables = G().InstancesOf("gambling");
                    const double net = tables.empty() ? 0 : Of(tables[0], "kakutokukingaku");
                    const ssize_t w = write(fd[1], &net, sizeof net);
                    _exit(w == static_cast<ssize_t>(sizeof net) ? 0 : 1);
                }
                close(fd[1]);
                children.emplace_back(pid, fd[0]);
            }
            int32_t found = -1;
            for (size_t i = 0; i < children.size(); ++i) {
                double net = 0;
                const bool got = read(children[i].second, &net, sizeof net) == static_cast<ssize_t>(sizeof net);
                close(children[i].second);
                int status = 0;
                waitpid(children[i].first, &status, 0);
                if (got && net > 0 && found < 0) found = from + static_cast<int32_t>(i);
            }
            if (found >= 0) return found;
        }
        return -1;
    }

    // One round at the dice table of the host at (x, y): walked up to from
    // his right until the table opens (his invitation confirmed); play
    // chosen on its menu, `stake` gold staked (each press of up raises the
    // stake from 10 by 20) on the button the cursor starts on (small: a
    // total of 10 or less, paying the stake once more), the
    // cursor glided right onto the throw, the dice thrown at the moment
    // that the look-ahead finds winning, the result
    // closed once it has counted up (which books the gold), the cursor
    // glided left onto the exit, and the table left from its menu. Done once
    // the table is gone and her input is hers again.
    void AddDice(std::vector<Step>& out, double x, double y, double stake) {
        AddWalk(out, "to the dice table's host", x + 60, y, [this] { return Exists("gambling"); });
        Step dice{"a round at the dice table", Goal::Drive};
        struct State {
            Presser press;
            bool staked = false, thrown = false, settled = false;
            int32_t wait = -2, waited = 0;
        };
        auto state = std::make_shared<State>();
        dice.drive = [this, state, stake] {
            const std::vector<CInstance*> tables = G().InstancesOf("gambling");
            if (tables.empty()) return state->press.Next(Busy() ? kSword : 0);
            CInstance* t = tables[0];
            const double phase = Of(t, "gambling_temp");
            if (Of(t, "move_on") != 1 || Of(t, "window_off") != 0)
                return state->press.Next(Exists("textbox") && Of(t, "window_off") == 0 ? kSword : 0);
            if (phase == 3) state->thrown = true;
            if (phase == 2 && state->thrown) state->settled = true;
            if (phase == 0) return state->press.Next(state->settled ? kJump : Of(t, "gambling_select_A") != 1 ? kRightBit : kSword);
            if (phase == 1) return state->press.Next(kJump);
            if (phase == 3) return state->press.Next(Of(t, "result_total_count") >= 330 ? kSword : 0);
            if (Of(t, "gambling_select_C_cate") == 1) {
                if (Of(t, "gambling_select_C_kkk") < stake) return state->press.Next(kUp);
                state->staked = true;
                return state->press.Next(kSword);
            }
            const double selected = Of(t, "gambling_select_C");
            // Where the cursor is to go: a bet button, the throw, the exit.
            const double target = !state->staked ? 0 : !state->settled ? 50 : -1;
            const bool there = target == 0 ? selected >= 0 && selected < 50 : selected == target;
            if (!there) {
                // The cursor glides while the direction is held; a press
                // not played out is not taken up again after it.
                state->press = Presser{};
                return static_cast<Keys>(target < 0 || (target == 0 && selected == 50) ? kLeft : kRightBit);
            }
            const bool still = std::fabs(Of(t, "C_velo_x")) < 0.5 && std::fabs(Of(t, "C_velo_y")) < 0.5;
            if (still && target == 50 && state->press.frame == 0) {
                if (state->wait == -2) {
                    state->wait = WinningWait(kDiceWaits);
                    std::printf("frame %d: the dice thrown after %d frames\n", G().FrameCount(), state->wait);
                }
                if (state->waited < state->wait) {
                    ++state->waited;
                    return Keys{0};
                }
            }
            return state->press.Next(still ? kSword : 0);
        };
        dice.done = [this, state] {
            const std::vector<CInstance*> input = G().InstancesOf("input_task");
            return state->settled && !Exists("gambling") && !input.empty() && Of(input[0], "ignore_A") == 0;
        };
        out.push_back(dice);
    }

    // One game at the archery booth: walked up to its edge (her x within 432
    // of the booth) until its menu opens; start chosen; the bow tapped every
    // 16 frames while the targets come; the results confirmed once they are
    // shown; the menu left. Done once the menu is gone and her input is hers.
    void AddArchery(std::vector<Step>& out, double x, double y) {
        AddWalk(out, "to the archery booth", x, y, [this] { return Exists("arc_test_front_vision") &&
                                                                    Of(G().InstancesOf("arc_test_ob")[0], "ui_on") != 0; });
        Step game{"a game at the archery booth", Goal::Drive};
        struct State {
            Presser press;
            bool played = false;
        };
        auto state = std::make_shared<State>();
        game.drive = [this, state] {
            const std::vector<CInstance*> booths = G().InstancesOf("arc_test_ob");
            const std::vector<CInstance*> fronts = G().InstancesOf("arc_test_front_vision");
            if (booths.empty() || fronts.empty()) return state->press.Next(0);
            CInstance* booth = booths[0];
            CInstance* front = fronts[0];
            if (Of(booth, "game_over") != 0) {
                state->played = true;
                return state->press.Next(Of(booth, "game_over_count") >= 260 ? kSword : 0);
            }
            if (Of(booth, "game_start") != 0) return state->press.Next(kBow);
            if (Of(booth, "ui_on") == 0 || Of(front, "move_on") == 0 || Of(front, "window_off") != 0)
                return state->press.Next(0);
            if (Of(front, "arctest_temp") != 0 || state->played) return state->press.Next(kJump);
            return state->press.Next(Of(front, "arctest_select_A") != 1 ? kRightBit : kSword);
        };
        game.done = [this, state] {
            const std::vector<CInstance*> input = G().InstancesOf("input_task");
            const std::vector<CInstance*> booths = G().InstancesOf("arc_test_ob");
            return state->played && (booths.empty() || Of(booths[0], "ui_on") == 0) && !input.empty() &&
                   Of(input[0], "ignore_A") == 0;
        };
        out.push_back(game);
    }
    // The boss aimed at, as the plans see it: null when none stands.
    CInstance* AimedBoss() {
        CInstance* boss = NearestBoss();
        return boss != nullptr && Of(boss, "enemy_hp") > 0 ? boss : nullptr;
    }
    // Her spirit can turn over, and the other element strikes the boss she
    // aims at harder by a tenth or more: its resistance entry (wind reads
    // entry 2, fire entry 1; 0 shrugs it off, 5 is even, a step of one a
    // fifth more or less) times its own dice and extra item (half again
    // each), as a hit of hers reckons them.
    bool WrongElement() {
        if (!Fighting() || Global("exaction") < 1) return false;
        CInstance* boss = AimedBoss();
        const double element = Global("attribute");
        const std::vector<CInstance*> gauge = G().InstancesOf("gauge");
        if (boss == nullptr || element < 0 || gauge.empty()) return false;
        const auto strength = [&](bool wind) {
            const double entry = Of(boss, "attri_array", wind ? 2 : 1);
            if (entry == 0) return 0.0;
            const double dice = Of(gauge[0], wind ? "dice_D" : "dice_E");
            const double extra = Global(wind ? "exitem_A" : "exitem_B");
            return (1 + (entry - 5) * 0.2) * (1 + 0.5 * dice + 0.5 * extra);
        };
        const double mine = strength(element == 0), other = strength(element != 0);
        return other > 0 && other > 1.1 * mine;
    }
    // A fight's own ways at a boss that floats: under it and up with both
    // jumps, swinging all the way; or off to a stand-off as far as it floats
    // high, facing it, and a shot of the bow with its aim raised towards it.
    void AddFightPlans(std::vector<std::vector<Want>>& plans) {
        CInstance* her = Heroine();
        CInstance* boss = AimedBoss();
        if (her == nullptr || boss == nullptr) return;
        const double x = Of(her, "x"), bx = Of(boss, "x"), high = Of(her, "y") - Of(boss, "y");
        if (high < 48) return;
        std::uniform_int_distribution<int32_t> wait(0, 40), press(10, 20), gap(4, 8), pct(0, 99);
        for (int32_t k = 0; k < 6; ++k) {
            std::vector<Want> plan(kHorizon);
            const int32_t first = k == 0 ? 0 : wait(rng), one = press(rng), two = press(rng), between = gap(rng);
            for (int32_t f = 0; f < kHorizon; ++f) {
                Want& w = plan[static_cast<size_t>(f)];
                const int32_t t = (f - first) % 70;
                w.dir = f < first ? 4 : 3;
                w.jump = f >= first && (t < one || (t >= one + between && t < one + between + two));
                w.sword = f % 12 < 7;
            }
            plans.push_back(plan);
        }
        const int32_t left = Now().left + 24, right = Now().right - 24;
        for (int32_t k = 0; k < 8; ++k) {
            std::vector<Want> plan(kHorizon);
            // The stand-off: the side she is on, as far as the boss floats
            // high (an aim of 45 degrees at most), a little more or less.
            const double side = x < bx ? -1 : 1;
            const double off = std::clamp(high * (0.8 + 0.1 * (pct(rng) % 5)), 64.0, 360.0);
            int32_t to = static_cast<int32_t>(std::clamp(bx + side * off, double(left), double(right)));
            if (to == left || to == right) to = static_cast<int32_t>(std::clamp(bx - side * off, double(left), double(right)));
            const int32_t walk = std::min(60, static_cast<int32_t>(std::fabs(to - x) / 2.5) + 4);
            const int32_t raise = 4 + 2 * k, draw = raise + 10 + pct(rng) % 8;
            for (int32_t f = 0; f < kHorizon; ++f) {
                Want& w = plan[static_cast<size_t>(f)];
                const int32_t t = f - walk;
                if (t < 0) {
                    w.dir = 5;
                    w.to = static_cast<int16_t>(to);
                } else if (t < draw) {
                    w.bow = true;
                    w.up = t < raise;
                    w.dir = t < 2 ? 3 : 0;
                } else {
                    w.dir = 4;
                    w.sword = f % 12 < 7;
                }
            }
            plans.push_back(plan);
        }
    }
    // The gear gate standing shut across her way ahead (within 400 pixels,
    // its box reaching down to her feet' height), or null.
    CInstance* GateAhead() {
        CInstance* her = Heroine();
        if (her == nullptr || walker.stop >= stops.size()) return nullptr;
        const double x = Of(her, "x"), y = Of(her, "y"), to = stops[walker.stop].x;
        for (CInstance* g : G().InstancesOf("gimmick_shutter_gia_ob")) {
            const double l = Of(g, "bbox_left"), r = Of(g, "bbox_right"), b = Of(g, "bbox_bottom"), t = Of(g, "bbox_top");
            const bool between = to > x ? l > x - 8 && l < x + 400 : r < x + 8 && r > x - 400;
            if (between && b > y - 48 && t < y) return g;
        }
        return nullptr;
    }
    // How far the gate ahead is lifted by its gear, as progress: a gear
    // wound by her arrows opens the way on.
    double GateLift() {
        CInstance* g = GateAhead();
        return g == nullptr ? 0 : 2 * (Of(g, "temp_y") - Of(g, "y"));
    }
    // The swords set in the rock whose points still stick in the floor
    // (pointing down, their gears not yet struck): each shuts the way
    // under it until an arrow turns its gear and it comes free.
    std::vector<CInstance*> StuckBlades() {
        std::vector<CInstance*> stuck;
        for (CInstance* s : G().InstancesOf("NSenemy_0_141"))
            if (Of(s, "installation_mode") == 1 && Of(s, "landing") == 1 && Of(s, "drop_mode") == 0 &&
                std::cos(Of(s, "set_dir") * std::numbers::pi / 180) > 0)
                stuck.push_back(s);
        return stuck;
    }
    // The nearest stuck sword across her floor on the way to the stop.
    CInstance* BladeAhead() {
        CInstance* her = Heroine();
        if (her == nullptr || walker.stop >= stops.size()) return nullptr;
        const double x = Of(her, "x"), y = Of(her, "y"), to = stops[walker.stop].x;
        CInstance* nearest = nullptr;
        for (CInstance* s : StuckBlades()) {
            const double l = Of(s, "bbox_left"), r = Of(s, "bbox_right");
            const bool between = to > x ? l > x - 8 && l < x + 500 : r < x + 8 && r > x - 500;
            if (!between || Of(s, "bbox_bottom") < y - 48 || Of(s, "bbox_top") > y) continue;
            if (nearest == nullptr || std::fabs(l - x) < std::fabs(Of(nearest, "bbox_left") - x)) nearest = s;
        }
        return nearest;
    }
    // Ways to strike the gear of the sword ahead, which hangs over the
    // blade: walk back to where a shot raised to its steepest meets it (give
    // or take a little), draw the bow with its aim raised for a while, jump
    // or not, let go and walk on.
    void AddBladePlans(std::vector<std::vector<Want>>& plans) {
        CInstance* blade = BladeAhead();
        if (blade == nullptr) return;
        const double gx = Of(blade, "start_x"), gy = Of(blade, "start_y"), y = Of(Heroine(), "y");
        const bool east = gx > Of(Heroine(), "x");
        for (int32_t k = 0; k < 12; ++k) {
            std::vector<Want> plan(kHorizon);
            const double off = std::uniform_int_distribution<int32_t>(-60, 60)(rng);
            const auto stand = static_cast<int16_t>(gx + (east ? -1 : 1) * (y - 20 - gy + off));
            const int32_t first = std::uniform_int_distribution<int32_t>(20, 60)(rng);
            const int32_t draw = std::uniform_int_distribution<int32_t>(16, 40)(rng);
            const int32_t up = std::uniform_int_distribution<int32_t>(8, draw)(rng);
            const bool jump = std::uniform_int_distribution<int32_t>(0, 2)(rng) == 0;
            for (int32_t f = 0; f < kHorizon; ++f) {
                Want& w = plan[static_cast<size_t>(f)];
                if (f < first) {
                    w.dir = 5;
                    w.to = stand;
                } else if (f < first + draw) {
                    w.bow = true;
                    w.up = f < first + up;
                    w.jump = jump && f < first + 14;
                    w.dir = f < first + 2 ? (east ? 2 : 1) : 0;
                } else {
                    w.dir = 6;
                    w.to = 10;
                }
            }
            plans.push_back(plan);
        }
    }
    // Ways to wind the gear of the gate ahead: stand or walk on a while,
    // then draw the bow (its aim raised or not for a while) and let it go,
    // then walk on.
    void AddAimPlans(std::vector<std::vector<Want>>& plans) {
        if (GateAhead() == nullptr) return;
        CInstance* her = Heroine();
        const double gx = Of(GateAhead(), "x");
        for (int32_t k = 0; k < 12; ++k) {
            std::vector<Want> plan(kHorizon);
            const int32_t first = std::uniform_int_distribution<int32_t>(0, 30)(rng);
            const int32_t draw = std::uniform_int_distribution<int32_t>(12, 50)(rng);
            const int32_t up = std::uniform_int_distribution<int32_t>(0, draw)(rng);
            const bool back = std::uniform_int_distribution<int32_t>(0, 2)(rng) == 0;
            const bool jump = std::uniform_int_distribution<int32_t>(0, 2)(rng) == 0;
            const uint8_t towards = gx > Of(her, "x") ? 2 : 1, away = towards == 2 ? 1 : 2;
            for (int32_t f = 0; f < kHorizon; ++f) {
                Want& w = plan[static_cast<size_t>(f)];
                if (f < first) {
                    w.dir = back ? away : 0;
                    w.jump = jump && f >= first - 14;
                } else if (f < first + draw) {
                    w.bow = true;
                    w.up = f < first + up;
                    // Facing the gate as the bow is drawn.
                    w.dir = f < first + 2 ? towards : 0;
                } else {
                    w.dir = 6;
                    w.to = 10;
                }
            }
            plans.push_back(plan);
        }
    }
    // What stands within 96 pixels of her, and the enemies within a screen,
    // for a way that cannot be found or kept.
    void NoteSolidsNear() {
        CInstance* her = Heroine();
        if (her == nullptr) return;
        for (CInstance* s : G().InstancesOf("scroll"))
            std::printf("the camera: mode %.0f at %.0f, %.0f\n", Of(s, "scroll_mode"), Of(s, "v_scrollx"),
                        Of(s, "v_scrolly"));
        for (CInstance* i : G().Instances()) {
            const double l = Of(i, "bbox_left"), t = Of(i, "bbox_top"), r = Of(i, "bbox_right"), b = Of(i, "bbox_bottom");
            const bool enemy = ObjectName(i).rfind("NSenemy", 0) == 0 && std::fabs(i->x - her->x) < 640 &&
                               std::fabs(i->y - her->y) < 360;
            if (enemy || (r >= her->x - 96 && l <= her->x + 96 && b >= her->y - 144 && t <= her->y + 48))
                std::printf("near her (%.0f, %.0f): %s at (%.0f, %.0f), box %.0f %.0f %.0f %.0f\n", her->x, her->y,
                            ObjectName(i).c_str(), i->x, i->y, l, t, r, b);
        }
    }
    int32_t idleFor = 0;
    // What holds her: the windows open, her input, her feet.
    void NoteHold() {
        const std::vector<CInstance*> input = G().InstancesOf("input_task");
        const std::vector<CInstance*> gauge = G().InstancesOf("gauge");
        std::printf("frame %d: held: textbox %d, help %d, banner %.0f, input held %.0f, in the air %.0f, way %zu\n",
                    G().FrameCount(), int(Exists("textbox")), int(Exists("manual_ob")),
                    gauge.empty() ? -1.0 : Of(gauge[0], "item_get"), input.empty() ? -1.0 : Of(input[0], "ignore_A"),
                    Heroine() != nullptr ? Of(Heroine(), "ground_D") : -1.0, stops.size());
    }
    // The step's way is still to be found, and she stands free to find it.
    bool NeedsWay() { return Walking() && Now().routed && stops.empty() && Free(); }
};

TEST_F(StageRoadPlayer, TheSegmentIsPlayedFromItsSaveToItsEnd) {
    if (!RecordingBaselines()) GTEST_SKIP() << "played only to write its baseline (KK_RECORD_BASELINES=1)";
    ASSERT_TRUE(FromBoot() || filestest::Exists(KeptSave())) << "no kept save for segment " << segment;
    steps = StepsOf(segment);
    ASSERT_FALSE(steps.empty()) << "no steps for segment " << segment;
    Load();
    GameHarness& game = G();
    game.FollowViews(true);
    // A boss's defeat cuts the held screen into falling pieces: what it
    // reads back is only drawn again, which the look-ahead needs not see.
    game.AcceptPixelReads();
    // The road's recorded keys, each held as the record holds it.
    if (FromBoot()) {
        while (game.FrameCount() < kStageRoadFrames) {
            const int32_t n = game.FrameCount();
            Keys bits = 0;
            for (const RoadKey& k : kStageRoadKeys) {
                if (!k.Down(n)) continue;
                game.HoldKey(k.key, n, n);
                for (int32_t b = 0; b < kKeyCount; ++b)
                    if (kPlayKeys[b] == k.key) bits = static_cast<Keys>(bits | 1 << b);
            }
            played.push_back(bits);
            held.Take(bits);
            ASSERT_TRUE(game.Frame());
            if (n % 4000 == 0) Note("the recorded keys");
        }
        writeFrom = kStageRoadFrames;
    }
    // The slot continued from the save-slot screen, up to the saved room.
    for (int32_t n = 0; !FromBoot() && Room_Current() < kFirstStageRoom; ++n) {
        ASSERT_LT(n, 2000) << "the saved run was not continued";
        Keys bits = 0;
        for (const RoadKey& k : kRoadContinueKeys)
            for (int32_t b = 0; b < kKeyCount; ++b)
                if (k.Down(n) && kPlayKeys[b] == k.key) bits = static_cast<Keys>(bits | 1 << b);
        played.push_back(bits);
        ASSERT_TRUE(Play(bits));
    }
    room = Room_Current();
    playFrom = FromBoot() ? game.FrameCount() : game.FrameCount() - 1;
    Note(FromBoot() ? "the recorded keys played" : "the saved run continued");
    at = 0;
    Begin();
    // KK_ROAD_RESUME=1 goes on from the end of the keys already written.
    const char* resume = std::getenv("KK_ROAD_RESUME");
    if (resume != nullptr && resume[0] == '1') {
        ASSERT_TRUE(ResumeKeys()) << "the keys written could not be played";
        Note("resumed");
        // A walk goes on by a way found afresh from where she stands.
        if (Walking() && Now().routed) {
            stops.clear();
            walker = Walker{};
        }
    }
    const int32_t limit = 200000;
    while (at < steps.size() && game.FrameCount() < limit) {
        if (Room_Current() == kGameOverRoom) FAIL() << "she lost at frame " << game.FrameCount();
        room = Room_Current();
        Advance();
        if (at >= steps.size()) break;
        // A walk's way is found once she stands free.
        if (NeedsWay()) {
            stops = RouteTo(Now().x, Now().y);
            // Already there: a way of one stop where she stands.
            if (stops.empty() && std::fabs(Of(Heroine(), "x") - Now().x) < 24 &&
                std::fabs(Of(Heroine(), "y") - Now().y) < 48)
                stops.push_back({Of(Heroine(), "x"), Of(Heroine(), "y"), false});
            if (stops.empty()) NoteSolidsNear();
            ASSERT_FALSE(stops.empty()) << "no way to " << Now().what;
        }
        // A screen of its own: its keys, frame by frame.
        if (Now().goal == Goal::Drive) {
            const Keys bits = held.Shape(Now().drive());
            played.push_back(bits);
            best.clear();
            ASSERT_TRUE(Play(bits));
            continue;
        }
        const bool fight = Fighting();
        const std::vector<CInstance*> input = game.InstancesOf("input_task");
        const bool heldStill = Heroine() == nullptr || input.empty() || Of(input[0], "ignore_A") != 0;
        const bool fightIdle = fight && BossesHp() <= 0;
        const bool waiting = Now().goal == Goal::Wait || (Walking() && stops.empty());
        if (Busy() || heldStill || fightIdle || waiting) {
            // Held a long while: what holds her, now and then.
            if (++idleFor % 600 == 0) NoteHold();
            ASSERT_TRUE(Idle());
            continue;
        }
        // The fan's dodge starts as the laser before it sinks.
        const bool serpent = fight && std::string(Now().bosses[0]) == "NSenemy_0_010" && Exists("NSenemy_0_010");
        const double attack = serpent ? Of(game.InstancesOf("NSenemy_0_010")[0], "attack_number") : 0;
        const bool laserSinks = attack == 2 && Of(game.InstancesOf("NSenemy_0_010")[0], "attack_00f") >= 150;
        if (serpent && attack != 3 && !laserSinks && attack != 1) fanDone = false;
        if (serpent && (laserSinks || attack == 3) && !fanDone) {
            fanDone = true;
            ASSERT_TRUE(DodgeFan());
            continue;
        }
        idleFor = 0;
        AdvanceWay();
        ASSERT_TRUE(Decide(fight)) << "a try could not be made at frame " << game.FrameCount();
        // A long fight's or walk's keys are written as it goes, so that a
        // stopped run resumes inside it.
        if (game.FrameCount() % 960 < kCommit) {
            Note(fight ? "fighting" : "walking");
            WriteBaseline();
        }
    }
    ASSERT_GE(at, steps.size()) << "the segment ended at frame " << game.FrameCount() << " in step "
                                << (at < steps.size() ? Now().what : "");
    // A second more, the save's notice and sounds under way.
    for (int32_t n = 0; n < 60; ++n)
        ASSERT_TRUE(Idle());
    WriteBaseline();
    // What it saved into slot 0 is the next segment's kept save (the real
    // program's run of this segment checks that it writes the same file).
    char next[16];
    std::snprintf(next, sizeof next, "%02d", std::atoi(segment.c_str()) + 1);
    // The road's last segment ends in the ending, with nothing saved.
    if (StepsOf(next).empty()) return;
    ASSERT_TRUE(filestest::Exists(Save("game0.sav"))) << "nothing saved into slot 0";
    filestest::WriteAll(BaselineFolder() + "StageRoad/" + next + ".sav", filestest::ReadAll(Save("game0.sav")));
    Note((std::string("written, and the save of segment ") + next).c_str());
}

} // namespace
