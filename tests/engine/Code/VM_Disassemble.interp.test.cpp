// Line look-up, source lines and the bytecode listing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Code/VM_Disassemble.h"
#include "base/MemoryManager.h"
#include "tools/fixture/Assembler.h"

namespace {

struct Capture : tagIConsole {
    std::vector<std::string> lines;
    void Output(const char* format, ...) override {
        char buffer[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        lines.emplace_back(buffer);
    }
};

VMBuffer* Table(const std::vector<VMLineEntry>& entries) {
    return VMBuffer::FromBytes(reinterpret_cast<const uint8_t*>(entries.data()),
                               static_cast<int32_t>(entries.size() * sizeof(VMLineEntry)));
}

TEST(LineInfo, EntriesLinesAndTheirTexts) {
    // The marker counts at the second character of its line.
    const char* source = "a = 1\nb = 2\n/#line other.txt 40\nc = 3\nlast";
    VMBuffer* table = Table({{8, 0}, {16, 7}, {24, 33}, {32, 1000}});
    struct Case {
        int32_t offset;
        int32_t line;
        const char* text;
    } cases[] = {
        {4, -1, "<unknown source line>"}, // below the first entry
        {8, 1, "a = 1"},
        {20, 2, "b = 2"},
        {24, 41, "c = 3"},                // after "#line other.txt 40": 2 lines + 40 - 1
        {40, 41, "last"},                 // a position past the end is clamped; the marker answers
    };
    for (const Case& c : cases) {
        const VMLineEntry* e = Debug_FindLineEntry(table, c.offset);
        char* name = nullptr;
        EXPECT_EQ(Debug_SourceLine(e, source, &name), c.line) << c.offset;
        EXPECT_STREQ(Debug_SourceLineText(e, source), c.text) << c.offset;
        if (c.line == 41 && c.offset == 24) {
            EXPECT_STREQ(name, "other.txt");
        }
        MemoryManager::Release(name);
    }
    EXPECT_EQ(Debug_FindLineEntry(nullptr, 8), nullptr);
    delete table;

    // A marker's number too large for a line (a damaged source text) gives
    // the largest line, never an overflow.
    const VMLineEntry late{0, 40};
    EXPECT_EQ(Debug_SourceLine(&late, "a\n #line f 99999999999999999999\nb", nullptr), INT32_MAX);
    EXPECT_EQ(Debug_SourceLine(&late, "a\n #line f -99999999999999999999\nb", nullptr), INT32_MIN);
    // The marker's number is a signed decimal: one line counted, then
    // the number, less one.
    EXPECT_EQ(Debug_SourceLine(&late, "a\n #line f -3\nb", nullptr), -3);
    EXPECT_EQ(Debug_SourceLine(&late, "a\n #line f +5\nb", nullptr), 5);

    // A line longer than 255 bytes comes back as its first 255.
    const std::string longLine(300, 'x');
    const VMLineEntry first{0, 3};
    EXPECT_EQ(std::strlen(Debug_SourceLineText(&first, longLine.c_str())), 255u);
}

TEST(Listing, OneLinePerInstructionWithNamesSuffixesAndOperands) {
    kkfixture::Bytecode b;
    std::string error;
    ASSERT_TRUE(kkfixture::Assemble("pop.v.s self.#100004\n"
                                    "push.d 2.5\n"
                                    "push.b true\n"
                                    "push.e -2\n"
                                    "top: bt top\n"
                                    "push.v stack.#100001\n"
                                    "word 0x01000000\n"
                                    "word 0xA07FFFFF\n",
                                    b, error))
        << error;
    VMBuffer* code = VMBuffer::FromBytes(reinterpret_cast<const uint8_t*>(b.words.data()),
                                         static_cast<int32_t>(4 * b.words.size()));
    Capture out;
    VM_Disassemble("test", code, &out);
    ASSERT_EQ(out.lines.size(), 8u);
    auto body = [&](size_t i) { return out.lines[i].substr(22); }; // after "[address] offset : "
    EXPECT_EQ(out.lines[0].substr(11, 11), "00000000 : ");
    EXPECT_EQ(body(0).substr(0, 16), "ffff6545a48601a0");
    // The name, the first type's suffix and then the second's.
    EXPECT_EQ(body(0).substr(36, 11), "pop.v.s   $");
    EXPECT_EQ(body(1).substr(36), "push.d    2.500000\n");
    EXPECT_EQ(body(2).substr(36), "push.b    true\n");
    EXPECT_EQ(body(3).substr(36), "push.e    -2\n");
    EXPECT_EQ(body(4).substr(36), "bt        0x00000020\n");
    EXPECT_EQ(body(5).substr(36), "push.v    $unknown$\n");
    EXPECT_EQ(body(6).substr(36), "unknown.d.d\n");
    // Any opcode with bit 5 set and no operand lists a branch target: here
    // an offset field of all ones, one word back from 0x30.
    EXPECT_EQ(body(7).substr(36), "unknown   0x0000002c\n");
    delete code;
}

TEST(Listing, TypeTables) {
    const char* suffixes[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", ".ds", ".~", ".u", "", "", "", "", "", ".e"};
    const int operand[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    const int item[16] = {8, 8, 8, 8, 8, 16, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int t = 0; t < 16; ++t) {
        EXPECT_STREQ(VM_TypeSuffix(t), suffixes[t]) << t;
        EXPECT_EQ(VM_TypeSize(t), operand[t]) << t;
        EXPECT_EQ(VM_StackItemSize(t), item[t]) << t << ": 8-byte items keep every value aligned";
    }
    EXPECT_STREQ(VM_OpcodeName(0x45), "pop");
    EXPECT_STREQ(VM_OpcodeName(0xD9), "call");
    EXPECT_STREQ(VM_OpcodeName(0x99), "call");
    EXPECT_STREQ(VM_OpcodeName(0x84), "push.i");
    EXPECT_STREQ(VM_OpcodeName(0x00), "unknown");
}

} // namespace
