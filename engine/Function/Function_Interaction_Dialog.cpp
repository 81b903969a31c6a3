// The dialog built-ins of the interaction family: message boxes, Yes/No
// questions, text, number and login input (modal and asynchronous), the
// open and save file dialogs, show_error, and the splash and message-window
// settings that nothing shows on this platform.
//
// What must stay true: asynchronous dialogs are shown one at a time,
// oldest first, and the game runs on while one is up (the message pump
// feeds it, InteractionDialogs_Poll); each answer finishes its own request
// (found by id under "HttpMutex") and the next dialog is shown when that
// request's event is sent.
#include "engine/Function/Function_Interaction.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Print.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/IO_Window.h"
#include "engine/Runner/RunnerProcess.h"
#include "engine/Support/LoadSave.h"
#include "engine/Support/Support_Runner.h"
#include "engine/Support/Support_Various.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

namespace dialogbuiltins {

constexpr int32_t kAsyncEventDialog = 63;
constexpr size_t kAnswerBytes = 8193;
constexpr size_t kFileNameBytes = 259;

enum DialogKind : int32_t { KIND_INPUT = 0, KIND_QUESTION = 1, KIND_MESSAGE = 2, KIND_LOGIN = 3 };

// A text cut to at most max bytes without splitting a character: a cut
// inside one would hand the dialog, and the game after it, a text that is
// not UTF-8.
std::string Cut(std::string text, size_t max) {
    if (text.size() <= max) return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// A value as dialog text: printed as the game would print it (any value,
// undefined, an array or a pointer too), then the legacy "#" rule.
std::string Prepared(const ScriptValue* args, int index) {
    char* printed = ScriptValue_PrintToBlock(&args[index], 16);
    Support_HashToNewline(printed);
    std::string text = printed;
    CString_Free(printed);
    return text;
}

void SetText(ScriptValue& result, const std::string& text) {
    ScriptValue_SetString(&result, text.c_str());
}


// While a modal dialog blocks the main thread, the debugger link is served
// by its own thread when a debugger is connected.
class DebuggerServedDuringDialog {
public:
    explicit DebuggerServedDuringDialog(bool announce) : m_on(Debug_IsConnected()) {
        if (!m_on) return;
        if (announce && Debug_HearsGameMessages()) Debug_AddMessage(1, "Show modal dialog");
        Debug_StartThread();
    }
    ~DebuggerServedDuringDialog() {
        if (m_on) Debug_StopThread();
    }
    DebuggerServedDuringDialog(const DebuggerServedDuringDialog&) = delete;
    DebuggerServedDuringDialog& operator=(const DebuggerServedDuringDialog&) = delete;

private:
    bool m_on;
};

// --- asynchronous dialogs ---------------------------------------------------------------------------

int32_t DialogResult(HttpReqContext* entry, void* user, int32_t* map);

struct DialogRequest final : HttpReqContext {
    DialogRequest(int32_t k, std::string c, std::string m, std::string d)
        : HttpReqContext(nullptr, 0, DialogResult, nullptr, nullptr, false), caption(std::move(c)),
          message(std::move(m)), defaultText(std::move(d)), kind(k) {}
    ~DialogRequest() override;

    std::string caption;
    std::string message;
    std::string defaultText;
    int32_t kind;
};

// Oldest first; the front is the one being shown or answered.
std::vector<DialogRequest*> g_Queue;
// The request whose dialog is up (-1: none).
int32_t g_ShownId = -1;

// A request that goes before its answer (the game ends) takes its dialog
// with it.
DialogRequest::~DialogRequest() {
    g_Queue.erase(std::remove(g_Queue.begin(), g_Queue.end(), this), g_Queue.end());
    if (g_ShownId == id) {
        HostDialog_CloseModeless();
        g_ShownId = -1;
    }
}

// Finishes the request of that id with the answer; an id no longer in the
// list drops the answer.
void Complete(int32_t id, int32_t httpStatus, const std::string& body, int32_t received) {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    for (HttpReqContext* e = Async_Head(); e != nullptr; e = e->next) {
        if (e->id != id) continue;
        e->httpStatus = httpStatus;
        e->body.assign(body.begin(), body.end());
        e->body.push_back(0);
        e->received = received;
        e->contentLength = static_cast<int32_t>(body.size()) + 1;
        e->status = ASYNC_DONE;
        return;
    }
}

// The answer of the dialog that is up finishes its request.
void Answered(int32_t id, int32_t kind, const HostDialogAnswer& answer) {
    switch (kind) {
    case KIND_INPUT:
        if (answer.ok)
            Complete(id, 1, answer.text, static_cast<int32_t>(answer.text.size()) + 1);
        else
            Complete(id, 0, "", 1);
        break;
    case KIND_QUESTION:
        if (answer.ok)
            Complete(id, 1, "1", 2);
        else
            Complete(id, 0, "", 1);
        break;
    case KIND_MESSAGE:
        if (answer.ok)
            Complete(id, 1, "OK", 3);
        else
            Complete(id, 0, "", 1);
        break;
    case KIND_LOGIN:
        if (answer.ok) {
            const std::string& user = answer.text;
            std::string body = user + '#' + answer.second;
            if (!user.empty()) body[user.size()] = '\0';
            Complete(id, user.empty() ? 0 : static_cast<int32_t>(user.size()) + 1, body,
                     static_cast<int32_t>(user.size()));
        } else {
            Complete(id, 0, "", 0);
        }
        break;
    default: break;
    }
}

void Poll() {
    if (g_ShownId < 0) return;
    HostDialogAnswer answer;
    if (!HostDialog_PollModeless(answer)) return;
    const int32_t id = g_ShownId;
    g_ShownId = -1;
    for (const DialogRequest* d : g_Queue)
        if (d->id == id) Answered(id, d->kind, answer);
}

// Shows the oldest waiting dialog without waiting for it.
void ShowNext() {
    if (g_Queue.empty() || g_ShownId >= 0) return;
    DialogRequest* d = g_Queue.front();
    g_ShownId = d->id;
    void* owner = HostWindow_NativeHandle(g_Runner.mainWindow);
    switch (d->kind) {
    case KIND_INPUT:
        HostDialog_OpenModeless(HOSTDIALOG_INPUT, d->caption.c_str(), d->message.c_str(),
                                d->defaultText.c_str(), "", owner);
        break;
    case KIND_QUESTION:
        HostDialog_OpenModeless(HOSTDIALOG_QUESTION, d->caption.c_str(), d->message.c_str(), "", "", owner);
        break;
    case KIND_MESSAGE:
        HostDialog_OpenModeless(HOSTDIALOG_MESSAGE, d->caption.c_str(), d->message.c_str(), "", "", owner);
        break;
    // The defaults travel as the caption and message fields.
    default:
        HostDialog_OpenModeless(HOSTDIALOG_LOGIN, Support_GetCaption(), "", d->caption.c_str(),
                                d->message.c_str(), owner);
        break;
    }
    // An answer that needed nobody is taken at once.
    if (HostDialog_ModelessAnswered()) Poll();
}

int32_t DialogResult(HttpReqContext* entry, void*, int32_t* map) {
    auto* d = static_cast<DialogRequest*>(entry);
    const int32_t m = DsMap_CreateEmpty();
    const std::string body = d->body.empty() ? std::string() : std::string(reinterpret_cast<const char*>(d->body.data()));
    DsMap_AddReal(m, "id", d->id);
    switch (d->kind) {
    case KIND_INPUT:
    case KIND_QUESTION:
        DsMap_AddString(m, "result", body.c_str());
        DsMap_AddReal(m, "value", std::atof(body.c_str()));
        DsMap_AddReal(m, "status", d->httpStatus);
        break;
    case KIND_MESSAGE: DsMap_AddReal(m, "status", d->httpStatus); break;
    case KIND_LOGIN: {
        const size_t received = std::min(static_cast<size_t>(std::max(d->received.load(), 0)), d->body.size());
        const std::string all(d->body.begin(), d->body.end());
        const std::string user = all.substr(0, received);
        std::string password = received + 1 < all.size() ? std::string(all.c_str() + received + 1) : std::string();
        DsMap_AddString(m, "username", user.c_str());
        DsMap_AddString(m, "password", password.c_str());
        DsMap_AddReal(m, "status", d->httpStatus);
        break;
    }
    default: break;
    }
    *map = m;
    g_Queue.erase(std::remove(g_Queue.begin(), g_Queue.end(), d), g_Queue.end());
    ShowNext();
    return kAsyncEventDialog;
}

int32_t Queue(int32_t kind, std::string caption, std::string message, std::string defaultText) {
    Display_BeforeModalDialog();
    auto* d = new DialogRequest(kind, std::move(caption), std::move(message), std::move(defaultText));
    const int32_t id = d->id;
    g_Queue.push_back(d);
    if (g_Queue.size() == 1) ShowNext();
    return id;
}

// --- file dialogs -----------------------------------------------------------------------------------

// "Text|*.txt|Images|*.png;*.jpg": the patterns (every second piece) for
// the dialog to show, and the save dialog's default extension (after the
// first "." that follows the first "|", to the end of that pattern).
std::string FilterPatterns(const std::string& filter) {
    std::string shown;
    size_t start = 0;
    for (int piece = 0;; ++piece) {
        const size_t bar = filter.find('|', start);
        const std::string part = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (piece % 2 == 1 && !part.empty()) shown += (shown.empty() ? "" : ";") + part;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return shown;
}

std::string DefaultExtension(const std::string& filter) {
    const size_t bar = filter.find('|');
    if (bar == std::string::npos) return "";
    const size_t dot = filter.find('.', bar + 1);
    if (dot == std::string::npos) return "";
    // A piece that lists more patterns ends the first at its ";": the rest
    // would make a name of the whole list.
    const size_t end = filter.find_first_of("|;", dot + 1);
    return filter.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
}

std::string FileDialog(bool save, const ScriptValue* args, int argc) {
    const std::string filter = TextArg(args, 0).c_str();
    const std::string name = Cut(TextArg(args, 1).c_str(), kFileNameBytes);
    const std::string folder = argc >= 4 ? TextArg(args, 2).c_str() : "";
    const std::string title = argc >= 4 ? TextArg(args, 3).c_str() : "";
    // An extension that is itself a pattern ("*" of "*.*") would make a
    // name no one typed: none is added then.
    std::string extension = save ? DefaultExtension(filter) : "";
    if (extension.find_first_of("*?") != std::string::npos) extension.clear();
    std::string path;
    if (!HostDialog_File(save, title.empty() ? (save ? "Save As" : "Open") : title.c_str(),
                         FilterPatterns(filter).c_str(), folder.c_str(), name.c_str(), extension.c_str(), path))
        return "";
    if (path[0] != '/') path = LoadSave_FullPath(path.c_str());
    LoadSave_AddToWhitelist(save ? Whitelist::Save : Whitelist::Bundle, path.c_str(), false);
    return path;
}

// --- splash and message-window settings -------------------------------------------------------------

struct SplashSettings {
    std::string caption;
    bool fullScreen = false, border = true, adapt = true, top = false, cursor = true, interrupt = false,
         stopKey = true, stopMouse = true, main = true;
    int32_t colour = 0;
    double scale = 1;
    int32_t width = 640, height = 480;
};
SplashSettings g_Splash;

// The family's lines are the game's own console lines: they go where
// "-output" copies them.
void Log(const char* line) {
    g_ReleaseConsole->Output("%s", line);
}

// --- the built-ins ----------------------------------------------------------------------------------

KK_BUILTIN(F_ShowMessage) {
    BuiltinArgs<1> a(argc, args);
    const std::string text = Prepared(a, 0);
    Display_BeforeModalDialog();
    {
        const DebuggerServedDuringDialog served(true);
        HostDialog_Message(Support_GetCaption(), text.c_str());
    }
    IO_Clear();
}
KK_BUILTIN(F_ShowQuestion) {
    BuiltinArgs<1> a(argc, args);
    const std::string text = Prepared(a, 0);
    Display_BeforeModalDialog();
    bool yes = false;
    {
        const DebuggerServedDuringDialog served(true);
        yes = HostDialog_Question(Support_GetCaption(), text.c_str());
    }
    Log(yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
    ScriptValue_SetReal(&result, yes ? 1 : 0);
    IO_Clear();
}
// The modal input dialog; false after Cancel.
bool AskInput(const ScriptValue* args, std::string& answer) {
    const std::string message = TextArg(args, 0).c_str();
    const std::string value = Cut(Prepared(args, 1), kAnswerBytes);
    Display_BeforeModalDialog();
    bool ok = false;
    {
        const DebuggerServedDuringDialog served(false);
        ok = HostDialog_Input(Support_GetCaption(), message.c_str(), value.c_str(), answer);
    }
    IO_Clear();
    return ok;
}
KK_BUILTIN(F_GetString) {
    BuiltinArgs<2> a(argc, args);
    std::string answer;
    SetText(result, AskInput(a, answer) ? answer : std::string());
}
KK_BUILTIN(F_GetInteger) {
    BuiltinArgs<2> a(argc, args);
    std::string answer;
    if (AskInput(a, answer)) ScriptValue_SetReal(&result, std::atof(answer.c_str()));
}
KK_BUILTIN(F_ShowMessageAsync) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Queue(KIND_MESSAGE, Support_GetCaption(), Prepared(a, 0), ""));
    IO_Clear();
}
KK_BUILTIN(F_ShowQuestionAsync) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Queue(KIND_QUESTION, Support_GetCaption(), Prepared(a, 0), ""));
    IO_Clear();
}
KK_BUILTIN(F_GetStringAsync) {
    BuiltinArgs<2> a(argc, args);
    ScriptValue_SetReal(&result, Queue(KIND_INPUT, Support_GetCaption(), TextArg(a, 0).c_str(),
                                       Cut(Prepared(a, 1), kAnswerBytes)));
}
KK_BUILTIN(F_GetLoginAsync) {
    BuiltinArgs<2> a(argc, args);
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const TextArg user(a, 0);
    const TextArg password(a, 1);
    ScriptValue_SetReal(
        &result, Queue(KIND_LOGIN, Cut(user.c_str(), kAnswerBytes), Cut(password.c_str(), kAnswerBytes), ""));
}
KK_BUILTIN(F_GetOpenFilename) {
    SetText(result, FileDialog(false, BuiltinArgs<2>(argc, args), 2));
    IO_Clear();
}
KK_BUILTIN(F_GetOpenFilenameExt) {
    SetText(result, FileDialog(false, BuiltinArgs<4>(argc, args), 4));
    IO_Clear();
}
KK_BUILTIN(F_GetSaveFilename) {
    SetText(result, FileDialog(true, BuiltinArgs<2>(argc, args), 2));
    IO_Clear();
}
KK_BUILTIN(F_GetSaveFilenameExt) {
    SetText(result, FileDialog(true, BuiltinArgs<4>(argc, args), 4));
    IO_Clear();
}
KK_BUILTIN(F_ShowError) {
    BuiltinArgs<2> a(argc, args);
    const std::string text = TextArg(a, 0).c_str();
    // Queued first: a fatal report does not come back.
    if (Debug_HearsGameMessages()) Debug_AddMessage(1, "Show error");
    Error_Report(text.c_str(), Arg_GetBool(a, 1));
}
KK_BUILTIN(F_ShowImage) {
    BuiltinArgs<3> a(argc, args);
    g_Splash.fullScreen = Arg_GetBool(a, 1);
    g_Splash.main = !g_Splash.fullScreen;
    IO_Clear();
}
KK_BUILTIN(F_ShowText) {
    BuiltinArgs<4> a(argc, args);
    g_Splash.fullScreen = Arg_GetBool(a, 1);
    g_Splash.main = !g_Splash.fullScreen;
    g_Splash.colour = Arg_GetInt32(a, 2);
    IO_Clear();
}
KK_BUILTIN(F_ShowVideo) {
    BuiltinArgs<3> a(argc, args);
    g_Splash.fullScreen = Arg_GetBool(a, 1);
    g_Splash.main = !g_Splash.fullScreen;
    IO_Clear();
}
KK_BUILTIN(F_SplashShow) {
    IO_Clear();
}
KK_BUILTIN(F_SplashSetCaption) {
    BuiltinArgs<1> a(argc, args);
    g_Splash.caption = TextArg(a, 0).c_str();
}
#define KK_SPLASH_BOOL(fn, field)                                                                            \
    KK_BUILTIN(fn) {                                                                                         \
        BuiltinArgs<1> a(argc, args);                                                                        \
        g_Splash.field = Arg_GetBool(a, 0);                                                                  \
    }
KK_SPLASH_BOOL(F_SplashSetFullscreen, fullScreen)
KK_SPLASH_BOOL(F_SplashSetBorder, border)
KK_SPLASH_BOOL(F_SplashSetAdapt, adapt)
KK_SPLASH_BOOL(F_SplashSetTop, top)
KK_SPLASH_BOOL(F_SplashSetCursor, cursor)
KK_SPLASH_BOOL(F_SplashSetInterrupt, interrupt)
KK_SPLASH_BOOL(F_SplashSetStopKey, stopKey)
KK_SPLASH_BOOL(F_SplashSetStopMouse, stopMouse)
KK_SPLASH_BOOL(F_SplashSetMain, main)
#undef KK_SPLASH_BOOL
KK_BUILTIN(F_SplashSetColor) {
    BuiltinArgs<1> a(argc, args);
    g_Splash.colour = Arg_GetInt32(a, 0);
}
KK_BUILTIN(F_SplashSetScale) {
    BuiltinArgs<1> a(argc, args);
    g_Splash.scale = Arg_GetReal(a, 0);
}
KK_BUILTIN(F_SplashSetSize) {
    BuiltinArgs<2> a(argc, args);
    g_Splash.width = Arg_GetInt32(a, 0);
    g_Splash.height = Arg_GetInt32(a, 1);
}
KK_BUILTIN(F_GetColor) {
    Log("get_color(def) is not implemented\n");
    ScriptValue_SetReal(&result, 0);
    IO_Clear();
}
KK_BUILTIN(F_GetDirectory) {
    Log("get_directory(dname) not implemented.\n");
    SetText(result, "");
    IO_Clear();
}
KK_BUILTIN(F_GetDirectoryAlt) {
    Log("get_directory_alt(capt,root) not implemented.\n");
    SetText(result, "");
    IO_Clear();
}
KK_BUILTIN(F_ShowMenu) {
    Log("show_menu(str,default) not implemented.\n");
    ScriptValue_SetReal(&result, 0);
    IO_Clear();
}
KK_BUILTIN(F_ShowMenuPos) {
    Log("show_menu_pos(X,Y,str,default) not implemented.\n");
    ScriptValue_SetReal(&result, 0);
    IO_Clear();
}
KK_BUILTIN(F_ShowMessageExt) {
    Log("show_message_ext(str,but1,but2,but3) not impleneted\n");
    ScriptValue_SetReal(&result, 1);
    IO_Clear();
}
KK_BUILTIN(F_ShowInfo) {
    Log("show_info(str) not supported\n");
    IO_Clear();
}
KK_BUILTIN(F_LoadInfo) {
    Log("load_info(str) not supported\n");
    ScriptValue_SetReal(&result, 0);
}

// The message-window settings: each logs its fixed line.
struct Inert {
    const char* name;
    int32_t count;
    const char* line;
};
const Inert kMessageSettings[] = {
    {"message_alpha", 1, "message_alpha(alpha) not impleneted\n"},
    {"message_background", 1, "message_background(back) not impleneted\n"},
    {"message_button", 1, "message_button(spr) not impleneted\n"},
    {"message_button_font", 4, "message_button_font(name,size,color,style) not impleneted\n"},
    {"message_caption", 2, "message_caption(show,str) not impleneted\n"},
    {"message_input_color", 1, "message_input_color(col) not impleneted\n"},
    {"message_input_font", 4, "message_input_font(name,size,color,style) not impleneted\n"},
    {"message_mouse_color", 1, "message_mouse_color(col) not impleneted\n"},
    {"message_position", 2, "message_position(x,y) not impleneted\n"},
    {"message_size", 2, "message_size(w,h)not impleneted\n"},
    {"message_text_font", 4, "message_text_font(name,size,color,style) not impleneted\n"},
};
KK_BUILTIN(F_MessageSetting) {
    const char* name = Builtin_CurrentName();
    for (const Inert& i : kMessageSettings)
        if (name != nullptr && std::string(name) == i.name) Log(i.line);
}

struct DialogEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t count;
};

} // namespace dialogbuiltins

void InteractionDialogs_Reset() {
    using namespace dialogbuiltins;
    HostDialog_CloseModeless();
    g_ShownId = -1;
    HostDialog_ClearAnswers();
    g_Splash = SplashSettings{};
}

void InteractionDialogs_Poll() {
    dialogbuiltins::Poll();
}

void InteractionDialogs_RegisterBuiltins() {
    using namespace dialogbuiltins;
    static const DialogEntry kEntries[] = {
        {"show_message", F_ShowMessage, 1},
        {"show_question", F_ShowQuestion, 1},
        {"get_string", F_GetString, 2},
        {"get_integer", F_GetInteger, 2},
        {"show_message_async", F_ShowMessageAsync, 1},
        {"show_question_async", F_ShowQuestionAsync, 1},
        {"get_string_async", F_GetStringAsync, 2},
        {"get_integer_async", F_GetStringAsync, 2},
        {"get_login_async", F_GetLoginAsync, 2},
        {"get_open_filename", F_GetOpenFilename, 2},
        {"get_open_filename_ext", F_GetOpenFilenameExt, 4},
        {"get_save_filename", F_GetSaveFilename, 2},
        {"get_save_filename_ext", F_GetSaveFilenameExt, 4},
        {"show_error", F_ShowError, 2},
        {"show_image", F_ShowImage, 3},
        {"show_text", F_ShowText, 4},
        {"show_video", F_ShowVideo, 3},
        {"splash_show_image", F_SplashShow, -1},
        {"splash_show_text", F_SplashShow, -1},
        {"splash_show_video", F_SplashShow, -1},
        {"splash_set_caption", F_SplashSetCaption, 1},
        {"splash_set_fullscreen", F_SplashSetFullscreen, 1},
        {"splash_set_border", F_SplashSetBorder, 1},
        {"splash_set_adapt", F_SplashSetAdapt, 1},
        {"splash_set_top", F_SplashSetTop, 1},
        {"splash_set_cursor", F_SplashSetCursor, 1},
        {"splash_set_interrupt", F_SplashSetInterrupt, 1},
        {"splash_set_stop_key", F_SplashSetStopKey, 1},
        {"splash_set_stop_mouse", F_SplashSetStopMouse, 1},
        {"splash_set_main", F_SplashSetMain, 1},
        {"splash_set_color", F_SplashSetColor, 1},
        {"splash_set_scale", F_SplashSetScale, 1},
        {"splash_set_size", F_SplashSetSize, 2},
        {"get_color", F_GetColor, 1},
        {"get_directory", F_GetDirectory, 1},
        {"get_directory_alt", F_GetDirectoryAlt, 2},
        {"show_menu", F_ShowMenu, 2},
        {"show_menu_pos", F_ShowMenuPos, 4},
        {"show_message_ext", F_ShowMessageExt, 4},
        {"show_info", F_ShowInfo, 0},
        {"load_info", F_LoadInfo, 1},
    };
    for (const DialogEntry& e : kEntries)
        Builtin_Register(e.name, e.callback, e.count);
    for (const Inert& i : kMessageSettings)
        Builtin_Register(i.name, F_MessageSetting, i.count);
}
