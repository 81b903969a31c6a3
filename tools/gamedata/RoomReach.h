// Where the heroine can stand in a stage room's level: a search over her
// walk and her two jumps on the room's collision tiles, from the points
// she starts from. The level answers as the game's level collision test
// answers (the tile shapes of game/system/scripts.h), past its edges as a
// wall, with the boxes of the solid objects the caller adds (doors,
// shutters, switches as they stand when the room starts; what moves on its
// own, as a moving platform, is the caller's to leave out).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kkgame {

// Her motion and box: her walk speed, gravity, fall cap and take-off speed
// (the first jump's and the second's), whether she has the second jump
// yet, and the box around her feet from x - left to x + right and from
// y - height to y - 1.
struct HerBody {
    double walk = 0;
    double gravity = 0;
    double fallCap = 0;
    double takeOff = 0;
    bool secondJump = false;
    int32_t left = 0;
    int32_t right = 0;
    int32_t height = 0;
};

// A room's collision tiles, row by row, 32 x 32 pixels each, and the
// boxes of the solid objects standing in it (left, top, right, bottom,
// edges included), as they stand when the room starts.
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
    std::vector<bool> boxed_; // the tiles a box reaches into
};

// The feet positions she can stand at, found from the start points (each
// dropped onto the floor below it).
class RoomReach {
public:
    RoomReach(const LevelCells& level, const HerBody& body);
    void Walk(const std::vector<std::pair<double, double>>& starts);
    // Does she stand anywhere within dx sideways of x with her feet from
    // y - above to y + below?
    bool Near(double x, double y, double dx, double above, double below) const;
    // The way found to the nearest such place, one line a walk or jump
    // ("walk to x, y" / "jump ... to x, y"); empty when there is none.
    std::vector<std::string> Route(double x, double y, double dx, double above, double below) const;
    std::size_t Count() const { return standing_.size(); }

private:
    struct State {
        double x, y;
        int32_t from = -1; // the place it was found from
        int32_t how = 0;   // 0 a step; else 1 + the jump's number
        double time = 0;   // steps of play from the start (of the move while one is made)
    };
    bool Hits(double x, double y) const;
    bool Wall(double x, double y) const;
    bool Ground(double x, double y) const;
    bool Drop(double& x, double& y) const;
    // One flight or walk from a standing place; true with where it lands.
    bool Jump(State from, int32_t dir, int32_t steerFrom, int32_t secondAt, State& to) const;
    bool Step(State from, int32_t dir, State& to) const;
    bool Fly(double x, double y, double vx, double vy, int32_t dir, int32_t steerFrom, int32_t secondAt,
             State& to) const;

    const LevelCells& level_;
    HerBody body_;
    std::map<std::pair<int32_t, int32_t>, int32_t> keys_; // (x / 8, y) of every place found: its index
    std::vector<State> standing_;
};

} // namespace kkgame
