// Line information of bytecode entries and the bytecode listing.
#include "engine/Code/VM_Disassemble.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Print.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Function/Function_UTF8.h"
#include "engine/IO/GameData_Code.h"
#include "engine/Javascript/JS_RunRecords.h"
#include "base/MemoryManager.h"

namespace {

// Borrowed table for the listing's debug strings: it is not copied, so it must outlive the
// listings made with it.
const char* const* g_listingDebugStrings = nullptr;
int32_t g_listingDebugStringCount = 0;

int32_t OperandI32(const uint8_t* at) {
    int32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
}

void PadTo(TextBuilder& b, int32_t column) {
    while (b.length < column)
        b.AppendText(" ");
}

} // namespace

// Gives the last entry whose offset is not above the one asked for, which needs the table sorted
// by rising offset, as the scan stops at the first larger one. With entries at 0, 8 and 20, offset
// 12 finds the one at 8. An offset before the first entry finds none.
const VMLineEntry* Debug_FindLineEntry(const VMBuffer* table, int32_t offset) {
    if (table == nullptr || table->code == nullptr) return nullptr;
    const int32_t count = table->length / 8;
    const auto* entries = reinterpret_cast<const VMLineEntry*>(table->code);
    const VMLineEntry* found = nullptr;
    for (int32_t i = 0; i < count && offset >= entries[i].offset; ++i)
        found = &entries[i];
    return found;
}

int32_t Debug_SourceLine(const VMLineEntry* entry, const char* text, char** outName) {
    if (entry == nullptr) return -1;
    if (text == nullptr) text = "";
    const int32_t bytes = static_cast<int32_t>(std::strlen(text));
    int32_t pos = entry->position;
    if (pos > bytes) pos = bytes - 1;
    if (pos < 0) return -1;
    const char* p = text;
    int32_t lines = 0;
    for (int32_t i = 0; i < pos && *p != '\0'; ++i) {
        const uint32_t c = UTF8_Decode(&p);
        if (c != 10) continue;
        ++lines;
        // A "#line " marker at the second character of the next line.
        const char* next = p;
        // At the end of the text there is no first character to step over, so the marker test is
        // skipped.
        if (*next == '\0') continue;
        const char* second = next;
        UTF8_Decode(&second);
        if (std::strncmp(second, "#line ", 6) != 0) continue;
        const char* word = second + 6;
        const char* end = word;
        while (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r')
            ++end;
        // The name is a fresh block that the caller must give to MemoryManager::Release. Without a
        // marker *outName is not written, so the caller sets it to null beforehand.
        if (outName != nullptr) {
            const size_t n = static_cast<size_t>(end - word);
            *outName = static_cast<char*>(MM_ALLOC(n + 1, "Files/Code/VM_Disassemble"));
            std::memcpy(*outName, word, n);
            (*outName)[n] = '\0';
        }
        while (*end == ' ' || *end == '\t')
            ++end;
        // The number may carry a sign; one too large for a line is held at
        // the largest (or smallest) one.
        const bool negative = *end == '-';
        if (*end == '-' || *end == '+') ++end;
        int64_t number = 0;
        while (*end >= '0' && *end <= '9') {
            // Holding the value at 2^32 after each digit keeps the next multiplication by ten well
            // inside 64 bits, however many digits follow.
            number = std::min<int64_t>(number * 10 + (*end++ - '0'), int64_t{1} << 32);
        }
        if (negative) number = -number;
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{lines} + number - 1, INT32_MIN, INT32_MAX));
    }
    return lines + 1;
}

// The result lies in one static buffer that the next call overwrites, except for the fixed text
// given for a null entry.
const char* Debug_SourceLineText(const VMLineEntry* entry, const char* text) {
    static char line[260];
    if (entry == nullptr) return "<unknown source line>";
    if (text == nullptr) text = "";
    int32_t pos = entry->position;
    const int32_t chars = UTF8_Length(text);
    // A position past the end falls back to the last character. For empty text it becomes -1, the
    // loop below does not run, and the result is an empty line.
    if (pos > chars - 1) pos = chars - 1;
    const char* p = text;
    const char* start = text;
    // The start moves just past each newline before the position. A position on a newline itself
    // therefore still shows the line which that newline ends.
    for (int32_t i = 0; i < pos && *p != '\0'; ++i)
        if (UTF8_Decode(&p) == 10) start = p;
    char* out = line;
    const char* q = start;
    // A last character can begin at byte 254 and take four bytes, ending at 258, which leaves room
    // for the terminator in the 260-byte buffer.
    while (*q != '\0' && out - line < 255) {
        const uint32_t c = UTF8_Decode(&q);
        if (c == 10) break;
        UTF8_Encode(&out, c);
    }
    *out = '\0';
    return line;
}

// True means that there is a current frame, not that a line was found: without source or a
// matching line entry just codeName is filled and hasLineInfo keeps its initial value.
bool VM_ErrorFrameInfo(ErrorFrameInfo* out) {
    const VMFrame* f = VM_CurrentFrame();
    if (f == nullptr || out == nullptr) return false;
    // Keeps the fragment name alive after its block is released. fragmentName points into this
    // string and sourceLine into a static buffer, so both last until a later call changes them.
    static std::string fragment;
    *out = ErrorFrameInfo();
    out->codeName = f->name;
    const VMLineEntry* entry = f->source != nullptr ? Debug_FindLineEntry(f->lineTable, f->instrStart) : nullptr;
    if (entry == nullptr) return true;
    char* name = nullptr;
    out->line = Debug_SourceLine(entry, f->source, &name);
    if (name != nullptr) {
        fragment = name;
        MemoryManager::Release(name);
        out->fragmentName = fragment.c_str();
    }
    out->sourceLine = Debug_SourceLineText(entry, f->source);
    out->hasLineInfo = true;
    return true;
}

void VM_SetListingDebugStrings(const char* const* strings, int32_t count) {
    g_listingDebugStrings = strings;
    g_listingDebugStringCount = count;
}

// Steps through the code by the same size rule as the pre-decoder and sends one line per
// instruction to the console.
void VM_Disassemble(const char* name, const VMBuffer* buffer, tagIConsole* console) {
    if (buffer == nullptr || console == nullptr || buffer->code == nullptr) return;
    for (int32_t at = 0; at + 4 <= buffer->length;) {
        const uint8_t* p = buffer->code + at;
        uint32_t word = 0;
        std::memcpy(&word, p, 4);
        const bool operand = (word & kVMOperandFlag) != 0;
        int32_t next = at + 4 + (operand ? VM_TypeSize(VM_Type1(word)) : 0);
        // An instruction cut off by the end of the buffer is listed with the bytes that are there,
        // so the hex dump below stays inside the code.
        if (next > buffer->length) next = buffer->length;
        TextBuilder b;
        b.Printf("[%08x] %08x : ", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)), static_cast<uint32_t>(at));
        // Columns count from the instruction's bytes.
        const int32_t field = b.length;
        for (int32_t i = at; i < next; ++i)
            b.Printf("%02x", buffer->code[i]);
        PadTo(b, field + 36);
        const uint32_t opcode = word >> 24;
        b.AppendText(VM_OpcodeName(opcode));
        // Counted from the start of the hex bytes, like the padding above. For conv it is 36 + 4,
        // two suffixes bring it to 44, and two spaces then reach the operand column at 46.
        int32_t column = 36 + static_cast<int32_t>(std::strlen(VM_OpcodeName(opcode)));
        // These two bits tell how many types the opcode shows: 0x80 (push, call, ret) one, 0
        // (arithmetic, conv, pop) two, and 0xA0 (branches, break) none.
        if ((opcode & 0xA0) == 0x80) {
            b.AppendText(VM_TypeSuffix(VM_Type1(word)));
            column += 2;
        } else if ((opcode & 0xA0) == 0) {
            b.AppendText(VM_TypeSuffix(VM_Type1(word)));
            b.AppendText(VM_TypeSuffix(VM_Type2(word)));
            column += 4;
        }
        for (; column < 46; ++column)
            b.AppendText(" ");
        // This case comes first because an Int16 has the flag but no bytes after the word.
        // 0xC00FFFFB prints -5 from its low half.
        if (operand && VM_Type1(word) == VM_INT16) {
            b.Printf("%d", VM_Low16(word));
        } else if (operand && next - at > 4) {
            const uint8_t* o = p + 4;
            switch (VM_Type1(word)) {
            case VM_DOUBLE: {
                double d = 0;
                std::memcpy(&d, o, 8);
                b.Printf("%f", d);
                break;
            }
            case VM_FLOAT: {
                float x = 0;
                std::memcpy(&x, o, 4);
                b.Printf("%f", static_cast<double>(x));
                break;
            }
            case VM_INT32: {
                const int32_t v = OperandI32(o);
                // An index that names no built-in has no name to print (the
                // table has no entry to read one from): it prints as a number.
                BuiltinFunction* entry = opcode == OP_CALL && v >= 0 && v < Builtin_Count() ? Builtin_Entry(v) : nullptr;
                if (entry != nullptr)
                    b.Printf("%s", entry->name);
                else
                    b.Printf("%d", v);
                break;
            }
            case VM_INT64: {
                int64_t l = 0;
                std::memcpy(&l, o, 8);
                b.Printf("%lld", static_cast<long long>(l));
                break;
            }
            // Just the value 1 prints as true; any other non-zero operand prints as false.
            case VM_BOOL: b.AppendText(OperandI32(o) == 1 ? "true" : "false"); break;
            case VM_VARIABLE: {
                const uint32_t ref = static_cast<uint32_t>(OperandI32(o));
                if ((ref & 0x20000000u) == 0) {
                    b.AppendText("$unknown$");
                } else {
                    // Bit 30 of the reference moves the scope up by 100000, so a low half of -5
                    // becomes 99995. The low 28 bits are the variable's id: 0xA0000012 gives 18.
                    const int32_t scope = VM_Low16(word) + ((ref & 0x40000000u) != 0 ? 100000 : 0);
                    const char* n = VarName_NameOf(name, scope, static_cast<int32_t>(ref & 0x0FFFFFFFu));
                    b.Printf("$%s$", n != nullptr ? n : "");
                }
                break;
            }
            case VM_STRING: {
                const char* text = Strings_Get(static_cast<uint32_t>(OperandI32(o)));
                b.Printf("\"%s\"", text != nullptr ? text : "");
                break;
            }
            case VM_DEBUGSTRING: {
                const int32_t i = OperandI32(o);
                const char* text =
                    g_listingDebugStrings != nullptr && i >= 0 && i < g_listingDebugStringCount ? g_listingDebugStrings[i] : nullptr;
                // Without a table, or with an index outside it, an empty pair of quotes is
                // printed.
                b.Printf("\"%s\"", text != nullptr ? text : "");
                break;
            }
            default: break;
            }
        } else if (!operand && (opcode & 0x20) != 0) {
            // Shown as an absolute offset that can be matched with the second number of a listing
            // line: at 0x10 with offset 3 it prints 0x0000001c.
            b.Printf("0x%08x", static_cast<uint32_t>(at + 4 * VM_BranchOffset(word)));
        }
        b.AppendText("\n");
        // The line goes through "%s" because strings from the script may hold percent signs, which
        // must not be read as formats.
        console->Output("%s", b.text != nullptr ? b.text : "\n");
        b.Free();
        at = next;
    }
}
