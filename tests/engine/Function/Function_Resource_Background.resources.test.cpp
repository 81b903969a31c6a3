// The background resource built-ins: colour and gradient backgrounds (one
// slot each, the getters), image files from the game folder, a missing
// file, a missing surface, copies, deletion, the reports for missing
// backgrounds, saving as PNG, and the residency built-ins' answers.
#include "engine/Base/Console.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Function/Function_Resource_Background.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "support/BackEndTestKit.h"
#include "support/FilesTestSupport.h"
#include "support/NamedCallSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void EnsureBackgroundBuiltins() {
    if (Builtin_FindByName("background_exists") < 0) ResourceFunctions_RegisterBackgrounds();
}

using Calls = namedcall::Caller<EnsureBackgroundBuiltins>;
using namedcall::R;
using namedcall::S;

class BackgroundBuiltins : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        Background_FreeAll();
    }
    void TearDown() override {
        Background_FreeAll();
        FilePlaces::TearDown();
    }
    // The runner's output console.
    filestest::ConsoleCapture console{g_ReleaseConsole};
};

TEST_F(BackgroundBuiltins, ColourAndGradientAddOneSlotEach) {
    EXPECT_EQ(Calls::Real("background_create_colour", {R(3), R(2), R(0xFF)}), 0);
    EXPECT_EQ(Calls::Real("background_create_gradient", {R(5), R(4), R(0xFF), R(0xFF00), R(1)}), 1);
    EXPECT_EQ(Background_Count(), 2);
    EXPECT_EQ(Calls::Real("background_get_width", {R(1)}), 5);
    EXPECT_EQ(Calls::Real("background_get_height", {R(1)}), 4);
    EXPECT_EQ(Calls::Real("background_get_preload", {R(1)}), 1);
    EXPECT_EQ(Calls::Real("background_get_transparent", {R(0)}), 0);
    EXPECT_EQ(namedcall::Text(Calls::Call("background_get_name", {R(1)})), "__newbackground1");
    // The legacy count takes a preload flag.
    EXPECT_EQ(Calls::Real("background_create_color", {R(1), R(1), R(0), R(0)}), 2);
    EXPECT_EQ(Calls::Real("background_get_preload", {R(2)}), 0);
    // A bad index: -1 and "<undefined>", without a message.
    EXPECT_EQ(Calls::Real("background_get_width", {R(7)}), -1);
    EXPECT_EQ(Calls::Real("background_get_smooth", {R(-1)}), -1);
    EXPECT_EQ(namedcall::Text(Calls::Call("background_name", {R(7)})), "<undefined>");
    EXPECT_EQ(Calls::Real("background_exists", {R(7)}), 0);
}

TEST_F(BackgroundBuiltins, FilesSurfacesCopiesAndDeletion) {
    // A missing file adds nothing: the next background takes the index; nor
    // does a file that no decoder takes.
    EXPECT_EQ(Calls::Real("background_add", {S("none.png"), R(0), R(0)}), -1);
    filestest::WriteAll(Game("junk.png"), "not an image at all");
    EXPECT_EQ(Calls::Real("background_add", {S("junk.png"), R(0), R(0)}), -1);
    EXPECT_EQ(Background_Count(), 0);
    // A missing surface still adds an empty background.
    EXPECT_EQ(Calls::Real("background_create_from_surface", {R(42), R(0), R(0), R(4), R(4), R(0), R(0)}), 0);
    EXPECT_EQ(Calls::Real("background_get_width", {R(0)}), 0);

    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 128};
    std::vector<uint8_t> png;
    ASSERT_TRUE(PNG_Encode(pixels, 2, 1, &png));
    filestest::WriteAll(Game("bg.png"), std::string(png.begin(), png.end()));
    const double added = Calls::Real("background_add", {S("bg.png"), R(0), R(0)});
    EXPECT_EQ(added, 1);
    EXPECT_EQ(Calls::Real("background_get_width", {R(added)}), 2);
    // Kept alpha without background removal.
    ASSERT_NE(Background_Get(1)->Bitmap(), nullptr);
    EXPECT_EQ(Background_Get(1)->Bitmap()->Pixel(1, 0) >> 24, 128u);

    EXPECT_EQ(Calls::Real("background_duplicate", {R(added)}), 2);
    EXPECT_EQ(Calls::Real("background_get_width", {R(2)}), 2);
    Calls::Call("background_assign", {R(0), R(added)});
    EXPECT_EQ(Calls::Real("background_get_width", {R(0)}), 2);
    EXPECT_EQ(Calls::CallCatching("background_assign", {R(0), R(9)}).error, "Error assigning a background.");
    EXPECT_EQ(Calls::Real("background_replace", {R(0), S("none.png"), R(0), R(0)}), 0);
    EXPECT_EQ(Calls::Real("background_replace", {R(0), S("junk.png"), R(0), R(0)}), 0);
    EXPECT_EQ(Calls::Real("background_replace", {R(2), S("bg.png"), R(1), R(0)}), 1);
    EXPECT_EQ(Calls::Real("background_get_transparent", {R(2)}), 1);

    // Saving goes to the save area.
    Calls::Call("background_save", {R(added), S("out.png")});
    const std::string saved = filestest::ReadAll(Save("out.png"));
    const DecodedImage back = Image_Decode(saved.data(), saved.size());
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.height, 1);

    EXPECT_EQ(Calls::Real("background_delete", {R(2)}), 1);
    EXPECT_EQ(Calls::Real("background_exists", {R(2)}), 0);
    EXPECT_EQ(Background_Count(), 3); // the slot stays
}

// A file that is there but holds no image the loader reads: adding gives
// -1 and takes its slot back, replacing answers 0.
TEST_F(BackgroundBuiltins, AFileThatDoesNotDecodeAddsNothingAndReplacesNothing) {
    filestest::WriteAll(Game("junk.png"), "not an image");
    EXPECT_EQ(Calls::Real("background_add", {S("junk.png"), R(0), R(0)}), -1);
    EXPECT_EQ(Background_AddAlpha("junk.png", false, false, true), -1);
    EXPECT_EQ(Background_Count(), 0);
    ASSERT_EQ(Background_AddEmpty(), 0);
    EXPECT_EQ(Calls::Real("background_replace", {R(0), S("junk.png"), R(0), R(0)}), 0);
    EXPECT_FALSE(Background_ReplaceAlpha(0, "junk.png", false, false, true));
}

// As for sprites: the alpha variants keep the image's alpha, also when
// they remove its background, and read local files only.
TEST_F(BackgroundBuiltins, TheAlphaVariantsKeepTheImagesAlphaAndTakeLocalFilesOnly) {
    const uint8_t pixels[] = {255, 0, 0, 128, 0, 255, 0, 64, 0, 0, 255, 255, 0, 255, 0, 255};
    std::vector<uint8_t> png;
    ASSERT_TRUE(PNG_Encode(pixels, 2, 2, &png));
    filestest::WriteAll(Game("alpha.png"), std::string(png.begin(), png.end()));
    struct Case {
        bool alpha, removeBack;
        uint32_t red, green, key; // the alphas at (0, 0), (1, 0) and (0, 1)
    };
    const Case cases[] = {{false, false, 128, 64, 255},
                          {false, true, 255, 255, 0},
                          {true, false, 128, 64, 255},
                          {true, true, 128, 64, 0}};
    const auto alphas = [](int32_t index) {
        const CBitmap32* b = Background_Get(index)->Bitmap();
        return std::vector<uint32_t>{b->Pixel(0, 0) >> 24, b->Pixel(1, 0) >> 24, b->Pixel(0, 1) >> 24};
    };
    ASSERT_EQ(Background_AddEmpty(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.alpha) + " " + std::to_string(c.removeBack));
        const int32_t index = c.alpha ? Background_AddAlpha("alpha.png", c.removeBack, false, true)
                                      : Background_Add("alpha.png", c.removeBack, false, true);
        ASSERT_GE(index, 1);
        EXPECT_EQ(alphas(index), (std::vector<uint32_t>{c.red, c.green, c.key}));
        ASSERT_TRUE(c.alpha ? Background_ReplaceAlpha(0, "alpha.png", c.removeBack, false, true)
                            : Background_Replace(0, "alpha.png", c.removeBack, false, true));
        EXPECT_EQ(alphas(0), (std::vector<uint32_t>{c.red, c.green, c.key}));
    }
    EXPECT_EQ(Background_AddAlpha("http://127.0.0.1:9/alpha.png", false, false, true), -1);
    EXPECT_FALSE(Background_ReplaceAlpha(0, "https://127.0.0.1:9/alpha.png", false, false, true));
    EXPECT_EQ(Background_Count(), 5);

    // A deleted background leaves its slot, which no longer counts as one.
    EXPECT_EQ(Backgrounds_CountExisting(), 5);
    ASSERT_TRUE(Background_Delete(2));
    EXPECT_EQ(Background_Count(), 5);
    EXPECT_EQ(Backgrounds_CountExisting(), 4);
}

TEST_F(BackgroundBuiltins, MissingBackgroundsAreReported) {
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        const char* error;
        double answer;
    };
    const Case cases[] = {
        {"background_delete", {R(3)}, "Trying to delete non-existing background.", 0},
        {"background_duplicate", {R(3)}, "Trying to duplicate non-existing background.", -1},
        {"background_replace", {R(3), S("x.png"), R(0), R(0)}, "Trying to replace non-existing background.", 0},
    };
    for (const Case& c : cases) {
        namedcall::Outcome o = Calls::CallCatching(c.name, c.args);
        EXPECT_EQ(o.error, c.error) << c.name;
        EXPECT_EQ(o.result.real, c.answer) << c.name;
    }
    EXPECT_EQ(Calls::CallCatching("background_save", {R(3), S("x.png")}).error,
              "Trying to save non-existing background bitmap.");
    console.Clear();
    EXPECT_EQ(Calls::Real("background_add_background", {R(0)}), -1);
    EXPECT_EQ(console.Text(), "unsupported function") << "a line of its own, without a line end";
    // A background made from no surface has no bitmap to save.
    console.Clear();
    const double empty = Calls::Real("background_create_from_surface", {R(42), R(0), R(0), R(4), R(4), R(0), R(0)});
    Calls::Call("background_save", {R(empty), S("x.png")});
    EXPECT_EQ(console.Text(), "background_save() failed - no bitmap data available\n");
}

TEST_F(BackgroundBuiltins, ResidencyAnswers) {
    Calls::Real("background_create_colour", {R(2), R(2), R(0)});
    // Without a texture there is nothing to prefetch or flush: 0.
    EXPECT_EQ(Calls::Real("background_flush", {R(0)}), 0);
    EXPECT_EQ(Calls::Real("background_prefetch", {R(0)}), 0);
    console.Clear();
    EXPECT_EQ(Calls::Real("background_prefetch", {R(5)}), 0);
    EXPECT_EQ(console.Text(), "background_prefetch: Background id 5 not found\n");

    // The multi forms want an array; each entry is checked in turn.
    ScriptValue notArray = R(0);
    EXPECT_EQ(Calls::Real("background_flush_multi", {notArray}), -1);
    ScriptValue one = R(0);
    ScriptValue row;
    ScriptArray_SetElement(&row, &one, 0);
    ScriptValue text = S("x");
    ScriptArray_SetElement(&row, &text, 1);
    ScriptValue missing = R(9);
    ScriptArray_SetElement(&row, &missing, 2);
    console.Clear();
    EXPECT_EQ(Calls::Real("background_flush_multi", {row}), 0);
    EXPECT_EQ(console.Text(), "background_flush_multi: array entry 1 has wrong type\n"
                            "background_flush_multi: Background id 9 not found\n");
    ScriptValue_Free(&row);
    ScriptValue_Free(&text);
}

// Every member reads its arguments first to last, so of two that hold no
// number the error names the earlier one.
TEST_F(BackgroundBuiltins, ArgumentsAreReadFirstToLast) {
    const ScriptValue b = R(Calls::Real("background_create_colour", {R(2), R(2), R(0)}));
    // Neither holds a number; undefined is false to the bool reader.
    const ScriptValue u;
    const ScriptValue x = S("x");
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        int first;
    };
    const Case cases[] = {
        {"background_create_colour", {u, u, R(0)}, 1},
        {"background_create_gradient", {u, u, R(0), R(0), R(0)}, 1},
        {"background_create_from_screen", {u, u, R(1), R(1), R(0), R(0)}, 1},
        {"background_create_from_surface", {u, u, u, u, u, R(0), R(0)}, 1},
        {"background_add", {S("none.png"), x, x}, 2},
        {"background_replace", {b, S("none.png"), x, x}, 3},
        {"background_assign", {u, u}, 1},
    };
    for (const Case& c : cases) {
        const std::string error = Calls::CallCatching(c.name, c.args).error;
        EXPECT_NE(error.find(std::string(c.name) + " argument " + std::to_string(c.first) + " "), std::string::npos)
            << error;
    }
}

// The screen form reads its flags as whole numbers that count above 0 (as
// the sprite built-ins do), not by the runtime's bool rule: 0.7 is clear.
class BackgroundFromScreen : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        Background_FreeAll();
        Clear(0xFF204080u);
    }
    void TearDown() override {
        Background_FreeAll();
        BackEndFrame::TearDown();
    }
};

TEST_F(BackgroundFromScreen, ItsFlagsAreWholeNumbersAboveZero) {
    struct Case {
        double flag;
        double expected;
    };
    for (const Case c : {Case{0.7, 0}, Case{1, 1}, Case{2, 1}}) {
        const double index =
            Calls::Real("background_create_from_screen", {R(0), R(0), R(8), R(8), R(c.flag), R(c.flag)});
        ASSERT_EQ(Calls::Real("background_get_width", {R(index)}), 8) << c.flag;
        EXPECT_EQ(Calls::Real("background_get_transparent", {R(index)}), c.expected) << c.flag;
        EXPECT_EQ(Calls::Real("background_get_smooth", {R(index)}), c.expected) << c.flag;
    }
}

} // namespace
