// The rope-hung shutter and its end piece in the gimmicks' test room
// (GimmickFixture.h): the run's record, the cut, the drop, the landing,
// and the rope's drawing and pull-in.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GimmickFixture.h"

namespace {

using vsl::Real;

// Hangs a shutter on a rope given as offsets, lets it settle, then lays an inert arrow across the
// rope and follows the cut through the shutter's variables, the sounds, the drawn lines and the
// run's record. A shutter looks itself up in that record at its fifth step, so the cutting tests
// first run five frames. A shutter spawned at (320, 100) hangs at (319, 99), which is why arrows
// are placed at x 319 and heights are counted from 99. Counting the drawn lines also clears the
// call log, so each count covers only the frames since the last one.
class GimmickRope : public GimmickTest {
protected:
    void PrepareGimmicks() override {
        for (const char* held : {"bounding_arrow", "knife_stick_ob"})
            game.Inert(held);
        game.LogCalls({"draw_line_width"});
    }
    // The rope is a flat list of x and y offsets from joint to joint; an end of -1 means that no
    // end piece hangs on it.
    CInstance* Shutter(double x, double y, std::initializer_list<game::Value> rope, int32_t end = -1) {
        CInstance* s = Spawn(obj_gimmick_shutter, x, y);
        game.Set(s, "rope_array", game::ArrayLiteral(rope));
        Put(s, "end_ob", end);
        return s;
    }
    CInstance* Arrow(double x, double y) { return Spawn(obj_bounding_arrow, x, y); }
    std::string Id(CInstance* i) { return std::to_string(i->id); }
    int32_t LinesDrawn() {
        int32_t count = 0;
        for (const auto& call : game.calls)
            if (call.name == "draw_line_width") ++count;
        game.calls.clear();
        return count;
    }
};

TEST_F(GimmickRope, ARecordedShutterIsDownSilentlyAtItsFifthStepPausedOrFarAway) {
    struct Case {
        bool paused, far;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << c.paused << c.far);
        CInstance* end = Spawn(obj_gimmick_shutter_endob, 0, 0);
        CInstance* s = Shutter(c.far ? 3000 : 320, 100, {Real(0), Real(-60)}, end->id);
        // The record can be written after the spawn, when the id is known, because the shutter
        // does not read it until its fifth step. The other id in front shows that the whole list
        // is searched.
        game.SetGlobal("extra_array_A", game::ArrayLiteral({vsl::Text("100001"), vsl::Text(Id(s).c_str())}));
        Put(n.input, "pause", c.paused ? 1 : 0);
        game.Frames(4);
        EXPECT_DOUBLE_EQ(Of(s, "open_on"), 0);
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(s, "open_on"), 1);
        // A live drop runs through 20 steps of 4.5 degrees, which also comes to 90, so the
        // restored gate starts out at the end of its fall.
        EXPECT_DOUBLE_EQ(Of(s, "open_count"), 90);
        EXPECT_DOUBLE_EQ(Of(s, "end_on"), 1);
        EXPECT_DOUBLE_EQ(Of(s, "save_data_end"), 1);
        EXPECT_DOUBLE_EQ(Of(s, "rope_anim"), 18);
        EXPECT_DOUBLE_EQ(Of(end, "open_on"), 1);
        // With the pause lifted, three more steps give a held-back sound or a second entry in the
        // record the chance to show up.
        Put(n.input, "pause", 0);
        game.Frames(3);
        EXPECT_TRUE(Sounds().empty());
        EXPECT_EQ(CutRecord().size(), 2u);
        // Restored, it draws no rope.
        LinesDrawn();
        game.Frame();
        EXPECT_EQ(LinesDrawn(), 0);
        B("instance_destroy", {Real(s->id)});
        B("instance_destroy", {Real(end->id)});
    }
}

TEST_F(GimmickRope, ACutDrops97PxIn20StepsAndIsKeptForTheRun) {
    CInstance* s = Shutter(320, 100, {Real(0), Real(-60)});
    game.Frames(5); // past the step that looks the gate up in the record
    game.LogInstances();
    // The arrow is inert and stays across the rope for the whole test, so the single entry checked
    // at the end also shows that a cut rope is not cut again.
    Arrow(319, 70);
    game.Frame();
    EXPECT_EQ(CutRecord(), (std::vector<std::string>{Id(s)}));
    EXPECT_EQ(Sounds(), (std::vector<double>{208}));
    // The rope parts 15 px up the segment, where the arrow's box begins.
    EXPECT_DOUBLE_EQ(Of(s, "rope_len"), 15);
    // The two sides share the segment's 60 px: 15 stay with the shutter and 45 with the far end.
    EXPECT_DOUBLE_EQ(Of(s, "end_rope_len"), 45);
    ASSERT_FALSE(game.instanceLog.empty());
    // Entry 0 is the arrow, spawned after logging began. The stuck knife comes next, at the cut:
    // 15 px above the rope's start, which is 7 px above the gate at 99.
    EXPECT_EQ(game.instanceLog[1].object, "knife_stick_ob");
    EXPECT_DOUBLE_EQ(game.instanceLog[1].y, 99 - 7 - 15);
    for (int32_t step = 1; step <= 20; ++step) {
        game.Frame();
        // The drop follows a cosine, slow at first and fastest at the bottom: at step 10 the angle
        // is 45 degrees and the gate has fallen about 28.4 of its 97 px.
        EXPECT_NEAR(Of(s, "y"), 99 + 97 * (1 - std::cos(4.5 * step * 0.0174532925199433)), 1e-4) << step;
    }
    EXPECT_NEAR(Of(s, "y"), 196, 1e-4);
    EXPECT_TRUE(Sounds().empty());
    // The gate is fully down after step 20, but the landing's sound and shake come one step later,
    // and only once.
    game.Frame();
    EXPECT_EQ(Sounds(), (std::vector<double>{74}));
    EXPECT_DOUBLE_EQ(Of(n.audio, "loop_audio_15"), 1);
    EXPECT_DOUBLE_EQ(Of(n.scroll, "vertical_shake"), 3);
    game.Frames(5);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(CutRecord().size(), 1u);
}

TEST_F(GimmickRope, ALaterSegmentCrossingTheArrowFromTheCutsStartCutsAgain) {
    CInstance* s = Shutter(320, 100, {Real(0), Real(-60), Real(0), Real(-40)});
    game.Frames(5);
    Arrow(319, 70);
    game.Frame();
    // The second segment hangs from y 39 upwards, above the arrow at 70, but is tested from where
    // the cut segment starts and so meets it as well. Hence the same id is recorded twice.
    EXPECT_EQ(CutRecord(), (std::vector<std::string>{Id(s), Id(s)}));
    EXPECT_DOUBLE_EQ(Of(s, "array_len"), 2);
    EXPECT_DOUBLE_EQ(Of(s, "end_array_len"), 2);
}

TEST_F(GimmickRope, WithoutAnEndPieceTheCutEndsSwingFadesOutOver100Steps) {
    CInstance* s = Shutter(320, 100, {Real(0), Real(-60)});
    game.Frames(5);
    Arrow(319, 70);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(s, "not_ob_shake"), 1);
    game.Frames(50);
    // The swing loses 0.01 a step; the repeated subtraction is not exact in binary, hence the
    // tolerance.
    EXPECT_NEAR(Of(s, "not_ob_shake"), 0.5, 1e-9);
    game.Frames(50);
    EXPECT_NEAR(Of(s, "not_ob_shake"), 0, 1e-9);
    const double phase = Of(s, "rope_rot2");
    // Once the swing has faded out, its phase must stand still as well.
    game.Frames(3);
    EXPECT_NEAR(Of(s, "rope_rot2"), phase, 1e-6);
}

TEST_F(GimmickRope, TheEndPieceFallsAndLandsWithItsBottomOnTheGround) {
    Floor(9, 10);
    CInstance* end = Spawn(obj_gimmick_shutter_endob, 0, 0);
    // Up, then 100 px left: the end piece hangs clear of the gate.
    Shutter(320, 100, {Real(0), Real(-60), Real(-100), Real(0)}, end->id);
    game.Frames(5);
    // The end piece hangs at the sum of the offsets from the gate's place: 319 - 100 = 219 and 99
    // - 60 = 39.
    EXPECT_DOUBLE_EQ(Of(end, "x"), 219);
    EXPECT_DOUBLE_EQ(Of(end, "y"), 39);
    Arrow(319, 70);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(end, "open_on"), 1);
    EXPECT_NEAR(Of(end, "y"), 39.2, 1e-4) << "it falls in the step of the cut";
    Sounds();
    int32_t steps = 0;
    // The limit of 100 steps turns a piece that never lands into a failed check instead of an
    // endless loop.
    while (Of(end, "landing") == 0 && steps < 100) {
        game.Frame();
        ++steps;
    }
    EXPECT_DOUBLE_EQ(Of(end, "landing"), 1);
    // Together the two checks place the bottom edge, 48 px below the origin, less than a pixel
    // into the ground at 288, so y lies from 240 up to but not including 241.
    EXPECT_LT(Of(end, "y") + 47, 288);
    EXPECT_GE(Of(end, "y") + 48, 288);
    const std::vector<double> sounds = Sounds(); // the gate's own landing (74) comes on the way
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 60.0), 1);
}

TEST_F(GimmickRope, AnEndPieceThatIsGoneCountsAsNone) {
    CInstance* end = Spawn(obj_gimmick_shutter_endob, 0, 0);
    CInstance* s = Shutter(320, 100, {Real(0), Real(-60), Real(-100), Real(0)}, end->id);
    game.Frames(5);
    Arrow(319, 70);
    game.Frame();
    // Taken after the cut, so it holds the far side's length at the moment its end piece
    // disappears. The shutter still has the dead id in end_ob.
    const double endSide = Of(s, "end_rope_len");
    B("instance_destroy", {Real(end->id)});
    LinesDrawn();
    game.Frames(30); // a runtime error would fail the test here
    EXPECT_DOUBLE_EQ(Of(s, "end_rope_len"), endSide) << "a fixed end is never pulled in";
    EXPECT_DOUBLE_EQ(Of(s, "end_anim_mode"), 0);
    EXPECT_GT(LinesDrawn(), 0) << "its rope still hangs from where the end piece was";
}

TEST_F(GimmickRope, ASegmentIsDrawnAsPiecesOfFivePixelsEachTwoLines) {
    struct Case {
        // The first 7 px lie inside the gate and a started piece counts as a whole one: a rise of
        // 27 leaves 20 px and 4 pieces, 28 leaves 21 px and 5.
        double rise;
        int32_t pieces;
    };
    // The rope leaves the gate 7 px above its anchor.
    for (const Case& c : {Case{-27, 4}, Case{-28, 5}, Case{-7, 0}, Case{-12, 1}}) {
        SCOPED_TRACE(c.rise);
        CInstance* s = Shutter(320, 100, {Real(0), Real(c.rise)});
        game.Frame();
        LinesDrawn();
        game.Frame();
        EXPECT_EQ(LinesDrawn(), 2 * c.pieces);
        B("instance_destroy", {Real(s->id)});
    }
}

TEST_F(GimmickRope, AfterTheCutTheShutterSideIsPulledInFivePixelsADrawnFrame) {
    // Across 100 px, then up: the arrow cuts the second segment.
    CInstance* s = Shutter(320, 100, {Real(-100), Real(0), Real(0), Real(-60)});
    game.Frames(5);
    Arrow(219, 70);
    game.Frame();
    ASSERT_DOUBLE_EQ(Of(s, "array_len"), 2);
    // The cut frame's Draw already took its 5 px.
    struct Seen {
        double segments, length, pulled;
    };
    const auto seen = [&] { return Seen{Of(s, "array_len"), Of(s, "rope_len"), Of(s, "rope_long")}; };
    Seen now = seen();
    // The cut left 15 px of the second segment on the shutter's side, and the same frame's drawing
    // took the first 5.
    EXPECT_DOUBLE_EQ(now.length, 10);
    EXPECT_DOUBLE_EQ(now.pulled, 5);
    game.Frame();
    now = seen();
    EXPECT_DOUBLE_EQ(now.length, 5);
    EXPECT_DOUBLE_EQ(now.pulled, 10);
    // Used up, the cut segment goes; the first one is measured afresh and,
    // the last one left, waits until 96 px have been pulled in.
    game.Frame();
    now = seen();
    EXPECT_DOUBLE_EQ(now.segments, 1);
    // The first segment runs 100 px across, so its length starts again near 100 although 15 px
    // have already been pulled in.
    EXPECT_GT(now.length, 99);
    EXPECT_DOUBLE_EQ(now.pulled, 15);
    const double waiting = now.length;
    // Sixteen frames add 80 to the 15 already pulled in. That makes 95, one short of the limit, so
    // the length has not changed yet.
    game.Frames(16);
    EXPECT_DOUBLE_EQ(Of(s, "rope_len"), waiting);
    EXPECT_DOUBLE_EQ(Of(s, "rope_long"), 95);
    // Only one of these two frames shortens the rope: the first takes the total from 95 to 100,
    // and the second, finding it past 96, takes 5 px off.
    game.Frames(2);
    EXPECT_DOUBLE_EQ(Of(s, "rope_len"), waiting - 5);
}

} // namespace
