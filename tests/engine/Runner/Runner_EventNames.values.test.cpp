// Event, key, mouse, other and async names: the tables are complete and
// their names unique, and the composed event names read as the reports
// and the debugger expect.
#include "engine/Runner/Runner_EventNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the table against its lookup function in both directions: each entry's code must give
// back that entry's own text. A code or name listed twice collapses in its set, so the set's size
// falls below the table's count.
void ExpectUniqueAndComplete(EventNameTable table, int expectedCount, const char* (*name)(int)) {
    EXPECT_EQ(table.count, expectedCount);
    std::set<int> codes;
    std::set<std::string> names;
    for (int i = 0; i < table.count; ++i) {
        codes.insert(table.entries[i].code);
        names.insert(table.entries[i].name);
        EXPECT_STREQ(name(table.entries[i].code), table.entries[i].name);
    }
    EXPECT_EQ(codes.size(), static_cast<size_t>(table.count));
    EXPECT_EQ(names.size(), static_cast<size_t>(table.count));
}

TEST(EventNames, TablesAreUniqueAndComplete) {
    // The counts are pinned, so a row added to a table must be counted here too; the 25 key rows
    // also enter the sum at the end of this test.
    ExpectUniqueAndComplete(Event_KeyNameTable(), 25, Event_KeyName);
    ExpectUniqueAndComplete(Event_MouseNameTable(), 47, Event_MouseName);
    ExpectUniqueAndComplete(Event_OtherNameTable(), 44, Event_OtherName);
    ExpectUniqueAndComplete(Event_AsyncNameTable(), 13, Event_AsyncName);

    // Every key code has one name of its own, or "<unknown>".
    std::set<std::string> keys;
    int named = 0;
    // The range runs past both ends of the byte values, so a negative code and codes above 255
    // must also be answered.
    for (int code = -1; code < 300; ++code) {
        const std::string name = Event_KeyName(code);
        // Unnamed codes share this text, so it has to be skipped before the uniqueness check.
        if (name == "<unknown>") continue;
        ++named;
        EXPECT_TRUE(keys.insert(name).second) << name;
    }
    // The 25 table rows plus the composed names: 10 digits, 26 letters, 10 keypad digits and F1 to
    // F12, 83 in all.
    EXPECT_EQ(named, 25 + 10 + 26 + 10 + 12);
}

TEST(EventNames, KeysMouseOtherAndAsync) {
    struct Case {
        const char* (*name)(int);
        int code;
        const char* text;
    };
    // Several rows sit at the edge of a range: 123 is the last function key, 25 the last user
    // event, and 26 is already unknown. Code 97 is a keypad key here, not the character 'a'.
    const Case cases[] = {
        {Event_KeyName, 65, "A-key"},
        {Event_KeyName, 48, "0-key"},
        {Event_KeyName, 112, "F1"},
        {Event_KeyName, 123, "F12"},
        {Event_KeyName, 97, "Keypad-1"},
        {Event_KeyName, 200, "<unknown>"},
        {Event_KeyName, 108, "<unknown>"},
        {Event_KeyName, 32, "<Space>"},
        {Event_MouseName, 28, "Joystick 1 Button 8"},
        {Event_MouseName, 20, "<unknown>"},
        {Event_MouseName, 61, "Mouse Wheel Down"},
        {Event_OtherName, 25, "User Defined 15"},
        {Event_OtherName, 26, "<unknown>"},
        {Event_OtherName, 58, "Animation Update"},
        {Event_AsyncName, 64, "<unknown>"},
        {Event_AsyncName, 72, "Save-Load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(c.name(c.code), c.text);
    }
}

TEST(EventNames, EventGetName) {
    // Collision events take their subtype as an object index and name it through this lookup, so
    // it must be in place before the cases run. Only index 5 has a name.
    Names_SetObjectLookup([](int index) { return index == 5 ? "obj_wall" : "<undefined>"; });
    struct Case {
        int kind;
        int subtype;
        const char* text;
    };
    // Kind 7 covers two tables: subtype 7 reads as an Other event and 62 as an Async one, while
    // 59, named by neither, falls back to the Other wording.
    const Case cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 11, "Alarm Event for alarm 11"},
        {3, 1, " Step Event1"},
        {4, 5, " Step Eventobj_wall"},
        {4, 6, " Step Event<undefined>"},
        {5, 65, "Keyboard Event for A-key Key"},
        {6, 10, "Mouse Event for Mouse Enter"},
        {7, 7, "Other Event: Animation End"},
        {7, 59, "Other Event: <unknown>"},
        {7, 62, "Async Event: HTTP"},
        {8, 64, "Draw Event"},
        {9, 13, "Key Press Event for <Enter> Key"},
        {10, 112, "Key Release Event for F1 Key"},
        {11, 0, "<Unknown Event>"},
        {12, 0, "<Unknown Event>"},
        {13, 0, "<Unknown Event>"},
        {14, 0, "PreCreate Event"},
        {-5, 0, "<Unknown Event>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(Event_GetName(c.kind, c.subtype), c.text);
    }
    // The lookup outlives the test unless it is cleared. Index 5, "obj_wall" a moment ago, must
    // then read as undefined.
    Names_SetObjectLookup(nullptr);
    EXPECT_STREQ(Names_Object(5), "<undefined>");
}

} // namespace
