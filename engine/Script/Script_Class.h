// Script resources: a named piece of game code callable by name or index.
// In compiled mode a script is bound to its entry of the compiled function
// table by its code index; in bytecode mode it gets a code entry.
//
// Must stay true: the code-or-text field is handed out as text only when it
// holds text; GetText always returns a new block the caller frees; a
// script entry or text stream that does not fit its data is refused, never
// read past its end.
#pragma once

#include <cstddef>
#include <cstdint>

struct CCode;
struct CompiledFunction;

// A script's source text as kept in memory: scrambled bytes holding a
// 32-bit length and the text.
class CScriptTextStream {
public:
    // Scrambles a copy of the text.
    static CScriptTextStream* FromText(const char* text);
    ~CScriptTextStream();
    // Unscrambles a copy and reads the length-prefixed text from it; null
    // when the stream is too short for the length it claims.
    char* ReadText() const;

private:
    uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
};

class CScript {
public:
    explicit CScript(const char* name, bool ownName = false);
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // A script-chunk entry {name offset, code index or text offset}, offsets
    // from the start of the image. False (and nothing changed) when the
    // entry or what it points at lies outside the image.
    bool Load(const uint8_t* entry, const uint8_t* image, size_t imageSize);
    bool Link();
    CCode* GetCode() const { return m_code; }
    // The script's source text in a new block that the caller frees with
    // MemoryManager::Release; the empty text when there is none.
    char* GetText() const;
    static void Delete(CScript* script);

    const char* Name() const { return m_name; }
    const CompiledFunction* CompiledEntry() const { return m_compiled; }
    int32_t CodeIndex() const { return m_holdsText ? -1 : m_codeIndex; }
    void SetCodeIndex(int32_t index);
    void SetExtra(int32_t extra) { m_extra = extra; }
    int32_t Extra() const { return m_extra; }
    void SetTextStream(CScriptTextStream* stream);

private:
    void ClearFields();

    CScriptTextStream* m_textStream = nullptr;
    CCode* m_code = nullptr;
    const CompiledFunction* m_compiled = nullptr;
    int32_t m_codeIndex = 0;
    char* m_text = nullptr;
    bool m_holdsText = false;
    const char* m_name = nullptr;
    bool m_ownsName = false;
    int32_t m_extra = 0;
};

// Whether the data file carried a code chunk (bytecode entries).
void Script_SetDataHasCodeChunk(bool has);
