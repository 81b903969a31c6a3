// The stage road's second half, played and written down: after RETRY from
// the game-over screen (the end of the keys of StageRoad.h), a player walks
// from the save point back to the water serpent's arena, wins that fight,
// picks up its reward, climbs the way to the stage's boss, wins that fight
// too and walks through the arena's exit into room 6. The keys are what a
// player presses, each held 7 frames (120 ms) at the least and let go for
// 4 at the least; they are chosen as a careful player chooses them, by
// looking ahead: at every decision some thirty ways of going on are tried
// for two seconds in copies of the running game (each a forked process),
// and the best of them is kept for the next half second. The way up to the
// stage's boss is walked stop by stop, as the room's reach walker finds it;
// the serpent's fan of drain shots is planned whole from the laser before
// it, rounds of ways each moved a little from the best of the last, until
// one costs her nothing.
//
// The keys it pressed are the baseline tests/game/frontend/StageRoadPlayed.h,
// which the real program plays back after the keys of StageRoad.h
// (the "stageroad" case of tests/app/ProgramRuns.sh). Written with
// KK_RECORD_BASELINES=1 only; otherwise the test is skipped, as playing
// takes minutes. It is written at each boss's rise too; KK_ROAD_RESUME=1
// plays those keys and goes on from their end (KK_ROAD_SEED picks other
// ways to try there).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "FrontGolden.h"
#include "RoomFiveWay.h"
#include "StageRoad.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "support/NamedCallSupport.h"

namespace {

using namespace fronttest;

// The keys she plays with, one bit each.
constexpr int32_t kPlayKeys[] = {kZ, kX, 37, kRight, 'W', 40};
constexpr int32_t kKeyCount = 6;
enum : uint8_t { kSword = 1, kJump = 2, kLeft = 4, kRightBit = 8, kDash = 16, kDown = 32 };
constexpr int32_t kMinDown = 7, kMinUp = 4;

// How long each key has been down or up.
struct Held {
    bool down[kKeyCount] = {};
    int32_t since[kKeyCount] = {100, 100, 100, 100, 100, 100};

    // What is pressed this frame when `want` is wanted: a press lasts
    // kMinDown frames, a let-go kMinUp.
    uint8_t Shape(uint8_t want) const {
        uint8_t out = 0;
        for (int32_t k = 0; k < kKeyCount; ++k) {
            const bool wanted = (want >> k & 1) != 0;
            bool now = down[k];
            if (wanted != down[k] && since[k] >= (down[k] ? kMinDown : kMinUp)) now = wanted;
            if (now) out = static_cast<uint8_t>(out | 1 << k);
        }
        return out;
    }
    void Take(uint8_t bits) {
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
    bool jump = false, sword = false, dash = false, down = false;
};

// A point of a way through a room, her feet.
struct Point {
    double x, y;
};

constexpr int32_t kHorizon = 120, kCommit = 30, kTries = 28, kBatches = 3;
constexpr int32_t kFanFrames = 620, kFanTries = 84, kFanRounds = 8, kLongest = 640;

class StageRoadPlayer : public FrontEndTest {
protected:
    void Prepare() override { WriteConfig(RoadConfig()); }

    enum class Phase { ToArena, Serpent, Reward, Way, Boss, Exit, RoomSix, Done };

    Phase phase = Phase::ToArena;
    Held held;
    std::vector<uint8_t> played; // the keys of each frame from kStageRoadOwnFrames on
    std::vector<Want> best;      // the rest of the plan last kept
    std::mt19937 rng{Seed()};
    static uint32_t Seed() {
        const char* seed = std::getenv("KK_ROAD_SEED");
        return seed != nullptr ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261220u;
    }
    std::vector<Point> way;
    size_t wayAt = 0;
    int32_t roomSixFrames = 0;
    int32_t arenaLeft = 5200, arenaRight = 6330;
    bool fanDone = false;
    // How much a hit on the way weighs: less and less while she makes no
    // headway (a hazard she cannot pass unhurt), back to whole once she does.
    double wayCare = 1;
    int32_t wayStuck = 0;
    double wayBest = -1e18;

    double HerHp() { return Global("hp"); }
    CInstance* Heroine() {
        const std::vector<CInstance*> all = G().InstancesOf("player");
        return all.empty() ? nullptr : all[0];
    }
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
    bool Busy() {
        GameHarness& game = G();
        CInstance* gauge = game.InstancesOf("gauge").empty() ? nullptr : game.InstancesOf("gauge")[0];
        return !game.InstancesOf("textbox").empty() || (gauge != nullptr && Of(gauge, "item_get") != 0);
    }
    // Where the plan's "towards" points: the nearest of the boss's bodies.
    double Aim() {
        CInstance* her = Heroine();
        if (her == nullptr) return 0;
        const double x = Of(her, "x");
        double aim = x, bestDistance = 1e9;
        for (const char* object : {"NSenemy_0_012", "NSenemy_0_020"})
            for (CInstance* b : G().InstancesOf(object)) {
                const double d = std::fabs(Of(b, "x") - x);
                if (d < bestDistance) {
                    bestDistance = d;
                    aim = Of(b, "x");
                }
            }
        return aim;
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
    uint8_t WalkWish(double offset) {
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
        uint8_t bits = 0;
        if (std::fabs(dx) > (standing ? 10 : 1)) bits |= dx > 0 ? kRightBit : kLeft;
        if (stop.jump && standing && walker.jumpFrom < 0) walker.jumpFrom = now;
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
            (!stop.jump || std::fabs(Of(her, "y") - stop.y) < 40) &&
            (walker.jumpFrom < 0 || now - walker.jumpFrom > kJumpHold)) {
            ++walker.stop;
            walker.started = false;
        }
    }

    // The keys of one frame: messages and banners are confirmed, else the
    // plan's wish.
    uint8_t Wish(const Want& w, int32_t frame) {
        if (Busy()) return frame % 14 < 7 ? kSword : 0;
        const bool onTheWay = phase == Phase::Way || phase == Phase::Exit;
        const uint8_t walk = onTheWay ? WalkWish(w.dir == 6 ? w.to : 10) : 0;
        // On the way the sword is for enemies only: it would strike the
        // room's switches too.
        const bool swing = w.sword && (!onTheWay || EnemyNear(160));
        if (w.dir == 6) return static_cast<uint8_t>(walk | (swing ? kSword : 0));
        uint8_t bits = 0;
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
    bool Play(uint8_t bits) {
        GameHarness& game = G();
        const int32_t now = game.FrameCount();
        for (int32_t k = 0; k < kKeyCount; ++k)
            if (bits >> k & 1) game.HoldKey(kPlayKeys[k], now, now);
        held.Take(bits);
        const bool on = game.Frame();
        if (phase == Phase::Way || phase == Phase::Exit) WalkAfter(now);
        return on;
    }

    // A random plan of kHorizon frames: runs of 7 to 40 frames of one
    // direction, with jumps and swings.
    std::vector<Want> RandomPlan(std::mt19937& r, bool fight) {
        std::vector<Want> plan;
        std::uniform_int_distribution<int32_t> length(7, 60), dirs(0, fight ? 4 : 2), hold(7, 22), pct(0, 99);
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
            for (int32_t i = 0; i < n; ++i) {
                Want f = w;
                f.jump = jump && i < jumpHold;
                f.sword = swing && i % 12 < 7;
                f.dash = dash && i < 7;
                f.down = crouch;
                plan.push_back(f);
            }
        }
        plan.resize(kHorizon);
        return plan;
    }

    // How good the state is for the phase, to be compared between tries.
    double Progress() {
        CInstance* her = Heroine();
        if (her == nullptr) return 0;
        const double x = Of(her, "x"), y = Of(her, "y");
        switch (phase) {
        case Phase::Serpent:
            return -BossHp("NSenemy_0_010") - 0.02 * std::fabs(Aim() - x);
        case Phase::Boss:
            return -BossHp("NSenemy_0_020") - 0.02 * std::fabs(Aim() - x);
        case Phase::Reward: {
            const std::vector<CInstance*> r = G().InstancesOf("NSitem_0_89");
            return r.empty() ? 1000 : -std::fabs(Of(r[0], "x") - x);
        }
        case Phase::Way:
        case Phase::Exit: {
            // The way's length up to the stop she goes to, less what is left
            // of it, and a little more for every stop reached.
            double along = 0;
            for (size_t k = 1; k <= walker.stop && k < stops.size(); ++k)
                along += std::hypot(stops[k].x - stops[k - 1].x, stops[k].y - stops[k - 1].y);
            if (walker.stop >= stops.size()) return along + 1e6;
            const WayStop& stop = stops[walker.stop];
            return along + 100.0 * static_cast<double>(walker.stop) - std::hypot(stop.x - x, stop.y - y);
        }
        default:
            return WayProgress(x, y);
        }
    }
    // Her progress along the way: the stops passed, and how near the next
    // (over the next few stops from the last one reached).
    double WayProgress(double x, double y, size_t* at = nullptr) {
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
                if (at != nullptr) *at = off < 48 ? i : wayAt;
            }
            along += len;
        }
        return bestScore;
    }
    void AdvanceWay() {
        CInstance* her = Heroine();
        if (her == nullptr || way.empty()) return;
        size_t at = wayAt;
        WayProgress(Of(her, "x"), Of(her, "y"), &at);
        wayAt = std::max(wayAt, at);
    }

    // One try in a forked copy of the game: plays the plan, answers its
    // score, what she lost and the keys of every frame it played.
    struct Try {
        double score = -1e18;
        double lost = 0;
        int32_t frames = 0;
        Walker walkerAt;
        uint8_t bits[kLongest] = {};
        Want plan[kLongest];
    };
    Try Run(const std::vector<Want>& plan, bool fight) {
        Try t;
        const double hp0 = HerHp(), p0 = Progress();
        const bool poisoned0 = Heroine() != nullptr && Of(Heroine(), "player_poison") != 0;
        double lost = 0, lowest = hp0;
        bool dead = false;
        const int32_t n = static_cast<int32_t>(std::min(plan.size(), static_cast<size_t>(kLongest)));
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t bits = held.Shape(Wish(plan[static_cast<size_t>(i)], G().FrameCount()));
            t.bits[i] = bits;
            t.frames = i + 1;
            if (i == kCommit) t.walkerAt = walker;
            const double before = HerHp();
            if (!Play(bits) || Room_Current() != kFirstStageRoom + (phase == Phase::RoomSix ? 1 : 0)) {
                dead = Room_Current() == 4;
                if (dead) break;
                if (phase == Phase::Exit && Room_Current() == kFirstStageRoom + 1) {
                    t.score = 1e12 - i;
                    std::copy(plan.begin(), plan.begin() + n, t.plan);
                    return t;
                }
                break;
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
        std::copy(plan.begin(), plan.begin() + n, t.plan);
        return t;
    }

    // Each plan tried in a forked copy, kTries at a time; the best try.
    bool Search(const std::vector<std::vector<Want>>& plans, bool fight, Try& chosen, bool& any,
                std::vector<double>* scores = nullptr) {
        if (scores != nullptr) scores->assign(plans.size(), -1e18);
        for (size_t from = 0; from < plans.size(); from += kTries) {
            std::vector<pid_t> children;
            std::vector<int> pipes;
            std::fflush(nullptr);
            for (size_t k = from; k < plans.size() && k < from + kTries; ++k) {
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
        for (int32_t i = 0; i < frames && i < chosen.frames; ++i) {
            played.push_back(chosen.bits[i]);
            const double hpBefore = HerHp();
            if (!Play(chosen.bits[i])) return false;
            if (HerHp() < hpBefore) Hit();
            if (Room_Current() != kFirstStageRoom && phase != Phase::Exit && phase != Phase::RoomSix) return true;
            if (Room_Current() == kFirstStageRoom + 1) return true;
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
        if (phase == Phase::Way || phase == Phase::Exit)
            for (int32_t k = 0; k < 16; ++k) {
                std::vector<Want> walk(kHorizon);
                std::uniform_int_distribution<int32_t> wait(0, 60);
                const int32_t first = k < 4 ? 0 : wait(rng);
                // Where a jump aims, from short of its stop to past it: a
                // press of the direction lasts 7 frames, so she runs on.
                const auto offset = static_cast<int16_t>(k == 0 ? 10 : std::uniform_int_distribution<int32_t>(-32, 12)(rng));
                for (int32_t f = 0; f < kHorizon; ++f) {
                    Want& w = walk[static_cast<size_t>(f)];
                    w.dir = f < first ? 0 : 6;
                    w.to = offset;
                    w.sword = (k % 2 == 1) && f % 12 < 7;
                }
                plans.push_back(walk);
            }
        while (static_cast<int32_t>(plans.size()) < kTries)
            plans.push_back(RandomPlan(rng, fight));
        Try chosen;
        bool any = false;
        for (int32_t batch = 0; batch < kBatches || (any && chosen.lost >= 1000 && batch < 12); ++batch) {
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
        if (phase == Phase::Way || phase == Phase::Exit) {
            walker = chosen.walkerAt;
            WalkResync();
            const double now = Progress();
            wayStuck = now > wayBest + 20 ? 0 : wayStuck + 1;
            wayBest = std::max(wayBest, now);
            wayCare = wayStuck < 12 ? 1 : std::max(0.1, 1.0 - 0.1 * (wayStuck - 11));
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
        const uint8_t bits = held.Shape(Wish(Want{}, G().FrameCount()));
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
        std::printf("frame %d: hit at (%.0f, %.0f) by %s %.0f px away, attack %g\n", G().FrameCount(), x, y,
                    name.c_str(), nearest, G().InstancesOf("NSenemy_0_010").empty() ? -1.0 : Of(G().InstancesOf("NSenemy_0_010")[0], "attack_number"));
    }

    void Note(const char* what) {
        CInstance* her = Heroine();
        std::printf("frame %d: %s; she is at (%.0f, %.0f), hp %.1f; bosses %.1f %.1f\n", G().FrameCount(), what,
                    her ? Of(her, "x") : 0.0, her ? Of(her, "y") : 0.0, HerHp(), BossHp("NSenemy_0_010"),
                    BossHp("NSenemy_0_020"));
    }

    // The played keys as the baseline header: runs of each key.
    void WriteBaseline() {
        // Written up to the last frame with every key up, so that no press is
        // cut short (a later run goes on from there).
        size_t length = played.size();
        while (length > 0 && played[length - 1] != 0)
            --length;
        std::string out =
            "// The keys of the stage road after RETRY, as StageRoadPlayer.game.test.cpp played\n"
            "// them (KK_RECORD_BASELINES=1 writes this file): from the save point back to the\n"
            "// water serpent, its fight won, the way up to the stage's boss, its fight won and\n"
            "// the exit into room 6. Frames count on from the end of StageRoad.h's own keys.\n"
            "#pragma once\n\n#include \"FrontRoad.h\"\n\nnamespace fronttest {\n\n";
        out += "constexpr int32_t kStageRoadPlayedFrom = " + std::to_string(kStageRoadOwnFrames) + ";\n";
        out += "constexpr int32_t kStageRoadPlayedFrames = " + std::to_string(length) + ";\n\n";
        out += "constexpr RoadKey kStageRoadPlayed[] = {\n";
        for (int32_t k = 0; k < kKeyCount; ++k) {
            int32_t from = -1;
            for (size_t i = 0; i <= length; ++i) {
                const bool down = i < length && (played[i] >> k & 1) != 0;
                if (down && from < 0) from = static_cast<int32_t>(i);
                if (!down && from >= 0) {
                    out += "    {" + std::to_string(kPlayKeys[k]) + ", " + std::to_string(from + kStageRoadOwnFrames) +
                           ", " + std::to_string(static_cast<int32_t>(i) - 1 + kStageRoadOwnFrames) + "},\n";
                    from = -1;
                }
            }
        }
        out += "};\n\n} // namespace fronttest\n";
        filestest::WriteAll(BaselineFolder() + "StageRoadPlayed.h", out);
    }
};

TEST_F(StageRoadPlayer, TheRoadAfterRetryIsPlayedThroughBothBossesIntoRoomSix) {
    if (!RecordingBaselines()) GTEST_SKIP() << "played only to write its baseline (KK_RECORD_BASELINES=1)";
    Load();
    GameHarness& game = G();
    game.FollowViews(true);
    // StageRoad.h's own keys, up to RETRY and her return at the save point.
    for (int32_t n = 0; n < kStageRoadOwnFrames; ++n) {
        for (const RoadKey& k : kStageRoadKeys)
            if (k.Down(n)) game.HoldKey(k.key, n, n);
        ASSERT_TRUE(game.Frame());
    }
    for (int32_t k = 0; k < kKeyCount; ++k)
        for (const RoadKey& r : kStageRoadKeys)
            if (r.key == kPlayKeys[k] && r.Down(kStageRoadOwnFrames - 1)) held.down[k] = true;
    ASSERT_EQ(Room_Current(), kFirstStageRoom);
    Note("back at the save point");
    // KK_ROAD_RESUME=1 goes on from the end of the keys already written,
    // when they end with the serpent's reward picked up.
    const char* resume = std::getenv("KK_ROAD_RESUME");
    const bool resuming = resume != nullptr && resume[0] == '1';
    if (resuming) {
        std::vector<std::array<bool, 256>> downs(static_cast<size_t>(kStageRoadPlayedFrames));
        for (const RoadKey& k : kStageRoadPlayed)
            for (int32_t n = k.from; n <= k.to; ++n)
                if (k.Down(n)) downs[static_cast<size_t>(n - kStageRoadPlayedFrom)][static_cast<size_t>(k.key)] = true;
        for (const std::array<bool, 256>& frame : downs) {
            uint8_t bits = 0;
            for (int32_t k = 0; k < kKeyCount; ++k)
                if (frame[static_cast<size_t>(kPlayKeys[k])]) bits = static_cast<uint8_t>(bits | 1 << k);
            played.push_back(bits);
            ASSERT_TRUE(Play(bits));
        }
        ASSERT_TRUE(game.InstancesOf("NSenemy_0_010").empty()) << "the keys written do not end past the serpent";
        phase = Phase::Reward;
        if (!game.InstancesOf("NSenemy_0_020").empty()) {
            phase = Phase::Boss;
            arenaLeft = 10960;
            arenaRight = 12080;
        }
        Note("resumed");
    }
    // Back up onto the arena row, over the step before its wall.
    way = {{2880, 4640}, {3200, 4640}, {3430, 4480}, {3630, 4400}, {3704, 4448},
           {3704, 4380}, {3800, 4384}, {3834, 4320}, {5800, 4320}};
    // The way up, and on to the middle of the stage boss's arena.
    std::vector<WayStop> upTheWay = kRoomFiveWayUp;
    upTheWay.push_back({11600, 2144, false});
    const int32_t limit = 40000;
    while (phase != Phase::Done && game.FrameCount() < kStageRoadOwnFrames + limit) {
        if (Room_Current() == 4) FAIL() << "she lost at frame " << game.FrameCount();
        const bool serpent = !game.InstancesOf("NSenemy_0_010").empty();
        const bool boss = !game.InstancesOf("NSenemy_0_020").empty();
        switch (phase) {
        case Phase::ToArena:
            if (serpent && Global("hp") > 0 && Heroine() && Of(Heroine(), "x") > 5300) {
                phase = Phase::Serpent;
                Note("the serpent rises");
            }
            break;
        case Phase::Serpent:
            if (!serpent) {
                phase = Phase::Reward;
                Note("the serpent has fallen");
            }
            break;
        case Phase::Reward:
            if (game.InstancesOf("NSitem_0_89").empty()) {
                phase = Phase::Way;
                stops = upTheWay;
                walker = Walker{};
                wayBest = -1e18;
                Note("the reward is hers");
                WriteBaseline();
            }
            break;
        case Phase::Way:
            if (boss) {
                phase = Phase::Boss;
                arenaLeft = 10960;
                arenaRight = 12080;
                Note("the stage's boss rises");
                WriteBaseline();
            }
            break;
        case Phase::Boss:
            if (!boss && game.InstancesOf("NSdestroy_0_020").empty()) {
                phase = Phase::Exit;
                stops = {{12031, 2144, false}, {12169, 2112, true}, {12215, 2112, false}, {12400, 2112, false}};
                walker = Walker{};
                wayBest = -1e18;
                wayStuck = 0;
                wayCare = 1;
                Note("the stage's boss has fallen");
            }
            break;
        case Phase::Exit:
            if (Room_Current() == kFirstStageRoom + 1) {
                phase = Phase::RoomSix;
                Note("into room 6");
            }
            break;
        case Phase::RoomSix:
            if (++roomSixFrames > 240) phase = Phase::Done;
            break;
        case Phase::Done:
            break;
        }
        if (phase == Phase::Done) break;
        const bool fight = phase == Phase::Serpent || phase == Phase::Boss;
        const std::vector<CInstance*> input = game.InstancesOf("input_task");
        const bool heldStill = Heroine() == nullptr || input.empty() || Of(input[0], "ignore_A") != 0;
        const bool fightIdle = (phase == Phase::Serpent && BossHp("NSenemy_0_010") <= 0) ||
                               (phase == Phase::Boss && !boss);
        if (phase == Phase::RoomSix || Busy() || heldStill || fightIdle) {
            ASSERT_TRUE(Idle());
            continue;
        }
        // The fan's dodge starts as the laser before it sinks.
        const double attack = phase == Phase::Serpent ? Of(game.InstancesOf("NSenemy_0_010")[0], "attack_number") : 0;
        const bool laserSinks = attack == 2 && Of(game.InstancesOf("NSenemy_0_010")[0], "attack_00f") >= 150;
        if (phase == Phase::Serpent && attack != 3 && !laserSinks && attack != 1) fanDone = false;
        if (phase == Phase::Serpent && (laserSinks || attack == 3) && !fanDone) {
            fanDone = true;
            ASSERT_TRUE(DodgeFan());
            continue;
        }
        AdvanceWay();
        ASSERT_TRUE(Decide(fight)) << "a try could not be made at frame " << game.FrameCount();
        if (game.FrameCount() % 960 < kCommit) Note(fight ? "fighting" : "walking");
    }
    ASSERT_EQ(phase, Phase::Done) << "the road ended at frame " << game.FrameCount();
    WriteBaseline();
    Note("written");
}

} // namespace
