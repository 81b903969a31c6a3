// The room creation code of the four stage rooms at room start: each
// function belongs to one placed instance of its room; its values replace
// what the instance's Create gave (arrays, numbers, built-in variables);
// equal literals make separate arrays; the ids it names are instances of
// the same room from the room's build on.
#include <map>

#include "StagesFixture.h"

namespace {

using namespace stagetest;
using vsl::Real;

// Enters the four stage rooms and checks what the creation functions of placed instances left in
// their variables. Row finds an instance through the generated name of its function, and Array and
// Num turn its script values into doubles. The tests pin sample values from a table, the pairing
// of functions with placed records, the separateness of equal arrays and the targets of end_ob.
// Instances are looked up again after each Enter, since the pointers come from the room entered
// last.
class RoomCreationCode : public StageTest {
protected:
    // Row("stage00", 3) looks for vsl_RoomCC_stage00_3_Create. A miss is recorded as a failure
    // without ending the test and comes back as null, so a caller has to test the pointer before
    // reading from it.
    CInstance* Row(const char* room, int32_t k) {
        const std::string name = std::string("vsl_RoomCC_") + room + "_" + std::to_string(k) + "_Create";
        CInstance* found = PlacedWithCode(game, name);
        EXPECT_NE(found, nullptr) << name << " runs for no placed instance";
        return found;
    }
    // The length comes from the script array itself, so a missing or surplus entry shows up when
    // the vectors are compared.
    std::vector<double> Array(CInstance* who, const char* name) {
        const ScriptValue a = game.Get(who, name);
        EXPECT_EQ(a.Kind(), VALUE_ARRAY) << name;
        std::vector<double> out;
        const int32_t n = static_cast<int32_t>(Num(B("array_length_1d", {a})));
        for (int32_t i = 0; i < n; ++i)
            out.push_back(Num(game.Get(who, name, i)));
        return out;
    }
};

// One assignment a row makes: a number, an array or a built-in variable.
struct Expect {
    const char* variable;
    std::vector<double> values; // one value, or the array's entries
    // Kept apart from the number of values, so that a one-entry array would still be told from a
    // plain number.
    bool array = false;
};

struct RowCase {
    int32_t room;
    const char* name;
    int32_t k;
    std::vector<Expect> expects;
};

TEST_F(RoomCreationCode, RoomStartValuesReplaceWhatCreateGave) {
    const std::vector<RowCase> rows = {
        {kStage0Room, "stage00", 2, {{"xscale", {7}}, {"yscale", {2}}}},
        {kStage0Room,
         "stage00",
         3,
         {{"attri_array", {0, 10, 0, 0, 0, 0, 0}, true}, {"sprite_index", {492}}, {"image_index", {0}}}},
        {kStage0Room, "stage00", 5, {{"rope_array", {0, -80, -224, 0, 0, 48}, true}, {"end_ob", {100086}}}},
        {kStage0Room, "stage00", 6, {{"rope_array", {0, -112}, true}, {"end_ob", {-1}}}},
        {kStage0Room, "stage00", 17, {{"serial_number", {0}}}},
        {kStage0Room, "stage00", 53, {{"item_number", {15}}}},
        {kStage1Room, "stage01", 0, {{"move_array", {0, -128, 0, 0}, true}}},
        {kStage1Room, "stage01", 10, {{"face_number", {1}}, {"face_dir", {-1}}}},
        {kStage1Room, "stage01", 40, {{"set_virtual_top", {3200}}}},
        {kStage2Room, "stage02", 1, {{"image_index", {2}}}},
        {kStage2Room,
         "stage02",
         9,
         {{"rope_array", {0, -336, 144, 0, 0, 152}, true}, {"end_ob", {100511}}, {"y_dis", {320}}}},
        {kStage2Room, "stage02", 22, {{"image_xscale", {-1}}}},
        {kStage3Room, "stage03", 3, {{"xscale", {3.5}}, {"yscale", {1}}}},
        {kStage3Room,
         "stage03",
         21,
         {{"rope_array", {0, 0}, true},
          {"end_ob", {100835}},
          {"rot_dis", {360}},
          {"start_angle", {0}},
          {"rot_dir", {-1}}}},
        {kStage3Room, "stage03", 38, {{"installation_mode", {1}}, {"set_dir", {-10}}}},
    };
    int32_t room = -1;
    for (const RowCase& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " row " + std::to_string(row.k));
        // The table is grouped by room, so its fifteen rows cause four entries; the -1 makes the
        // first row enter.
        if (row.room != room) Enter(room = row.room);
        CInstance* who = Row(row.name, row.k);
        if (who == nullptr) continue;
        for (const Expect& e : row.expects) {
            if (e.array) {
                EXPECT_EQ(Array(who, e.variable), e.values) << e.variable;
            } else {
                EXPECT_EQ(Num(game.Get(who, e.variable)), e.values[0]) << e.variable;
            }
        }
    }
}

TEST_F(RoomCreationCode, EveryFunctionRunsForExactlyOnePlacedInstanceOfItsRoom) {
    const std::map<int32_t, std::pair<const char*, int32_t>> rooms = {
        {kStage0Room, {"stage00", 56}}, {kStage1Room, {"stage01", 62}}, {kStage2Room, {"stage02", 53}},
        {kStage3Room, {"stage03", 42}}};
    for (const auto& [index, room] : rooms) {
        Enter(index);
        std::map<std::string, int32_t> uses;
        for (const RoomInstanceEntry& r : PlacedRecords())
            if (const CCode* code = CodeTable_Get(r.creationCode)) ++uses[code->name];
        // The size must be read before the loop below, because uses[name] adds a zero entry for an
        // absent name. With the size at 56 and the names 0 to 55 used once each, no further
        // function can be in use in stage00.
        EXPECT_EQ(uses.size(), static_cast<size_t>(room.second)) << room.first;
        for (int32_t k = 0; k < room.second; ++k) {
            const std::string name = std::string("vsl_RoomCC_") + room.first + "_" + std::to_string(k) + "_Create";
            EXPECT_EQ(uses[name], 1) << name;
        }
    }
}

TEST_F(RoomCreationCode, EqualLiteralsGiveEachInstanceItsOwnArray) {
    Enter(kStage0Room);
    CInstance* a = Row("stage00", 3);
    CInstance* b = Row("stage00", 4);
    CInstance* c = Row("stage00", 9);
    ASSERT_TRUE(a && b && c);
    const ScriptValue va = game.Get(a, "attri_array"), vb = game.Get(b, "attri_array"),
                      vc = game.Get(c, "attri_array");
    EXPECT_NE(va.arr, vb.arr);
    EXPECT_NE(va.arr, vc.arr);
    EXPECT_NE(vb.arr, vc.arr);
    // Entry 1 starts as 10 in these arrays. Writing 99 through one instance and still reading 10
    // from the other two shows that a write does not reach them, which the addresses above cannot
    // show by themselves.
    game.Set(a, "attri_array", Real(99), 1);
    EXPECT_EQ(Num(game.Get(a, "attri_array", 1)), 99);
    EXPECT_EQ(Num(game.Get(b, "attri_array", 1)), 10);
    EXPECT_EQ(Num(game.Get(c, "attri_array", 1)), 10);

    Enter(kStage3Room);
    CInstance* first = Row("stage03", 23);
    CInstance* second = Row("stage03", 35);
    ASSERT_TRUE(first && second);
    EXPECT_NE(game.Get(first, "rope_array").arr, game.Get(second, "rope_array").arr);
}

TEST_F(RoomCreationCode, EveryNamedEndPieceIsAnInstanceOfTheSameRoomFromItsBuild) {
    for (int32_t room : {kStage0Room, kStage1Room, kStage2Room, kStage3Room}) {
        SCOPED_TRACE(room);
        Enter(room);
        int32_t named = 0;
        for (CInstance* who : game.Instances()) {
            // Asked first because an instance may lack end_ob, and reading an unset variable is an
            // error in GameMaker script.
            if (!vsl::Truthy(B("variable_instance_exists", {Real(who->id), vsl::Text("end_ob")}))) continue;
            const double id = Num(game.Get(who, "end_ob"));
            // -1 means no end piece, as in row 6 of stage00, so there is no id to look up.
            if (id == -1) continue;
            ++named;
            EXPECT_NE(game.Find(static_cast<int32_t>(id)), nullptr) << "end_ob " << id;
        }
        // Without this, a room in which nothing names an end piece would pass with no id checked.
        EXPECT_GT(named, 0);
    }
    Enter(kStage0Room);
    // The id that row 5 of stage00 stores in end_ob, here checked for its kind of object and not
    // just for existence.
    CInstance* piece = game.Find(100086);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->objectIndex, obj_gimmick_shutter_endob) << "the rope shutter's end piece";
    CInstance* gear = game.Find(100199);
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->objectIndex, obj_gimmick_shutter_rot_gia) << "the gear shutter's gear";
}

} // namespace
