// LANG reader. The words after the header are E names, then L records of
// E + 2 words; both counts are checked against the chunk before any word
// is read, in 64 bits so no product can wrap.
#include "engine/Language/Language_Manager.h"

LanguageTables g_Languages;

void Language_Free() {
    g_Languages = LanguageTables();
}

bool Language_LoadChunk(const CChunk& chunk) {
    uint32_t l = 0, e = 0;
    if (!chunk.U32(4, l) || !chunk.U32(8, e)) return GameData_Fail(chunk, "the language header is short");
    Language_Free();
    if (static_cast<int32_t>(l) < 1 || static_cast<int32_t>(e) < 1) return true;
    const uint64_t words = 3 + uint64_t{e} + uint64_t{l} * (uint64_t{e} + 2);
    if (!chunk.Has(0, words * 4))
        return GameData_Fail(chunk, "%u languages of %u entries run past the chunk", l, e);
    auto text = [&](uint64_t word, const char*& out) {
        uint32_t offset = 0;
        chunk.U32(word * 4, offset);
        if (chunk.image.Text(offset, out)) return true;
        return GameData_Fail(chunk, "language word %llu names text outside the file",
                             static_cast<unsigned long long>(word));
    };
    LanguageTables t;
    t.languageCount = static_cast<int32_t>(l);
    t.entryCount = static_cast<int32_t>(e);
    t.entryNames.resize(e);
    for (uint32_t i = 0; i < e; ++i)
        if (!text(3 + uint64_t{i}, t.entryNames[i])) return false;
    t.languages.resize(l);
    for (uint32_t i = 0; i < l; ++i) {
        const uint64_t base = 3 + uint64_t{e} + uint64_t{i} * (uint64_t{e} + 2);
        LanguageRecord& r = t.languages[i];
        if (!text(base, r.name) || !text(base + 1, r.region)) return false;
        r.texts.resize(e);
        for (uint32_t k = 0; k < e; ++k)
            if (!text(base + 2 + k, r.texts[k])) return false;
    }
    t.current = 0;
    g_Languages = std::move(t);
    return true;
}
