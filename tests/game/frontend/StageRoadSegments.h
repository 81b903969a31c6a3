// The stage road, cut into segments at save points: the real program plays
// each segment on its own (the "stageroad.<name>" and "wholeroad.<name>"
// cases of tests/app/ProgramRuns.sh, through the record file that
// kk_front_road --road-segment writes), so that segments replay side by
// side and one can be played again without the others.
//
// The first segment starts at the boot screen with no saved run. Each
// segment after it starts from the game's own save file, written at the
// save point where it begins by the segment before it: the file is kept
// beside the golden frames (tests/game/frontend/StageRoad/<name>.sav), the
// run before checks that it writes that file, and the segment's run puts it
// into slot 0, continues it from the save-slot screen with the keys of
// kRoadContinueKeys and plays on from where she stands after the load.
//
// What must stay true: a segment's keys count frames from the program's
// first frame (its record's first), the continuing keys included; its
// checkpoints lie inside its frames; a segment from a save has the kept
// file of its name, and the segment before it ends with that file in
// slot 0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "FrontRoad.h"
#include "StageRoad.h"
#include "StageRoad02.h"
#include "StageRoad03.h"
#include "StageRoad04.h"
#include "StageRoad05.h"
#include "StageRoad06.h"
#include "StageRoad07.h"
#include "StageRoad08.h"
#include "StageRoad09.h"
#include "StageRoad10.h"
#include "StageRoad11.h"
#include "StageRoad12.h"
#include "StageRoad13.h"
#include "StageRoad14.h"
#include "StageRoad15.h"
#include "StageRoad16.h"
#include "StageRoad17.h"
#include "StageRoad18.h"
#include "StageRoad19.h"
#include "StageRoad20.h"
#include "StageRoad21.h"
#include "StageRoad22.h"

namespace fronttest {

struct RoadSegment {
    const char* name;
    // What it plays, for the messages of its checks.
    const char* what;
    // Its keys, in parts (each a table of StageRoad*.h).
    std::span<const std::span<const RoadKey>> keys;
    // The record's frames, and the frame her own play begins (the first of
    // the saved room after the load, for a segment from a save).
    int32_t frames;
    int32_t play;
    bool fromSave;
    // Frames after which the window is compared coarsely with
    // tests/game/frontend/StageRoad/<name>/<frame>.coarse.
    std::span<const int32_t> checkpoints;
};

// The CI's share of a segment: its first frames, from the boot screen
// with its save in the slot (some 1,400 of them boot, title and slot
// screen, which draw little; the rest its play).
constexpr int32_t kRoadCiFrames = 3000;

// The first segment: the road's own keys, to RETRY, and the keys played
// from there: back to the serpent, its fight and its reward, the way up to
// the stage's boss, its fight, the spirit taken in the doorway at the end
// of its arena, the exit beyond it into room 6 and the walk to room 6's
// first save point, at the east end of the dragon's cell. Its
// checkpoints: the boot screen, the title, the slot screen, the opening,
// the first cell, the pause screen's map, the arena row, the pouncer, the
// serpent's rise, the fight, the game-over screen; after RETRY the
// serpent's fall, the stage boss's message, its defeat's message and room
// 6.
constexpr std::span<const RoadKey> kRoad01Parts[] = {kStageRoadKeys, kRoad01Keys};
constexpr int32_t kRoad01Checkpoints[] = {3,    967,  1101,  2400,  3350,  4000,  4575,
                                          5500, 8250, 8340, 18583, 25543, 28665, 29510};

// The second: from room 6's first save point west into the dragon's arena
// from its right, the dragon's rise and its fight, until it falls; then
// back east to the same save point, which saves the run again. Its
// checkpoints: the saved run continued, the dragon risen, and its fall.
constexpr std::span<const RoadKey> kRoad02Parts[] = {kRoad02Keys};
constexpr int32_t kRoad02Checkpoints[] = {kRoad02Play + 60, 1957, 16395};

// The third: from that save, the dragon felled, the saved run continued;
// east and up the E column to the save point beside the lower warp, which
// saves the run. Its checkpoints: she stands at the first save point, and
// at the second once it has saved.
constexpr std::span<const RoadKey> kRoad03Parts[] = {kRoad03Keys};
constexpr int32_t kRoad03Checkpoints[] = {kRoad03Play + 60, kRoad03Frames - 12};

// The fourth: from that save, beside the lower warp, the saved run
// continued; up into the middle rows, east through the wall's door, past
// the gear gate of the cell above the twins' arena (its gear wound by her
// arrows) and down to the save point before the arena, which saves the
// run. Its checkpoints: she stands at the first save point, she has passed
// the gate, and she stands at the second once it has saved.
constexpr std::span<const RoadKey> kRoad04Parts[] = {kRoad04Keys};
constexpr int32_t kRoad04Checkpoints[] = {kRoad04Play + 60, 11481, kRoad04Frames - 12};

// The fifth: from that save, before the twins' arena, the saved run
// continued; west into the arena (the spirit's change picked up on its
// floor), the twins' rise and their fight, her spirit turned to the
// element each twin does not shrug off, until both fall; then west to the
// host's dice table, one round (50 gold on a total of 10 or less, won),
// and back to the save point, which saves the run. Its checkpoints: she
// stands at the save point, the twins risen, their fall, the dice's
// result, and she stands at the save point once it has saved.
constexpr std::span<const RoadKey> kRoad05Parts[] = {kRoad05Keys};
constexpr int32_t kRoad05Checkpoints[] = {kRoad05Play + 60, 1960, 8712, 10133, kRoad05Frames - 12};

// The sixth: from that save, the twins felled, the saved run continued;
// east over the mounds to the shop keeper in the last cell, one item
// bought (the fifth row, 100 gold: the dice's winnings made it up), and
// back to the save point, which saves the run. Its checkpoints: she
// stands at the save point, the shop's screen, and she stands at the save
// point once it has saved.
constexpr std::span<const RoadKey> kRoad06Parts[] = {kRoad06Keys};
constexpr int32_t kRoad06Checkpoints[] = {kRoad06Play + 60, 3014, kRoad06Frames - 12};

// The seventh: from that save, the purchase made, the saved run continued;
// up out of the twins' row over the mound, west along the corridor above,
// back through the gear gate, the wall's door and the middle rows, down the
// E column past the dragon's felled arena and through the exit into the
// second stage's room, to the save point at its start, which saves the
// run. Its checkpoints: she stands at the save point, she has come into
// the second stage's room, and she stands at its save point once it has
// saved.
constexpr std::span<const RoadKey> kRoad07Parts[] = {kRoad07Keys};
constexpr int32_t kRoad07Checkpoints[] = {kRoad07Play + 60, 12082, kRoad07Frames - 12};

// The eighth: from that save, at the second stage's start, the saved run
// continued; up out of the start's cell and west along the row above past
// the rooted creature and through the villains' cells (their scene
// played), up the z column and west to the save point below the lower
// arena, which saves the run. Its checkpoints: she stands at the save
// point, the villains' scene, and she stands at the next save point once
// it has saved.
constexpr std::span<const RoadKey> kRoad08Parts[] = {kRoad08Keys};
constexpr int32_t kRoad08Checkpoints[] = {kRoad08Play + 60, 7974, kRoad08Frames - 12};

// The ninth: from that save, the saved run continued; west along the row
// to the archery booth's edge, one game there, scored and its results
// shown, and back east to the same save point, which saves the run. Its
// checkpoints: she stands at the save point, the game under way, its
// results, and she stands at the save point once it has saved.
constexpr std::span<const RoadKey> kRoad09Parts[] = {kRoad09Keys};
constexpr int32_t kRoad09Checkpoints[] = {kRoad09Play + 60, 3000, 7760, kRoad09Frames - 12};

// The tenth: from that save, the archery played, the saved run continued;
// east along the row to the e column, up it and back west along the row
// above past its rooted creatures to the save point before the striding
// walkers, which saves the run. Its checkpoints: she stands at the save
// point, and at the next once it has saved.
constexpr std::span<const RoadKey> kRoad10Parts[] = {kRoad10Keys};
constexpr int32_t kRoad10Checkpoints[] = {kRoad10Play + 60, kRoad10Frames - 12};

// The eleventh: from that save, the saved run continued; on west past the
// striding walkers to the save point at the lower arena's right wall, on
// the way into the arena, which saves the run. Its checkpoints: she stands
// at the save point, and at the next once it has saved.
constexpr std::span<const RoadKey> kRoad11Parts[] = {kRoad11Keys};
constexpr int32_t kRoad11Checkpoints[] = {kRoad11Play + 60, kRoad11Frames - 12};

// The twelfth: from that save, the saved run continued; west into the
// lower arena from its right, the hooded caster's coming and its fight,
// until it falls; its defeat brings the melee fighter where it stood, and
// that fight until it falls too; then back east to the save point at its
// right wall, which saves the run. Its checkpoints: she stands at the save
// point, the caster risen, the melee fighter come, its fall, and she
// stands at the save point once it has saved.
constexpr std::span<const RoadKey> kRoad12Parts[] = {kRoad12Keys};
constexpr int32_t kRoad12Checkpoints[] = {kRoad12Play + 60, 2000, 7227, 7557, 11253, kRoad12Frames - 12};

// The thirteenth: from that save, the lower arena's bosses felled, the
// saved run continued; up the r column, east along the row above to the t
// column and up it, and west to the save point beside that row's warp,
// which saves the run. Its checkpoints: she stands at the save point, and
// at the next once it has saved.
constexpr std::span<const RoadKey> kRoad13Parts[] = {kRoad13Keys};
constexpr int32_t kRoad13Checkpoints[] = {kRoad13Play + 60, kRoad13Frames - 12};

// The fourteenth: from that save, the saved run continued; up the I, J and
// S columns and along the row to the save point beside the upper warp,
// which saves the run. Its checkpoints: she stands at the save point, and
// at the next once it has saved.
constexpr std::span<const RoadKey> kRoad14Parts[] = {kRoad14Keys};
constexpr int32_t kRoad14Checkpoints[] = {kRoad14Play + 60, kRoad14Frames - 12};

// The fifteenth: from that save, the saved run continued; along the row
// past entry 2 and the exit into room 5 to the U column, and up it to the
// save point before the upper arena, which saves the run. Its
// checkpoints: she stands at the save point, and at the next once it has
// saved.
constexpr std::span<const RoadKey> kRoad15Parts[] = {kRoad15Keys};
constexpr int32_t kRoad15Checkpoints[] = {kRoad15Play + 60, kRoad15Frames - 12};

// The sixteenth: from that save, the saved run continued; west into the
// upper arena from its right, the hooded caster's coming again and its
// fight, until it falls; its defeat brings the winged boss over the floor,
// and that fight until it falls too; then back east to the save point, which
// saves the run. Its checkpoints: she stands at the save point, the walls
// closed, the caster's fall and the winged boss come, the winged boss's
// fall, and she stands at the save point once it has saved.
constexpr std::span<const RoadKey> kRoad16Parts[] = {kRoad16Keys};
constexpr int32_t kRoad16Checkpoints[] = {kRoad16Play + 60, 2002, 7688, 16448, kRoad16Frames - 12};

// The seventeenth: from that save, both of the upper arena's bosses felled,
// the saved run continued; west through the open arena to the exit into the
// third stage's room, and to the save point at its start, which saves the
// run. Its checkpoints: she stands at the save point, she is in room 8, and
// she stands at its first save point once it has saved.
constexpr std::span<const RoadKey> kRoad17Parts[] = {kRoad17Keys};
constexpr int32_t kRoad17Checkpoints[] = {kRoad17Play + 60, 2100, kRoad17Frames - 12};

// The eighteenth: from room 8's first save point, the saved run continued;
// up the a, b, v and p columns to the save point in the cell below the four-
// legged beast's arena, which saves the run. Its checkpoints: she stands at
// the save point, and she stands at the next one once it has saved.
constexpr std::span<const RoadKey> kRoad18Parts[] = {kRoad18Keys};
constexpr int32_t kRoad18Checkpoints[] = {kRoad18Play + 60, kRoad18Frames - 12};

// The nineteenth: from that save, the saved run continued; up the s column
// into the four-legged beast's arena, as its trigger expects, and its fight
// until it falls (her spirit's element turned over to whichever strikes it
// harder); its defeat played out and the walls slid away, back down past the
// mound to the save point, which saves the run. Its checkpoints: she stands
// at the save point, the beast risen, its fall, and she stands at the save
// point once it has saved.
constexpr std::span<const RoadKey> kRoad19Parts[] = {kRoad19Keys};
constexpr int32_t kRoad19Checkpoints[] = {kRoad19Play + 60, 2609, 24516, kRoad19Frames - 12};

// The twentieth: from that save, the saved run continued; down past the
// mound and east along the cells below the beast's arena into the f column's
// bottom cell and its event (the villain strikes the puppet), then east
// under the great swords set in the rock of the g cell, whose points stand
// in the floor until her arrows strike their gears and they come free, and
// on up the climbs to the save point beside the middle warp, which saves the
// run. Its checkpoints: she stands at the save point, the swords come free
// and swinging on their chains, she past them, and she stands at the save
// point beside the warp once it has saved.
constexpr std::span<const RoadKey> kRoad20Parts[] = {kRoad20Keys};
constexpr int32_t kRoad20Checkpoints[] = {kRoad20Play + 60, 6393, 6503, kRoad20Frames - 12};

// The twenty-first: from that save, the saved run continued; east along the
// cells' floors past the middle of the stage, over the guards that fly there
// (she waits for a way past them), and down the mound into the cell before
// the sword fighter's arena, to the save point there, which saves the run.
// Its checkpoints: she stands at the save point, she past the guards, and she
// stands at the save point before the arena once it has saved.
constexpr std::span<const RoadKey> kRoad21Parts[] = {kRoad21Keys};
constexpr int32_t kRoad21Checkpoints[] = {kRoad21Play + 60, 5633, kRoad21Frames - 12};

// The twenty-second and last: from that save, the saved run continued; east
// up the step into the sword fighter's arena, as its trigger expects, and
// its fight until it falls; its defeat's line confirmed, the closing in the
// first stage's room plays out (the camera's pan to the arena, the curtain
// of mist, the thunder and the black) and the game goes into the ending
// room, whose staff roll runs to its last block. Its checkpoints: she stands
// at the save point, the sword fighter risen, its fall, the closing's sky
// red after the thunder, the staff roll's first block and its last.
constexpr std::span<const RoadKey> kRoad22Parts[] = {kRoad22Keys};
constexpr int32_t kRoad22Checkpoints[] = {kRoad22Play + 60, 1600, 8493, 11295, 12168, 23444};

constexpr RoadSegment kRoadSegments[] = {
    {"01", "from the boot screen through room 5 to room 6's first save point", kRoad01Parts, kRoad01Frames, 0, false,
     kRoad01Checkpoints},
    {"02", "from room 6's first save point through the dragon's fight, back to the save point", kRoad02Parts,
     kRoad02Frames, kRoad02Play, true, kRoad02Checkpoints},
    {"03", "from room 6's first save point, the dragon felled, up the E column to the lower warp's save point",
     kRoad03Parts, kRoad03Frames, kRoad03Play, true, kRoad03Checkpoints},
    {"04", "from the lower warp's save point through the wall's door and the gear gate to the twins' save point",
     kRoad04Parts, kRoad04Frames, kRoad04Play, true, kRoad04Checkpoints},
    {"05", "from the twins' save point through the twins' fight and a round of dice, back to the save point",
     kRoad05Parts, kRoad05Frames, kRoad05Play, true, kRoad05Checkpoints},
    {"06", "from the twins' save point to the shop keeper, one item bought, back to the save point", kRoad06Parts,
     kRoad06Frames, kRoad06Play, true, kRoad06Checkpoints},
    {"07", "from the twins' save point out of their row and back west into the second stage's room, to its save point",
     kRoad07Parts, kRoad07Frames, kRoad07Play, true, kRoad07Checkpoints},
    {"08", "from the second stage's start past the villains' scene to the save point below the lower arena",
     kRoad08Parts, kRoad08Frames, kRoad08Play, true, kRoad08Checkpoints},
    {"09", "from the save point below the lower arena to the archery booth, one game, back to the save point",
     kRoad09Parts, kRoad09Frames, kRoad09Play, true, kRoad09Checkpoints},
    {"10", "from the save point below the lower arena up the e column and back west past the rooted creatures",
     kRoad10Parts, kRoad10Frames, kRoad10Play, true, kRoad10Checkpoints},
    {"11", "from the save point before the walkers west past them to the lower arena's save point",
     kRoad11Parts, kRoad11Frames, kRoad11Play, true, kRoad11Checkpoints},
    {"12", "from the lower arena's save point into it, the hooded caster's and melee fighter's fights, back",
     kRoad12Parts, kRoad12Frames, kRoad12Play, true, kRoad12Checkpoints},
    {"13", "from the lower arena's save point up the r and t columns to the save point beside the warp",
     kRoad13Parts, kRoad13Frames, kRoad13Play, true, kRoad13Checkpoints},
    {"14", "from the save point beside the warp up the I, J and S columns to the one beside the upper warp",
     kRoad14Parts, kRoad14Frames, kRoad14Play, true, kRoad14Checkpoints},
    {"15", "from the save point beside the upper warp along the row and up the U column to the upper arena's",
     kRoad15Parts, kRoad15Frames, kRoad15Play, true, kRoad15Checkpoints},
    {"16", "from the save point before the upper arena through the caster's and the winged boss's fights, back",
     kRoad16Parts, kRoad16Frames, kRoad16Play, true, kRoad16Checkpoints},
    {"17", "from the save point before the upper arena through it into the third stage's room, to its save point",
     kRoad17Parts, kRoad17Frames, kRoad17Play, true, kRoad17Checkpoints},
    {"18", "from room 8's first save point up the a, b, v and p columns to the save point below the beast's arena",
     kRoad18Parts, kRoad18Frames, kRoad18Play, true, kRoad18Checkpoints},
    {"19", "from the save point below the beast's arena through the four-legged beast's fight, back",
     kRoad19Parts, kRoad19Frames, kRoad19Play, true, kRoad19Checkpoints},
    {"20", "from the save point below the beast's arena past the swords in the rock to the save point beside the middle warp",
     kRoad20Parts, kRoad20Frames, kRoad20Play, true, kRoad20Checkpoints},
    {"21", "from the save point beside the middle warp to the save point before the sword fighter's arena",
     kRoad21Parts, kRoad21Frames, kRoad21Play, true, kRoad21Checkpoints},
    {"22", "from the save point before the sword fighter's arena through its fight and the closing to the end of the staff roll",
     kRoad22Parts, kRoad22Frames, kRoad22Play, true, kRoad22Checkpoints},
};

constexpr const RoadSegment* FindRoadSegment(std::string_view name) {
    for (const RoadSegment& s : kRoadSegments)
        if (name == s.name) return &s;
    return nullptr;
}

constexpr bool CheckpointsInside(const RoadSegment& s) {
    for (int32_t c : s.checkpoints)
        if (c < 0 || c >= s.frames) return false;
    return true;
}
constexpr bool SegmentsWellFormed() {
    for (const RoadSegment& s : kRoadSegments) {
        if (!CheckpointsInside(s) || s.play < 0 || s.play >= s.frames) return false;
        for (std::span<const RoadKey> part : s.keys)
            for (const RoadKey& k : part)
                if (k.from < 0 || k.to >= s.frames) return false;
    }
    return true;
}
static_assert(SegmentsWellFormed(), "a segment's keys or checkpoints lie outside its frames");

} // namespace fronttest
