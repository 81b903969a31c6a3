// The runner's own dialogs. Message and question go through SDL's message
// box; the text, login and file dialogs are a small modal SDL window whose
// text is drawn with FreeType in the system's DejaVu Sans. The dialogs
// shown without waiting are that same window, fed once a frame.
//
// Must stay true: with no display, or head-less, nothing waits for a
// player: an empty answer queue answers Cancel. No event of a modeless
// dialog's window reaches the game's window, nor one of the game's window
// the dialog.
#include "platform/Dialog.h"

#include "platform/DialogForks.h"
#include "platform/Window.h"
#include "platform/WindowX11.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace hostdialog {

bool g_headless = false;
std::deque<HostDialogAnswer> g_answers;
std::vector<HostDialogShown> g_shown;
HostDialogResponder g_responder;

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::string Text(const char* t) {
    return t ? t : "";
}

std::string WithoutCarriageReturns(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// Logs the dialog; answers from the queue when it holds one. False when a
// person must answer (a display and nothing queued).
bool Scripted(HostDialogKind kind, const char* caption, const char* text, const char* value,
              HostDialogAnswer& answer) {
    g_shown.push_back(HostDialogShown{kind, Text(caption), Text(text), Text(value)});
    if (!g_answers.empty()) {
        answer = g_answers.front();
        g_answers.pop_front();
        return true;
    }
    if (g_responder) {
        const HostDialogShown shown = g_shown.back();
        answer = g_responder(shown);
        return true;
    }
    if (g_headless || !DisplayAvailable()) {
        answer = HostDialogAnswer{};
        return true;
    }
    return false;
}

// Video for the dialog's own window; started here when the program has no
// window yet (the game-file dialog at start-up).
class VideoScope {
public:
    VideoScope() {
        m_started = SDL_WasInit(SDL_INIT_VIDEO) == 0;
        m_ok = !m_started || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!m_ok) m_started = false;
    }
    ~VideoScope() {
        if (m_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoScope(const VideoScope&) = delete;
    VideoScope& operator=(const VideoScope&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_started = false;
    bool m_ok = false;
};

// --- text ------------------------------------------------------------------------------------------

// The next character of UTF-8 text; p moves past it.
uint32_t NextCharacter(const char*& p) {
    const unsigned char c = static_cast<unsigned char>(*p++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t v = c & (0x3F >> extra);
    while (extra-- > 0 && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
        v = (v << 6) | (static_cast<unsigned char>(*p++) & 0x3F);
    return v;
}

// At most units UTF-16 units of the text; a character is never split.
std::string CutToUnits(const std::string& text, size_t units) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    size_t used = 0;
    while (p < end) {
        const char* start = p;
        const uint32_t c = NextCharacter(p);
        used += c >= 0x10000 ? 2 : 1;
        if (used > units) return text.substr(0, static_cast<size_t>(start - text.c_str()));
    }
    return text;
}

const char* const kFontPaths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/TTF/DejaVuSans.ttf"};
constexpr int kFontPixels = 13;
constexpr int kFallbackAdvance = 7;

// The dialogs' font, open for as long as the object lives (none when the
// font or FreeType is missing).
class DialogFont {
public:
    DialogFont() {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        for (const char* path : kFontPaths)
            if (FT_New_Face(m_library, path, 0, &m_face) == 0) break;
        if (m_face != nullptr) FT_Set_Pixel_Sizes(m_face, 0, kFontPixels);
    }
    ~DialogFont() {
        if (m_face != nullptr) FT_Done_Face(m_face);
        if (m_library != nullptr) FT_Done_FreeType(m_library);
    }
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;
    FT_Face Face() const { return m_face; }
    int Advance(uint32_t c) const {
        if (m_face == nullptr) return kFallbackAdvance;
        if (FT_Load_Char(m_face, c, FT_LOAD_DEFAULT) != 0) return 0;
        return static_cast<int>(m_face->glyph->advance.x >> 6);
    }
    int Width(const std::string& text) const {
        int w = 0;
        const char* p = text.c_str();
        while (*p)
            w += Advance(NextCharacter(p));
        return w;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// One piece (no line feed) broken into lines.
void WrapPiece(const std::string& piece, int width, const std::function<int(uint32_t)>& advance,
               std::vector<std::string>& lines) {
    struct Glyph {
        size_t at;
        int advance;
        bool space;
        bool dot;
    };
    std::vector<Glyph> glyphs;
    for (const char* p = piece.c_str(); *p;) {
        const size_t at = static_cast<size_t>(p - piece.c_str());
        const uint32_t c = NextCharacter(p);
        glyphs.push_back(Glyph{at, advance(c), c == ' ' || c == '\t', c == '.'});
    }
    const size_t n = glyphs.size();
    auto byteAt = [&](size_t g) { return g < n ? glyphs[g].at : piece.size(); };
    size_t start = 0;
    do {
        // The last word end that still fits, else as many characters as fit.
        int pen = 0;
        size_t fitWordEnd = 0, fitChars = start;
        for (size_t g = start; g < n; ++g) {
            if (glyphs[g].space && g > start && !glyphs[g - 1].space) fitWordEnd = g;
            pen += glyphs[g].advance;
            if (pen > width) break;
            fitChars = g + 1;
        }
        if (fitChars == n) fitWordEnd = n;
        size_t end = fitWordEnd > start ? fitWordEnd : std::max(fitChars, start + 1);
        if (end > n) end = n;
        // A word broken between characters is not broken inside a run of
        // dots: the "..." of a name cut short goes to the next line whole.
        if (fitWordEnd <= start && end < n && glyphs[end].dot) {
            size_t before = end;
            while (before > start && glyphs[before - 1].dot)
                --before;
            if (before > start) end = before;
        }
        size_t lineEnd = end;
        while (lineEnd > start && glyphs[lineEnd - 1].space)
            --lineEnd;
        lines.push_back(piece.substr(byteAt(start), byteAt(lineEnd) - byteAt(start)));
        start = end;
        while (start < n && glyphs[start].space)
            ++start;
    } while (start < n);
}

// --- the modal form window --------------------------------------------------------------------------

constexpr int kWidth = 460;
constexpr int kPad = 12;
constexpr int kFieldHeight = 26;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;
constexpr uint32_t kBack = 0xFFF0F0F0;
constexpr uint32_t kInk = 0xFF000000;
constexpr uint32_t kFieldBack = 0xFFFFFFFF;
constexpr uint32_t kFrame = 0xFF7A7A7A;
constexpr uint32_t kFocus = 0xFF0078D7;

constexpr int kLineHeight = 16;
// How long a dialog waits for its next event before it looks for a quit
// signal: well under the second a quit may take.
constexpr uint32_t kQuitCheckMilliseconds = 50;

struct Field {
    std::string label;
    std::string text;
    bool masked = false;
    SDL_Rect box{};
};

struct Form {
    std::string caption;
    std::string text;   // the prompt or message
    int width = kWidth; // of the window
    int textLeft = kPad;
    int textWidth = kWidth - 2 * kPad;
    bool centred = false;           // the text's lines
    std::vector<std::string> lines; // the text laid out
    int textHeight = 0;
    std::vector<Field> fields;
    size_t focus = 0;
    std::string okLabel = "OK";
    std::string cancelLabel = "Cancel"; // empty: no second button
    bool closeCancels = true;           // Escape and the close button
    SDL_Rect ok{}, cancel{};
};

class Painter {
public:
    Painter(SDL_Surface* surface, FT_Face face) : m_surface(surface), m_face(face) {}
    void Fill(const SDL_Rect& r, uint32_t colour) { SDL_FillRect(m_surface, &r, colour); }
    void Frame(const SDL_Rect& r, uint32_t colour) {
        const SDL_Rect edges[] = {{r.x, r.y, r.w, 1}, {r.x, r.y + r.h - 1, r.w, 1}, {r.x, r.y, 1, r.h},
                                  {r.x + r.w - 1, r.y, 1, r.h}};
        for (const SDL_Rect& e : edges)
            SDL_FillRect(m_surface, &e, colour);
    }
    // Draws UTF-8 text with its baseline at y; answers the pen's end.
    int Draw(const std::string& text, int x, int y, int clipRight) {
        if (m_face == nullptr) return x;
        const char* p = text.c_str();
        while (*p) {
            const uint32_t c = NextCharacter(p);
            if (FT_Load_Char(m_face, c, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = m_face->glyph;
            if (x + static_cast<int>(g->advance.x >> 6) > clipRight) break;
            Blit(g->bitmap, x + g->bitmap_left, y - g->bitmap_top);
            x += static_cast<int>(g->advance.x >> 6);
        }
        return x;
    }
    int Width(const std::string& text) {
        if (m_face == nullptr) return 0;
        int w = 0;
        const char* p = text.c_str();
        while (*p) {
            const uint32_t c = NextCharacter(p);
            if (FT_Load_Char(m_face, c, FT_LOAD_DEFAULT) == 0) w += static_cast<int>(m_face->glyph->advance.x >> 6);
        }
        return w;
    }

private:
    void Blit(const FT_Bitmap& b, int x0, int y0) {
        for (unsigned row = 0; row < b.rows; ++row)
            for (unsigned col = 0; col < b.width; ++col) {
                const int x = x0 + static_cast<int>(col);
                const int y = y0 + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) continue;
                const unsigned a = b.buffer[row * static_cast<unsigned>(b.pitch) + col];
                if (a == 0) continue;
                uint32_t* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_surface->pixels) +
                                                           y * m_surface->pitch) + x;
                const uint32_t old = *px;
                auto mix = [&](int shift) {
                    const unsigned o = (old >> shift) & 0xFF;
                    return ((o * (255 - a)) / 255) << shift; // ink is black
                };
                *px = 0xFF000000u | mix(16) | mix(8) | mix(0);
            }
    }
    SDL_Surface* m_surface;
    FT_Face m_face;
};

// Lays the text out in the text width: each piece up to a line feed takes
// its lines and one more, and the box grows by that height (its fields and
// buttons move down with it).
void FitText(Form& form, const DialogFont& font) {
    form.lines.clear();
    form.textHeight = 0;
    if (form.text.empty()) return;
    size_t start = 0;
    for (;;) {
        const size_t lf = form.text.find('\n', start);
        const std::string piece =
            form.text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        const size_t before = form.lines.size();
        WrapPiece(piece, form.textWidth, [&](uint32_t c) { return font.Advance(c); }, form.lines);
        form.textHeight += kLineHeight * static_cast<int>(form.lines.size() - before + 1);
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
}

void Layout(Form& form, const DialogFont& font, int& height) {
    FitText(form, font);
    int y = kPad + form.textHeight + 8;
    for (Field& f : form.fields) {
        if (!f.label.empty()) y += 18;
        f.box = SDL_Rect{kPad, y, form.width - 2 * kPad, kFieldHeight};
        y += kFieldHeight + 8;
    }
    y += 4;
    form.ok = SDL_Rect{form.width - (form.cancelLabel.empty() ? 1 : 2) * (kButtonWidth + kPad), y, kButtonWidth,
                       kButtonHeight};
    form.cancel = form.cancelLabel.empty()
                      ? SDL_Rect{0, 0, 0, 0}
                      : SDL_Rect{form.width - kButtonWidth - kPad, y, kButtonWidth, kButtonHeight};
    height = y + kButtonHeight + kPad;
}

void Paint(SDL_Window* window, FT_Face face, const Form& form) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s == nullptr) return;
    SDL_LockSurface(s);
    Painter p(s, face);
    p.Fill(SDL_Rect{0, 0, s->w, s->h}, kBack);
    int y = kPad + 12;
    for (const std::string& line : form.lines) {
        const int x = form.centred ? form.textLeft + (form.textWidth - p.Width(line)) / 2 : form.textLeft;
        p.Draw(line, x, y, form.width - kPad);
        y += kLineHeight;
    }
    for (size_t i = 0; i < form.fields.size(); ++i) {
        const Field& f = form.fields[i];
        if (!f.label.empty()) p.Draw(f.label, f.box.x, f.box.y - 5, form.width - kPad);
        p.Fill(f.box, kFieldBack);
        p.Frame(f.box, i == form.focus ? kFocus : kFrame);
        std::string shown = f.masked ? std::string(f.text.size(), '*') : f.text;
        // The end of a long text stays in view.
        while (!shown.empty() && p.Width(shown) > f.box.w - 12)
            shown.erase(0, 1);
        const int end = p.Draw(shown, f.box.x + 5, f.box.y + 18, f.box.x + f.box.w - 4);
        if (i == form.focus) p.Fill(SDL_Rect{end + 1, f.box.y + 5, 1, f.box.h - 10}, kInk);
    }
    for (const auto& [box, label] : {std::pair{form.ok, form.okLabel}, std::pair{form.cancel, form.cancelLabel}}) {
        if (label.empty()) continue;
        p.Fill(box, 0xFFE1E1E1);
        p.Frame(box, kFrame);
        p.Draw(label, box.x + (box.w - p.Width(label)) / 2, box.y + 19, box.x + box.w);
    }
    SDL_UnlockSurface(s);
    SDL_UpdateWindowSurface(window);
}

bool Inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

void EraseLastCharacter(std::string& text) {
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// A form's window, fed its events one at a time: the modal form waits for
// them in a loop of its own, the modeless one is fed once a frame. The font
// and the video system it needs live as long as it does.
class FormWindow {
public:
    explicit FormWindow(Form& form) : m_form(form) {}
    ~FormWindow() { Close(); }
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // False when no window could be made. A modal form stands over every
    // window; a modeless one only over its owner, which the caller names.
    bool Open(bool overAll) {
        if (!m_video.Ok()) return false;
        int height = 0;
        Layout(m_form, m_font, height);
        const uint32_t flags = SDL_WINDOW_SHOWN | (overAll ? SDL_WINDOW_ALWAYS_ON_TOP : 0);
        m_window = SDL_CreateWindow(m_form.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    m_form.width, height, flags);
        if (m_window == nullptr) return false;
        m_id = SDL_GetWindowID(m_window);
        SDL_RaiseWindow(m_window);
        // Text input is the whole program's: the game's window may have it
        // on already, and keeps it after the form.
        m_stopTextInput = SDL_IsTextInputActive() == SDL_FALSE;
        SDL_StartTextInput();
        Paint();
        return true;
    }
    void Close() {
        if (m_window == nullptr) return;
        if (m_stopTextInput) SDL_StopTextInput();
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    uint32_t Id() const { return m_id; }
    SDL_Window* Native() const { return m_window; }
    bool Ok() const { return m_ok; }

    // Takes one event of this window (others are let be); true once it
    // ends the form: OK (Ok()), Cancel, Escape or the close button.
    bool Take(const SDL_Event& e) {
        bool done = false;
        switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.windowID == m_id && e.window.event == SDL_WINDOWEVENT_CLOSE && m_form.closeCancels)
                done = true;
            break;
        case SDL_TEXTINPUT:
            if (e.text.windowID == m_id && !m_form.fields.empty())
                m_form.fields[m_form.focus].text += e.text.text;
            break;
        case SDL_KEYDOWN:
            if (e.key.windowID != m_id) break;
            switch (e.key.keysym.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER: m_ok = done = true; break;
            case SDLK_ESCAPE: done = m_form.closeCancels; break;
            case SDLK_BACKSPACE:
                if (!m_form.fields.empty()) EraseLastCharacter(m_form.fields[m_form.focus].text);
                break;
            case SDLK_TAB:
                if (!m_form.fields.empty()) m_form.focus = (m_form.focus + 1) % m_form.fields.size();
                break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.windowID != m_id) break;
            if (Inside(m_form.ok, e.button.x, e.button.y)) m_ok = done = true;
            if (Inside(m_form.cancel, e.button.x, e.button.y)) done = true;
            for (size_t i = 0; i < m_form.fields.size(); ++i)
                if (Inside(m_form.fields[i].box, e.button.x, e.button.y)) m_form.focus = i;
            break;
        default: break;
        }
        if (!done) Paint();
        return done;
    }

private:
    void Paint() const {
        if (m_window != nullptr) hostdialog::Paint(m_window, m_font.Face(), m_form);
    }

    Form& m_form;
    VideoScope m_video;
    DialogFont m_font;
    SDL_Window* m_window = nullptr;
    uint32_t m_id = 0;
    bool m_ok = false;
    bool m_stopTextInput = false;
};

// Runs the form until OK (true) or Cancel, Escape or the close button;
// shown tells whether the window could be made at all.
bool RunForm(Form& form, bool* shown = nullptr) {
    if (shown) *shown = false;
    // A quit signal that came before the window ends the dialog as one
    // that comes while it is up does.
    if (HostWindow_QuitSignalled()) {
        if (shown) *shown = true;
        return false;
    }
    FormWindow window(form);
    if (!window.Open(true)) return false;
    if (shown) *shown = true;
    for (;;) {
        // Woken now and then to see whether a quit signal came: it ends
        // the dialog as Cancel does.
        if (HostWindow_QuitSignalled()) return false;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, kQuitCheckMilliseconds) == 0) continue;
        if (e.type == SDL_QUIT) {
            if (form.closeCancels) return false;
            continue;
        }
        if (window.Take(e)) return window.Ok();
    }
}

bool RunFormShown(Form& form) {
    bool shown = false;
    RunForm(form, &shown);
    return shown;
}

// The boxes' sizes after their templates (dialog units at 1.5 pixels):
// the window, the text's left edge and its width.
constexpr int kTextLeft = 25;
constexpr int kInputWidth = 478, kInputTextWidth = 372;
constexpr int kQuestionWidth = 478, kQuestionTextWidth = 429;
constexpr int kMessageWidth = 474, kMessageTextWidth = 418;

// SDL's own box breaks lines only at line feeds: the text goes to it laid
// out in the width its template gives.
std::string LaidOut(const std::string& text, int width) {
    std::string out;
    for (const std::string& line : HostDialog_LayOutText(text, width))
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

// The forms of the boxes, after their templates.
Form MessageForm(const char* caption, const std::string& text) {
    Form form;
    form.caption = Text(caption);
    form.text = text;
    form.width = kMessageWidth;
    form.textLeft = kTextLeft;
    form.textWidth = kMessageTextWidth;
    form.cancelLabel.clear();
    return form;
}
// Only its two buttons close it.
Form QuestionForm(const char* caption, const std::string& text) {
    Form form;
    form.caption = Text(caption);
    form.text = text;
    form.width = kQuestionWidth;
    form.textLeft = kTextLeft;
    form.textWidth = kQuestionTextWidth;
    form.centred = true;
    form.okLabel = "Yes";
    form.cancelLabel = "No";
    form.closeCancels = false;
    return form;
}
Form InputForm(const char* caption, const char* prompt, const char* value) {
    Form form;
    form.caption = Text(caption);
    form.text = WithoutCarriageReturns(Text(prompt));
    form.width = kInputWidth;
    form.textLeft = kTextLeft;
    form.textWidth = kInputTextWidth;
    form.fields.push_back(Field{"", Text(value), false, {}});
    return form;
}
Form LoginForm(const char* caption, const char* user, const char* password) {
    Form form;
    form.caption = Text(caption);
    form.fields.push_back(Field{"Username", Text(user), false, {}});
    form.fields.push_back(Field{"Password", Text(password), true, {}});
    return form;
}

// An answer as its dialog hands it back: the typed text cut to the
// input's limit, nothing of it after Cancel.
HostDialogAnswer Handed(HostDialogKind kind, const HostDialogAnswer& given) {
    HostDialogAnswer answer;
    answer.ok = given.ok;
    if (!given.ok) return answer;
    if (kind == HOSTDIALOG_INPUT) answer.text = CutToUnits(given.text, kHostDialogInputUnits);
    if (kind == HOSTDIALOG_LOGIN) {
        answer.text = given.text;
        answer.second = given.second;
    }
    return answer;
}

// What a form's fields say.
HostDialogAnswer FormAnswer(HostDialogKind kind, bool ok, const Form& form) {
    HostDialogAnswer answer;
    answer.ok = ok;
    if (!form.fields.empty()) answer.text = form.fields[0].text;
    if (form.fields.size() > 1) answer.second = form.fields[1].text;
    return Handed(kind, answer);
}

// --- the modeless dialog ----------------------------------------------------------------------------

// The events of the modeless dialog's window never reach the game's window
// (whose pump takes every event of the program): a filter takes them out
// of the event queue as they come, from any thread, into the dialog's own
// list, which the dialog reads at its poll.
std::atomic<uint32_t> g_routedWindow{0};
std::mutex g_routedLock;
std::vector<SDL_Event> g_routed;
SDL_EventFilter g_otherFilter = nullptr;
void* g_otherFilterData = nullptr;

uint32_t WindowOf(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
    }
}

int RouteDialogEvents(void*, SDL_Event* e) {
    const uint32_t id = g_routedWindow.load();
    if (id != 0 && WindowOf(*e) == id) {
        const std::lock_guard<std::mutex> lock(g_routedLock);
        g_routed.push_back(*e);
        return 0;
    }
    return g_otherFilter != nullptr ? g_otherFilter(g_otherFilterData, e) : 1;
}

// SDL drops every queued event when its filter changes: they are taken out
// first and put back after, in their order, except those of the dialog's
// window, which the dialog takes while it is up and which go with it.
void SetFilterKeepingEvents(SDL_EventFilter filter, void* data, uint32_t dialog, bool dialogTakes) {
    std::vector<SDL_Event> pending;
    SDL_Event batch[64];
    for (int n; (n = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0;)
        pending.insert(pending.end(), batch, batch + n);
    SDL_SetEventFilter(filter, data);
    std::vector<SDL_Event> kept;
    for (const SDL_Event& e : pending) {
        if (WindowOf(e) != dialog) {
            kept.push_back(e);
        } else if (dialogTakes) {
            const std::lock_guard<std::mutex> lock(g_routedLock);
            g_routed.push_back(e);
        }
    }
    if (!kept.empty()) SDL_PeepEvents(kept.data(), static_cast<int>(kept.size()), SDL_ADDEVENT, 0, 0);
}

// The dialog that is up without waiting, or its answer when it needed
// nobody (or could not be shown).
struct Modeless {
    explicit Modeless(HostDialogKind k) : kind(k) {}
    ~Modeless() {
        if (window == nullptr) return;
        const uint32_t id = window->Id();
        // Closed while the filter still takes what the closing sends it.
        window.reset();
        if (id != 0) {
            SetFilterKeepingEvents(g_otherFilter, g_otherFilterData, id, false);
            g_routedWindow.store(0);
            const std::lock_guard<std::mutex> lock(g_routedLock);
            g_routed.clear();
        }
    }
    Modeless(const Modeless&) = delete;
    Modeless& operator=(const Modeless&) = delete;

    // Shows the form over its owner; false when it could not.
    bool Show() {
        window = std::make_unique<FormWindow>(form);
        if (!window->Open(false)) {
            window.reset();
            return false;
        }
        if (owner != nullptr) SDL_SetWindowModalFor(window->Native(), owner);
        SDL_GetEventFilter(&g_otherFilter, &g_otherFilterData);
        g_routedWindow.store(window->Id());
        SetFilterKeepingEvents(RouteDialogEvents, nullptr, window->Id(), true);
        return true;
    }
    // Feeds the window what came for it; true once it is answered.
    bool Feed() {
        SDL_PumpEvents();
        std::vector<SDL_Event> events;
        {
            const std::lock_guard<std::mutex> lock(g_routedLock);
            events.swap(g_routed);
        }
        for (const SDL_Event& e : events)
            if (window->Take(e)) {
                answer = FormAnswer(kind, window->Ok(), form);
                return answered = true;
            }
        return false;
    }

    HostDialogKind kind;
    Form form;
    SDL_Window* owner = nullptr;
    std::unique_ptr<FormWindow> window;
    bool answered = false;
    HostDialogAnswer answer;
};
// Never freed at exit: the game closes it before the video system ends.
Modeless* g_modeless = nullptr;

void CloseModeless() {
    delete g_modeless;
    g_modeless = nullptr;
}

} // namespace hostdialog

void HostDialog_SetHeadless(bool headless) {
    using namespace hostdialog;
    g_headless = headless;
}
void HostDialog_QueueAnswer(const HostDialogAnswer& answer) {
    using namespace hostdialog;
    g_answers.push_back(answer);
}
void HostDialog_ClearAnswers() {
    using namespace hostdialog;
    g_answers.clear();
}
int HostDialog_PendingAnswers() {
    using namespace hostdialog;
    return static_cast<int>(g_answers.size());
}
const std::vector<HostDialogShown>& HostDialog_Shown() {
    using namespace hostdialog;
    return g_shown;
}
void HostDialog_ClearShown() {
    using namespace hostdialog;
    g_shown.clear();
}
void HostDialog_SetResponder(HostDialogResponder responder) {
    using namespace hostdialog;
    g_responder = std::move(responder);
}

std::vector<std::string> HostDialog_WrapText(const std::string& text, int width,
                                             const std::function<int(uint32_t)>& advance) {
    using namespace hostdialog;
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t lf = text.find('\n', start);
        WrapPiece(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start), width,
                  advance, lines);
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    return lines;
}

std::vector<std::string> HostDialog_LayOutText(const std::string& text, int width) {
    using namespace hostdialog;
    const DialogFont font;
    return HostDialog_WrapText(text, width, [&](uint32_t c) { return font.Advance(c); });
}

int HostDialog_TextWidth(const std::string& text) {
    using namespace hostdialog;
    const DialogFont font;
    return font.Width(text);
}

bool HostDialog_ShowBox(const char* caption, const char* text) {
    using namespace hostdialog;
    if (!DisplayAvailable()) return false;
    VideoScope video;
    if (!video.Ok()) return false;
    const std::string message = WithoutCarriageReturns(Text(text));
    {
        // No window of the game is named: SDL places a box over a window
        // at twice that window's offset, off the screen's side.
        const DialogForks forks;
        const CHostBoxFocus focus(Text(caption).c_str());
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Text(caption).c_str(),
                                     LaidOut(message, kMessageTextWidth).c_str(), nullptr) == 0)
            return true;
    }
    // A quit signal ended SDL's box (DialogForks): the box was seen and is
    // answered, as a quit answers our own window.
    if (HostWindow_QuitSignalled()) return true;
    // SDL's box needs the X server's own fonts; without them our window
    // shows the text.
    Form form = MessageForm(caption, message);
    return RunFormShown(form);
}

void HostDialog_Message(const char* caption, const char* text) {
    using namespace hostdialog;
    HostDialogAnswer answer;
    if (Scripted(HOSTDIALOG_MESSAGE, caption, text, nullptr, answer)) {
        if (g_headless || !DisplayAvailable()) {
            std::fprintf(stderr, "%s\n", WithoutCarriageReturns(Text(text)).c_str());
            std::fflush(stderr);
        }
        return;
    }
    if (!HostDialog_ShowBox(caption, text)) {
        std::fprintf(stderr, "%s\n", WithoutCarriageReturns(Text(text)).c_str());
        std::fflush(stderr);
    }
}

bool HostDialog_Question(const char* caption, const char* text) {
    using namespace hostdialog;
    HostDialogAnswer answer;
    if (Scripted(HOSTDIALOG_QUESTION, caption, text, nullptr, answer)) return answer.ok;
    VideoScope video;
    if (!video.Ok()) return false;
    // Return presses Yes; no button answers Escape, and closing the box
    // (no button) shows it again.
    const SDL_MessageBoxButtonData buttons[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"}, {0, 0, "No"}};
    const std::string message = WithoutCarriageReturns(Text(text));
    const std::string shown = LaidOut(message, kQuestionTextWidth);
    const std::string title = Text(caption);
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = title.c_str();
    data.message = shown.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    for (;;) {
        int pressed = -1;
        const DialogForks forks;
        const CHostBoxFocus focus(title.c_str());
        if (SDL_ShowMessageBox(&data, &pressed) != 0) break;
        if (pressed >= 0) return pressed == 1;
    }
    Form form = QuestionForm(caption, message);
    return RunForm(form);
}

bool HostDialog_Input(const char* caption, const char* prompt, const char* value, std::string& text) {
    using namespace hostdialog;
    HostDialogAnswer answer;
    if (!Scripted(HOSTDIALOG_INPUT, caption, prompt, value, answer)) {
        Form form = InputForm(caption, prompt, value);
        answer.ok = RunForm(form);
        answer.text = form.fields[0].text;
    }
    text = answer.ok ? CutToUnits(answer.text, kHostDialogInputUnits) : std::string();
    return answer.ok;
}

bool HostDialog_Login(const char* caption, const char* user, const char* password, std::string& userOut,
                      std::string& passwordOut) {
    using namespace hostdialog;
    HostDialogAnswer answer;
    if (!Scripted(HOSTDIALOG_LOGIN, caption, "", user, answer)) {
        Form form = LoginForm(caption, user, password);
        answer.ok = RunForm(form);
        answer.text = form.fields[0].text;
        answer.second = form.fields[1].text;
    }
    userOut = answer.ok ? answer.text : std::string();
    passwordOut = answer.ok ? answer.second : std::string();
    return answer.ok;
}

namespace hostdialog {

// What stands at a path: nothing, a folder, or something else (a file).
enum class Standing { None, Folder, File };
Standing StandingAt(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return Standing::None;
    return S_ISDIR(st.st_mode) ? Standing::Folder : Standing::File;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool HasExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

} // namespace hostdialog

bool HostDialog_File(bool save, const char* caption, const char* patterns, const char* folder, const char* name,
                     const char* defaultExtension, std::string& path) {
    using namespace hostdialog;
    std::string at = Text(folder);
    std::string typed = Text(name);
    const std::string extension = Text(defaultExtension);
    path.clear();
    for (;;) {
        HostDialogAnswer answer;
        if (!Scripted(save ? HOSTDIALOG_SAVE : HOSTDIALOG_OPEN, caption, patterns, typed.c_str(), answer)) {
            Form form;
            form.caption = Text(caption);
            form.text = std::string(save ? "Save as" : "Open") + " (" + Text(patterns) + ")";
            if (!at.empty()) form.text += "\nIn: " + at;
            form.fields.push_back(Field{"", typed, false, {}});
            answer.ok = RunForm(form);
            answer.text = form.fields[0].text;
        }
        if (!answer.ok || answer.text.empty()) return false;
        std::string chosen = answer.text;
        // A relative answer is taken from the dialog's folder.
        if (chosen[0] != '/' && !at.empty()) chosen = (at.back() == '/' ? at : at + "/") + chosen;
        if (save && !extension.empty() && !HasExtension(chosen)) chosen += "." + extension;
        typed = answer.text;
        const Standing standing = StandingAt(chosen);
        // A folder is opened, as a file dialog does: asked again there.
        if (standing == Standing::Folder) {
            at = chosen;
            typed.clear();
            continue;
        }
        // The open dialog hands back only a file that is there; the save
        // dialog only a name in a folder that is there, and one that is
        // taken only once the player agreed to replace it.
        if (!save && standing == Standing::None) {
            HostDialog_Message(caption, (chosen + "\nFile not found.\nCheck the file name and try again.").c_str());
            continue;
        }
        if (save && StandingAt(FolderOf(chosen)) != Standing::Folder) {
            HostDialog_Message(caption, (chosen + "\nPath does not exist.\nCheck the path and try again.").c_str());
            continue;
        }
        if (save && standing == Standing::File &&
            !HostDialog_Question(caption, (chosen + " already exists.\nDo you want to replace it?").c_str()))
            continue;
        path = chosen;
        return true;
    }
}

void HostDialog_OpenModeless(HostDialogKind kind, const char* caption, const char* text, const char* value,
                             const char* second, void* owner) {
    using namespace hostdialog;
    CloseModeless();
    auto* dialog = new Modeless(kind);
    g_modeless = dialog;
    const bool message = kind == HOSTDIALOG_MESSAGE;
    // A message box that nobody has to close counts as seen: OK.
    if (Scripted(kind, caption, kind == HOSTDIALOG_LOGIN ? "" : text, value, dialog->answer)) {
        if (message && (g_headless || !DisplayAvailable())) {
            std::fprintf(stderr, "%s\n", WithoutCarriageReturns(Text(text)).c_str());
            std::fflush(stderr);
        }
        dialog->answer = message ? HostDialogAnswer{true, "", ""} : Handed(kind, dialog->answer);
        dialog->answered = true;
        return;
    }
    switch (kind) {
    case HOSTDIALOG_MESSAGE: dialog->form = MessageForm(caption, WithoutCarriageReturns(Text(text))); break;
    case HOSTDIALOG_QUESTION: dialog->form = QuestionForm(caption, WithoutCarriageReturns(Text(text))); break;
    case HOSTDIALOG_INPUT: dialog->form = InputForm(caption, text, value); break;
    default: dialog->form = LoginForm(caption, value, second); break;
    }
    dialog->owner = static_cast<SDL_Window*>(owner);
    // A quit on its way answers it as it answers a modal one, and a box
    // that cannot be shown is Cancel (a message goes to standard error).
    if (HostWindow_QuitSignalled() || !dialog->Show()) {
        dialog->answer = HostDialogAnswer{message, "", ""};
        dialog->answered = true;
        if (message && !HostWindow_QuitSignalled()) {
            std::fprintf(stderr, "%s\n", dialog->form.text.c_str());
            std::fflush(stderr);
        }
    }
}

bool HostDialog_PollModeless(HostDialogAnswer& answer) {
    using namespace hostdialog;
    if (g_modeless == nullptr) return false;
    if (!g_modeless->answered && !g_modeless->Feed()) return false;
    answer = g_modeless->answer;
    CloseModeless();
    return true;
}

bool HostDialog_ModelessAnswered() {
    using namespace hostdialog;
    return g_modeless != nullptr && g_modeless->answered;
}

void HostDialog_CloseModeless() {
    using namespace hostdialog;
    CloseModeless();
}
