// The debugger link's packet processor: commands, read commands and their
// batches, the game-structure packets, the breakpoint list, steps, restart
// and quit. Every field of a
// packet is read through a bounded reader: a short packet reads zeros and
// changes nothing it could not finish reading.
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Debug/Debug_GameData.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Function/Function_Game.h"
#include "engine/IO/LoadGame.h"
#include "engine/Networking/Network_Handshake.h"
#include "engine/Runner/Frame.h"

namespace {

using Reader = DebugReader;
using Writer = DebugWriter;

void ReadCommand(uint32_t command, Reader& in, Writer& w) {
    switch (command) {
    case 1:
        Debug_WriteStatus(in, w);
        return;
    case 7:
        Debug_WriteInstances(in, w);
        return;
    case 8:
        Debug_WriteStructs(in, w);
        return;
    case 10:
        Debug_EvaluateWatches(in, w);
        return;
    case 11:
        Debug_WriteState(in, w);
        return;
    case 12:
        Debug_WriteArrays(in, w);
        return;
    case 13:
        Debug_WriteDataStructures(in, w);
        return;
    case 15:
        w.U32(static_cast<uint32_t>(Debug_Link().pickedInstance));
        return;
    case 16:
        Debug_WriteBuffers(in, w);
        return;
    case 17:
        Debug_SetDataStructureElement(in, w);
        return;
    case 18:
        Debug_WriteImages(in, w);
        return;
    default:
        g_DebugConsole->Output("Debug_ReadCommand: unknown command %d\n", static_cast<int32_t>(command));
        return;
    }
}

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

void SetBreakpoints(Reader& in) {
    DebugLink& link = Debug_Link();
    const uint32_t n = in.U32();
    link.breakpointsReceived = true;
    for (uint32_t i = 0; i < n && !in.bad; ++i) {
        const uint64_t location = in.U64();
        const uint32_t enable = in.U32();
        std::vector<uint8_t> condition;
        if (g_GameData.version2Runtime) {
            const uint32_t size = in.U32();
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

// The game goes on, its window in front of the debugger's.
void Release() {
    Debug_SetPaused(false);
}

} // namespace

void ProcessDebugPacket(DebugConnection& connection, std::vector<uint8_t>& reply, const uint8_t* packet,
                        int32_t length) {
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
        if (!in.bad) Debug_Step(static_cast<int32_t>(mode));
        return;
    }
    case 9:
        SetBreakpoints(in);
        return;
    case 14:
        link.restartPending = true;
        Debug_RestoreBreakpoints();
        Game_Restart();
        if (link.paused) Release();
        return;
    case 15: {
        reply.clear();
        Writer w{reply};
        w.U32(kDebugPacketMagic);
        w.U32(0);
        w.U32(15);
        w.U32(static_cast<uint32_t>(link.pickedInstance));
        FinishReply(connection, reply);
        return;
    }
    case 20:
        link.quitRequested = true;
        g_DebugConsole->Output("Got Debugger quit command\n");
        return;
    case 2:
        Debug_SendGameStructure(connection, reply);
        return;
    case 21:
        Debug_SendKKDebug(connection, reply);
        return;
    default:
        g_DebugConsole->Output("ProcessDebugPacket called with unknown command %d\n", static_cast<int32_t>(command));
        return;
    }
}
