// Asynchronous buffer saves and loads through the asynchronous request list.
//
// What must stay true:
//  - a save copies its bytes at the call, so later changes to the buffer do
//    not reach the file; every file is written whole (temporary file renamed
//    into place) inside the save area;
//  - a request that could not write or read every one of its files reports
//    status 0; the other files are still done;
//  - a load holds a reference on its buffer from the call until its event,
//    so script code cannot delete the buffer under it.
#include "engine/Buffer/Buffer_Async.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/LoadSave.h"

namespace {

struct AsyncSaveLoadEntry {
    int32_t buffer = -1;
    std::string fileName;
    std::vector<uint8_t> data; // saves: the bytes taken at the call
    int32_t size = 0;
    int32_t offset = 0;
};

struct AsyncGroupState {
    bool open = false;
    std::string group;
    // Newest first: a request works its entries in the reverse order of the calls.
    std::vector<AsyncSaveLoadEntry> pendingSaves;
    std::vector<AsyncSaveLoadEntry> pendingLoads;
    std::string subtitle;
    std::string slotTitle;
    bool showDialog = true;
    int32_t padIndex = -1;
    int32_t slotSize = -1;
    int32_t outOfSpaceMessage = 0;
    int32_t accountIndex = -1;
};

AsyncGroupState g_asyncGroup;

struct AsyncSaveLoadRequest final : HttpReqContext {
    AsyncSaveLoadRequest(AsyncResultCallback finish, AsyncFrameCallback process)
        : HttpReqContext(nullptr, 0, finish, nullptr, nullptr, true) {
        perFrame = process;
    }
    std::vector<AsyncSaveLoadEntry> entries;
    std::string group;
    bool save = true;
    int32_t outcome = 1;
    int32_t error = 0;
};

void AsyncSaveLoad_Process(HttpReqContext* base) {
    auto* request = static_cast<AsyncSaveLoadRequest*>(base);
    if (request->status.load() == ASYNC_DONE) return;
    // A save's group is mapped into the save area before the file names are
    // put under it, so the group "" is the save folder itself; each path is
    // mapped again by the write, which keeps a name from leaving the area.
    std::string folder;
    if (request->save) LoadSave_SavePath(folder, request->group.c_str());
    for (const AsyncSaveLoadEntry& entry : request->entries) {
        if (request->save) {
            const std::string path = folder + "/" + entry.fileName;
            if (folder.empty() || !LoadSave_WriteSaveFile(path.c_str(), entry.data.data(), entry.data.size()))
                request->outcome = 0;
            continue;
        }
        const std::string path = request->group + "/" + entry.fileName;
        std::string bytes;
        bool read = false;
        for (const std::string& name : {path, entry.fileName}) {
            read = LoadSave_ReadResourceFile(name.c_str(), bytes);
            if (read) break;
        }
        if (!read || bytes.size() > static_cast<size_t>(INT32_MAX)) {
            request->outcome = 0;
            continue;
        }
        Buffer_Standard* buffer = Buffer_Get(entry.buffer);
        if (buffer != nullptr && !bytes.empty())
            IBuffer_CopyInto(buffer, bytes.data(), static_cast<int32_t>(bytes.size()), 0, entry.size, entry.offset,
                             true, false, false);
    }
    request->status = ASYNC_DONE;
}

int32_t AsyncSaveLoad_Finish(HttpReqContext* base, void*, int32_t* map) {
    auto* request = static_cast<AsyncSaveLoadRequest*>(base);
    if (!request->save) {
        for (const AsyncSaveLoadEntry& entry : request->entries) {
            if (entry.buffer < 0 || entry.buffer >= Buffer_SlotCount()) {
                g_ReleaseConsole->Output("Attempting to dec buffer ref count on buffer with invalid index %d\n",
                                         entry.buffer);
                continue;
            }
            Buffer_Standard* buffer = Buffer_Get(entry.buffer);
            if (buffer == nullptr) {
                g_ReleaseConsole->Output("Attempting to dec buffer ref count on buffer that doesn't exist index: %d\n",
                                         entry.buffer);
                continue;
            }
            if (--buffer->refCount < 0) g_ReleaseConsole->Output("Decrementing buffer ref count to less than zero\n");
        }
    }
    *map = DsMap_CreateEmpty();
    DsMap_AddKeyReal(*map, "id", request->id);
    DsMap_AddKeyReal(*map, "status", request->outcome);
    DsMap_AddKeyReal(*map, "error", request->error);
    return kAsyncEventSaveLoad;
}

// Gives back the references of loads that will never run.
void ReleaseLoadReferences(const std::vector<AsyncSaveLoadEntry>& entries) {
    for (const AsyncSaveLoadEntry& entry : entries)
        if (Buffer_Standard* buffer = Buffer_Get(entry.buffer)) --buffer->refCount;
}

int32_t AsyncSaveLoad_Start(bool save, std::vector<AsyncSaveLoadEntry>& pending, const std::string& group) {
    std::vector<AsyncSaveLoadEntry> entries;
    entries.swap(pending);
    g_asyncGroup.pendingSaves.clear();
    g_asyncGroup.pendingLoads.clear();
    if (!save) {
        int32_t bundled = 0;
        if (entries.size() > 1) {
            for (const AsyncSaveLoadEntry& entry : entries) {
                g_ReleaseConsole->Output("LOAD: checking file %s\n", entry.fileName.c_str());
                if (LoadSave_BundleFileExists(entry.fileName.c_str())) ++bundled;
            }
        }
        g_ReleaseConsole->Output("LOAD: numFiles %d, numBundleFiles %d\n", static_cast<int32_t>(entries.size()),
                                 bundled);
        if (bundled > 0 && bundled < static_cast<int32_t>(entries.size())) {
            // The refused loads will never end, so their references go back now.
            ReleaseLoadReferences(entries);
            VM_Error("Do not mix buffer loads from bundle and savedata in one group.");
            return -1;
        }
    }
    auto* request = new AsyncSaveLoadRequest(AsyncSaveLoad_Finish, AsyncSaveLoad_Process);
    request->entries = std::move(entries);
    request->group = group;
    request->save = save;
    return request->id;
}

// The buffer a save or load names, or null after its error: a group holds
// saves or loads, never both (`other` is the kind the call is not).
template <typename Pending>
Buffer_Standard* AsyncBufferArg(int32_t index, const Pending& other) {
    if (!other.empty()) {
        VM_Error("mixing async save and loads in the same group");
        return nullptr;
    }
    Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr) VM_Error("Illegal Buffer Index %d", index);
    return buffer;
}

} // namespace

KK_BUILTIN(F_buffer_save_async) {
    BuiltinArgs<4> a(argc, args);
    ScriptValue_SetReal(&result, -1);
    Buffer_Standard* buffer = AsyncBufferArg(Arg_GetInt32(a, 0), g_asyncGroup.pendingLoads);
    if (buffer == nullptr) return;
    TextArg name(a, 1);
    AsyncSaveLoadEntry entry;
    entry.fileName = name.c_str();
    // The range is cut to the buffer's block.
    const int64_t offset = std::clamp<int64_t>(Arg_GetInt32(a, 2), 0, buffer->Size());
    const int64_t size = std::clamp<int64_t>(Arg_GetInt32(a, 3), 0, buffer->Size() - offset);
    entry.data.assign(buffer->Data() + offset, buffer->Data() + offset + size);
    entry.size = static_cast<int32_t>(size);
    entry.offset = static_cast<int32_t>(offset);
    g_asyncGroup.pendingSaves.insert(g_asyncGroup.pendingSaves.begin(), std::move(entry));
    if (!g_asyncGroup.open)
        ScriptValue_SetReal(&result, AsyncSaveLoad_Start(true, g_asyncGroup.pendingSaves, "default"));
}

KK_BUILTIN(F_buffer_load_async) {
    BuiltinArgs<4> a(argc, args);
    ScriptValue_SetReal(&result, -1);
    const int32_t index = Arg_GetInt32(a, 0);
    Buffer_Standard* buffer = AsyncBufferArg(index, g_asyncGroup.pendingSaves);
    if (buffer == nullptr) return;
    ++buffer->refCount;
    TextArg name(a, 1);
    AsyncSaveLoadEntry entry;
    entry.buffer = index;
    entry.fileName = name.c_str();
    entry.offset = Arg_GetInt32(a, 2);
    entry.size = Arg_GetInt32(a, 3);
    g_asyncGroup.pendingLoads.insert(g_asyncGroup.pendingLoads.begin(), std::move(entry));
    if (!g_asyncGroup.open)
        ScriptValue_SetReal(&result, AsyncSaveLoad_Start(false, g_asyncGroup.pendingLoads, "default"));
}

KK_BUILTIN(F_buffer_async_group_begin) {
    BuiltinArgs<1> a(argc, args);
    if (g_asyncGroup.open) {
        VM_Error("only one buffer group at a time");
        return;
    }
    TextArg name(a, 0);
    const std::string group = name.c_str();
    if (group.find_first_of(" \t\r\n\\/") != std::string::npos) {
        VM_Error("Group name should not contain whitespace or slash characters.");
        return;
    }
    g_asyncGroup.group = group;
    g_asyncGroup.open = true;
}

KK_BUILTIN(F_buffer_async_group_option) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, 0);
    TextArg option(a, 0);
    const std::string name = option.c_str();
    if (name == "subtitle") {
        TextArg text(a, 1);
        g_asyncGroup.subtitle = text.c_str();
        ScriptValue_SetReal(&result, 1);
    } else if (name == "slottitle") {
        TextArg text(a, 1);
        g_asyncGroup.slotTitle = text.c_str();
        ScriptValue_SetReal(&result, 1);
    } else if (name == "showdialog") {
        g_asyncGroup.showDialog = Arg_GetBool(a, 1);
        ScriptValue_SetReal(&result, 1);
    } else if (name == "temprloc") {
        TextArg path(a, 1);
        LoadSave_AddToWhitelist(Whitelist::Save, LoadSave_FullPath(path).c_str(), true);
    } else if (name == "savepadindex") {
        g_asyncGroup.padIndex = Arg_GetInt32(a, 1);
    } else if (name == "saveslotsize") {
        g_asyncGroup.slotSize = Arg_GetInt32(a, 1);
    } else if (name == "vita_outofspace_msg") {
        g_asyncGroup.outOfSpaceMessage = Arg_GetInt32(a, 1);
    } else if (name == "accountindex") {
        g_asyncGroup.accountIndex = Arg_GetInt32(a, 1);
    } else {
        g_ReleaseConsole->Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", name.c_str());
    }
}

KK_BUILTIN(F_buffer_async_group_end) {
    ScriptValue_SetReal(&result, -1);
    if (!g_asyncGroup.open) {
        VM_Error("no matching buffer_group_begin");
        return;
    }
    const std::string group = g_asyncGroup.group;
    g_asyncGroup.accountIndex = -1;
    g_asyncGroup.group.clear();
    g_asyncGroup.open = false;
    if (!g_asyncGroup.pendingLoads.empty())
        ScriptValue_SetReal(&result, AsyncSaveLoad_Start(false, g_asyncGroup.pendingLoads, group));
    else if (!g_asyncGroup.pendingSaves.empty())
        ScriptValue_SetReal(&result, AsyncSaveLoad_Start(true, g_asyncGroup.pendingSaves, group));
    else
        VM_Error("no content in group to save");
}

void BufferAsync_Reset() {
    for (const AsyncSaveLoadEntry& entry : g_asyncGroup.pendingLoads)
        if (Buffer_Standard* buffer = Buffer_Get(entry.buffer)) --buffer->refCount;
    g_asyncGroup = AsyncGroupState{};
}
