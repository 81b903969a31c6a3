// The sprite, texture, sound and font members of the resource family: their
// registration order and argument counts in both runtimes, sprites added
// from files (a missing file gives its index back), copies and saved frames
// read back, a URL through the asynchronous list, the legacy sound members,
// and texture groups' residency on the device.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Async/Http.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Object/Object_Passes.h"
#include "engine/Support/Support_DS_Map.h"

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Option/Option_Main.h"
#include "engine/Sound/Legacy_Sound.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/IO/LoadGame.h"
#include "tests/support/BackEndTestKit.h"
#include "tests/support/BuiltinCallSupport.h"
#include "tests/support/ChunkWalk.h"
#include "tests/support/ConversionTestSupport.h"
#include "tools/fixture/FixtureBuilder.h"
#include "tests/support/FilesTestSupport.h"
#include "tests/support/ImageEncoders.h"

namespace {

using Counted = std::pair<std::string, int32_t>;

// The family from its first member up to the scripts, in order.
std::vector<Counted> RegisteredUpToScripts() {
    std::vector<Counted> out;
    // The list is read from the live table, so it holds the order in which
    // ResourceFunctions_Register added the members and not an order of its own.
    const int32_t first = Builtin_FindByName("sprite_name");
    // The check does not stop the helper. A name that is not registered gives a negative index,
    // and the loop's i >= 0 then leaves the list empty, so the caller's comparison fails too
    // instead of a bad entry being read.
    EXPECT_GE(first, 0);
    for (int32_t i = first; i >= 0 && i < Builtin_Count(); ++i) {
        const BuiltinFunction* e = Builtin_Entry(i);
        // The end mark is itself left out of the list. Were it not registered, the walk would run
        // to the end of the table and the extra names would show up in the comparison.
        if (std::string(e->name) == "script_exists") break;
        out.emplace_back(e->name, e->argumentCount);
    }
    return out;
}

// The order is part of the check, because the lists are compared element by element with the
// table. A new member must be put here at the place where it is registered. The number is the
// registered argument count; the code of a member may still look at how many it was given, as
// sprite_replace does when it refuses eight.
const std::vector<Counted> kSpriteMembers = {
    {"sprite_name", 1}, {"sprite_exists", 1}, {"sprite_get_name", 1}, {"sprite_get_number", 1},
    {"sprite_get_width", 1}, {"sprite_get_height", 1}, {"sprite_get_transparent", 1}, {"sprite_get_smooth", 1},
    {"sprite_get_preload", 1}, {"sprite_get_xoffset", 1}, {"sprite_get_yoffset", 1}, {"sprite_get_bbox_mode", 1},
    {"sprite_get_bbox_left", 1}, {"sprite_get_bbox_right", 1}, {"sprite_get_bbox_top", 1},
    {"sprite_get_bbox_bottom", 1}, {"sprite_get_precise", 1}, {"sprite_collision_mask", 9},
    {"sprite_set_cache_size", 2}, {"sprite_set_cache_size_ext", 3}, {"font_set_cache_size", 2},
    {"sprite_get_tpe", 2}, {"sprite_set_offset", 3}, {"sprite_set_bbox_mode", 2}, {"sprite_set_bbox", 5},
    {"sprite_set_precise", 2}, {"sprite_set_alpha_from_sprite", 2}, {"sprite_add", 6},
    {"sprite_create_from_screen", 8}, {"sprite_add_from_screen", 7}, {"sprite_create_from_surface", 9},
    {"sprite_add_from_surface", 8}, {"sprite_replace", 7}, {"sprite_add_sprite", 1}, {"sprite_replace_sprite", 2},
    {"sprite_save_strip", 2}, {"sprite_delete", 1}, {"sprite_duplicate", 1}, {"sprite_assign", 2},
    {"sprite_merge", 2}, {"sprite_save", 3}, {"sprite_prefetch", 1}, {"sprite_prefetch_multi", 1},
    {"sprite_flush", 1}, {"sprite_flush_multi", 1},
};
// These three stand apart from the other sprite members because they are registered under
// version2Runtime and left out without it. In the table they come between sprite_flush_multi and
// background_name, so they cannot simply be appended to the list above.
const std::vector<Counted> kSpriteSpeedMembers = {
    {"sprite_set_speed", 3}, {"sprite_get_speed_type", 1}, {"sprite_get_speed", 1}};
// These are expected in both runtimes, after the speed members where those exist and directly
// after the sprite members where they do not.
const std::vector<Counted> kBackgroundMembers = {
    {"background_name", 1}, {"background_exists", 1}, {"background_get_name", 1}, {"background_get_width", 1},
    {"background_get_height", 1}, {"background_get_transparent", 1}, {"background_get_smooth", 1},
    {"background_get_preload", 1}, {"background_set_alpha_from_background", 2}, {"background_create_color", 3},
    {"background_create_colour", 3}, {"background_replace", 4}, {"background_create_from_screen", 6},
    {"background_create_from_surface", 7}, {"background_create_gradient", 5}, {"background_add", 3},
    {"background_add_background", 1}, {"background_replace_background", 2}, {"background_delete", 1},
    {"background_duplicate", 1}, {"background_assign", 2}, {"background_save", 2}, {"background_prefetch", 1},
    {"background_prefetch_multi", 1}, {"background_flush", 1}, {"background_flush_multi", 1},
};
// These are expected with version2Runtime alone. The registration test also looks up each of them
// by name in the other runtime, so one registered outside the walked stretch would be noticed as
// well.
const std::vector<Counted> kTextureMembers = {
    {"texture_is_ready", 1}, {"texture_prefetch", 1}, {"texture_flush", 1}, {"texturegroup_get_textures", 1},
    {"texturegroup_get_sprites", 1}, {"texturegroup_get_fonts", 1}, {"texturegroup_get_tilesets", 1},
    {"texture_debug_messages", 1},
};
// The last group before script_exists, expected in both runtimes. The sound members stay
// registered whichever sound system is chosen; the choice is made when they are called.
const std::vector<Counted> kSoundAndFontMembers = {
    {"sound_name", 1}, {"sound_exists", 1}, {"sound_get_name", 1}, {"sound_get_kind", 1},
    {"sound_get_preload", 1}, {"sound_discard", 1}, {"sound_restore", 1}, {"sound_add", 3},
    {"sound_replace", 4}, {"sound_delete", 1}, {"audio_delete", 1}, {"font_name", 1}, {"font_exists", 1},
    {"font_get_name", 1}, {"font_get_fontname", 1}, {"font_get_size", 1}, {"font_get_bold", 1},
    {"font_get_italic", 1}, {"font_get_first", 1}, {"font_get_last", 1}, {"font_add_enable_aa", 1},
    {"font_add_get_enable_aa", 0}, {"font_add", 6}, {"font_add_sprite", 4}, {"font_add_sprite_ext", 4},
    {"font_replace_sprite", 5}, {"font_replace_sprite_ext", 5}, {"font_delete", 1},
    {"font_set_dynamic_texture_size", 1}, {"font_get_dynamic_texture_size", 0},
};

// The parts are passed by address, so no list is copied until it is appended. The order of the
// arguments is the order of the result, which is what gives each runtime its own expected
// sequence.
std::vector<Counted> Joined(std::initializer_list<const std::vector<Counted>*> parts) {
    std::vector<Counted> out;
    for (const auto* p : parts)
        out.insert(out.end(), p->begin(), p->end());
    return out;
}

// Every test starts with the version 2 members freshly registered and the sprites freed, and calls
// members through the built-in table by name, as a script would. The sprite table, the sound list,
// the options and the header flag are global, so what a test changes in them has to be undone in
// TearDown or by the test itself.
class ResourceMembers : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        Builtin_Clear();
        // The flag has to be set before the registration, which reads it to decide whether the
        // speed and texture members are added. Set afterwards, it would leave them out of the
        // table.
        g_GameHeader.version2Runtime = true;
        ResourceFunctions_Register();
        Sprite_FreeAll();
        // Taken after the sprites are freed: it is the index the first sprite a test adds will
        // get. Tests compare with base, base + 1 and so on, so they do not rest on the table's
        // starting length.
        base = Sprite_Count();
    }
    // The audio choice is put back here because the legacy sound test switches it on, and an
    // assertion that stops that test halfway must not leave it on for the next. The base class's
    // part runs last, the reverse of SetUp.
    void TearDown() override {
        Sprite_FreeAll();
        Sound_Free();
        g_Options.newAudio = false;
        g_GameHeader.version2Runtime = false;
        Builtin_Clear();
        FilePlaces::TearDown();
    }
    // A PNG of w x h pixels, each a colour of its own, in the game folder.
    std::vector<uint32_t> WriteImage(const std::string& name, int32_t w, int32_t h) {
        // The returned pixels are in row order, pixel (x, y) at y * w + x, so a test can compare
        // decoded frames with them without reading the file back.
        imagetest::PNGSpec spec;
        spec.width = w;
        spec.height = h;
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // The column goes into the low byte and the row into the second: pixel (1, 1) is
                // 10 + 40 = 50 and 20 + 60 = 80, giving 0xFF305032. The colours stay distinct up
                // to 7 columns (6 * 40 + 10 = 250) and 4 rows (3 * 60 + 20 = 200); beyond that the
                // sums spill into the next byte.
                const uint32_t p = 0xFF000000u | static_cast<uint32_t>(x * 40 + 10) |
                                   static_cast<uint32_t>(y * 60 + 20) << 8 | 0x300000u;
                pixels.push_back(p);
                // The bytes go out lowest first, which makes red, green, blue, alpha, the order a
                // PNG stores them in, while the packed value has alpha at the top.
                for (int i = 0; i < 4; ++i)
                    spec.rows.push_back(static_cast<uint8_t>(p >> (8 * i)));
            }
        const std::vector<uint8_t> png = imagetest::EncodePNG(spec);
        filestest::WriteAll(Game(name), std::string(png.begin(), png.end()));
        return pixels;
    }
    // Calls sprite_add with its six arguments and gives back the index as the script sees it, or
    // -1 on failure. It stays a double because the tests pass it straight on as an argument to
    // other members.
    double AddSprite(const char* name, int frames, int xorigin = 0, int yorigin = 0) {
        std::vector<ScriptValue> args(6);
        ScriptValue_SetString(&args[0], name);
        // The two zeros are the flags between the frame count and the origin.
        // AddSprite("strip.png", 3, 1, 2) therefore passes the name, 3, 0, 0, 1, 2.
        const double rest[5] = {static_cast<double>(frames), 0, 0, static_cast<double>(xorigin),
                                static_cast<double>(yorigin)};
        for (int i = 0; i < 5; ++i)
            ScriptValue_SetReal(&args[static_cast<size_t>(i) + 1], rest[i]);
        ScriptValue r = call.Call("sprite_add", args);
        // The string was made for this call and is released here, after the member has used it.
        // The result is a number and needs no release.
        ScriptValue_Free(&args[0]);
        return r.real;
    }
    BuiltinCaller call;
    int32_t base = 0;
};

TEST_F(ResourceMembers, RegistrationOrderAndArgumentCountsInBothRuntimes) {
    // Comparing the joined lists in one go checks names, counts and order together: a member that
    // is missing, extra or moved makes the vectors differ.
    EXPECT_EQ(RegisteredUpToScripts(),
              Joined({&kSpriteMembers, &kSpriteSpeedMembers, &kBackgroundMembers, &kTextureMembers, &kSoundAndFontMembers}));
    // Each name once.
    for (const Counted& c : RegisteredUpToScripts()) {
        int n = 0;
        // The count runs over the whole table, not just the family's stretch, so a second
        // registration of the same name elsewhere is found too. A lookup by name could not show
        // it, since it gives one index.
        for (int32_t i = 0; i < Builtin_Count(); ++i)
            n += c.first == Builtin_Entry(i)->name;
        EXPECT_EQ(n, 1) << c.first;
    }

    // The table is emptied before the flag is changed and the members are registered again;
    // otherwise the texture members of the first registration would still be found below.
    Builtin_Clear();
    g_GameHeader.version2Runtime = false;
    ResourceFunctions_Register();
    EXPECT_EQ(RegisteredUpToScripts(), Joined({&kSpriteMembers, &kBackgroundMembers, &kSoundAndFontMembers}));
    for (const Counted& c : kTextureMembers)
        EXPECT_LT(Builtin_FindByName(c.first.c_str()), 0) << c.first << " is the layered runtime's";
}

// The alpha variants keep the image's own alpha, also when they remove its
// background; the plain ones keep it only when they remove none (the pixels
// become opaque before the colour key). A URL is no local file to them.
TEST_F(ResourceMembers, TheAlphaVariantsKeepTheImagesAlphaAndTakeLocalFilesOnly) {
    // Red at half alpha and green at a quarter; below them the key (the
    // bottom-left pixel, blue) and opaque green.
    const uint8_t pixels[] = {255, 0, 0, 128, 0, 255, 0, 64, 0, 0, 255, 255, 0, 255, 0, 255};
    // The image is encoded by the engine's own PNG_Encode from bytes in red, green, blue, alpha
    // order, two rows of two pixels. The fourth pixel, at (1, 1), is in the image but none of the
    // checks look at it.
    std::vector<uint8_t> png;
    ASSERT_TRUE(PNG_Encode(pixels, 2, 2, &png));
    filestest::WriteAll(Game("alpha.png"), std::string(png.begin(), png.end()));
    struct Case {
        bool alpha, transparent;
        uint32_t red, green, key; // the alphas at (0, 0), (1, 0) and (0, 1)
    };
    // With transparent set and no alpha, both colours end at 255, as the image is made opaque
    // first, and the key pixel at 0. With both set, the colours keep 128 and 64 and just the key
    // pixel goes to 0. Without transparent the two families agree.
    const Case cases[] = {{false, false, 128, 64, 255},
                          {false, true, 255, 255, 0},
                          {true, false, 128, 64, 255},
                          {true, true, 128, 64, 0}};
    // The alpha is the top byte of a packed pixel, hence the shift by 24. GetFrameBitmap hands
    // over a bitmap the caller owns, and it is used unchecked here, so the sprite must have a
    // frame 0.
    const auto alphas = [](int32_t index) {
        const std::unique_ptr<CBitmap32> b = Sprite_Get(index)->GetFrameBitmap(0);
        return std::vector<uint32_t>{b->Pixel(0, 0) >> 24, b->Pixel(1, 0) >> 24, b->Pixel(0, 1) >> 24};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.alpha) + " " + std::to_string(c.transparent));
        const int32_t index = c.alpha
                                  ? Sprite_AddAlpha("alpha.png", 1, false, c.transparent, false, false, 0, 0)
                                  : Sprite_Add("alpha.png", 1, false, c.transparent, false, false, 0, 0);
        // In the first pass the new sprite takes index base itself, which is what makes base a
        // valid target for the replace below. Later passes add further sprites and replace the
        // first one again, so a replace must also overwrite the result of the other variant.
        ASSERT_GE(index, 0);
        EXPECT_EQ(alphas(index), (std::vector<uint32_t>{c.red, c.green, c.key}));
        // Replaced into the first slot the same way.
        ASSERT_TRUE(c.alpha
                        ? Sprite_ReplaceAlpha(base, "alpha.png", 1, false, c.transparent, false, false, 0, 0)
                        : Sprite_Replace(base, "alpha.png", 1, false, c.transparent, false, false, 0, 0));
        EXPECT_EQ(alphas(base), (std::vector<uint32_t>{c.red, c.green, c.key}));
    }
    // Taken after the four passes, so it is base + 4. The refused adds below must leave it as it
    // is.
    const int32_t count = Sprite_Count();
    EXPECT_EQ(Sprite_AddAlpha("http://127.0.0.1:9/alpha.png", 1, false, false, false, false, 0, 0), -1);
    EXPECT_EQ(Sprite_Count(), count) << "the slot is taken back";
    EXPECT_FALSE(
        Sprite_ReplaceAlpha(base, "https://127.0.0.1:9/alpha.png", 1, false, false, false, false, 0, 0));
    EXPECT_EQ(Sprite_AddAlpha("none.png", 1, false, false, false, false, 0, 0), -1);

    // A deleted sprite leaves its slot, which no longer counts as one.
    EXPECT_EQ(Sprites_CountExisting(), count);
    // Deleting from the middle shows the difference between the two counts: Sprite_Count is the
    // length of the table, and so the next index, while Sprites_CountExisting passes over the
    // emptied slot.
    ASSERT_TRUE(Sprite_Delete(base + 1));
    EXPECT_EQ(Sprite_Count(), count);
    EXPECT_EQ(Sprites_CountExisting(), count - 1);
}

TEST_F(ResourceMembers, AMissingFileGivesMinusOneAndTheNextSpriteTakesItsIndex) {
    WriteImage("strip.png", 6, 3);
    EXPECT_EQ(AddSprite("nothing.png", 1), -1.0);
    EXPECT_EQ(Sprite_Count(), base) << "the failed call took its slot back";
    // The second failure differs from the first: this file exists and is read but does not decode.
    // Both must give -1 and both must give the slot back.
    filestest::WriteAll(Game("broken.png"), "not an image at all");
    EXPECT_EQ(AddSprite("broken.png", 1), -1.0);
    EXPECT_EQ(Sprite_Count(), base);

    const double index = AddSprite("strip.png", 3, 1, 2);
    // Had either failed call kept its slot, the index would be base + 1 or base + 2.
    EXPECT_EQ(index, base);
    EXPECT_EQ(call.Real("sprite_get_number", {index}), 3.0);
    // The strip is 6 pixels wide and cut into 3 frames side by side, so a frame is 6 / 3 = 2 wide
    // and keeps the full height of 3.
    EXPECT_EQ(call.Real("sprite_get_width", {index}), 2.0);
    EXPECT_EQ(call.Real("sprite_get_height", {index}), 3.0);
    EXPECT_EQ(call.Real("sprite_get_xoffset", {index}), 1.0);
    EXPECT_EQ(call.Real("sprite_get_yoffset", {index}), 2.0);
    // Replaced by a file that does not decode, it keeps its frames.
    std::vector<ScriptValue> replace = BuiltinCaller::Reals({index, 0, 1, 0, 0, 0, 0});
    ScriptValue_SetString(&replace[1], "broken.png");
    // A replace that fails answers 0, not the -1 of a failed add. The frame count of 1 asked for
    // here must not reach the sprite either, which is why 3 is checked again afterwards.
    EXPECT_EQ(call.Call("sprite_replace", replace).real, 0.0);
    ScriptValue_Free(&replace[1]);
    EXPECT_EQ(call.Real("sprite_get_number", {index}), 3.0);
    EXPECT_EQ(call.Real("sprite_get_width", {index}), 2.0);
    // A sprite added at run time is named after its index, and the same name must lead back to
    // that index through Sprite_Find.
    EXPECT_EQ(BuiltinCaller::Text(call.Call("sprite_get_name", BuiltinCaller::Reals({index}))),
              "__newsprite" + std::to_string(base));
    EXPECT_EQ(Sprite_Find(("__newsprite" + std::to_string(base)).c_str()), base);
    // Getters of a missing sprite.
    EXPECT_EQ(call.Real("sprite_get_preload", {-5}), -1.0);
    EXPECT_EQ(BuiltinCaller::Text(call.Call("sprite_get_name", BuiltinCaller::Reals({-5}))), "<undefined>");
}

// A file is decoded by what it holds: a ".json" name that holds an image
// is that image, and a file no decoder takes is put to the PNG decoder last,
// which tells why on the console.
TEST_F(ResourceMembers, WhatAFileHoldsDecidesHowItLoads) {
    WriteImage("picture.json", 3, 2);
    const double index = AddSprite("picture.json", 1);
    ASSERT_EQ(index, base);
    EXPECT_EQ(call.Real("sprite_get_width", {index}), 3.0);
    filestest::WriteAll(Game("broken.png"), "GIF89a but not really");
    // The capture has to exist before the call, since it collects what is printed from then on.
    // The text written above starts like a GIF, so the PNG message shows that the last decoder was
    // reached all the same.
    filestest::ConsoleCapture console;
    EXPECT_EQ(AddSprite("broken.png", 1), -1.0);
    EXPECT_NE(console.Text().find("Not a PNG"), std::string::npos) << console.Text();
}

TEST_F(ResourceMembers, DuplicateAndSaveRoundTrips) {
    // Four columns and two rows, later cut into two frames of 2 x 2: frame 0 is columns 0 and 1,
    // frame 1 columns 2 and 3.
    const std::vector<uint32_t> pixels = WriteImage("strip.png", 4, 2);
    const double original = AddSprite("strip.png", 2);
    ASSERT_GE(original, 0);
    const double copy = call.Real("sprite_duplicate", {original});
    ASSERT_EQ(copy, original + 1);
    EXPECT_EQ(call.Real("sprite_get_number", {copy}), 2.0);
    // The copy owns its frames: deleting the original leaves them.
    EXPECT_EQ(call.Real("sprite_delete", {original}), 1.0);
    // The second delete finds an empty slot and answers -1, which keeps it apart from the 1 of a
    // delete that did something.
    EXPECT_EQ(call.Real("sprite_delete", {original}), -1.0);
    EXPECT_EQ(call.Real("sprite_exists", {original}), 0.0);
    const CSprite* s = Sprite_Get(static_cast<int32_t>(copy));
    ASSERT_TRUE(s);
    // The copy is read after the original is gone. Pixel (x, y) of a frame is at y * 4 + frame * 2
    // + x in the source image: for frame 1, pixel (1, 1), that is 4 + 2 + 1 = 7.
    for (int32_t frame = 0; frame < 2; ++frame) {
        const std::unique_ptr<CBitmap32> bitmap = s->GetFrameBitmap(frame);
        ASSERT_TRUE(bitmap && bitmap->IsValid());
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                EXPECT_EQ(bitmap->Pixel(x, y), pixels[static_cast<size_t>(y * 4 + frame * 2 + x)]);
    }

    // Frame 1 saved into the save area and added back.
    std::vector<ScriptValue> args(3);
    ScriptValue_SetReal(&args[0], copy);
    ScriptValue_SetReal(&args[1], 1);
    ScriptValue_SetString(&args[2], "shots/frame1.png");
    call.Call("sprite_save", args);
    ScriptValue_Free(&args[2]);
    ASSERT_TRUE(filestest::Exists(Save("shots/frame1.png")));
    // A frame the sprite does not have has no bitmap to save.
    {
        filestest::ConsoleCapture console;
        // The copy has frames 0 and 1, so 2 is the first number past the end, the one a wrong
        // comparison would let through.
        ScriptValue_SetReal(&args[1], 2);
        ScriptValue_SetString(&args[2], "shots/frame2.png");
        call.Call("sprite_save", args);
        ScriptValue_Free(&args[2]);
        EXPECT_FALSE(filestest::Exists(Save("shots/frame2.png")));
        EXPECT_NE(console.Text().find("sprite_save() failed - no bitmap data available\n"), std::string::npos);
    }
    // The file was written to the save area and not to the game folder, yet the plain relative
    // name finds it, so sprite_add looks in the save area too.
    const double back = AddSprite("shots/frame1.png", 1);
    ASSERT_GE(back, 0);
    const std::unique_ptr<CBitmap32> saved = Sprite_Get(static_cast<int32_t>(back))->GetFrameBitmap(0);
    ASSERT_TRUE(saved && saved->GetWidth() == 2 && saved->GetHeight() == 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_EQ(saved->Pixel(x, y), pixels[static_cast<size_t>(y * 4 + 2 + x)]);

    // The strip of both frames reads back as the original image.
    ScriptValue_SetReal(&args[0], copy);
    ScriptValue_SetString(&args[1], "shots/strip.png");
    // The third argument is dropped because sprite_save_strip takes two. Its string was already
    // released after the sprite_save above, so nothing is lost by the resize.
    args.resize(2);
    call.Call("sprite_save_strip", args);
    ScriptValue_Free(&args[1]);
    const double strip = AddSprite("shots/strip.png", 1);
    const std::unique_ptr<CBitmap32> whole = Sprite_Get(static_cast<int32_t>(strip))->GetFrameBitmap(0);
    ASSERT_TRUE(whole && whole->GetWidth() == 4);
    // The whole strip added as a single frame must equal the source pixel for pixel, so the frames
    // were written side by side, in order and without a gap: 2 + 2 = 4 columns.
    EXPECT_EQ(whole->GetData(), pixels);
}

// A strip wider than any image the decoders take is still written: the
// frames it is made of are already held.
TEST_F(ResourceMembers, AStripWiderThanADecodedImageIsSaved) {
    // This is just above the limit as a whole while a single frame stays well below it. Were the
    // limit 100, a frame would be 58 wide and the strip 116.
    const int32_t width = 2 * (kImageMaxSide / 2 + 8);
    const std::vector<uint32_t> pixels(static_cast<size_t>(width), 0xFF336699u);
    // The sprite is built from pixels in memory because an image this wide could not come in
    // through a decoder. The fourth argument cuts it into two frames.
    const double index = Sprite_AddFromPixels(pixels.data(), width, 1, 2, 0, 0);
    ASSERT_EQ(call.Real("sprite_get_number", {index}), 2.0);
    std::vector<ScriptValue> args(2);
    ScriptValue_SetReal(&args[0], index);
    ScriptValue_SetString(&args[1], "wide.png");
    call.Call("sprite_save_strip", args);
    ScriptValue_Free(&args[1]);
    const std::string png = filestest::ReadAll(Save("wide.png"));
    // A PNG begins with 8 signature bytes, then 4 of chunk length and 4 of chunk type, so the
    // width is at bytes 16 to 19 and the height at 20 to 23. The assertion keeps the reads below
    // inside the string.
    ASSERT_GE(png.size(), 24u);
    // The header's width, big-endian at byte 16.
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(png[i])); };
    // The bytes are read from the header directly, since loading the file again would run into the
    // decoders' limit. Each char passes through uint8_t first; a negative one would otherwise fill
    // the upper bits.
    EXPECT_EQ(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19), static_cast<uint32_t>(width));
}

// Loads sprite 0, "spr_page", from one 8 x 4 page holding two 4 x 4
// frames; the second is trimmed to 2 x 2 at offset (1, 1) inside its
// frame. The file's bytes stay held by the result, as the load's pages
// are read from them.
struct PageSprite {
    std::vector<uint32_t> page;
    std::vector<uint8_t> file;
};
PageSprite LoadPageSprite() {
    PageSprite out;
    std::vector<uint32_t>& page = out.page;
    // The 32 values run from 1 to 218 in steps of 7 and all differ, so a pixel copied from the
    // wrong place on the page cannot match by chance.
    for (uint32_t i = 0; i < 32; ++i)
        page.push_back(0xFF000000u | (i * 7 + 1));
    kkfixture::Description d;
    d.texturePages = {{kkfixture::RawPageImage(8, 4, page), 0, 0}};
    kkfixture::TexturePageEntry whole;
    whole.width = whole.height = whole.targetWidth = whole.targetHeight = 4;
    whole.untrimmedWidth = whole.untrimmedHeight = 4;
    kkfixture::TexturePageEntry trimmed = whole;
    // The second frame's pixels start at column 4 of the page, right after the first frame. Just 2
    // x 2 of them are stored; the untrimmed size stays 4 x 4 from the copied entry, and the offset
    // says where they sit in it.
    trimmed.x = 4;
    trimmed.width = trimmed.height = trimmed.targetWidth = trimmed.targetHeight = 2;
    trimmed.xOffset = trimmed.yOffset = 1;
    d.texturePageEntries = {whole, trimmed};
    kkfixture::Sprite sprite;
    sprite.name = "spr_page";
    sprite.width = sprite.height = 4;
    sprite.bboxRight = sprite.bboxBottom = 3;
    // These are indices into texturePageEntries: frame 0 is the whole entry, frame 1 the trimmed
    // one.
    sprite.frames = {0, 1};
    d.sprites = {sprite};
    out.file = kkfixture::Build(d);
    const std::vector<uint8_t>& file = out.file;
    g_GameData.version2Runtime = true;
    // The walk hands over one chunk at a time. A loader's false makes the walk fail, and chunks
    // without a loader here must answer true so that the walk goes on to the ones that have one.
    EXPECT_TRUE(ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("SPRT")) return SPRT_Load(chunk);
        if (chunk.tag == ChunkTag("TPAG")) return TexturePages_LoadEntries(chunk);
        if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
        return true;
    }));
    return out;
}

TEST_F(ResourceMembers, ADataFileSpriteIsCopiedOffItsTexturePage) {
    const PageSprite loaded = LoadPageSprite();
    const std::vector<uint32_t>& page = loaded.page;
    ASSERT_EQ(Sprite_Find("spr_page"), 0);
    const double copy = call.Real("sprite_duplicate", {0});
    // The loaded sprite holds slot 0, so the copy is the second in the table. Indices are written
    // out in this test because the load fills the table from 0.
    ASSERT_EQ(copy, 1.0);
    const CSprite* s = Sprite_Get(1);
    ASSERT_TRUE(s->HasOwnBitmaps()) << "the copy holds its own frames";
    const std::unique_ptr<CBitmap32> first = s->GetFrameBitmap(0);
    const std::unique_ptr<CBitmap32> second = s->GetFrameBitmap(1);
    ASSERT_TRUE(first && second);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            // The page is 8 pixels wide, so a row down is 8 further on, although the frame itself
            // is 4 wide.
            EXPECT_EQ(first->Pixel(x, y), page[static_cast<size_t>(y * 8 + x)]);
            // The trimmed pixels land in columns and rows 1 and 2. Pixel (2, 2) of the frame comes
            // from page[(2 - 1) * 8 + 4 + 2 - 1], which is page[13]. Outside that square the copy
            // must be filled in with fully transparent pixels.
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(second->Pixel(x, y), inside ? page[static_cast<size_t>((y - 1) * 8 + 4 + x - 1)] : 0u);
        }
    // The data-file sprite holds no frame bitmaps to save.
    {
        filestest::ConsoleCapture console;
        std::vector<ScriptValue> save(3);
        ScriptValue_SetReal(&save[0], 0);
        ScriptValue_SetReal(&save[1], 0);
        ScriptValue_SetString(&save[2], "page.png");
        call.Call("sprite_save", save);
        ScriptValue_Free(&save[2]);
        EXPECT_EQ(console.Text(), "sprite_save() failed - no bitmap data available\n");
        EXPECT_FALSE(filestest::Exists(Save("page.png")));
    }
    // Frames of the copy merge; the data-file sprite itself refuses.
    call.Run("sprite_merge", {copy, copy});
    // The copy is merged with itself, so its 2 frames become 4. The source's frames must be taken
    // before the destination's list grows, or the loop would chase its own additions.
    EXPECT_EQ(call.Real("sprite_get_number", {copy}), 4.0);
    call.Run("sprite_merge", {0, copy});
    EXPECT_TRUE(BuiltinCaller::Reported("sprite_merge() requires the destination sprite to have been duplicated"));
    // The pages are freed while loaded still holds the file's bytes they were read from. At the
    // end of the test those bytes go away, so the call cannot wait for TearDown.
    Textures_FreeDataFile();
}

// A frame grabbed from the screen onto a data-file sprite joins the frames
// on its page: they are kept, in their places.
TEST_F(ResourceMembers, AScreenFrameAddedToADataFileSpriteKeepsItsFrames) {
    // A grab needs a frame in progress on the back end, so this comes before the call and EndFrame
    // follows it directly, ahead of the checks.
    ASSERT_TRUE(backendtest::StartFrame(64, 48));
    const PageSprite loaded = LoadPageSprite();
    const std::vector<uint32_t>& page = loaded.page;
    ASSERT_EQ(Sprite_Find("spr_page"), 0);
    call.Run("sprite_add_from_screen", {0, 0, 0, 4, 4, 0, 0});
    backendtest::EndFrame();
    EXPECT_EQ(call.Real("sprite_get_number", {0}), 3.0);
    const CSprite* s = Sprite_Get(0);
    // The sprite started out drawing from its page and has its own bitmaps after the grab, since
    // the new frame is not on any page. The old frames therefore had to be copied off the page
    // first.
    ASSERT_TRUE(s->HasOwnBitmaps());
    const std::unique_ptr<CBitmap32> first = s->GetFrameBitmap(0);
    const std::unique_ptr<CBitmap32> third = s->GetFrameBitmap(2);
    ASSERT_TRUE(first && third);
    // Pixel (3, 3) is the last of frame 0, page[27]. It shows that the frame was copied in full
    // and is still the first in the list.
    EXPECT_EQ(first->Pixel(3, 3), page[3 * 8 + 3]);
    EXPECT_EQ(third->GetWidth(), 4);
    Textures_FreeDataFile();
}

// Sprite names are found through the name map: of two data-file sprites of
// one name the later is found, and deleting it takes the name out; a
// sprite added, copied or given back keeps the map in step.
TEST_F(ResourceMembers, SpriteNamesAreFoundThroughTheNameMap) {
    kkfixture::Description d;
    // The sprites get indices 0, 1 and 2 in this order, so the name "dup" belongs to both 0 and 2.
    for (const char* name : {"dup", "solo", "dup"}) {
        kkfixture::Sprite sprite;
        sprite.name = name;
        d.sprites.push_back(sprite);
    }
    const std::vector<uint8_t> file = kkfixture::Build(d);
    g_GameData.version2Runtime = true;
    ASSERT_TRUE(ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
        return chunk.tag != ChunkTag("SPRT") || SPRT_Load(chunk);
    }));
    EXPECT_EQ(Sprite_Find("dup"), 2);
    EXPECT_EQ(Sprite_Find("solo"), 1);
    EXPECT_EQ(call.Real("sprite_delete", {2}), 1.0);
    // Sprite 0 still bears this name, but the map held one entry for it and does not fall back to
    // the earlier sprite when that entry is taken out.
    EXPECT_EQ(Sprite_Find("dup"), -1);
    // The slot emptied by the delete is not used again: the copy goes to index 3 at the end, and
    // its name follows from that.
    EXPECT_EQ(call.Real("sprite_duplicate", {1}), 3.0);
    EXPECT_EQ(Sprite_Find("__newsprite3"), 3);
    // A file that is not there gives its slot and its name back.
    EXPECT_EQ(AddSprite("none.png", 1), -1.0);
    EXPECT_EQ(Sprite_Find("__newsprite4"), -1);
}

// The automatic box of a data-file sprite reads its frames off the page:
// the box of the pixels that are not fully transparent.
TEST_F(ResourceMembers, TheAutomaticBoxOfADataFileSpriteIsThatOfItsPixels) {
    // On a page 4 wide these are the pixels (1, 2), (2, 2) and (1, 3). Everything else starts out
    // as 0, fully transparent.
    std::vector<uint32_t> page(16, 0);
    for (size_t i : {9u, 10u, 13u})
        page[i] = 0xFF00FF00u;
    // This is pixel (2, 1) with an alpha of 1. It alone lifts the top of the box from row 2 to row
    // 1, so a threshold above 0 would be noticed.
    page[6] = 0x01000000u; // nearly clear still counts
    kkfixture::Description d;
    d.texturePages = {{kkfixture::RawPageImage(4, 4, page), 0, 0}};
    kkfixture::TexturePageEntry whole;
    whole.width = whole.height = whole.targetWidth = whole.targetHeight = 4;
    whole.untrimmedWidth = whole.untrimmedHeight = 4;
    d.texturePageEntries = {whole};
    kkfixture::Sprite sprite;
    sprite.name = "spr_box";
    sprite.width = sprite.height = 4;
    sprite.bboxRight = sprite.bboxBottom = 3;
    sprite.bboxMode = 1;
    sprite.frames = {0};
    d.sprites = {sprite};
    const std::vector<uint8_t> file = kkfixture::Build(d);
    g_GameData.version2Runtime = true;
    ASSERT_TRUE(ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("SPRT")) return SPRT_Load(chunk);
        if (chunk.tag == ChunkTag("TPAG")) return TexturePages_LoadEntries(chunk);
        if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
        return true;
    }));
    const double spr = Sprite_Find("spr_box");
    ASSERT_EQ(spr, 0.0);
    const auto box = [&] {
        return std::vector<double>{call.Real("sprite_get_bbox_left", {spr}), call.Real("sprite_get_bbox_top", {spr}),
                                   call.Real("sprite_get_bbox_right", {spr}),
                                   call.Real("sprite_get_bbox_bottom", {spr})};
    };
    EXPECT_EQ(box(), (std::vector<double>{0, 0, 3, 3})) << "full image";
    // The change of mode is what makes the box be worked out again: columns 1 to 2 and rows 1 to
    // 3, in the order left, top, right, bottom. The edges are inclusive, so the full image above
    // ends at 3 and not 4.
    call.Run("sprite_set_bbox_mode", {spr, 0});
    EXPECT_EQ(box(), (std::vector<double>{1, 1, 2, 3}));
    Textures_FreeDataFile();
}

TEST_F(ResourceMembers, MergeAssignAndTheRefusals) {
    WriteImage("a.png", 2, 2);
    WriteImage("b.png", 4, 4);
    const double a = AddSprite("a.png", 1);
    const double b = AddSprite("b.png", 1);
    call.Run("sprite_merge", {a, b});
    EXPECT_EQ(BuiltinCaller::Report(), "");
    EXPECT_EQ(call.Real("sprite_get_number", {a}), 2.0);
    EXPECT_EQ(call.Real("sprite_get_width", {a}), 2.0) << "the source is resized to the destination";
    // The target has one frame and the source two after the merge, so a count of 2 shows that the
    // old frames were replaced and not added to.
    call.Run("sprite_assign", {b, a});
    EXPECT_EQ(call.Real("sprite_get_number", {b}), 2.0);
    // A sprite without frames is no duplicate either: it takes the source's
    // size, and nothing is merged.
    const double empty = call.Real("sprite_create_from_surface", {99, 0, 0, 4, 4, 0, 0, 0, 0});
    // The surface 99 does not exist, so the sprite created from it has no frames. The merge
    // reports its refusal only after the size was taken over, which is why the width below is 2.
    call.Run("sprite_merge", {empty, a});
    EXPECT_TRUE(
        BuiltinCaller::Reported("sprite_merge() requires the destination sprite to have been duplicated"));
    EXPECT_EQ(call.Real("sprite_get_number", {empty}), 0.0);
    EXPECT_EQ(call.Real("sprite_get_width", {empty}), 2.0);
    call.Run("sprite_merge", {a, 99});
    EXPECT_TRUE(BuiltinCaller::Reported("Cannot merge to or from non-existing sprite"));
    call.Run("sprite_assign", {99, a});
    EXPECT_TRUE(BuiltinCaller::Reported("Cannot assign to or from non-existing sprite"));
    // A deleted slot assigned from no sprite stays deleted.
    call.Run("sprite_delete", {b});
    // Called directly and not through the member, because the member already refuses a missing
    // sprite; this checks the function's own refusal.
    EXPECT_FALSE(Sprite_Assign(static_cast<int32_t>(b), 99));
    EXPECT_FALSE(Sprite_Exists(static_cast<int32_t>(b))) << "no empty sprite is left in the slot";

    EXPECT_EQ(call.Real("sprite_replace", {a, 0, 1, 0, 0, 0, 0, 0}), -1.0) << "eight arguments";
    filestest::ConsoleCapture console;
    EXPECT_EQ(call.Real("sprite_add_sprite", {0}), -1.0);
    // The comparison is with the entire captured text, so it has to come before the calls below
    // that print more.
    EXPECT_EQ(console.Text(), "unsupported function") << "a line of its own, without a line end";
    EXPECT_EQ(call.Real("sprite_flush", {77}), 0.0);
    EXPECT_NE(console.Text().find("sprite_flush: Sprite id 77 not found\n"), std::string::npos);
    EXPECT_EQ(call.Real("sprite_prefetch", {a}), 0.0);
}

// The playback speed is stored as given, with its type; a speed that is no
// number is refused as the single-precision reader refuses it.
TEST_F(ResourceMembers, ThePlaybackSpeedIsStoredWithItsType) {
    const uint32_t pixel = 0xFF102030u;
    const double s = Sprite_AddFromPixels(&pixel, 1, 1, 1, 0, 0);
    // 0.25 is exact in single precision as well, so the equality below holds whether the speed is
    // kept as a float or a double.
    call.Run("sprite_set_speed", {s, 0.25, 1});
    EXPECT_EQ(call.Real("sprite_get_speed", {s}), 0.25);
    EXPECT_EQ(call.Real("sprite_get_speed_type", {s}), 1.0);
    {
        filestest::ConsoleCapture console;
        // The setter and the getter each print the same line, which is why it is expected twice.
        // The getter also answers -1.
        call.Run("sprite_set_speed", {77, 2, 0});
        EXPECT_EQ(call.Real("sprite_get_speed", {77}), -1.0);
        EXPECT_EQ(console.Text(), "Sprite id 77 not found\nSprite id 77 not found\n");
    }
    std::vector<ScriptValue> args(3);
    ScriptValue_SetReal(&args[0], s);
    ScriptValue_SetString(&args[1], "fast");
    ScriptValue_SetReal(&args[2], 0);
    // The message counts arguments from 1, so the text in args[1] is argument 2.
    EXPECT_EQ(valuetest::ErrorMessageOf([&] { call.Call("sprite_set_speed", args); }),
              "sprite_set_speed argument 2 incorrect type (string) expecting a Number (KKGF)");
    ScriptValue_Free(&args[1]);
}

TEST_F(ResourceMembers, GrabsOfNothingStillGiveANewSpriteAndTheMultiFormsWalkTheirArray) {
    const double grabbed = call.Real("sprite_create_from_surface", {99, 0, 0, 4, 4, 0, 0, 0, 0});
    EXPECT_EQ(grabbed, base) << "the index comes back even when the grab fails";
    EXPECT_EQ(call.Real("sprite_get_number", {grabbed}), 0.0);
    WriteImage("a.png", 2, 2);
    const double a = AddSprite("a.png", 1);
    // Frames beyond the image's width leave frames of no width, not a fault.
    const double thin = AddSprite("a.png", 50);
    // Cutting 2 pixels into 50 frames gives 2 / 50 = 0 by whole-number division. The frame count
    // is still kept as asked.
    EXPECT_EQ(call.Real("sprite_get_number", {thin}), 50.0);
    EXPECT_EQ(call.Real("sprite_get_width", {thin}), 0.0);

    ScriptValue list;
    list.kind = VALUE_ARRAY;
    list.flags = 0;
    list.arr = ScriptArray_Create(&list);
    ScriptValue entry;
    ScriptValue_SetReal(&entry, 77);
    // The array is filled from the middle on purpose of reach: writing element 2 first makes it
    // grow to three. In the end it holds the sprite at 0, a text at 1, 77 at 2 and the large
    // number at 3.
    ScriptArray_SetElement(&list, &entry, 2);
    // An index no int32 holds is taken as the runtime takes any such number.
    ScriptValue_SetReal(&entry, 1e10);
    ScriptArray_SetElement(&list, &entry, 3);
    ScriptValue_SetString(&entry, "not an index");
    ScriptArray_SetElement(&list, &entry, 1);
    ScriptValue_Free(&entry);
    ScriptValue_SetReal(&entry, a);
    ScriptArray_SetElement(&list, &entry, 0);
    filestest::ConsoleCapture console;
    std::vector<ScriptValue> args(1);
    args[0] = list;
    // The text at entry 1 is reported and passed over, not taken as the end: the messages for
    // entries 2 and 3 show that the walk went on. The call as a whole still answers 0.
    EXPECT_EQ(call.Call("sprite_flush_multi", args).real, 0.0);
    EXPECT_NE(console.Text().find("sprite_flush_multi: array entry 1 has wrong type\n"), std::string::npos);
    EXPECT_NE(console.Text().find("sprite_flush_multi: Sprite id 77 not found\n"), std::string::npos);
    // 1e10 keeps its low 32 bits: 10000000000 - 2 * 4294967296 = 1410065408, a positive index that
    // names no sprite.
    EXPECT_NE(console.Text().find("sprite_flush_multi: Sprite id 1410065408 not found\n"), std::string::npos);
    EXPECT_EQ(call.Call("sprite_prefetch_multi", args).real, 0.0);
    ScriptValue_Free(&list);
    // A plain number is refused with -1 even though it is a valid sprite index; the multi forms
    // take an array alone.
    EXPECT_EQ(call.Real("sprite_prefetch_multi", {a}), -1.0);
    EXPECT_NE(console.Text().find("sprite_prefetch_multi: parameter should be array of sprite indices\n"),
              std::string::npos);
}

TEST_F(ResourceMembers, LegacySoundMembersFollowTheChosenSystem) {
    // Twelve characters without any sound data are enough here: sound_add takes the file as it is,
    // and the failing case below is a file that does not exist.
    filestest::WriteAll(Game("beep.wav"), "RIFF....WAVE");
    g_Options.newAudio = true;
    std::vector<ScriptValue> args(3);
    ScriptValue_SetString(&args[0], "beep.wav");
    ScriptValue_SetReal(&args[1], 0);
    ScriptValue_SetReal(&args[2], 0);
    ScriptValue r = call.Call("sound_add", args);
    EXPECT_EQ(r.Kind(), VALUE_UNDEFINED) << "the audio engine is chosen";
    EXPECT_EQ(Sound_Count(), 0);
    // There is no sound 0 at this point, so the legacy system would report the delete. The empty
    // report shows that the call ended before the legacy list was looked at.
    call.Run("sound_delete", {0});
    EXPECT_EQ(BuiltinCaller::Report(), "") << "nothing is asked while the audio engine is chosen";

    g_Options.newAudio = false;
    r = call.Call("sound_add", args);
    // The first legacy sound gets index 0, as the call made while the audio engine was chosen left
    // nothing in the list.
    EXPECT_EQ(r.real, 0.0);
    ScriptValue_SetString(&args[0], "missing.wav");
    r = call.Call("sound_add", args);
    EXPECT_EQ(r.real, -1.0);
    ScriptValue_Free(&args[0]);
    EXPECT_EQ(call.Real("sound_exists", {0}), 1.0);
    EXPECT_EQ(call.Real("sound_get_kind", {0}), 0.0);
    EXPECT_EQ(call.Real("sound_get_kind", {5}), -1.0);
    // audio_delete works on the same list as sound_delete here: once it has answered 1 for sound
    // 0, the second delete finds nothing, answers 0 and reports.
    EXPECT_EQ(call.Real("audio_delete", {0}), 1.0);
    EXPECT_EQ(call.Real("sound_delete", {0}), 0.0);
    EXPECT_TRUE(BuiltinCaller::Reported("Trying to delete non-existing sound."));
}

TEST_F(ResourceMembers, TextureGroupListsNeedOneNameAndResidencyAnswersMinusOne) {
    ScriptValue r = call.Call("texturegroup_get_fonts", {});
    EXPECT_EQ(r.real, -1.0);
    EXPECT_TRUE(BuiltinCaller::Reported("texturegroup_get_fonts() - needs the name of the texture group"));
    std::vector<ScriptValue> args(1);
    ScriptValue_SetString(&args[0], "no_such_group");
    r = call.Call("texturegroup_get_sprites", args);
    ASSERT_EQ(r.Kind(), VALUE_ARRAY);
    // An empty array may have no row at all or one row without elements, and both are accepted.
    // The row count is tested first so that rows[0] is not read when there is none.
    EXPECT_EQ(r.arr->rowCount == 0 || r.arr->rows[0].count == 0, true);
    ScriptValue_Free(&r);
    filestest::ConsoleCapture console;
    r = call.Call("texture_flush", args);
    // A flush answers -1 for a group it finds as well, so the answer does not tell a missing
    // group; the line on the console does.
    EXPECT_EQ(r.real, -1.0);
    EXPECT_NE(console.Text().find("texture_flush(): Texture group no_such_group not found\n"), std::string::npos);
    EXPECT_EQ(call.Call("texture_is_ready", args).real, 0.0);
    ScriptValue_Free(&args[0]);
    EXPECT_EQ(call.Real("texture_debug_messages", {2}), -1.0);
    EXPECT_EQ(Texture_DebugLevel(), 2);
    // The level is global and outlives the test, so it is put back to 0 here.
    call.Real("texture_debug_messages", {0});
    EXPECT_EQ(call.Real("texture_is_ready", {123456}), 0.0);
}

// Every member reads its arguments first to last, so of two that hold no
// number the error names the earlier one.
TEST_F(ResourceMembers, ArgumentsAreReadFirstToLast) {
    WriteImage("a.png", 2, 2);
    filestest::WriteAll(Game("beep.wav"), "RIFF....WAVE");
    // Fonts made from sprites get their frames through a source that is set here. Without it the
    // font the table below needs could not be made, and it is taken away again at the end.
    Sprites_LendFramesToFonts();
    const auto R = [](double x) {
        ScriptValue v;
        ScriptValue_SetReal(&v, x);
        return v;
    };
    const auto S = [](const char* text) {
        ScriptValue v;
        ScriptValue_SetString(&v, text);
        return v;
    };
    // A real sprite, a real font and sound 0 are made first, so that in the cases below the
    // arguments ahead of the bad pair are good and cannot be what the error is about.
    const ScriptValue s = R(AddSprite("a.png", 1));
    const ScriptValue f = R(call.Call("font_add_sprite_ext", {s, S("a"), R(0), R(0)}).real);
    ASSERT_EQ(call.Call("sound_add", {S("beep.wav"), R(0), R(0)}).real, 0.0);
    // Neither holds a number; undefined is false to the bool reader.
    const ScriptValue u;
    const ScriptValue x = S("x");
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        // The position, counted from 1, of the earlier of the two bad arguments, the one the
        // message has to name.
        int first;
    };
    // Each case holds two bad arguments. In sprite_set_bbox they are 2 and 3, and a reader that
    // went from last to first would name 3. Where a bool is read, the text x stands in place of u,
    // since undefined would pass there: sound_add has u at 2 for a number and x at 3 for a bool.
    const Case cases[] = {
        {"sprite_set_bbox", {s, u, u, R(1), R(1)}, 2},
        {"sprite_collision_mask", {s, u, u, R(0), R(0), R(1), R(1), R(0), R(0)}, 2},
        {"sprite_add", {S("none.png"), R(1), u, u, R(0), R(0)}, 3},
        {"sprite_add", {S("none.png"), R(1), R(0), R(0), R(0), R(0), u, u}, 7},
        {"sprite_replace", {s, S("none.png"), R(1), u, u, R(0), R(0)}, 4},
        {"sprite_create_from_screen", {u, u, R(1), R(1), R(0), R(0), R(0), R(0)}, 1},
        {"sprite_create_from_surface", {u, u, R(0), R(1), R(1), R(0), R(0), R(0), R(0)}, 1},
        {"sprite_add_from_screen", {s, u, u, R(1), R(1), R(0), R(0)}, 2},
        {"sprite_add_from_surface", {s, u, u, R(0), R(1), R(1), R(0), R(0)}, 2},
        {"sprite_save", {s, u, u}, 2},
        {"font_add_sprite", {s, u, x, R(0)}, 2},
        {"font_add_sprite_ext", {s, S("a"), x, u}, 3},
        {"font_replace_sprite", {f, s, u, x, R(0)}, 3},
        {"font_replace_sprite_ext", {f, s, S("a"), x, u}, 4},
        {"sound_add", {S("beep.wav"), u, x}, 2},
        {"sound_replace", {R(0), S("beep.wav"), u, x}, 3},
    };
    for (const Case& c : cases) {
        const std::string error = valuetest::ErrorMessageOf([&] { call.Call(c.name, c.args); });
        // The space after the number is part of the search, so that argument 1 cannot be matched
        // by a message about argument 10 or above.
        EXPECT_NE(error.find(std::string(c.name) + " argument " + std::to_string(c.first) + " "), std::string::npos)
            << error;
    }
    // The fonts go first, then the source their frames came from. Both are global and are undone
    // here because this test alone sets them up.
    Fonts_DeleteAll();
    Font_SetSpriteSource(FontSpriteSource{});
}

// The face name of a font that is not there is a string without text (as
// no text makes it), which a buffer, for one, tells from the empty text.
TEST_F(ResourceMembers, AMissingFontsFaceNameIsAStringWithoutText) {
    const ScriptValue name = call.Call("font_get_fontname", BuiltinCaller::Reals({42}));
    ASSERT_EQ(name.Kind(), VALUE_STRING);
    ASSERT_NE(name.str, nullptr);
    EXPECT_EQ(name.str->text, nullptr);
}

// Serves one PNG at /image.png and 404 for anything else, on loopback.
class ImageServer {
public:
    // By the time the constructor returns, the port is known and the socket listens, so a URL can
    // be used at once; a client that connects before the thread reaches accept waits in the queue.
    explicit ImageServer(std::string png) : m_png(std::move(png)) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        // The address was bound with port 0, which lets the system choose a free port, so the one
        // it chose has to be read back. A fixed port could clash with another program.
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        listen(m_listen, 8);
        // The thread starts last, when the members that Serve reads are set. They are not changed
        // while it runs, so no lock is needed.
        m_thread = std::thread([this] { Serve(); });
    }
    ~ImageServer() {
        // The shutdown wakes the thread blocked in accept, which then fails and lets Serve return.
        // Without the join the std::thread would still be joinable when it is destroyed, and that
        // ends the program.
        shutdown(m_listen, SHUT_RDWR);
        close(m_listen);
        m_thread.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    void Serve() {
        for (;;) {
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0) return;
            std::string request;
            char chunk[1024];
            // A request may arrive in pieces, so the blank line that ends its head is looked for
            // in everything received so far, not in the last piece alone. A client that hangs up
            // early ends the loop as well.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                request.append(chunk, static_cast<size_t>(n));
            }
            // rfind with position 0 tests the start of the request alone. The space after the path
            // makes the match exact, so /image.png2 would get the 404.
            const bool image = request.rfind("GET /image.png ", 0) == 0;
            const std::string body = image ? m_png : "";
            const std::string head = std::string(image ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                                     "\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\nConnection: close\r\n\r\n";
            const std::string all = head + body;
            size_t sent = 0;
            // send may take just part of the data, so the loop goes on from where it stopped.
            // MSG_NOSIGNAL turns a connection closed by the client into an error here instead of a
            // SIGPIPE that would end the whole test program.
            while (sent < all.size()) {
                const ssize_t n = send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            // The sending side is closed first and the rest of the input read until the client
            // hangs up. Closing with unread input can reset the connection, and the client could
            // then lose the end of the response.
            shutdown(fd, SHUT_WR);
            while (recv(fd, chunk, sizeof chunk, 0) > 0) {
            }
            close(fd);
        }
    }
    std::string m_png;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

// RecordImageEvent is a plain function with no object to write to, so the events are gathered
// here. A test clears the list before it sets the sink.
std::vector<std::pair<int32_t, std::map<std::string, std::string>>> g_imageEvents;

// The Image Loaded events (the download's progress events are the HTTP
// ones, 62).
void RecordImageEvent(int32_t subtype, int32_t map) {
    if (subtype == 62) return;
    std::map<std::string, std::string> fields;
    // An event whose map cannot be found is still recorded, with no fields, so the waiting loops
    // count it.
    if (CDS_Map* m = DsMap_Get(map))
        m->ForEach([&](const DsMapEntry& e) {
            const std::string key = e.key.Kind() == VALUE_STRING ? e.key.str->text : "";
            // Numbers are written as whole ones, so a status of 404 is compared as "404" and one
            // map type does for texts and numbers alike.
            fields[key] = e.value.Kind() == VALUE_STRING ? std::string(e.value.str->text)
                                                         : std::to_string(static_cast<int64_t>(e.value.real));
        });
    g_imageEvents.emplace_back(subtype, fields);
}

TEST_F(ResourceMembers, AURLGivesItsIndexAtOnceAndTheImageLoadedEventFillsIt) {
    const std::vector<uint32_t> pixels = WriteImage("net.png", 4, 2);
    const std::string png = filestest::ReadAll(Game("net.png"));
    g_imageEvents.clear();
    Async_SetEventSink(RecordImageEvent);
    {
        // The server lives in a block of its own and goes away at its end, after Http_JoinAll has
        // waited for the downloads that use it.
        ImageServer server(png);
        const double ok = AddSprite(server.Url("/image.png").c_str(), 2);
        const double missing = AddSprite(server.Url("/none.png").c_str(), 1);
        EXPECT_EQ(ok, base);
        EXPECT_EQ(missing, base + 1);
        EXPECT_EQ(call.Real("sprite_get_number", {ok}), 0.0) << "empty until the download arrives";
        // The wait polls because the events are handed to the sink when the queue is processed.
        // The limit of ten seconds makes a download that does not arrive fail the test at the size
        // check below instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (g_imageEvents.size() < 2 && std::chrono::steady_clock::now() < deadline) {
            Async_ProcessQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Http_JoinAll();
    }
    Async_SetEventSink(nullptr);
    ASSERT_EQ(g_imageEvents.size(), 2u);
    for (const auto& [subtype, fields] : g_imageEvents) {
        EXPECT_EQ(subtype, 60) << "the Image Loaded event";
        // The two downloads may finish in either order, so the event's id, not its place in the
        // list, tells which one it is.
        const bool isOk = fields.at("id") == std::to_string(base);
        EXPECT_EQ(fields.at("http_status"), isOk ? "200" : "404");
        EXPECT_EQ(fields.at("status"), isOk ? "0" : "-1");
        EXPECT_NE(fields.at("filename").find(isOk ? "/image.png" : "/none.png"), std::string::npos);
    }
    EXPECT_EQ(call.Real("sprite_get_number", {static_cast<double>(base)}), 2.0);
    EXPECT_EQ(call.Real("sprite_get_width", {static_cast<double>(base)}), 2.0);
    EXPECT_EQ(call.Real("sprite_get_number", {static_cast<double>(base + 1)}), 0.0) << "a 404 leaves it empty";
    const std::unique_ptr<CBitmap32> frame = Sprite_Get(base)->GetFrameBitmap(1);
    ASSERT_TRUE(frame);
    // Frame 1 starts at column 2 of the 4 wide image, so its pixel (0, 1) is at 1 * 4 + 2 = 6.
    EXPECT_EQ(frame->Pixel(0, 1), pixels[4 + 2]);
    Async_Clear();
    DS_FreeAll();
}

// Backgrounds take the same path: the index at once, the image with the
// event, a 404 leaving the slot without an image.
TEST_F(ResourceMembers, ABackgroundURLIsFilledByItsImageLoadedEvent) {
    WriteImage("net.png", 3, 2);
    const std::string png = filestest::ReadAll(Game("net.png"));
    g_imageEvents.clear();
    Async_SetEventSink(RecordImageEvent);
    double ok = -1, missing = -1;
    {
        ImageServer server(png);
        // The index is kept as the double the member gave, and the URL's string is released once
        // the call is over, as AddSprite does for sprites.
        const auto add = [&](const std::string& url) {
            std::vector<ScriptValue> args(3);
            ScriptValue_SetString(&args[0], url.c_str());
            ScriptValue_SetReal(&args[1], 0);
            ScriptValue_SetReal(&args[2], 0);
            const double index = call.Call("background_add", args).real;
            ScriptValue_Free(&args[0]);
            return index;
        };
        ok = add(server.Url("/image.png"));
        missing = add(server.Url("/none.png"));
        EXPECT_GE(ok, 0);
        EXPECT_EQ(missing, ok + 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (g_imageEvents.size() < 2 && std::chrono::steady_clock::now() < deadline) {
            Async_ProcessQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Http_JoinAll();
    }
    Async_SetEventSink(nullptr);
    ASSERT_EQ(g_imageEvents.size(), 2u);
    for (const auto& [subtype, fields] : g_imageEvents) {
        EXPECT_EQ(subtype, 60);
        // The index is turned into a whole number first: std::to_string of the double itself would
        // give "0.000000" and match no recorded id.
        const bool isOk = fields.at("id") == std::to_string(static_cast<int64_t>(ok));
        EXPECT_EQ(fields.at("http_status"), isOk ? "200" : "404");
        EXPECT_EQ(fields.at("status"), isOk ? "0" : "-1");
    }
    EXPECT_EQ(call.Real("background_get_width", {ok}), 3.0);
    EXPECT_EQ(call.Real("background_get_height", {ok}), 2.0);
    EXPECT_EQ(call.Real("background_get_width", {missing}), 0.0) << "a 404 leaves it without an image";
    // The fixture's own TearDown code frees sprites and sounds but names no backgrounds, so they
    // are freed here.
    Background_FreeAll();
    Async_Clear();
    DS_FreeAll();
}

} // namespace

// --- texture groups on a device --------------------------------------------------------------

namespace {

// Loads two one-colour texture pages and two groups on a real back end, because residency has a
// meaning only where textures can be created and dropped on a device. Members are registered and
// called by name as in the fixture for the sprite tests.
class TextureGroupMembers : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        Builtin_Clear();
        g_GameHeader.version2Runtime = true;
        ResourceFunctions_Register();
        kkfixture::Description d;
        d.texturePages = {{kkfixture::RawPageImage(2, 2, std::vector<uint32_t>(4, 0xFF0000FFu)), 0, 0},
                          {kkfixture::RawPageImage(2, 2, std::vector<uint32_t>(4, 0xFF00FF00u)), 0, 0}};
        // The first group names its pages in reverse, 1 before 0, so that a list given back in
        // table order would be noticed. The second has no pages at all.
        d.textureGroups = {{"gArt", {1, 0}}, {"gEmpty"}};
        file = kkfixture::Build(d);
        // Read before the load: the file's page n becomes texture before + n, whatever the table
        // already held.
        before = Texture_TableLength();
        ASSERT_TRUE(ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
            if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
            if (chunk.tag == ChunkTag("TGIN")) return TGIN_Load(chunk);
            return true;
        }));
    }
    void TearDown() override {
        // The textures go while the file's bytes and the device are still there, so this comes
        // before the base class's TearDown.
        Textures_FreeDataFile();
        g_GameHeader.version2Runtime = false;
        Builtin_Clear();
        BackEndFrame::TearDown();
    }
    // Releases the name but not the result: when a member gives back an array, the caller has to
    // free it.
    ScriptValue Named(const char* member, const char* name) {
        std::vector<ScriptValue> args(1);
        ScriptValue_SetString(&args[0], name);
        ScriptValue r = call.Call(member, args);
        ScriptValue_Free(&args[0]);
        return r;
    }
    std::vector<uint8_t> file;
    int before = 0;
    BuiltinCaller call;
};

TEST_F(TextureGroupMembers, AGroupIsReadyWhileAllItsTexturesAreResident) {
    ScriptValue list = Named("texturegroup_get_textures", "gArt");
    ASSERT_EQ(list.Kind(), VALUE_ARRAY);
    // Stops the test unless there are two elements, since both are read below.
    ASSERT_EQ(list.arr->rows[0].count, 2);
    EXPECT_EQ(list.arr->rows[0].elements[0].real, before + 1);
    EXPECT_EQ(list.arr->rows[0].elements[1].real, before);
    ScriptValue_Free(&list);

    // Prefetch and flush both answer -1 when they have done their work, so the checks on
    // texture_is_ready are what shows the effect.
    EXPECT_EQ(Named("texture_prefetch", "gArt").real, -1.0);
    EXPECT_EQ(Named("texture_is_ready", "gArt").real, 1.0);
    EXPECT_EQ(call.Real("texture_is_ready", {static_cast<double>(before)}), 1.0);
    EXPECT_EQ(Named("texture_flush", "gArt").real, -1.0);
    EXPECT_EQ(Named("texture_is_ready", "gArt").real, 0.0);
    EXPECT_EQ(call.Real("texture_is_ready", {static_cast<double>(before + 1)}), 0.0);
    // A single texture is named by its index where a group is named by a text. Just this one is
    // brought back after the flush.
    EXPECT_EQ(call.Real("texture_prefetch", {static_cast<double>(before + 1)}), -1.0);
    EXPECT_EQ(call.Real("texture_is_ready", {static_cast<double>(before + 1)}), 1.0);
    // With nothing in the group there is no texture that could be missing, so it counts as ready
    // without any prefetch.
    EXPECT_EQ(Named("texture_is_ready", "gEmpty").real, 1.0) << "a group without textures";
}

} // namespace
