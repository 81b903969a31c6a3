// A skeleton sprite deleted or replaced while an instance animates it (also
// from the instance's own animation events, while it is posed), and an
// attachment made from a sprite that is deleted, through the runner program:
// each through a step, a save and load and a room change to the game's end.
#include <gtest/gtest.h>

#include "support/ImageEncoders.h"
#include "support/ProgramSweep.h"

namespace {

programsweep::Arg SkeletonSweepVar(const char* name) {
    return programsweep::Arg::Global(name);
}

// A red 4 x 4 region on the root bone ("base"), and a box the size of it to
// collide with; "wave" keys the event "ping" just after its start.
const char* const kSweepAtlas =
    "page.png\nsize: 4,4\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "red\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n"
    "  index: -1\n";
const char* const kSweepSkeleton = R"({
  "skeleton": {"spine": "3.8"},
  "bones": [{"name": "root"}],
  "slots": [{"name": "base", "bone": "root", "attachment": "red"},
            {"name": "hit", "bone": "root", "attachment": "box"}],
  "skins": {"default": {"base": {"red": {"width": 4, "height": 4}},
            "hit": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-2, -2, 2, -2, 2, 2, -2, 2]}}}},
  "events": {"ping": {"int": 3}},
  "animations": {"wave": {"events": [{"time": 0.001, "name": "ping"}, {"time": 0.5, "name": "ping"}]}}
})";

// spr_skel, index 1.
void AddSkeletonSprite(kkfixture::Description& d) {
    kkfixture::Sprite s;
    s.name = "spr_skel";
    s.width = s.height = 1;
    s.speedType = 0; // frames per second
    s.speed = 30.0f;
    kkfixture::Sprite::SkeletonBody body;
    body.json = kSweepSkeleton;
    body.atlas = kSweepAtlas;
    body.pages = {kkfixture::RawPageImage(4, 4, std::vector<uint32_t>(16, 0xFF0000FFu))};
    body.pageWidth = body.pageHeight = 4;
    s.skeleton = body;
    d.sprites.push_back(s);
}

std::vector<uint8_t> WhiteImage() {
    imagetest::PNGSpec spec;
    spec.width = spec.height = 8;
    spec.rows.assign(8 * 8 * 4, 0xFF);
    return imagetest::EncodePNG(spec);
}

constexpr int kSkeleton = 1;

// A persistent instance at (20, 20) animating spr_skel: red over 18..21.
programsweep::ScriptText& HoldAnimated(programsweep::ScriptText& s) {
    return s.Store("h", "instance_create_depth", {20, 20, 0, programsweep::kKeeper})
        .Call("variable_instance_set", {SkeletonSweepVar("h"), "sprite_index", kSkeleton});
}

programsweep::ScriptText& CheckAnimated(programsweep::ScriptText& s) {
    programsweep::Show(s, "frames", "variable_instance_get", {SkeletonSweepVar("h"), "image_number"});
    programsweep::Show(s, "pixel", "surface_getpixel",
                       {programsweep::Arg::Builtin("application_surface"), 20, 20});
    return programsweep::Show(s, "hit", "collision_point", {20, 20, programsweep::kKeeper, 1, 0});
}

TEST(SkeletonHolders, AnInstanceLetsGoOfASkeletonSpriteThatIsDeletedOrReplaced) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    std::vector<programsweep::Case> cases;
    const auto add = [&](const char* name) -> programsweep::Case& {
        programsweep::Case& c = programsweep::AddCase(cases, name);
        c.setup = AddSkeletonSprite;
        return c;
    };
    // Once its skeleton sprite is gone, the instance shows nothing and
    // meets nothing: its animation has no frames.
    const std::vector<std::string> gone = {"frames 0", "pixel 0", "hit -4"};
    {
        programsweep::Case& c = add("the sprite deleted");
        HoldAnimated(c.hold);
        programsweep::Show(c.hold, "hit", "collision_point", {20, 20, programsweep::kKeeper, 1, 0});
        c.remove.Call("sprite_delete", {kSkeleton});
        CheckAnimated(c.check);
        c.expected = programsweep::Throughout(gone);
        c.expected.insert(c.expected.begin() + 1, "hit 100002");
    }
    {
        // The event comes while the instance is posed for its second draw;
        // the pose and that draw end on the skeleton they began with.
        programsweep::Case& c = add("the sprite deleted by its own animation event");
        programsweep::ScriptText event;
        event.Call("$PRINT", {"ping\n"}).Call("sprite_delete", {kSkeleton});
        c.holderEvents.push_back({7, 59, event});
        HoldAnimated(c.hold);
        CheckAnimated(c.check);
        c.expected = programsweep::Expected({"frames 0", "pixel 255", "hit -4"}, gone, gone);
        c.expected.insert(c.expected.begin() + 2, "ping");
    }
    {
        programsweep::Case& c = add("the sprite deleted by its own animation update");
        programsweep::ScriptText update;
        update.Call("$PRINT", {"update\n"}).Call("sprite_delete", {kSkeleton});
        c.holderEvents.push_back({7, 58, update});
        HoldAnimated(c.hold);
        CheckAnimated(c.check);
        c.expected = programsweep::Throughout(gone);
        c.expected.insert(c.expected.begin() + 1, "update");
    }
    {
        // Replaced by an image: the instance draws and meets with that
        // image (8 x 8 from its corner at (20, 20)).
        programsweep::Case& c = add("the sprite replaced by an image");
        c.files = {{"white.png", WhiteImage()}};
        HoldAnimated(c.hold);
        programsweep::Show(c.remove, "replaced", "sprite_replace", {kSkeleton, "white.png", 1, 0, 0, 0, 0});
        CheckAnimated(c.check);
        c.expected = programsweep::Throughout({"frames 1", "pixel 16777215", "hit 100002"});
        c.expected.insert(c.expected.begin() + 2, "replaced 1");
    }
    for (const programsweep::Case& c : cases)
        programsweep::Expect(c);
}

TEST(SkeletonHolders, AnAttachmentMadeFromASpriteShowsNothingOnceTheSpriteIsGone) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    programsweep::Case c;
    c.name = "an attachment's sprite deleted";
    c.setup = [](kkfixture::Description& d) {
        AddSkeletonSprite(d);
        programsweep::AddRedSprite(d); // index 2
    };
    // The instance shows the game's white copy of spr_box in the slot where
    // the red region was: 8 x 8 about (24, 16), its origin (4, 4) off the
    // root bone at (20, 20), up being up.
    programsweep::ScriptText create;
    create.Call("variable_instance_set", {programsweep::Arg::Builtin("id"), "sprite_index", kSkeleton})
        .Call("skeleton_attachment_create", {"copy", SkeletonSweepVar("spr"), 0, 4, 4, 1, 1, 0})
        .Call("skeleton_attachment_set", {"base", "copy"});
    c.holderEvents.push_back({0, 0, create});
    c.hold.Store("spr", "sprite_duplicate", {programsweep::kBox})
        .Store("h", "instance_create_depth", {20, 20, 0, programsweep::kKeeper});
    // The red copy made after the deletion takes the texture the white one
    // let go of.
    c.remove.Call("sprite_delete", {SkeletonSweepVar("spr")}).Store("red", "sprite_duplicate", {2});
    programsweep::Show(c.check, "pixel", "surface_getpixel",
                       {programsweep::Arg::Builtin("application_surface"), 24, 16});
    // The load makes the instance's skeleton state afresh, without the
    // attachments made at run time.
    c.expected = programsweep::Throughout({"pixel 0"});
    programsweep::Expect(c);
}

} // namespace
