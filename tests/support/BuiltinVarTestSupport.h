// Fakes for what the built-in variable accessors reach (the running room,
// the game state and input, a physics body) and a fixture that installs
// them beside the instance fakes, with fresh built-in variable tables.
#pragma once

#include <cstring>
#include <string>

#include "engine/Variable/Variable_BuiltIn.h"
#include "support/InstanceTestSupport.h"

// Answers the variable accessors from plain public members and fixed values, so a test can set a
// member and read the variable, or write the variable and look at the member. The fixture owns one
// room fake and one game fake, lends their addresses to the variable code in SetUp and withdraws
// them in TearDown, before they are destroyed. Get and Set look a variable up by name and act on
// self, the instance SetUp makes.
class FakeRooms : public IRoomVariables {
public:
    FakeRooms();
    RoomVariableFields* CurrentRoom() override { return hasRoom ? &room : nullptr; }
    const char* Caption() override { return hasRoom && hasCaption ? caption.c_str() : nullptr; }
    // A null text removes the caption, so Caption answers null again, while "" stays a caption
    // with empty text. Without a room the call changes nothing.
    void SetCaption(const char* text) override {
        if (!hasRoom) return;
        hasCaption = text != nullptr;
        caption = text != nullptr ? text : "";
    }
    int32_t CurrentRoomIndex() override { return current; }
    // Takes effect at once and moves only the index; the fields of room stay as they were.
    void GotoRoom(int32_t index) override { current = index; }
    bool BackgroundSize(int32_t index, int32_t* w, int32_t* h) override {
        // Index 4 is the one background with a size, 64 by 32; for another index w and h are left
        // unwritten.
        if (index != 4) return false;
        *w = 64;
        *h = 32;
        return true;
    }
    bool Version2Runtime() override { return version2; }
    double GameSpeed() override { return gameSpeed; }
    void SetGameSpeed(double s) override { gameSpeed = s; }
    void MarkCullBoundsDirty() override { ++cullMarks; }
    void DebugOutput(const char* line) override { debugLines.push_back(line); }

    // Its background and view pointers lead into the two arrays below, set by the constructor, so
    // a copy of this object would still point into the original.
    RoomVariableFields room;
    std::string caption;
    bool hasCaption = false;
    RoomBackgroundSlot backgrounds[8];
    BuiltinRoomView views[8];
    bool hasRoom = true;
    bool version2 = false;
    int32_t current = 0;
    double gameSpeed = 60.0;
    int cullMarks = 0;
    std::vector<std::string> debugLines;
};

// Input state is kept in members that the setters write directly, while the clock, the instance
// list and the program path are fixed so that tests can compare exact values.
class FakeGame : public CDefaultGameVariables {
public:
    void PerformEventAll(int32_t type, int32_t number) override { events.push_back({type, number}); }
    // 5.123999 seconds: cut to whole milliseconds this is 5123, rounded it would be 5124, so the
    // two can be told apart.
    int64_t Microseconds() override { return 5'123'999; }
    void CurrentTm(std::tm* out) override {
        *out = std::tm{};
        // tm_year counts from 1900 and tm_mon from 0, so 11 is December; tm_wday counts from
        // Sunday as 0, so 3 is Wednesday.
        out->tm_year = 126;
        out->tm_mon = 11;
        out->tm_mday = 16;
        out->tm_wday = 3;
        out->tm_hour = 21;
        out->tm_min = 5;
        out->tm_sec = 9;
    }
    int32_t MouseButton() override { return mouseButton; }
    void SetMouseButton(int32_t b) override { mouseButton = b; }
    int32_t MouseLastButton() override { return mouseLastButton; }
    void SetMouseLastButton(int32_t b) override { mouseLastButton = b; }
    int32_t Key() override { return key; }
    void SetKey(int32_t k) override { key = k; }
    int32_t LastKey() override { return lastKey; }
    void SetLastKey(int32_t k) override { lastKey = k; }
    int32_t LastChar() override { return lastChar; }
    // The signed byte is widened with its sign, so 0xE9 is read back as -23.
    void SetLastChar(int8_t c) override { lastChar = c; }
    // The pointer is good only until the next SetKeyboardString.
    const char* KeyboardString() override { return keyboardString.c_str(); }
    void SetKeyboardString(const char* t) override { keyboardString = t != nullptr ? t : ""; }
    int32_t InstanceCount() override { return 3; }
    // With a count of 3 the ids are 100000 to 100002; the index is not checked.
    int32_t InstanceIdAt(int32_t i) override { return 100000 + i; }
    const char* ExePath() override { return "/opt/game/runner"; }

    std::vector<std::pair<int32_t, int32_t>> events;
    int32_t mouseButton = 0;
    int32_t mouseLastButton = 0;
    int32_t key = 0;
    int32_t lastKey = 0;
    int32_t lastChar = 0;
    std::string keyboardString;
};

// A body that keeps what it is given, in metres and radians.
class FakeBody : public IInstancePhysics {
public:
    // Frees nothing; the fixture's TearDown deletes the body still attached to self.
    void Destroy() override {}
    float Angle() const override { return angle; }
    float AngularVelocity() const override { return angularVelocity; }
    float AngularDamping() const override { return angularDamping; }
    float LinearDamping() const override { return linearDamping; }
    float Mass() const override { return 2.0f; }
    float Inertia() const override { return 3.0f; }
    void LocalCenter(float* x, float* y) const override { *x = 1.0f, *y = 0.0f; }
    int32_t BodyType() const override { return 2; }
    bool Awake() const override { return true; }
    bool Bullet() const override { return bullet; }
    bool FixedRotation() const override { return fixedRotation; }
    bool Active() const override { return active; }
    void Position(float* x, float* y) const override { *x = px, *y = py; }
    void LinearVelocity(float* x, float* y) const override { *x = vx, *y = vy; }
    void SetActive(bool on) override { active = on; }
    void SetFixedRotation(bool on) override { fixedRotation = on; }
    void SetBullet(bool on) override { bullet = on; }
    void SetAngularDamping(float d) override { angularDamping = d; }
    void SetLinearDamping(float d) override { linearDamping = d; }
    // Takes degrees but stores radians, which Angle returns: 180 is kept as about 3.1415927.
    void SetRotation(float degrees) override { angle = degrees * 3.1415927f / 180.0f; }
    void SetAngularVelocity(float degrees) override { angularVelocity = degrees * 3.1415927f / 180.0f; }
    void SetPosition(float x, float y) override { px = x, py = y; }
    void SetLinearVelocity(float x, float y) override { vx = x, vy = y; }
    float angle = 0, angularVelocity = 0, angularDamping = 0, linearDamping = 0, px = 0, py = 0, vx = 0,
          vy = 0;
    bool bullet = false, fixedRotation = false, active = true;
};

// Runs each test on freshly built variable tables, with the fakes installed after the tables are.
class BuiltinVarTest : public InstanceTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Reads and writes through the table, as compiled code does.
    ScriptValue Get(const char* name, int32_t index = ARRAY_INDEX_NONE);
    bool Set(const char* name, const ScriptValue& value, int32_t index = ARRAY_INDEX_NONE);
    bool Set(const char* name, double value, int32_t index = ARRAY_INDEX_NONE);
    // Reads the real payload without looking at the kind, so it suits only variables that hold
    // their value there.
    double Real(const char* name, int32_t index = ARRAY_INDEX_NONE) { return Get(name, index).real; }

    FakeRooms rooms;
    FakeGame game;
    // A body given to self must come from new, since TearDown deletes it.
    CInstance* self = nullptr;
};
