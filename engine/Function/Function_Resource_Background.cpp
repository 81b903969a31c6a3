// The background resource built-ins (see Function_Resource_Background.h).
#include "engine/Function/Function_Resource_Background.h"

#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"

#include <cstring>
#include <memory>

namespace {

// Lets scripts query, make, change, save and preload backgrounds by index. A typical built-in
// unpacks its arguments through BuiltinArgs, resolves the index with Background_Get or
// Background_Exists, and leaves the real work to the background manager, the CBackground or the
// texture layer. The create built-ins add an empty background and store its index in result before
// they read their arguments, so an early return still answers that index. Prefetch and flush share
// one route from background to texture object. The table at the end ties script names to
// callbacks, and ResourceFunctions_RegisterBackgrounds hands it to Builtin_Register.
CBackground* BackgroundResourceArg(const ScriptValue* a) {
    return Background_Get(Arg_GetInt32(a, 0));
}

KK_BUILTIN(F_BackgroundExists) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Background_Exists(Arg_GetInt32(a, 0)) ? 1.0 : 0.0);
}

KK_BUILTIN(F_BackgroundName) {
    BuiltinArgs<1> a(argc, args);
    // The index goes to the manager unchecked, so the answer for a missing background is whatever
    // name Background_GetName gives for it.
    ScriptValue_SetString(&result, Background_GetName(Arg_GetInt32(a, 0)));
}

// expr is pasted in where the local b is in scope, so it must use exactly that name; it is
// evaluated only when b is not null. Flags are passed as 1 or 0, which keeps them apart from the
// -1 of a missing background.
#define BACKGROUND_RESOURCE_GETTER(fn, expr)                                                                    \
    KK_BUILTIN(fn) {                                                                                           \
        BuiltinArgs<1> a(argc, args);                                                                          \
        const CBackground* b = BackgroundResourceArg(a);                                                       \
        ScriptValue_SetReal(&result, b != nullptr ? static_cast<double>(expr) : -1.0);                        \
    }

BACKGROUND_RESOURCE_GETTER(F_BackgroundGetWidth, b->GetWidth())
BACKGROUND_RESOURCE_GETTER(F_BackgroundGetHeight, b->GetHeight())
BACKGROUND_RESOURCE_GETTER(F_BackgroundGetTransparent, b->GetTransparent() ? 1 : 0)
BACKGROUND_RESOURCE_GETTER(F_BackgroundGetSmooth, b->GetSmooth() ? 1 : 0)
BACKGROUND_RESOURCE_GETTER(F_BackgroundGetPreload, b->GetPreload() ? 1 : 0)

#undef BACKGROUND_RESOURCE_GETTER

KK_BUILTIN(F_BackgroundSetAlphaFromBackground) {
    BuiltinArgs<2> a(argc, args);
    CBackground* b = BackgroundResourceArg(a);
    const CBackground* source = Background_Get(Arg_GetInt32(a, 1));
    // Both backgrounds must exist; if either is missing the call changes nothing and reports
    // nothing. result is not written in either case.
    if (b != nullptr && source != nullptr) b->SetAlphaFromBackground(*source);
}

// Legacy counts add a preload flag after the registered arguments.
bool BackgroundPreloadArg(const ScriptValue* a, int argc, int at) {
    // at is the position just past the registered arguments. With at = 3, a call of 3 arguments
    // gives true without reading a[3], and a call of 4 takes the flag from a[3].
    return argc > at ? Arg_GetBool(a, at) : true;
}

// Arguments are read one statement each, first to last: inside one call's
// argument list the compiler would choose the order, and with two bad
// arguments that order decides which error is told.
struct BackgroundInts {
    // Five is the largest count a caller asks for (gradient and surface). A built-in that needs
    // more must enlarge this array first, since BackgroundReadInts does not check count against
    // it.
    int32_t v[5];
};
BackgroundInts BackgroundReadInts(const ScriptValue* a, int count) {
    // The braces zero all five values, so entries past count read as 0.
    BackgroundInts n{};
    for (int i = 0; i < count; ++i)
        n.v[i] = Arg_GetInt32(a, i);
    return n;
}

KK_BUILTIN(F_BackgroundCreateColour) {
    BuiltinArgs<4> a(argc, args);
    // The background is added before the arguments are read, so a bad argument is met with the
    // slot already in the table and its index already in result.
    const int32_t index = Background_AddEmpty();
    ScriptValue_SetReal(&result, index);
    const BackgroundInts n = BackgroundReadInts(a, 3);
    const bool preload = BackgroundPreloadArg(a, argc, 3);
    Background_Get(index)->CreateFromColour(n.v[0], n.v[1], n.v[2], preload);
}

KK_BUILTIN(F_BackgroundCreateGradient) {
    // Six is the registered count of 5 plus the optional preload flag, which sits at position 5.
    BuiltinArgs<6> a(argc, args);
    const int32_t index = Background_AddEmpty();
    ScriptValue_SetReal(&result, index);
    const BackgroundInts n = BackgroundReadInts(a, 5);
    const bool preload = BackgroundPreloadArg(a, argc, 5);
    Background_Get(index)->CreateGradient(n.v[0], n.v[1], n.v[2], n.v[3], n.v[4], preload);
}

// Copies w * h packed 32-bit pixels into a new bitmap. pixels must hold at least that many, and w
// and h must be positive; the caller checks both. Each factor is widened to size_t before
// multiplying, so the product is not formed in 32 bits: 64 by 32 gives 2048 pixels, 8192 bytes.
CBitmap32 BackgroundFromPixels(const uint32_t* pixels, int32_t w, int32_t h) {
    CBitmap32 bitmap = CBitmap32::CreateFilled(w, h, 0);
    std::memcpy(bitmap.Pixels().data(), pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return bitmap;
}

KK_BUILTIN(F_BackgroundCreateFromScreen) {
    BuiltinArgs<7> a(argc, args);
    const int32_t index = Background_AddEmpty();
    ScriptValue_SetReal(&result, index);
    const BackgroundInts r = BackgroundReadInts(a, 4);
    std::unique_ptr<GRScreenGrab> grab = GR_GrabScreenBitmap(r.v[0], r.v[1], r.v[2], r.v[3]);
    // The size comes from the grab itself, not from the requested rectangle. Null is tested first
    // because the other tests dereference grab, and the signs come before the casts because a
    // negative value cast to size_t turns huge. The last test guarantees that BackgroundFromPixels
    // reads no further than the grabbed pixels.
    if (grab == nullptr || grab->width <= 0 || grab->height <= 0 ||
        grab->pixels.size() != static_cast<size_t>(grab->width) * static_cast<size_t>(grab->height))
        return;
    // Any other argument count leaves the new background empty, with its index still in result.
    if (argc != 6 && argc != 7) return;
    // Flags that count above 0, as the sprite built-ins read theirs.
    const bool transparent = Arg_GetInt32(a, 4) > 0, smooth = Arg_GetInt32(a, 5) > 0;
    // The shorter form means no preload here, unlike BackgroundPreloadArg, where a missing flag
    // counts as true.
    const bool preload = argc == 7 && Arg_GetInt32(a, 6) > 0;
    // Alpha is kept only in the form without a preload argument, and only when transparent is off.
    // Six arguments with transparent 0 give preload false and keepAlpha true; adding a seventh
    // argument of 1 gives preload true and keepAlpha false.
    const bool keepAlpha = argc == 6 && !transparent;
    Background_Get(index)->CreateFromBitmap(BackgroundFromPixels(grab->pixels.data(), grab->width, grab->height),
                                            transparent, smooth, preload, keepAlpha);
}

KK_BUILTIN(F_BackgroundCreateFromSurface) {
    BuiltinArgs<8> a(argc, args);
    const int32_t index = Background_AddEmpty();
    ScriptValue_SetReal(&result, index);
    const BackgroundInts r = BackgroundReadInts(a, 5);
    // The five integers are the surface, two position values, then width and height; w and h are
    // used below both for the read and for the size check.
    const int32_t w = r.v[3], h = r.v[4];
    const std::vector<uint8_t> pixels = Surface_ReadPixels(r.v[0], r.v[1], r.v[2], w, h);
    // The pixels arrive as bytes, hence the factor 4: a 16 by 8 region must give 512 bytes. A read
    // that returns another amount, or a size of zero or less, ends here with the background still
    // empty.
    if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return;
    const bool transparent = Arg_GetBool(a, 5), smooth = Arg_GetBool(a, 6);
    const bool preload = BackgroundPreloadArg(a, argc, 7);
    CBitmap32 bitmap = CBitmap32::CreateFilled(w, h, 0);
    // The check above has proved pixels.size() equal to w * h * 4, so the copy fills exactly the w
    // by h pixels asked of CreateFilled.
    std::memcpy(bitmap.Pixels().data(), pixels.data(), pixels.size());
    // The last argument keeps alpha whenever transparent is off, whatever the argument count; the
    // screen version also looks at argc.
    Background_Get(index)->CreateFromBitmap(bitmap, transparent, smooth, preload, !transparent);
}

KK_BUILTIN(F_BackgroundAdd) {
    BuiltinArgs<4> a(argc, args);
    // name has to stay in scope until Background_Add returns, because only its character pointer
    // is passed on.
    TextArg name(a, 0);
    const bool removeBack = Arg_GetBool(a, 1);
    const bool smooth = Arg_GetBool(a, 2);
    const bool preload = BackgroundPreloadArg(a, argc, 3);
    ScriptValue_SetReal(&result, Background_Add(name.c_str(), removeBack, smooth, preload));
}

KK_BUILTIN(F_BackgroundReplace) {
    BuiltinArgs<5> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    // Checked before the name and flags are read, so a missing background is the error told even
    // when later arguments are bad too.
    if (!Background_Exists(index)) {
        Error_Report("Trying to replace non-existing background.", false);
        ScriptValue_SetReal(&result, 0.0);
        return;
    }
    // Positions are one higher than in F_BackgroundAdd, because argument 0 is the background to
    // replace: name at 1, flags at 2 and 3, preload at 4.
    TextArg name(a, 1);
    const bool removeBack = Arg_GetBool(a, 2);
    const bool smooth = Arg_GetBool(a, 3);
    const bool preload = BackgroundPreloadArg(a, argc, 4);
    const bool ok = Background_Replace(index, name.c_str(), removeBack, smooth, preload);
    ScriptValue_SetReal(&result, ok ? 1.0 : 0.0);
}

// Stands behind two names in the table, background_add_background and
// background_replace_background. It reads no argument, so one callback serves both counts.
KK_BUILTIN(F_BackgroundUnsupported) {
    g_ReleaseConsole->Output("unsupported function");
    ScriptValue_SetReal(&result, -1.0);
}

KK_BUILTIN(F_BackgroundDelete) {
    BuiltinArgs<1> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    if (!Background_Exists(index)) {
        Error_Report("Trying to delete non-existing background.", false);
        ScriptValue_SetReal(&result, 0.0);
        return;
    }
    // 0 stands for both a missing index and a failed deletion; only the missing index also reports
    // an error.
    ScriptValue_SetReal(&result, Background_Delete(index) ? 1.0 : 0.0);
}

KK_BUILTIN(F_BackgroundDuplicate) {
    BuiltinArgs<1> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    if (!Background_Exists(index)) {
        Error_Report("Trying to duplicate non-existing background.", false);
        // Success answers an index, so failure answers -1 and not the 0 that deletion uses.
        ScriptValue_SetReal(&result, -1.0);
        return;
    }
    ScriptValue_SetReal(&result, Background_Duplicate(index));
}

KK_BUILTIN(F_BackgroundAssign) {
    BuiltinArgs<2> a(argc, args);
    // Both indices are read here, first to last, and passed on in script order; Background_Assign
    // decides whether they are valid.
    const BackgroundInts n = BackgroundReadInts(a, 2);
    if (!Background_Assign(n.v[0], n.v[1])) Error_Report("Error assigning a background.", false);
}

KK_BUILTIN(F_BackgroundSave) {
    BuiltinArgs<2> a(argc, args);
    const CBackground* b = BackgroundResourceArg(a);
    TextArg name(a, 1);
    // One message covers a missing background and a null name; the name has already been read by
    // then.
    if (b == nullptr || name.c_str() == nullptr) {
        Error_Report("Trying to save non-existing background bitmap.", false);
        return;
    }
    const CBitmap32* bitmap = b->Bitmap();
    // A background can exist without a usable bitmap. That goes to the console as a note, not
    // through Error_Report, and no file is written.
    if (bitmap == nullptr || !bitmap->IsValid()) {
        g_ReleaseConsole->Output("background_save() failed - no bitmap data available\n");
        return;
    }
    // write_png_file keeps the name inside the save area.
    write_png_file(name.c_str(), reinterpret_cast<const uint8_t*>(bitmap->GetData().data()), bitmap->GetWidth(),
                   bitmap->GetHeight());
}

// The texture object a background draws from, or null.
GRTexture* BackgroundResidencyTexture(CBackground* b) {
    // The value is either a handle to a texture page entry or a texture id of its own. For a page
    // entry the id is taken from e->texture; otherwise v itself is looked up.
    const int64_t v = b->GetTexture();
    const TPageEntry* e = TPE_FromHandle(v);
    const TextureEntry* t = Texture_GetEntry(e != nullptr ? e->texture : v);
    return t != nullptr ? t->object : nullptr;
}

void BackgroundResidency(CBackground* b, bool flush) {
    // A background without a texture object is passed over silently, and the callers still count
    // it as handled.
    if (GRTexture* t = BackgroundResidencyTexture(b)) {
        if (flush) {
            Texture_Flush(t);
        } else {
            Texture_Prefetch(t);
        }
    }
}

void BackgroundResidencyOne(ScriptValue& result, const ScriptValue* a, bool flush) {
    // Both paths below overwrite this with 0, including the one for a missing background, so -1
    // remains only if reading the argument does not come back here.
    ScriptValue_SetReal(&result, -1.0);
    const int32_t index = Arg_GetInt32(a, 0);
    CBackground* b = Background_Get(index);
    if (b == nullptr) {
        g_ReleaseConsole->Output(flush ? "background_flush: Background id %d not found\n"
                                     : "background_prefetch: Background id %d not found\n",
                               index);
        ScriptValue_SetReal(&result, 0.0);
        return;
    }
    // Runs before the texture is flushed, so that vertices batched so far are dealt with first.
    // Prefetching takes nothing away and skips this.
    if (flush) VertexBuilder_Flush();
    BackgroundResidency(b, flush);
    ScriptValue_SetReal(&result, 0.0);
}

void BackgroundResidencyMulti(ScriptValue& result, const ScriptValue* a, bool flush) {
    ScriptValue_SetReal(&result, -1.0);
    const char* what = flush ? "background_flush_multi" : "background_prefetch_multi";
    const ScriptValue& list = a[0];
    // The kind is tested first, so arr is looked at only for an array value. This return and the
    // next leave the -1 set above.
    if (list.Kind() != VALUE_ARRAY || list.arr == nullptr) {
        g_ReleaseConsole->Output("%s: argument is not an array\n", what);
        return;
    }
    if (list.arr->rowCount != 1) {
        g_ReleaseConsole->Output("%s: array parameter invalid\n", what);
        return;
    }
    // Once for the whole list is enough, since the loop itself adds no vertices.
    if (flush) VertexBuilder_Flush();
    const ScriptArrayRow& row = list.arr->rows[0];
    for (int32_t i = 0; i < row.count; ++i) {
        const ScriptValue& entry = row.elements[i];
        // A bad entry is named on the console and skipped, and the rest still run. With only
        // background 3 present, the list 3, "x", 99 handles 3, reports entry 1 as a wrong type and
        // id 99 as not found, and answers 0. An empty row answers 0 as well.
        if (entry.Kind() != VALUE_REAL) {
            g_ReleaseConsole->Output("%s: array entry %d has wrong type\n", what, i);
            continue;
        }
        const int32_t index = ScriptValue_ToInt32(&entry);
        CBackground* b = Background_Get(index);
        if (b == nullptr) {
            g_ReleaseConsole->Output("%s: Background id %d not found\n", what, index);
            continue;
        }
        BackgroundResidency(b, flush);
    }
    ScriptValue_SetReal(&result, 0.0);
}

KK_BUILTIN(F_BackgroundPrefetch) {
    BuiltinArgs<1> a(argc, args);
    BackgroundResidencyOne(result, a, false);
}
KK_BUILTIN(F_BackgroundFlush) {
    BuiltinArgs<1> a(argc, args);
    BackgroundResidencyOne(result, a, true);
}
KK_BUILTIN(F_BackgroundPrefetchMulti) {
    BuiltinArgs<1> a(argc, args);
    BackgroundResidencyMulti(result, a, false);
}
KK_BUILTIN(F_BackgroundFlushMulti) {
    BuiltinArgs<1> a(argc, args);
    BackgroundResidencyMulti(result, a, true);
}

struct BackgroundResourceEntry {
    const char* name;
    BuiltinCallback callback;
    // The registered count, without the optional preload flag; the callbacks that accept the flag
    // size their BuiltinArgs one larger.
    int32_t argc;
};

// Registration follows this order. Some callbacks appear twice under two spellings or names, such
// as color and colour, so a change to one of them affects both.
const BackgroundResourceEntry kBackgroundResourceBuiltins[] = {
    {"background_name", F_BackgroundName, 1},
    {"background_exists", F_BackgroundExists, 1},
    {"background_get_name", F_BackgroundName, 1},
    {"background_get_width", F_BackgroundGetWidth, 1},
    {"background_get_height", F_BackgroundGetHeight, 1},
    {"background_get_transparent", F_BackgroundGetTransparent, 1},
    {"background_get_smooth", F_BackgroundGetSmooth, 1},
    {"background_get_preload", F_BackgroundGetPreload, 1},
    {"background_set_alpha_from_background", F_BackgroundSetAlphaFromBackground, 2},
    {"background_create_color", F_BackgroundCreateColour, 3},
    {"background_create_colour", F_BackgroundCreateColour, 3},
    {"background_replace", F_BackgroundReplace, 4},
    {"background_create_from_screen", F_BackgroundCreateFromScreen, 6},
    {"background_create_from_surface", F_BackgroundCreateFromSurface, 7},
    {"background_create_gradient", F_BackgroundCreateGradient, 5},
    {"background_add", F_BackgroundAdd, 3},
    {"background_add_background", F_BackgroundUnsupported, 1},
    {"background_replace_background", F_BackgroundUnsupported, 2},
    {"background_delete", F_BackgroundDelete, 1},
    {"background_duplicate", F_BackgroundDuplicate, 1},
    {"background_assign", F_BackgroundAssign, 2},
    {"background_save", F_BackgroundSave, 2},
    {"background_prefetch", F_BackgroundPrefetch, 1},
    {"background_prefetch_multi", F_BackgroundPrefetchMulti, 1},
    {"background_flush", F_BackgroundFlush, 1},
    {"background_flush_multi", F_BackgroundFlushMulti, 1},
};

} // namespace

void ResourceFunctions_RegisterBackgrounds() {
    for (const BackgroundResourceEntry& e : kBackgroundResourceBuiltins)
        Builtin_Register(e.name, e.callback, e.argc);
}
