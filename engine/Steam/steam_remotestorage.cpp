// The user's cloud files, quota and switches, file sharing, and workshop
// publishing (share the file and its preview, then publish them).
//
// What must stay true: one publish at a time; a publish goes to the library
// only after every share it started answered and none failed; nothing here
// posts an event, results are only logged.
#include "engine/Base/Console.h"
#include "engine/Steam/Steam_Internal.h"
#include "engine/Steam/Steam_Main.h"
#include "engine/Support/LoadSave.h"

#include <memory>
#include <string>

namespace {

// The state of the single publish that may run. The four texts are owned copies, because the
// script's arguments are gone by the time the shares have answered and the publish call needs
// them.
struct SteamPublishState {
    std::unique_ptr<CSteamCallResult<SteamPublishFileResult>> holder;
    bool inProgress = false;
    bool shareFailed = false;
    int32_t sharesOutstanding = 0;
    std::string file, preview, title, description;
};

SteamPublishState g_steamPublish;

void RsReal(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

// Null when the interface is missing. The helpers below use the result unchecked, so every
// built-in must test it before calling them.
IHostSteamRemoteStorage* Rs() {
    return Steam_If().remoteStorage;
}

// Forgets the file's old cloud state, writes it, and then marks it for all platforms. The mark
// comes after the write so that it applies to a file that exists, and a failed write returns
// before it.
bool RemoteFile_Write(const char* name, const void* data, int32_t size) {
    Rs()->FileForget(name);
    if (!Rs()->FileWrite(name, data, size)) return false;
    Rs()->SetSyncPlatforms(name, 0xFFFFFFFFu);
    return true;
}

// Copies a whole local file into the cloud under another name. Either failure, not found or not
// readable, is logged and leaves the cloud file untouched.
bool RemoteFile_WriteFromFile(const char* cloudName, const char* localName) {
    std::string path;
    if (!Steam_FindLocalFile(localName, path)) {
        g_ReleaseConsole->Output("Failed to find local file %s\n", localName);
        return false;
    }
    std::string bytes;
    if (!LoadSave_ReadFileUTF8(path.c_str(), bytes)) {
        g_ReleaseConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return false;
    }
    // The size is passed along, so zero bytes inside the file do not cut it short.
    return RemoteFile_Write(cloudName, bytes.c_str(), static_cast<int32_t>(bytes.size()));
}

// An empty result can mean a missing file, an empty one or a failed read; only the missing file is
// logged.
std::string RemoteFile_Read(const char* name) {
    if (!Rs()->FileExists(name)) {
        g_ReleaseConsole->Output("File read failed: file does not exist\n");
        return "";
    }
    const int32_t size = Rs()->GetFileSize(name);
    if (size <= 0) return "";
    // The extra byte stays zero, so the text is terminated even when the file has no zero byte of
    // its own.
    std::string block(static_cast<size_t>(size) + 1, '\0');
    // A short read counts as a failure, so a partial text never reaches the script.
    if (Rs()->FileRead(name, block.data(), size) != size) return "";
    // Cut at the first zero byte: a file holding abc, a zero and more text is returned as abc.
    return std::string(block.c_str());
}

void RemoteFile_OnShared(const SteamFileShareResult& r, bool ioFailure) {
    if (ioFailure)
        g_ReleaseConsole->Output("File share failed : IO Failure\n");
    else if (r.result == 1)
        g_ReleaseConsole->Output("File share success\n");
    else
        g_ReleaseConsole->Output("File share failed with error: %d\n", r.result);
}

// True means only that the upload was started. Its outcome arrives later in RemoteFile_OnShared
// and is written to the log.
bool RemoteFile_Share(const char* name) {
    if (!Steam_LoggedOn()) {
        g_ReleaseConsole->Output("File share failed: must be logged on\n");
        return false;
    }
    if (!Rs()->FileExists(name)) {
        g_ReleaseConsole->Output("File share failed: \"%s\" does not exist, must write first\n", name);
        return false;
    }
    g_ReleaseConsole->Output("Uploading %s to cloud...\n", name);
    Steam_Await<SteamFileShareResult>(Rs()->FileShare(name), RemoteFile_OnShared);
    return true;
}

void Workshop_OnPublished(const SteamPublishFileResult& r, bool ioFailure) {
    if (r.result == 1 && !ioFailure)
        g_ReleaseConsole->Output("workshop publish success\n");
    else
        g_ReleaseConsole->Output("Error publishing to workshop - error code %d\n", r.result);
    // Cleared after success and failure alike, since otherwise every later publish would be
    // refused as already in progress.
    g_steamPublish.inProgress = false;
}

// Runs once for each share of a publish. A failure is remembered and not acted on at once, because
// the other share may still be under way.
void Workshop_OnFileShared(const SteamFileShareResult& r, bool ioFailure) {
    SteamPublishState& p = g_steamPublish;
    if (ioFailure) {
        g_ReleaseConsole->Output("File share failed: IO Failure\n");
        p.shareFailed = true;
    } else if (r.result != 1) {
        g_ReleaseConsole->Output("File share failed with error: %d\n", r.result);
        p.shareFailed = true;
    } else {
        g_ReleaseConsole->Output("File share success\n");
    }
    // With a preview the count goes from 2 to 1 and returns, then to 0 and goes on. Without one
    // the first answer already goes on.
    if (--p.sharesOutstanding > 0) return;
    if (p.shareFailed) {
        // With a failed share nothing is published, so the next attempt is allowed from here
        // instead of from Workshop_OnPublished.
        p.inProgress = false;
        return;
    }
    const uint32_t appId = Steam_If().utils ? Steam_If().utils->GetAppID() : 0;
    // The holder exists only between Init and Shutdown, so a share that answers after the shutdown
    // publishes nothing.
    if (p.holder)
        p.holder->Set(Rs()->PublishWorkshopFile(p.file.c_str(), p.preview.c_str(), appId, p.title.c_str(),
                                                p.description.c_str(), 0, 0));
}

// Starts the shares and returns; the publish itself follows from Workshop_OnFileShared. Every
// check comes before the state is touched, so a refused call does not disturb a publish that is
// running.
bool Workshop_Publish(const char* file, const char* preview, const char* title, const char* description) {
    SteamPublishState& p = g_steamPublish;
    if (p.inProgress) {
        g_ReleaseConsole->Output("Workshop publish already in progress...\n");
        return false;
    }
    if (!Rs()->FileExists(file)) {
        g_ReleaseConsole->Output("Write file \"%s\" to remote storage first\n", file);
        return false;
    }
    // An empty preview name means that there is none, so only the main file is checked and shared.
    const bool withPreview = preview[0] != '\0';
    if (withPreview && !Rs()->FileExists(preview)) {
        g_ReleaseConsole->Output("Write file \"%s\" to remote storage first\n", preview);
        return false;
    }
    if (!Steam_LoggedOn()) {
        g_ReleaseConsole->Output("Workshop publish error - user must be logged on\n");
        return false;
    }
    g_ReleaseConsole->Output("workshop publish - uploading to cloud...\n");
    // Count and flags are set before the first share starts, because its answer counts down from
    // them.
    p.sharesOutstanding = withPreview ? 2 : 1;
    p.inProgress = true;
    p.shareFailed = false;
    p.file = file;
    p.preview = preview;
    p.title = title;
    p.description = description;
    Steam_Await<SteamFileShareResult>(Rs()->FileShare(file), Workshop_OnFileShared);
    if (withPreview) Steam_Await<SteamFileShareResult>(Rs()->FileShare(preview), Workshop_OnFileShared);
    return true;
}

} // namespace

void Steam_RemoteStorage_Init() {
    g_steamPublish = SteamPublishState{};
    // One holder serves every publish of the run: it belongs to the state and takes a new call
    // each time, unlike the holders of board searches, which are made per call.
    g_steamPublish.holder = std::make_unique<CSteamCallResult<SteamPublishFileResult>>(
        [](CSteamCallResult<SteamPublishFileResult>*, const SteamPublishFileResult& r, bool io) {
            Workshop_OnPublished(r, io);
            return true;
        });
}

void Steam_RemoteStorage_Shutdown() {
    // Replacing the state also destroys the holder and the stored texts.
    g_steamPublish = SteamPublishState{};
}

// Without the remote-storage interface every member gives its failure.
#define KK_NEED_RS(fail)                                                                                     \
    if (Rs() == nullptr) return RsReal(result, fail)

KK_BUILTIN(F_SteamFileWrite) {
    BuiltinArgs<3> a(argc, args);
    TextArg name(a, 0);
    TextArg data(a, 1);
    int32_t size = Arg_GetInt32(a, 2);
    KK_NEED_RS(0);
    // Never past the text and its terminator; a size below 0 goes to the
    // library as it is, which refuses it.
    const int32_t available = static_cast<int32_t>(std::char_traits<char>::length(data.c_str())) + 1;
    // For the text abc the limit is 4: a size of 10 writes 4 bytes with the terminator, and a size
    // of 2 writes ab.
    if (size > available) size = available;
    RsReal(result, RemoteFile_Write(name, data.c_str(), size) ? 1 : 0);
}

KK_BUILTIN(F_SteamFileWriteFile) {
    BuiltinArgs<2> a(argc, args);
    TextArg cloud(a, 0);
    TextArg local(a, 1);
    KK_NEED_RS(0);
    RsReal(result, RemoteFile_WriteFromFile(cloud, local) ? 1 : 0);
}

KK_BUILTIN(F_SteamFileRead) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    // The temporary string lives until the end of the full statement, so the pointer is valid
    // during the call.
    ScriptValue_SetString(&result, Rs() ? RemoteFile_Read(name).c_str() : "");
}

KK_BUILTIN(F_SteamFileExists) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    KK_NEED_RS(0);
    RsReal(result, Rs()->FileExists(name) ? 1 : 0);
}

KK_BUILTIN(F_SteamFileDelete) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    KK_NEED_RS(0);
    RsReal(result, Rs()->FileDelete(name) ? 1 : 0);
}

KK_BUILTIN(F_SteamFilePersisted) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    KK_NEED_RS(0);
    // Tells whether the file has reached the cloud, which can be false for a file that exists
    // locally.
    RsReal(result, Rs()->FilePersisted(name) ? 1 : 0);
}

KK_BUILTIN(F_SteamFileSize) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    KK_NEED_RS(0);
    RsReal(result, Rs()->GetFileSize(name));
}

KK_BUILTIN(F_SteamFileShare) {
    BuiltinArgs<1> a(argc, args);
    TextArg name(a, 0);
    KK_NEED_RS(0);
    RsReal(result, RemoteFile_Share(name) ? 1 : 0);
}

KK_BUILTIN(F_SteamGetQuotaTotal) {
    KK_NEED_RS(0);
    int32_t total = 0, available = 0;
    // The call fills both values together, so each of the two quota members asks for both and
    // returns its own.
    Rs()->GetQuota(&total, &available);
    RsReal(result, total);
}

KK_BUILTIN(F_SteamGetQuotaFree) {
    KK_NEED_RS(0);
    int32_t total = 0, available = 0;
    Rs()->GetQuota(&total, &available);
    RsReal(result, available);
}

KK_BUILTIN(F_SteamIsCloudEnabledForAccount) {
    KK_NEED_RS(0);
    // The user's account-wide switch. It and the switch for this app must both be on before files
    // are synchronised.
    RsReal(result, Rs()->IsCloudEnabledForAccount() ? 1 : 0);
}

KK_BUILTIN(F_SteamIsCloudEnabledForApp) {
    KK_NEED_RS(0);
    RsReal(result, Rs()->IsCloudEnabledForApp() ? 1 : 0);
}

KK_BUILTIN(F_SteamPublishWorkshopFile) {
    BuiltinArgs<4> a(argc, args);
    TextArg file(a, 0);
    TextArg preview(a, 1);
    TextArg title(a, 2);
    TextArg description(a, 3);
    KK_NEED_RS(0);
    // A result of 1 means that the shares were started; whether the publish succeeded is only
    // logged.
    RsReal(result, Workshop_Publish(file, preview, title, description) ? 1 : 0);
}
#undef KK_NEED_RS
