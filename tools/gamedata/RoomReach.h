// Where the heroine can stand in a stage room's level: a search over her
// walk and her two jumps on the room's collision tiles, from the points
// she starts from. The level answers as the game's level collision test
// answers (the tile shapes of game/system/scripts.h), past its edges as a
// wall, with the boxes of the solid objects the caller adds (doors,
// shutters, switches as they stand for the world state the caller builds).
//
// What moves on its own and carries her is a carrier: the places its
// standing surface takes (a gear elevator's cabin over its travel, a lift's
// two stops, a moving platform's route as it ran). She gets on where her
// fall crosses its surface at one of those places (she waits for it or
// winds it there), rides it from place to place, and walks or jumps off at
// any of them (a lift that holds her while it travels has its stops for
// places, nothing between).
//
// One search finds every place from all the start points together and
// keeps every move it found, so what each start alone reaches is read off
// afterwards (From). Zones are watched: every move that brings her feet
// into a zone from outside it (or a start inside it) is kept with the point
// where she first stands, walks or flies inside, as an arena's trigger
// first holds there; a zone can be a stop, where her way ends (an arena
// whose fight has not been fought): no way goes on through it, nor from a
// place inside it.
//
// Must stay true: a place is told apart from another by its x / 8, its y
// and the carrier place it stands on; every move found is kept, also one
// that reaches a place found before, with the zones it entered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kkgame {

// Her motion and box: her walk speed, gravity, fall cap and take-off speed
// (the first jump's and the second's), whether she has the second jump
// yet, the box around her feet from x - left to x + right and from
// y - height to y - 1, and the highest her feet may go (the stage-0 spirit
// clamp holds them at or below a line while she has no spirit).
struct HerBody {
    double walk = 0;
    double gravity = 0;
    double fallCap = 0;
    double takeOff = 0;
    bool secondJump = false;
    int32_t left = 0;
    int32_t right = 0;
    int32_t height = 0;
    double highestFeet = -std::numeric_limits<double>::infinity();
};

// A room's collision tiles, row by row, 32 x 32 pixels each, and the
// boxes of the solid objects standing in it (left, top, right, bottom,
// edges included).
struct LevelCells {
    struct Box {
        double left, top, right, bottom;
    };
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<uint32_t> cells;
    void AddBox(const Box& box);
    // Solid at this room pixel; outside the room as a wall.
    bool Solid(double x, double y) const;

private:
    std::vector<Box> boxes_;
    std::vector<std::vector<uint32_t>> boxed_; // the boxes reaching into each tile
};

// Something that carries her: the places its standing surface takes, each
// the surface's middle x and its top y, in the order it passes them.
struct Carrier {
    std::string name;
    std::vector<std::pair<double, double>> places;
    double halfWidth = 32; // the surface from x - halfWidth to x + halfWidth
    double depth = 8;      // its box below the surface while she rides it
    // Steps of play from one place to the next.
    double stepsPerPlace = 1;
};

// A region her feet are watched in: the union of boxes (left, top, right,
// bottom, edges included).
struct Zone {
    std::string name;
    std::vector<LevelCells::Box> boxes;
    bool Holds(double x, double y) const;

private:
    friend class RoomReach;
    LevelCells::Box bounds_{0, 0, -1, -1}; // all its boxes together, set by the search
};

// The feet positions she can stand at, found from the start points (each
// dropped onto the floor below it).
class RoomReach {
public:
    RoomReach(const LevelCells& level, const HerBody& body);
    void AddCarrier(const Carrier& carrier) { carriers_.push_back(carrier); }
    void AddZone(const Zone& zone) { zones_.push_back(zone); }
    // A band that burns her at every touch (a lit lava surface): no place
    // is kept where her box meets it, so she crosses it only in the air.
    void AddBurning(const LevelCells::Box& band) { burning_.push_back(band); }
    void Walk(const std::vector<std::pair<double, double>>& starts);

    // A set of found places, by index; a set of zones, one bit a zone.
    using Places = std::vector<bool>;
    using Zones = uint32_t;
    // Every place reached from the listed starts (indices into Walk's list),
    // the stop zones ending her way.
    Places From(const std::vector<std::size_t>& starts, Zones stops = 0) const;
    // Did the start find a floor to stand on?
    bool Stood(std::size_t start) const { return start < startPlace_.size() && startPlace_[start] >= 0; }

    // Does she stand anywhere within dx sideways of x with her feet from
    // y - above to y + below (among the places given, or all)?
    bool Near(double x, double y, double dx, double above, double below) const;
    bool Near(double x, double y, double dx, double above, double below, const Places& among) const;
    // The indices of the places whose feet position passes the test.
    std::vector<int32_t> Matching(const std::function<bool(double x, double y)>& test) const;
    // The nearest place she stands at to (x, y), among the places given;
    // false when there is none.
    bool Nearest(double x, double y, const Places& among, double& nx, double& ny) const;
    // The way found to the nearest such place, one line a walk or jump
    // ("walk to x, y" / "jump ... to x, y" / "ride ... to x, y"); empty when
    // there is none.
    std::vector<std::string> Route(double x, double y, double dx, double above, double below) const;
    // A way, in as few moves as there are, from the listed starts to the
    // place a crossing came from (the stop zones ending her way), one line
    // a move as Route gives them, and the start it begins at.
    std::vector<std::string> WayTo(const std::vector<std::size_t>& starts, Zones stops, int32_t place,
                                   std::size_t* fromStart = nullptr) const;
    std::size_t Count() const { return standing_.size(); }
    // Walks her from (x, y) (dropped onto the floor first) towards toX as a
    // held button walks her, falling where the floor ends; false when a
    // wall or a step stops her first. Ends with where she stops.
    bool WalkTowards(double x, double y, double toX, double& endX, double& endY) const;

    // Where a move first brought her feet into a zone: the point, the place
    // she moved from (or the start that stands inside) and the zones the
    // move entered before.
    struct Crossing {
        std::size_t zone;
        double x, y;
        int32_t from;
        int32_t start = -1;
        Zones before = 0;
    };
    // The crossings into the zone on the ways from the listed starts, the
    // stop zones ending her way (the zone itself among them: the ways to
    // it, not through it), one a point.
    std::vector<Crossing> Crossings(std::size_t zone, const std::vector<std::size_t>& starts,
                                    Zones stops = 0) const;

private:
    struct State {
        double x, y;
        int32_t from = -1;   // the place it was found from
        int32_t how = 0;     // 0 a step; -1 a ride; else 1 + the jump's number
        double time = 0;     // steps of play from the start (of the move while one is made)
        int32_t carrier = -1; // the carrier she stands on, or -1
        int32_t place = -1;   // its place
        Zones inside = 0;     // the zones her feet stand in
    };
    struct Move {
        int32_t to;
        Zones entered;
        int32_t how; // as State::how
    };
    std::string Describe(int32_t how, const State& to) const;
    bool Solid(double x, double y) const;
    bool Hits(double x, double y) const;
    bool Wall(double x, double y) const;
    bool Ground(double x, double y) const;
    bool Burns(double x, double y) const;
    bool Drop(double& x, double& y) const;
    // The carrier place whose surface her feet meet coming down from y to
    // ny at x (the highest such), other than the skipped carrier's.
    bool CarrierLanding(double x, double y, double ny, int32_t skip, State& to) const;
    // The carrier place whose surface she stands on at (x, y), if any.
    bool OnCarrierTop(double x, double y, State& on) const;
    // One flight or walk from a standing place; true with where it lands.
    bool Jump(const State& from, int32_t dir, int32_t steerFrom, int32_t secondAt, State& to) const;
    bool Step(const State& from, int32_t dir, State& to) const;
    bool Fly(double x, double y, double vx, double vy, int32_t dir, int32_t steerFrom, int32_t secondAt,
             int32_t skipCarrier, State& to) const;
    // Notes the zones her feet enter between two points of one move.
    void Watch(double px, double py, double x, double y) const;
    LevelCells::Box CarrierBox(int32_t carrier, int32_t place) const;

    const LevelCells& level_;
    HerBody body_;
    std::vector<Carrier> carriers_;
    std::vector<LevelCells::Box> carrierBounds_; // every place's surface of a carrier together
    std::vector<Zone> zones_;
    std::vector<LevelCells::Box> burning_;
    std::unordered_map<uint64_t, int32_t> keys_; // (x / 8, y, carrier place) of every place found: its index
    std::vector<State> standing_;
    std::vector<std::vector<Move>> moves_; // every move found from each place
    std::vector<int32_t> startPlace_;         // each start's place, or -1
    // While a place is tried: the carrier box she stands on, and the place.
    const LevelCells::Box* riding_ = nullptr;
    int32_t trying_ = -1;
    mutable std::vector<Crossing> crossings_;
    mutable Zones entered_ = 0; // the zones the move being flown has entered
    bool watching_ = false;     // moves are noted in the zones while the search runs
};

} // namespace kkgame
