// The debugger link's packet processor: commands, read commands and their
// batches, the breakpoint list, steps, restart and quit. Every field of a
// packet is read through a bounded reader: a short packet reads zeros and
// changes nothing it could not finish reading.
#include <malloc.h>

#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/ScriptValue.h"
#include "Files/Function/Function_DS_Registry.h"
#include "Files/Support/Support_DS_Grid.h"
#include "Files/Support/Support_DS_List.h"
#include "Files/Code/VM_Exec.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Room/Room_Class.h"
#include "Platform/ScriptObjects/CInstance.h"
#include "Platform/ScriptObjects/KKObjectBase.h"
#include "Files/Debug/Debug_NetworkInterface.h"
#include "Files/Debug/Profiler.h"
#include "Files/IO/LoadGame.h"
#include "Files/Networking/Network_Handshake.h"
#include "Files/Runner/Caption.h"
#include "Files/Runner/Frame.h"

namespace {

// Reads a packet front to back. `pos` never passes `size`, so the subtraction in Take cannot wrap.
// Once a read falls short, `bad` stays set and each later read gives zeros, even if a smaller
// field would still fit; callers can therefore read several fields and test `bad` once.
struct Reader {
    const uint8_t* bytes;
    size_t size;
    size_t pos = 0;
    bool bad = false;
    bool Take(void* out, size_t n) {
        if (bad || size - pos < n) {
            bad = true;
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, bytes + pos, n);
        pos += n;
        return true;
    }
    uint32_t U32() {
        uint32_t v = 0;
        Take(&v, 4);
        return v;
    }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() {
        uint64_t v = 0;
        Take(&v, 8);
        return v;
    }
};

// Appends to the caller's vector, which must outlive it. Numbers are copied in the machine's own
// byte order, without padding between fields.
struct Writer {
    std::vector<uint8_t>& out;
    void Put(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void U16(uint16_t v) { Put(&v, 2); }
    void U32(uint32_t v) { Put(&v, 4); }
    void U64(uint64_t v) { Put(&v, 8); }
    void F32(float v) { Put(&v, 4); }
    // The length sent counts the closing zero: "abc" travels as 4 and then four bytes. A null text
    // is sent as the word "<null>".
    void String(const char* text) {
        if (text == nullptr) text = "<null>";
        const uint32_t n = static_cast<uint32_t>(std::strlen(text) + 1);
        U32(n);
        Put(text, n);
    }
};

// One value: its kind word, then the payload its kind carries. Arrays,
// pointers and objects have no handle table yet and travel as handle 0.
void WriteValue(Writer& w, const ScriptValue* v) {
    // A missing value is sent like an undefined one, a kind word with no payload, so the
    // receiver's position stays right.
    if (v == nullptr) {
        w.U32(VALUE_UNDEFINED);
        return;
    }
    w.U32(v->kind);
    // The top four bits are masked off for the choice only; the kind word above went out with
    // them.
    switch (v->kind & 0x0FFFFFFF) {
    case VALUE_REAL:
    case VALUE_BOOL:
        w.Put(&v->real, 8);
        return;
    case VALUE_STRING:
        w.String(ScriptValue_GetText(v));
        return;
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_OBJECT:
        w.U64(0);
        return;
    // Four bytes here against eight for the 64-bit kind: the payload size must follow the kind,
    // since no length is sent.
    case VALUE_INT32:
        w.Put(&v->i64, 4);
        return;
    case VALUE_INT64:
        w.Put(&v->i64, 8);
        return;
    default:
        return;
    }
}

// The page header: total, then the count of elements from start.
int32_t PageHeader(Writer& w, int32_t total, int32_t& start) {
    // Pages hold at most 50 elements. `start` is a reference because a negative one is changed to
    // 0 for the caller's loop.
    w.U32(static_cast<uint32_t>(total));
    int32_t count = 0;
    // A negative start asks for everything at once. Up to 50 elements are granted; beyond that the
    // count is 0, and the total tells the receiver to ask for pages.
    if (start < 0) {
        start = 0;
        count = total <= 50 ? total : 0;
    } else {
        // With a total of 120, start 100 gives 20 elements, start 10 gives 110 cut to 50, and
        // start 130 gives -10 raised to 0.
        count = total - start;
        if (count > 50) count = 50;
        if (count < 0) count = 0;
    }
    w.U32(static_cast<uint32_t>(count));
    return count;
}

// Answers a list of requests, each made of kind, index and start. Kind, index and the start raised
// to at least 0 are echoed ahead of the contents, so the receiver can match answers to requests.
void WriteDataStructures(Reader& in, Writer& w) {
    const uint32_t n = in.U32();
    w.U32(in.bad ? 0 : n);
    for (uint32_t i = 0; i < n && !in.bad; ++i) {
        const uint32_t kind = in.U32();
        const int32_t index = in.S32();
        int32_t start = in.S32();
        // Leaves before the echo, so a request cut short adds nothing to the reply.
        if (in.bad) return;
        w.U32(kind);
        w.U32(static_cast<uint32_t>(index));
        w.U32(static_cast<uint32_t>(start < 0 ? 0 : start));
        if (kind == 0) {
            const CDS_List* list = DS_Lists().Get(index);
            if (list == nullptr) {
                // All bits set stands where the total would be and marks a structure that was not
                // found.
                w.U32(0xFFFFFFFFu);
                continue;
            }
            const int32_t count = PageHeader(w, list->Size(), start);
            for (int32_t k = 0; k < count; ++k)
                WriteValue(w, list->GetValue(start + k));
        } else if (kind == 5) {
            const CDS_Grid* grid = DS_Grids().Get(index);
            if (grid == nullptr) {
                w.U32(0xFFFFFFFFu);
                continue;
            }
            // Grids are paged by column: a request with a start gets that one column, cells from
            // top to bottom.
            const int32_t width = grid->Width();
            const int32_t height = grid->Height();
            w.U32(static_cast<uint32_t>(width));
            w.U32(static_cast<uint32_t>(height));
            int32_t columns = 1;
            if (start < 0) {
                start = 0;
                // The product is taken in 64 bits so that large sizes cannot overflow. A 20 by 20
                // grid has 400 cells and is sent whole; 21 by 20 has 420 and sends 0 columns.
                columns = static_cast<int64_t>(width) * height <= 400 ? width : 0;
            } else if (start >= width) {
                columns = 0; // nothing past the grid's last column
            }
            w.U32(static_cast<uint32_t>(columns));
            for (int32_t x = start; x < start + columns; ++x)
                for (int32_t y = 0; y < height; ++y)
                    WriteValue(w, grid->Cell(x, y));
        } else if (kind <= 4) {
            // Maps, stacks, queues and priority queues are not paged yet.
            w.U32(0xFFFFFFFFu);
        }
    }
}

// `request` is the start of the packet being answered. A buffer whose data is that same memory is
// reported as not found rather than dumped into its own reply.
void WriteBuffers(Reader& in, Writer& w, const uint8_t* request) {
    const int32_t n = in.S32();
    w.U32(in.bad || n < 0 ? 0 : static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n && !in.bad; ++i) {
        const int32_t index = in.S32();
        const uint32_t page = in.U32();
        if (in.bad) return;
        w.U32(static_cast<uint32_t>(index));
        Buffer_Standard* b = Buffer_Get(index);
        if (b == nullptr || b->Data() == request) {
            w.U32(0xFFFFFFFFu);
            continue;
        }
        const int32_t size = b->Size();
        w.U32(static_cast<uint32_t>(size));
        w.U32(static_cast<uint32_t>(b->Kind()));
        w.U32(static_cast<uint32_t>(b->Alignment()));
        w.U32(static_cast<uint32_t>(b->Tell()));
        // Pages are 1024 bytes, and the offset is 64-bit because a large page number would
        // overflow 32 bits.
        int64_t offset = static_cast<int64_t>(page) * 1024;
        // A page past the end falls back to the last one: with 2500 bytes, page 9 becomes offset
        // 2048 and 452 bytes follow. An empty buffer gives offset 0 and count 0.
        if (offset >= size) offset = size > 0 ? ((size - 1) / 1024) * 1024 : 0;
        int64_t count = size - offset;
        if (count > 1024) count = 1024;
        if (count < 0) count = 0;
        w.U32(static_cast<uint32_t>(offset));
        w.U32(static_cast<uint32_t>(count));
        w.Put(b->Data() + offset, static_cast<size_t>(count));
    }
}

// The six counts carry no labels, so their order is part of the format.
void WriteCounts(Writer& w) {
    w.U32(static_cast<uint32_t>(DS_CountLists()));
    w.U32(static_cast<uint32_t>(DS_CountStacks()));
    w.U32(static_cast<uint32_t>(DS_CountMaps()));
    w.U32(static_cast<uint32_t>(DS_CountQueues()));
    w.U32(static_cast<uint32_t>(DS_CountPriorities()));
    w.U32(static_cast<uint32_t>(DS_CountGrids()));
}

// The count is not known until the list has been walked, so a zero is written and overwritten at
// the end. Its place is kept as an offset because the vector may move its memory as it grows. With
// `on` false, or no room, the zero stays.
void WriteInstanceList(Writer& w, bool on) {
    const size_t at = w.out.size();
    w.U32(0);
    if (!on) return;
    uint32_t count = 0;
    if (CRoomData* room = Run_Room())
        for (CInstance* i = room->instances.first; i != nullptr; i = i->depthNext) {
            w.U32(static_cast<uint32_t>(i->id));
            w.U32(static_cast<uint32_t>(i->objectIndex));
            ++count;
        }
    std::memcpy(w.out.data() + at, &count, 4);
}

// Game state (sub-command 11). Variable dumps (locals, globals, the self
// record, call-stack entries), the render state and the surfaces are sent
// as empty blocks.
void WriteState(Reader& in, Writer& w) {
    DebugLink& link = Debug_Link();
    const int32_t flags = in.S32();
    w.U32(link.paused ? 1 : 0);
    // A running game gets this short form. Output text and the pending error are not touched, so
    // they wait for a later reply.
    if (!link.paused) {
        w.U32(0); // globals
        WriteCounts(w);
        WriteInstanceList(w, (flags & 1) != 0);
        return;
    }
    const struct mallinfo2 heap = mallinfo2();
    // The bytes in use on the heap, as glibc counts them, cut to 32 bits.
    w.U32(static_cast<uint32_t>(heap.uordblks));
    w.U64(0);
    if (const VMFrame* f = VM_CurrentFrame()) {
        const uint64_t location = Debug_LocationOf(f, 0);
        // An unknown location is sent as 0, because all bits set in this place tells the receiver
        // that there is no current frame.
        w.U64(location == ~uint64_t{0} ? 0 : location);
        w.U32(static_cast<uint32_t>(f->instrStart));
        w.U32(f->self != nullptr ? static_cast<uint32_t>(f->self->id) : 0);
        w.U32(f->other != nullptr ? static_cast<uint32_t>(f->other->id) : 0);
        w.U32(0); // locals
        w.U32(0); // self's record
        if ((flags & 64) != 0) {
            w.U32(0); // arguments
            w.U32(0); // frames
        } else {
            w.U32(0xFFFFFFFFu);
        }
    } else {
        w.U64(~uint64_t{0});
    }
    w.U32(0); // globals
    w.String(link.outputText.c_str());
    // Cleared once copied into the reply, so the same output is not sent again; WriteStatus drains
    // the same text.
    link.outputText.clear();
    WriteCounts(w);
    WriteInstanceList(w, (flags & 1) != 0);
    w.U32(0); // render state
    w.U32(0); // surfaces
    w.String(link.pendingError.c_str());
    link.pendingError.clear();
}

// Reports what has gathered since the last status and empties it, then applies the two switches in
// `flags`. The first word of the request is sent back unchanged.
void WriteStatus(Reader& in, Writer& w) {
    DebugLink& link = Debug_Link();
    const uint32_t a = in.U32();
    const int32_t flags = in.S32();
    w.U32(link.paused ? 1 : 0);
    w.U32(a);
    // The two runtimes use different layouts: here a list of frame samples followed by the frame
    // rate, otherwise one averaged number.
    if (g_GameData.version2Runtime) {
        w.U32(static_cast<uint32_t>(link.frameSamples.size()));
        for (float f : link.frameSamples)
            w.F32(f);
        w.U32(static_cast<uint32_t>(static_cast<int32_t>(DebugOverlay_FpsReal())));
        link.frameSamples.clear();
    } else {
        // No sample since the last status averages to 0.
        const int32_t average =
            link.legacySampleCount > 0 ? static_cast<int32_t>(link.legacySampleSum / link.legacySampleCount) : 0;
        w.U32(static_cast<uint32_t>(average));
        link.legacySampleSum = 0;
        link.legacySampleCount = 0;
    }
    const struct mallinfo2 heap = mallinfo2();
    w.U32(static_cast<uint32_t>(heap.uordblks));
    w.U64(0);
    if (g_GameData.version2Runtime) {
        w.U16(static_cast<uint16_t>(link.messages.size()));
        for (const DebugMessage& m : link.messages) {
            w.U16(static_cast<uint16_t>(m.kind));
            w.String(m.text.c_str());
        }
        // The overflow mark goes with the list it describes, so both are reset together.
        link.messages.clear();
        link.messagesOverflowed = false;
    }
    w.String(link.outputText.c_str());
    link.outputText.clear();
    Profiler::SetEnabled((flags & 1) != 0);
    // The bit works in reverse: setting bit 2 turns frame pacing off.
    g_Frame.pacing = (flags & 2) == 0;
    w.U32(0); // no profiler report
}

// Writes a command's body only. The packet header and command word come from ReplyCommand, which
// lets the same code serve single commands and batches.
void ReadCommand(uint32_t command, Reader& in, Writer& w) {
    switch (command) {
    case 1:
        WriteStatus(in, w);
        return;
    case 15:
        w.U32(static_cast<uint32_t>(Debug_Link().pickedInstance));
        return;
    case 11:
        WriteState(in, w);
        return;
    case 13:
        WriteDataStructures(in, w);
        return;
    case 16:
        WriteBuffers(in, w, in.bytes);
        return;
    default:
        g_DebugConsole->Output("Debug_ReadCommand: unknown command %d\n", static_cast<int32_t>(command));
        return;
    }
}

// Fills in the length word at byte 4, which the caller wrote as 0. The length covers the whole
// packet, header included, so this must come after the last write.
void FinishReply(DebugConnection& connection, std::vector<uint8_t>& reply) {
    const uint32_t length = static_cast<uint32_t>(reply.size());
    std::memcpy(reply.data() + 4, &length, 4);
    connection.Send(reply.data(), static_cast<int32_t>(reply.size()));
}

void ReplyCommand(uint32_t command, DebugConnection& connection, std::vector<uint8_t>& reply, Reader& in) {
    reply.clear();
    Writer w{reply};
    w.U32(kDebugPacketMagic);
    w.U32(0);
    w.U32(command);
    // Command 19 is a batch: a count, then sub-commands that each read their arguments from the
    // same reader and append to the same reply. Batches do not nest, as ReadCommand has no case
    // for 19.
    if (command == 19) {
        const int32_t n = in.S32();
        w.U32(static_cast<uint32_t>(n));
        for (int32_t i = 0; i < n && !in.bad; ++i) {
            const uint32_t sub = in.U32();
            w.U32(sub);
            ReadCommand(sub, in, w);
        }
    } else {
        ReadCommand(command, in, w);
    }
    FinishReply(connection, reply);
}

// Each entry takes effect as soon as it is read, so a packet that breaks off keeps the entries
// before the break.
void SetBreakpoints(Reader& in) {
    DebugLink& link = Debug_Link();
    const uint32_t n = in.U32();
    // Set even when the list is empty: it records that a list came, not that it held breakpoints.
    link.breakpointsReceived = true;
    for (uint32_t i = 0; i < n && !in.bad; ++i) {
        const uint64_t location = in.U64();
        const uint32_t enable = in.U32();
        std::vector<uint8_t> condition;
        if (g_GameData.version2Runtime) {
            const uint32_t size = in.U32();
            // Compares with the bytes left instead of adding to `pos`, so a huge size cannot wrap
            // round. The check must precede the copy, which bypasses Take.
            if (size > in.size - in.pos) {
                in.bad = true;
                return;
            }
            condition.assign(in.bytes + in.pos, in.bytes + in.pos + size);
            in.pos += size;
        }
        if (in.bad) return;
        if (enable != 0)
            Debug_AddBreakpoint(location, condition.data(), static_cast<int32_t>(condition.size()));
        else
            Debug_RemoveBreakpoint(location);
    }
}

// Unlike the other replies this one has no command word: the image follows the length directly, or
// a single zero word if there is none.
void SendDebugInformation(DebugConnection& connection, std::vector<uint8_t>& reply) {
    reply.clear();
    Writer w{reply};
    w.U32(kDebugPacketMagic);
    w.U32(0);
    if (g_GameData.debugImage.empty())
        w.U32(0);
    else
        w.Put(g_GameData.debugImage.data(), g_GameData.debugImage.size());
    const uint32_t length = static_cast<uint32_t>(reply.size());
    std::memcpy(reply.data() + 4, &length, 4);
    g_DebugConsole->Output("Debug_SendKKDebug: packet size %d\n", static_cast<int32_t>(length));
    connection.Send(reply.data(), static_cast<int32_t>(reply.size()));
}

void Release() {
    Profiler::SetDebugPaused(false);
    Debug_SetPaused(false);
}

} // namespace

// Entry point for one packet. Queries are answered through `reply`, whose old contents are
// dropped; pause, resume, step, breakpoints, restart and quit send nothing back.
void ProcessDebugPacket(DebugConnection& connection, std::vector<uint8_t>& reply, const uint8_t* packet,
                        int32_t length) {
    // The header is four words, 16 bytes. The first three are skipped below and the fourth is the
    // command.
    if (packet == nullptr || length < 16) return;
    Reader in{packet, static_cast<size_t>(length)};
    in.U32();
    in.U32();
    in.U32();
    const uint32_t command = in.U32();
    DebugLink& link = Debug_Link();
    switch (command) {
    case 1:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 16:
    case 17:
    case 18:
    case 19:
        // Several numbers in this group have no case in ReadCommand; those are answered with the
        // bare header and a console line.
        ReplyCommand(command, connection, reply, in);
        return;
    case 3:
        Debug_SetPaused(true);
        return;
    case 4:
        Release();
        return;
    case 6: {
        const uint32_t mode = in.U32();
        // `bad` has to be tested as well, because a missing mode reads as 0, which is a valid
        // step.
        if (!in.bad && mode <= 2) Debug_Step(static_cast<int32_t>(mode));
        return;
    }
    case 9:
        SetBreakpoints(in);
        return;
    case 14:
        link.restartPending = true;
        Debug_RestoreBreakpoints();
        g_PendingRoom = -200;
        Debug_AddMessage(2, "Game restarted");
        // A paused game is let go only after the restart has been set up.
        if (link.paused) Release();
        return;
    case 15: {
        reply.clear();
        Writer w{reply};
        w.U32(kDebugPacketMagic);
        w.U32(0);
        w.U32(15);
        // The same body as sub-command 15 in ReadCommand; keep the two alike.
        w.U32(static_cast<uint32_t>(link.pickedInstance));
        FinishReply(connection, reply);
        return;
    }
    case 20:
        // Only raises a flag; no quitting is done in this function.
        link.quitRequested = true;
        g_DebugConsole->Output("Got Debugger quit command\n");
        return;
    case 21:
        SendDebugInformation(connection, reply);
        return;
    default:
        g_DebugConsole->Output("ProcessDebugPacket called with unknown command %d\n", static_cast<int32_t>(command));
        return;
    }
}
