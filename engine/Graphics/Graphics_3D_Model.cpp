// 3-D models: the table, drawing through the recorder, the text form and
// the d3d_model built-ins.
#include "engine/Graphics/Graphics_3D_Model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Buffer/Buffer_Core.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Legacy3D.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/GraphicsRecorder.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Support/LoadSave.h"

namespace {

// Keeps 3-D models as lists of numbered drawing commands and turns them into geometry when they
// are drawn. The d3d_model built-ins append commands to a model found by its index in a shared
// table. A draw runs those commands through the GR3D calls into a recorder node held for the given
// texture, then replays that node at the wanted position. Saving and loading carry the same
// commands as text, so these codes are part of the stored format and must keep their numbers.
// Writer, loader, argument reader and replay must all agree with Model3D_IsIntegerParam on which
// union member a parameter uses.
enum Model3DCode : int32_t {
    kModelBegin = 0,
    kModelEnd = 1,
    kModelVertex = 2,
    kModelVertexColour = 3,
    kModelVertexTexture = 4,
    kModelVertexTextureColour = 5,
    kModelVertexNormal = 6,
    kModelVertexNormalColour = 7,
    kModelVertexNormalTexture = 8,
    kModelVertexNormalTextureColour = 9,
    kModelBlock = 10,
    kModelCylinder = 11,
    kModelCone = 12,
    kModelEllipsoid = 13,
    kModelWall = 14,
    kModelFloor = 15,
};

// The loader compares the whole first line with this, so "100 " with a trailing space is refused.
// Model3D_SaveToBuffer writes its own literal "100\n", which has to change together with this one.
constexpr const char* kModel3DVersionLine = "100";

// The position in the vector is the index scripts hold, and a null entry is a free slot. Being a
// function-local static, the table is built on first use.
std::vector<std::unique_ptr<Model3D>>& Model3DTable() {
    static std::vector<std::unique_ptr<Model3D>> table;
    return table;
}

// A float truncated to a 32-bit integer without leaving the range (a model
// file may hold any number).
int32_t Model3DTruncate(float value) {
    // NaN is the one value that differs from itself. It has to go first, because both range tests
    // below are false for it and the cast would then be undefined.
    if (!(value == value)) return 0;
    // As a float, 2147483647 rounds up to 2147483648, so the test catches everything from 2^31
    // upwards. The largest float below that is 2147483520, which the cast can hold.
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Rounds to nearest before the clamp, with halves going to the even neighbour in the default
// rounding mode: 3.9999 gives 4, where truncation alone would give 3, and 2.5 gives 2.
int32_t Model3DRound(float value) {
    return Model3DTruncate(std::nearbyint(value));
}

// Valid just for parameters that Model3D_IsIntegerParam does not name; the others hold an integer
// in the same union and are read through .i.
float Model3DF(const Model3DCommand& c, int i) {
    return c.p[i].f;
}

// Issues the one GR3D call a command stands for; Model3D_Draw makes its new node the active
// recorder first, so that the call is recorded there. The texture is not part of the command: it
// comes from the draw, and goes to the primitive begin and the solids, while the vertex calls take
// none. The indices read through .i here must match Model3D_IsIntegerParam, or a float's bits
// would be taken for a colour or a count.
void Model3DReplay(const Model3DCommand& c, int64_t texture) {
    switch (c.code) {
    // The primitive kind is stored as a float, like the other parameters of this code, and becomes
    // an integer again here.
    case kModelBegin: GR3D_PrimitiveBegin(Model3DRound(Model3DF(c, 0)), texture); break;
    case kModelEnd: GR3D_PrimitiveEnd(); break;
    case kModelVertex: GR3D_Vertex(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2)); break;
    case kModelVertexColour:
        GR3D_VertexColour(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), static_cast<uint32_t>(c.p[3].i), Model3DF(c, 4));
        break;
    case kModelVertexTexture: GR3D_VertexTexture(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4)); break;
    case kModelVertexTextureColour:
        GR3D_VertexTextureColour(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), static_cast<uint32_t>(c.p[5].i),
                                 Model3DF(c, 6));
        break;
    case kModelVertexNormal: GR3D_VertexNormal(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), Model3DF(c, 5)); break;
    case kModelVertexNormalColour:
        GR3D_VertexNormalColour(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), Model3DF(c, 5),
                                static_cast<uint32_t>(c.p[6].i), Model3DF(c, 7));
        break;
    case kModelVertexNormalTexture:
        GR3D_VertexNormalTexture(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), Model3DF(c, 5), Model3DF(c, 6), Model3DF(c, 7));
        break;
    case kModelVertexNormalTextureColour:
        GR3D_VertexNormalTextureColour(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), Model3DF(c, 5), Model3DF(c, 6), Model3DF(c, 7),
                                       static_cast<uint32_t>(c.p[8].i), Model3DF(c, 9));
        break;
    case kModelBlock:
        GR3D_DrawBlock(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), Model3DF(c, 5), texture, Model3DF(c, 6), Model3DF(c, 7));
        break;
    case kModelCylinder:
        GR3D_DrawCylinder(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), Model3DF(c, 5), texture, Model3DF(c, 6), Model3DF(c, 7),
                          c.p[8].i != 0, c.p[9].i);
        break;
    case kModelCone:
        GR3D_DrawCone(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), Model3DF(c, 5), texture, Model3DF(c, 6), Model3DF(c, 7),
                      c.p[8].i != 0, c.p[9].i);
        break;
    case kModelEllipsoid:
        GR3D_DrawEllipsoid(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), Model3DF(c, 5), texture, Model3DF(c, 6), Model3DF(c, 7),
                           c.p[8].i);
        break;
    case kModelWall:
        GR3D_DrawWall(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), Model3DF(c, 5), texture, Model3DF(c, 6), Model3DF(c, 7));
        break;
    case kModelFloor:
        GR3D_DrawFloor(Model3DF(c, 0), Model3DF(c, 1), Model3DF(c, 2), Model3DF(c, 3), Model3DF(c, 4), Model3DF(c, 5), texture, Model3DF(c, 6), Model3DF(c, 7));
        break;
    default: break; // codes above 15 are skipped
    }
}

// True for the vertex forms that carry no colour of their own and for the six solids. Model3D_Draw
// uses it to decide whether a recorded node depends on the current draw colour. A new command code
// without a colour parameter has to be added here, or its node would keep the colour it was
// recorded with.
bool Model3DTakesDrawColour(int32_t code) {
    return code == kModelVertex || code == kModelVertexTexture || code == kModelVertexNormal ||
           code == kModelVertexNormalTexture || (code >= kModelBlock && code <= kModelFloor);
}

// Resolves the texture argument in a fixed order: -1 is no texture, then a live texture index,
// then a page entry handle that leads to the entry's texture. Null is also the answer when none of
// these fits.
GRTexture* Model3DTextureObject(int64_t texture) {
    if (texture == -1) return nullptr;
    if (Texture_Exists(texture)) return Texture_GetTexture(texture);
    const TPageEntry* entry = TPE_FromHandle(texture);
    return entry != nullptr ? Texture_GetTexture(entry->texture) : nullptr;
}

// Whether a node recorded for this texture may still be replayed: the
// texture object it draws with must still be the one it remembered. That
// holds for a page entry too, whose texture is freed with its background,
// font or added sprite while the entry lives on: replaying such a node
// would draw with a freed texture object.
bool Model3DNodeValid(const RecorderNode& node, int64_t texture) {
    if (texture == -1) return true;
    // Up to 16384 a value must name a live texture, or the node is stale whatever a page entry
    // lookup would find. Larger values are judged by the object comparison below alone.
    if (texture <= 16384 && !Texture_Exists(texture)) return false;
    const GRTexture* now = Model3DTextureObject(texture);
    // The remembered pointer is compared but not followed, since its object may be gone. A new
    // texture can be allocated at the same address, so equal pointers are not enough and the
    // serial has to match too.
    return now == node.texture && (now == nullptr || now->serial == node.textureSerial);
}

// One line of a command: "%d" or "%d " then the ten parameters, in one of
// the two number formats.
void Model3DFormatLine(std::string& out, const Model3DCommand& c, bool bufferForm) {
    char text[64];
    std::snprintf(text, sizeof text, "%d", c.code);
    out += text;
    for (int i = 0; i < 10; ++i) {
        // Integers are widened to double and printed with decimals as well, so a colour of 255 is
        // written as 255.0000. They come back through strtof, which holds whole numbers exactly up
        // to 16777216; 16777217 would return as 16777216.
        const double value = Model3D_IsIntegerParam(c.code, i) ? static_cast<double>(c.p[i].i)
                                                               : static_cast<double>(c.p[i].f);
        // A float prints in at most about 50 characters with four decimals.
        char number[96];
        // Both formats start with a space, which separates the numbers even when one fills its ten
        // columns. 1.5 becomes " 1.5000" in a buffer and the same digits padded to ten columns in
        // a file; the reader skips white space and takes either. Four decimals are all that is
        // kept, so 0.00004 is saved as zero.
        std::snprintf(number, sizeof number, bufferForm ? " %.4f" : " %10.4f", value);
        out += number;
    }
    out += '\n';
}

// --- reading the text form ---------------------------------------------------------------------------

struct Model3DStream {
    const char* data;
    size_t size;
    size_t pos = 0;
};

bool Model3DIsLineEnd(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

// Skips any run of line ends; the line runs to the next line end or the end
// of the data. False when no characters are left.
bool Model3D_ReadLine(Model3DStream& s, std::string& line) {
    // Skipping the whole run makes CR LF count as one line end and drops blank lines, so an empty
    // line cannot stand for a missing command. For "100\r\n\r\n2" the first call gives "100" and
    // the second "2".
    while (s.pos < s.size && Model3DIsLineEnd(s.data[s.pos]))
        ++s.pos;
    const size_t start = s.pos;
    while (s.pos < s.size && !Model3DIsLineEnd(s.data[s.pos]))
        ++s.pos;
    line.assign(s.data + start, s.pos - start);
    return !line.empty();
}

// A signed decimal integer after leading white space, up to the first
// character that is not a digit; 0 when there is none. Clamped to 32 bits.
int32_t Model3DReadCount(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\v' || line[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    int64_t value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10 + (line[i] - '0');
        // Pins the value one above INT32_MAX as soon as it passes it. Further digits then multiply
        // a bounded number, so the 64-bit value cannot overflow however long the line is.
        if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    // The pinned value is 2147483648, so 99999999999 ends as 2147483647, and with a minus sign as
    // exactly -2147483648.
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// The code and up to ten numbers, each after optional white space, as a
// "%d %f ..." scan reads them: reading stops at the first that is not a
// number. False when the line has no code.
bool Model3DParseLine(const std::string& line, int32_t& code, float values[10]) {
    // The line holds no NUL inside, since NUL ends a line, so the C string functions see all of it
    // and stop at its end.
    const char* p = line.c_str();
    char* end = nullptr;
    const long long c = std::strtoll(p, &end, 10);
    // strtoll leaves end at the start when it found no digits. That is how a line without a code
    // is told apart from one whose code is 0.
    if (end == p) return false;
    code = c > INT32_MAX ? INT32_MAX : c < INT32_MIN ? INT32_MIN : static_cast<int32_t>(c);
    p = end;
    for (int i = 0; i < 10; ++i) {
        const float v = std::strtof(p, &end);
        // Entries of values from this point on are left as the caller passed them. Stopping here
        // also means that text after the last readable number is ignored.
        if (end == p) break;
        values[i] = v;
        p = end;
    }
    return true;
}

// Does nothing while there is no debug console. The text is a format string and must contain
// exactly one %s, for the name.
void Model3DDebugPrint(const char* text, const char* name) {
    if (g_DebugConsole != nullptr) g_DebugConsole->Output(text, name);
}

} // namespace

// --- the table ----------------------------------------------------------------------------------------

Model3D::Model3D() = default;
// Defined here because the header only forward-declares RecorderNode, and deleting the nodes
// through unique_ptr needs the complete type. Defaulting it in the header would break files that
// include just the header.
Model3D::~Model3D() = default;

// Decides which union member holds a parameter, for saving, loading and reading script arguments
// alike. For code 9, index 8 is the integer colour and the other nine are floats. A code outside
// the table has floats throughout, so a loaded command with an unknown code can still be stored
// and saved again.
bool Model3D_IsIntegerParam(int32_t code, int index) {
    switch (code) {
    case kModelVertexColour: return index == 3;
    case kModelVertexTextureColour: return index == 5;
    case kModelVertexNormalColour: return index == 6;
    case kModelVertexNormalTextureColour: return index == 8;
    case kModelCylinder:
    case kModelCone: return index == 8 || index == 9;
    case kModelEllipsoid: return index == 8;
    default: return false;
    }
}

// Takes the lowest free slot before growing: with models 0, 1 and 2 and model 1 destroyed, the
// next index is 1. An index kept by a script after a destroy can therefore come to name a newer
// model.
int32_t Model3D_Create() {
    auto& table = Model3DTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i]) {
            table[i] = std::make_unique<Model3D>();
            return static_cast<int32_t>(i);
        }
    }
    // Grows by at least 16 slots at a time. Growth moves the unique_ptrs but not the models, so a
    // Model3D pointer obtained earlier stays valid.
    if (table.size() == table.capacity()) table.reserve(table.size() + 16);
    table.push_back(std::make_unique<Model3D>());
    return static_cast<int32_t>(table.size() - 1);
}

// The table keeps ownership; the pointer is good until the model is destroyed or the table reset.
// A destroyed slot gives null just as an index out of range does.
Model3D* Model3D_Get(int32_t index) {
    auto& table = Model3DTable();
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
    return table[static_cast<size_t>(index)].get();
}

void Model3D_Destroy(int32_t index) {
    Model3D* model = Model3D_Get(index);
    if (model == nullptr) return;
    Model3D_Clear(*model);
    // The slot is emptied, not erased, because erasing would shift the models behind it and change
    // the indices scripts hold.
    Model3DTable()[static_cast<size_t>(index)].reset();
}

// Commands and nodes go together: a node left behind would go on drawing the geometry of commands
// that no longer exist.
void Model3D_Clear(Model3D& model) {
    model.commands.clear();
    model.nodes.clear();
}

void Model3D_ResetTable() {
    Model3DTable().clear();
}

void Model3D_AddCommand(Model3D& model, const Model3DCommand& command) {
    model.commands.push_back(command);
}

// Looks for the node recorded with this texture argument, records one if there is none or it is
// stale, and replays it at x, y, z. The position is not part of the recording, so one node serves
// the model at many places. A model holds at most one node for a texture argument.
void Model3D_Draw(Model3D& model, float x, float y, float z, int64_t texture) {
    // The lowest bit is cleared so that no colour can equal 1, the mark for a node that does not
    // use the draw colour. 0xFFFFFF, for example, becomes 0xFFFFFE.
    const uint32_t drawColour = Draw_GetPackedColour() & ~1u;
    RecorderNode* node = nullptr;
    for (auto it = model.nodes.begin(); it != model.nodes.end(); ++it) {
        if ((*it)->textureArg != texture) continue;
        if (Model3DNodeValid(**it, texture)) {
            node = it->get();
            // A node marked 1 is left alone, as its vertices carry their own colours. Any other
            // node is recoloured when the draw colour has changed since, which saves recording it
            // again.
            if (node->colourMark != 1 && node->colourMark != static_cast<int32_t>(drawColour))
                node->Recolour(drawColour);
        } else {
            // The index now stands for another texture: record afresh.
            model.nodes.erase(it);
        }
        // Needed after the erase above, which invalidates the iterator. After a match nothing is
        // lost by stopping, because no second node has the same texture argument.
        break;
    }
    if (node == nullptr) {
        auto made = std::make_unique<RecorderNode>();
        node = made.get();
        node->colourMark = static_cast<int32_t>(drawColour);
        node->textureArg = texture;
        node->texture = Model3DTextureObject(texture);
        // Texture object and serial are remembered together for Model3DNodeValid to compare at the
        // next draw; without a texture the serial is 0 and is not looked at.
        node->textureSerial = node->texture != nullptr ? node->texture->serial : 0;
        // Moving the unique_ptr into the vector does not move the node itself, so the raw pointer
        // taken above remains usable.
        model.nodes.push_back(std::move(made));
        // Another recording may already be in progress. It is remembered here and made active
        // again once the commands have run.
        RecorderNode* outer = Recorder_Active();
        Recorder_SetActive(node);
        bool tookDrawColour = false;
        for (const Model3DCommand& c : model.commands) {
            Model3DReplay(c, texture);
            tookDrawColour = tookDrawColour || Model3DTakesDrawColour(c.code);
        }
        // Set when no command depended on the draw colour, as in a model built from
        // d3d_model_vertex_colour calls alone. An empty model gets the mark too.
        if (!tookDrawColour) node->colourMark = 1;
        // Must come before the replay below; otherwise this node would still be the active
        // recorder while it is being replayed.
        Recorder_SetActive(outer);
    }
    node->Replay(x, y, z);
}

// --- saving and loading -------------------------------------------------------------------------------

std::string Model3D_SaveText(const Model3D& model) {
    // Version and count come first, in the order the loader reads them. A model with one command
    // gives three lines: "100", "1" and the command.
    std::string text = std::string(kModel3DVersionLine) + "\n" + std::to_string(model.commands.size()) + "\n";
    for (const Model3DCommand& c : model.commands)
        Model3DFormatLine(text, c, false);
    return text;
}

bool Model3D_SaveToFile(const Model3D& model, const char* path) {
    if (path == nullptr || *path == '\0') return false;
    // Written whole beside the target and renamed into place.
    const std::string text = Model3D_SaveText(model);
    return LoadSave_WriteFileUTF8(path, text.data(), text.size());
}

bool Model3D_SaveToBuffer(const Model3D& model, int32_t index) {
    Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr) return false;
    bool whole = buffer->WriteString("100\n");
    // The write stands to the left of && so that it is made even after an earlier one failed; the
    // result then tells whether every write succeeded.
    whole = buffer->WriteString((std::to_string(model.commands.size()) + "\n").c_str()) && whole;
    std::string line;
    for (const Model3DCommand& c : model.commands) {
        line.clear();
        Model3DFormatLine(line, c, true);
        whole = buffer->WriteString(line.c_str()) && whole;
    }
    // Leaves the position at the start of the buffer. Model3D_LoadFromBuffer does not depend on
    // it, as it reads from Data() for UsedSize() bytes.
    buffer->Seek(BUFFER_SEEK_START, 0);
    return whole;
}

bool Model3D_LoadFromMemory(Model3D& model, const char* data, size_t size, std::string* error) {
    Model3D_Clear(model);
    // Clears the model again because commands before the bad line are already stored, and a failed
    // load must not leave part of a model behind.
    auto fail = [&](const std::string& why) {
        Model3D_Clear(model);
        if (error != nullptr) *error = why;
        return false;
    };
    // Null data is treated as zero bytes, which then fails at the version line whatever size was
    // passed.
    Model3DStream stream{data, data != nullptr ? size : 0};
    std::string line;
    if (!Model3D_ReadLine(stream, line) || line != kModel3DVersionLine)
        return fail("the first line is not the model format version \"100\"");
    const int32_t count = Model3D_ReadLine(stream, line) ? Model3DReadCount(line) : 0;
    // A missing, unreadable, zero or negative count is a valid empty model and not an error.
    if (count <= 0) return true;
    // A command line is at least two characters; the declared count alone
    // must not size the array.
    model.commands.reserve(std::min<size_t>(static_cast<size_t>(count), (size - stream.pos) / 2 + 1));
    // Lives outside the loop, so a line with fewer than ten numbers keeps the previous line's
    // values in the places it does not fill; on the first command those are 0.
    float values[10] = {};
    for (int32_t n = 0; n < count; ++n) {
        if (!Model3D_ReadLine(stream, line))
            return fail("the data ends after " + std::to_string(n) + " of " + std::to_string(count) + " commands");
        Model3DCommand c;
        // The code has to be known before the numbers are stored, since it decides which of them
        // become integers. Its range is not checked: a code such as 20 is kept, and skipped when
        // drawing.
        if (!Model3DParseLine(line, c.code, values))
            return fail("command " + std::to_string(n + 1) + " has no command code");
        for (int i = 0; i < 10; ++i) {
            if (Model3D_IsIntegerParam(c.code, i))
                c.p[i].i = Model3DTruncate(values[i]);
            else
                c.p[i].f = values[i];
        }
        model.commands.push_back(c);
    }
    return true;
}

// A file that cannot be read or holds no model says so on the debug
// console: d3d_model_load answers 1 for a file that exists, and
// d3d_model_load_buffer nothing, so without the line a broken model would
// pass for a loaded one that is empty.
bool Model3D_LoadFromFile(Model3D& model, const char* path) {
    // Cleared before the file is touched, so that a file that cannot be read also leaves the model
    // empty.
    Model3D_Clear(model);
    std::string bytes, error;
    if (path == nullptr || !LoadSave_ReadFileUTF8(path, bytes)) {
        Model3DDebugPrint("d3d_model_load - unable to read file %s\n", path != nullptr ? path : "");
        return false;
    }
    if (Model3D_LoadFromMemory(model, bytes.data(), bytes.size(), &error)) return true;
    if (g_DebugConsole != nullptr)
        g_DebugConsole->Output("d3d_model_load - %s is not a model file: %s\n", path, error.c_str());
    return false;
}

// An index that names no buffer still empties the model, but returns without a message; contents
// that are not a model are reported on the debug console.
bool Model3D_LoadFromBuffer(Model3D& model, int32_t index) {
    Model3D_Clear(model);
    const Buffer_Standard* buffer = Buffer_Get(index);
    if (buffer == nullptr) return false;
    std::string error;
    if (Model3D_LoadFromMemory(model, reinterpret_cast<const char*>(buffer->Data()),
                               static_cast<size_t>(buffer->UsedSize()), &error))
        return true;
    if (g_DebugConsole != nullptr)
        g_DebugConsole->Output("d3d_model_load_buffer - buffer %d holds no model: %s\n", index, error.c_str());
    return false;
}

// --- built-ins ----------------------------------------------------------------------------------------

namespace {

// Null for an index without a model. The built-ins that use it then return without an error.
Model3D* Model3DArg(const ScriptValue* args) {
    return Model3D_Get(Arg_GetInt32(args, 0));
}

// Adds a command of `code` whose parameters are arguments 1 .. count; the
// integer parameters are read as integers, the closed flag as a flag.
void Model3DAddFromArgs(const ScriptValue* a, int32_t code, int count) {
    Model3D* model = Model3DArg(a);
    if (model == nullptr) return;
    Model3DCommand c;
    c.code = code;
    // Argument 0 is the model, so parameter i comes from argument i + 1. For
    // d3d_model_vertex_colour, with count 5, argument 4 goes to p[3] as an integer and the rest
    // are floats. Parameters from count upwards keep the zero they were created with, and are
    // saved as zero.
    for (int i = 0; i < count; ++i) {
        if (!Model3D_IsIntegerParam(code, i))
            c.p[i].f = Arg_GetFloat(a, i + 1);
        else if ((code == kModelCylinder || code == kModelCone) && i == 8)
            c.p[i].i = Arg_GetBool(a, i + 1) ? 1 : 0;
        else
            c.p[i].i = Arg_GetInt32(a, i + 1);
    }
    Model3D_AddCommand(*model, c);
}

KK_BUILTIN(F_D3DModelCreate) {
    ScriptValue_SetReal(&result, Model3D_Create());
}
KK_BUILTIN(F_D3DModelDestroy) {
    BuiltinArgs<1> a(argc, args);
    Model3D_Destroy(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_D3DModelClear) {
    BuiltinArgs<1> a(argc, args);
    if (Model3D* model = Model3DArg(a)) Model3D_Clear(*model);
}
KK_BUILTIN(F_D3DModelDraw) {
    BuiltinArgs<5> a(argc, args);
    Model3D* model = Model3DArg(a);
    if (model == nullptr) return;
    // First to last, one statement each: inside one call's argument list
    // the compiler picks the order.
    const float x = Arg_GetFloat(a, 1);
    const float y = Arg_GetFloat(a, 2);
    const float z = Arg_GetFloat(a, 3);
    const int64_t texture = Arg_GetTextureValue(a, 4);
    Model3D_Draw(*model, x, y, z, texture);
}
KK_BUILTIN(F_D3DModelPrimitiveBegin) {
    BuiltinArgs<2> a(argc, args);
    Model3D* model = Model3DArg(a);
    if (model == nullptr) return;
    Model3DCommand c;
    c.code = kModelBegin;
    // Read as an integer but stored as a float, because code 0 has no integer parameters and the
    // replay reads p[0] through .f. Model3DAddFromArgs is bypassed for this reason: it would read
    // the argument itself as a float.
    c.p[0].f = static_cast<float>(Arg_GetInt32(a, 1));
    Model3D_AddCommand(*model, c);
}
KK_BUILTIN(F_D3DModelPrimitiveEnd) {
    BuiltinArgs<1> a(argc, args);
    // In this and the vertex and solid built-ins below, the count passed on is one less than the
    // number of script arguments, the model index being the one left out. It has to match both
    // BuiltinArgs and the table at the end.
    Model3DAddFromArgs(a, kModelEnd, 0);
}
KK_BUILTIN(F_D3DModelVertex) {
    BuiltinArgs<4> a(argc, args);
    Model3DAddFromArgs(a, kModelVertex, 3);
}
KK_BUILTIN(F_D3DModelVertexColour) {
    BuiltinArgs<6> a(argc, args);
    Model3DAddFromArgs(a, kModelVertexColour, 5);
}
KK_BUILTIN(F_D3DModelVertexTexture) {
    BuiltinArgs<6> a(argc, args);
    Model3DAddFromArgs(a, kModelVertexTexture, 5);
}
KK_BUILTIN(F_D3DModelVertexTextureColour) {
    BuiltinArgs<8> a(argc, args);
    Model3DAddFromArgs(a, kModelVertexTextureColour, 7);
}
KK_BUILTIN(F_D3DModelVertexNormal) {
    BuiltinArgs<7> a(argc, args);
    Model3DAddFromArgs(a, kModelVertexNormal, 6);
}
KK_BUILTIN(F_D3DModelVertexNormalColour) {
    BuiltinArgs<9> a(argc, args);
    Model3DAddFromArgs(a, kModelVertexNormalColour, 8);
}
KK_BUILTIN(F_D3DModelVertexNormalTexture) {
    BuiltinArgs<9> a(argc, args);
    Model3DAddFromArgs(a, kModelVertexNormalTexture, 8);
}
KK_BUILTIN(F_D3DModelVertexNormalTextureColour) {
    BuiltinArgs<11> a(argc, args);
    Model3DAddFromArgs(a, kModelVertexNormalTextureColour, 10);
}
KK_BUILTIN(F_D3DModelBlock) {
    BuiltinArgs<9> a(argc, args);
    Model3DAddFromArgs(a, kModelBlock, 8);
}
KK_BUILTIN(F_D3DModelCylinder) {
    BuiltinArgs<11> a(argc, args);
    Model3DAddFromArgs(a, kModelCylinder, 10);
}
KK_BUILTIN(F_D3DModelCone) {
    BuiltinArgs<11> a(argc, args);
    Model3DAddFromArgs(a, kModelCone, 10);
}
KK_BUILTIN(F_D3DModelEllipsoid) {
    BuiltinArgs<10> a(argc, args);
    Model3DAddFromArgs(a, kModelEllipsoid, 9);
}
KK_BUILTIN(F_D3DModelWall) {
    BuiltinArgs<9> a(argc, args);
    Model3DAddFromArgs(a, kModelWall, 8);
}
KK_BUILTIN(F_D3DModelFloor) {
    BuiltinArgs<9> a(argc, args);
    Model3DAddFromArgs(a, kModelFloor, 8);
}

KK_BUILTIN(F_D3DModelSave) {
    BuiltinArgs<2> a(argc, args);
    Model3D* model = Model3DArg(a);
    if (model == nullptr) return;
    const std::string name = Arg_GetString(a, 1);
    std::string path;
    LoadSave_SavePath(path, name.c_str());
    if (path.empty()) return; // a name outside the save area is refused
    // The directory is made ready before the write. The result of the write is dropped, so a
    // failed save is not reported to the script here.
    File_CreateDirectoryForPath(path.c_str());
    Model3D_SaveToFile(*model, path.c_str());
}
KK_BUILTIN(F_D3DModelSaveBuffer) {
    BuiltinArgs<2> a(argc, args);
    Model3D* model = Model3DArg(a);
    if (model == nullptr) return;
    Model3D_SaveToBuffer(*model, Arg_GetInt32(a, 1));
}
KK_BUILTIN(F_D3DModelLoad) {
    BuiltinArgs<2> a(argc, args);
    Model3D* model = Model3DArg(a);
    if (model == nullptr) return;
    const std::string name = Arg_GetString(a, 1);
    std::string path;
    // The save area is tried before the bundle, so a saved file takes the place of a bundled one
    // with the same name.
    if (LoadSave_SaveFileExists(name.c_str()))
        LoadSave_SavePath(path, name.c_str());
    else if (LoadSave_BundleFileExists(name.c_str()))
        LoadSave_BundlePath(path, name.c_str());
    // When neither place has the file, the answer is 0 and the model keeps its present commands.
    // Once a file is found, loading it replaces them.
    if (path.empty()) {
        Model3DDebugPrint("d3d_model_load - unable to find file %s\n", name.c_str());
        ScriptValue_SetReal(&result, 0.0);
        return;
    }
    Model3D_LoadFromFile(*model, path.c_str());
    ScriptValue_SetReal(&result, 1.0);
}
KK_BUILTIN(F_D3DModelLoadBuffer) {
    BuiltinArgs<2> a(argc, args);
    Model3D* model = Model3DArg(a);
    if (model == nullptr) return;
    if (g_DebugConsole != nullptr) g_DebugConsole->Output("Calling d3d_model_load_buffer");
    Model3D_LoadFromBuffer(*model, Arg_GetInt32(a, 1));
}

// Maps each script name to its function and argument count. The colour and color spellings share
// one function, and the count must equal the one that function gives to BuiltinArgs.
const GraphicsBuiltin kModel3DBuiltins[] = {
    {"d3d_model_create", F_D3DModelCreate, 0},
    {"d3d_model_destroy", F_D3DModelDestroy, 1},
    {"d3d_model_clear", F_D3DModelClear, 1},
    {"d3d_model_draw", F_D3DModelDraw, 5},
    {"d3d_model_primitive_begin", F_D3DModelPrimitiveBegin, 2},
    {"d3d_model_primitive_end", F_D3DModelPrimitiveEnd, 1},
    {"d3d_model_vertex", F_D3DModelVertex, 4},
    {"d3d_model_vertex_colour", F_D3DModelVertexColour, 6},
    {"d3d_model_vertex_color", F_D3DModelVertexColour, 6},
    {"d3d_model_vertex_texture", F_D3DModelVertexTexture, 6},
    {"d3d_model_vertex_texture_colour", F_D3DModelVertexTextureColour, 8},
    {"d3d_model_vertex_texture_color", F_D3DModelVertexTextureColour, 8},
    {"d3d_model_vertex_normal", F_D3DModelVertexNormal, 7},
    {"d3d_model_vertex_normal_colour", F_D3DModelVertexNormalColour, 9},
    {"d3d_model_vertex_normal_color", F_D3DModelVertexNormalColour, 9},
    {"d3d_model_vertex_normal_texture", F_D3DModelVertexNormalTexture, 9},
    {"d3d_model_vertex_normal_texture_colour", F_D3DModelVertexNormalTextureColour, 11},
    {"d3d_model_vertex_normal_texture_color", F_D3DModelVertexNormalTextureColour, 11},
    {"d3d_model_block", F_D3DModelBlock, 9},
    {"d3d_model_cylinder", F_D3DModelCylinder, 11},
    {"d3d_model_cone", F_D3DModelCone, 11},
    {"d3d_model_ellipsoid", F_D3DModelEllipsoid, 10},
    {"d3d_model_wall", F_D3DModelWall, 9},
    {"d3d_model_floor", F_D3DModelFloor, 9},
    {"d3d_model_save", F_D3DModelSave, 2},
    {"d3d_model_save_buffer", F_D3DModelSaveBuffer, 2},
    {"d3d_model_load", F_D3DModelLoad, 2},
    {"d3d_model_load_buffer", F_D3DModelLoadBuffer, 2},
};

} // namespace

GraphicsBuiltinList Model3D_Builtins() {
    return kModel3DBuiltins;
}
