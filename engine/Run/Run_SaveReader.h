// The checked reader of a saved game's sections: every read stops at the
// buffer's end and marks the whole read failed, with the first reason
// kept, so a load can check a buffer whole before it applies anything.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/Buffer/IBuffer.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_SaveValue.h"

struct SaveReader {
    explicit SaveReader(IBuffer* buffer) : b(buffer) {}
    IBuffer* b;
    bool ok = true;
    std::string why;

    void Fail(const std::string& reason) {
        if (ok) why = reason;
        ok = false;
    }
    int32_t S32() {
        int32_t v = 0;
        if (ok && !SaveBuffer_ReadS32(b, &v)) Fail("cut off");
        return v;
    }
    uint32_t U32() {
        uint32_t v = 0;
        if (ok && !SaveBuffer_ReadU32(b, &v)) Fail("cut off");
        return v;
    }
    float F32() {
        float v = 0.0f;
        if (ok && !SaveBuffer_ReadF32(b, &v)) Fail("cut off");
        return v;
    }
    double F64() {
        if (!ok) return 0.0;
        if (!b->Read(BUFFER_F64, &b->value)) {
            Fail("cut off");
            return 0.0;
        }
        return ScriptValue_ToReal(&b->value);
    }
    void S16() {
        if (ok && !b->Read(BUFFER_S16, &b->value)) Fail("cut off");
    }
    bool Bool() { return S32() > 0; }
    std::string Text() {
        if (!ok) return {};
        char* text = b->ReadString();
        if (text == nullptr) {
            Fail("cut off");
            return {};
        }
        std::string s(text);
        CString_Free(text);
        return s;
    }
    // A text that may be the null stand-in: false (and empty) for it.
    bool TextOrNull(std::string* out, const char* nullText) {
        const std::string text = Text();
        const bool isNull = ok && text == nullText;
        *out = isNull ? std::string() : text;
        return ok && !isNull;
    }
    // A count of records of at least minBytes each that the bytes left can hold.
    int32_t Count(int32_t minBytes, const char* what) {
        int32_t n = S32();
        if (ok && (n < 0 || n > SaveBuffer_BytesLeft(b) / minBytes)) Fail(std::string("bad ") + what + " count");
        return ok ? n : 0;
    }
};
