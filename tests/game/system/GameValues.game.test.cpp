// The game's shared values on the generated game: an array literal is the
// array that array_create made for it, its entries written into it in
// order (a number as a real, a text as a text, a variable as the value it
// holds), and the colour helper's two forms agree, the call form asking
// the built-in.
#include <gtest/gtest.h>

#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "support/GameHarness.h"

namespace {

TEST(GameValues, AnArrayLiteralIsTheArrayArrayCreateMadeWithItsEntriesInOrder) {
    GameHarness game;
    game.logCalls = {"array_create", "make_colour_rgb"};
    ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
    CInstance* boot = game.InstancesOf("on_game")[0];
    game.Set(boot, "x_pos", vsl::Text("held"));
    game.calls.clear();
    const Ev e(boot, boot);

    const ScriptValue literal = game::ArrayLiteral({1, 0.5, "two", e[game::scripts::x_pos]});
    ASSERT_EQ(game.calls.size(), 1u);
    const ScriptValue& made = game.calls[0].result;
    ASSERT_EQ(made.Kind(), VALUE_ARRAY);
    // The entries went into the array made, not into a copy of it.
    EXPECT_EQ(made.arr, literal.arr);
    ASSERT_EQ(game::ArrayLength(literal), 4);
    const ScriptValue* entries = literal.arr->rows[0].elements;
    EXPECT_EQ(entries[0].Kind(), VALUE_REAL);
    EXPECT_EQ(entries[0].real, 1);
    EXPECT_EQ(entries[1].real, 0.5);
    ASSERT_EQ(entries[2].Kind(), VALUE_STRING);
    EXPECT_STREQ(entries[2].str->text, "two");
    ASSERT_EQ(entries[3].Kind(), VALUE_STRING);
    EXPECT_STREQ(entries[3].str->text, "held");

    game.calls.clear();
    EXPECT_EQ(game::Rgb(e, 12, 34, 56), game::Rgb(12, 34, 56));
    EXPECT_EQ(game.calls.size(), 1u);
}

} // namespace
