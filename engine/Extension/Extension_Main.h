// Extension packages (EXTN chunk): files whose functions game code calls by
// name, bound at preparation to functions exported by libraries in the
// game folder, with initialisation and finalisation functions run at game
// start and end.
//
// What must stay true: call tables have max id + 1 entries and every id is
// checked against them; the engine maker's own package ("TaviGames") is
// dropped at preparation; a function whose library or symbol the
// external-call layer cannot find answers 0 to every call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Code/ScriptValue.h"
#include "engine/IO/GameData_Image.h"

struct CExtensionPackage;
class IniFile;

struct CExtensionConstant {
    std::string name;
    std::string value;
    const std::string& GetName() const { return name; }
    const std::string& GetValue() const { return value; }
};

// A new record has no texts, kind 0, argument count -1, and argument types
// and return type 2 (a number; 1 means text).
struct CExtensionFunction {
    static constexpr int32_t kMaxArguments = 16;
    std::string name;
    std::string externalName;
    int32_t id = 0;
    int32_t kind = 0;
    int32_t returnType = 2;
    int32_t argumentCount = -1;
    int32_t argumentTypes[kMaxArguments] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    CExtensionPackage* package = nullptr;

    void SetName(const std::string& text) { name = text; }
    void SetExternalName(const std::string& text) { externalName = text; }
    void SetId(int32_t v) { id = v; }
    void SetKind(int32_t v) { kind = v; }
    void SetArgCount(int32_t v) { argumentCount = v; }
    void SetReturnType(int32_t v) { returnType = v; }
    // Indices beyond 15 are ignored on write and read as 2.
    void SetArgType(int32_t i, int32_t type) {
        if (i >= 0 && i < kMaxArguments) argumentTypes[i] = type;
    }
    int32_t GetArgType(int32_t i) const { return (i >= 0 && i < kMaxArguments) ? argumentTypes[i] : 2; }
    int32_t ArgumentType(int32_t i) const { return GetArgType(i); }
    int32_t GetId() const { return id; }
    int32_t GetKind() const { return kind; }
    int32_t GetArgCount() const { return argumentCount; }
    int32_t GetReturnType() const { return returnType; }
    const std::string& GetExternalName() const { return externalName; }
};

// Resizing a record list deletes the records past the new count and fills
// new places with default records; a negative count is 0.
struct CExtensionFile {
    std::string fileName;
    std::string finalFunction;
    std::string initFunction;
    int32_t kind = 0;
    std::vector<CExtensionFunction> functions;
    std::vector<CExtensionConstant> constants;

    void SetFileName(const std::string& text) { fileName = text; }
    void SetInitFunction(const std::string& text) { initFunction = text; }
    void SetFinalFunction(const std::string& text) { finalFunction = text; }
    void SetKind(int32_t v) { kind = v; }
    const std::string& GetFileName() const { return fileName; }
    const std::string& GetInitFunction() const { return initFunction; }
    const std::string& GetFinalFunction() const { return finalFunction; }
    void SetFunctionCount(int32_t n) { functions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    int32_t GetFunctionCount() const { return static_cast<int32_t>(functions.size()); }
    CExtensionFunction* GetFunction(int32_t i) {
        return (i >= 0 && i < GetFunctionCount()) ? &functions[static_cast<size_t>(i)] : nullptr;
    }
    void SetConstantCount(int32_t n) { constants.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    int32_t GetConstantCount() const { return static_cast<int32_t>(constants.size()); }
    CExtensionConstant* GetConstant(int32_t i) {
        return (i >= 0 && i < GetConstantCount()) ? &constants[static_cast<size_t>(i)] : nullptr;
    }
};

struct CExtensionPackage {
    // Named "temp" and a random number below 999 until the loader names it.
    CExtensionPackage();
    std::string name;
    std::string text1;
    std::string text2;
    std::vector<CExtensionFile> files;

    void SetName(const std::string& text) { name = text; }
    void SetExtraText1(const std::string& text) { text1 = text; }
    void SetExtraText2(const std::string& text) { text2 = text; }
    const std::string& GetName() const { return name; }
    void SetFileCount(int32_t n) { files.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    int32_t GetFileCount() const { return static_cast<int32_t>(files.size()); }
    CExtensionFile* GetFile(int32_t i) {
        return (i >= 0 && i < GetFileCount()) ? &files[static_cast<size_t>(i)] : nullptr;
    }
    // The first function of that name, earlier files first; null when none.
    const CExtensionFunction* FindFunction(const char* name) const;
};

// Reads EXTN. The pass ignores the answer (false), except that broken data
// has set the load's error.
bool Extensions_LoadChunk(const CChunk& chunk);
void Extensions_Free();
bool Extension_Prepare();
int32_t Extension_FindFunction(const char* name);
bool Extension_Call(int32_t id, int argc, ScriptValue* args, ScriptValue& result);
// The entry of second-kind functions: the id lowered by 500000 goes back to
// Extension_Call, which refuses it, so nothing is called and the result is
// left as the caller prepared it.
bool Extension_CallStub(int32_t id, int argc, ScriptValue* args, ScriptValue& result);
// The runner's options INI, from which extension_get_string reads; null
// when none was read.
void Extension_SetOptions(const IniFile* ini);
void Extension_RegisterBuiltins();
bool Extension_RunInitFunctions();
bool Extension_RunFinalFunctions();

// For tests and the debugger.
int32_t Extension_PackageCount(); // slots, dropped packages included
const CExtensionPackage* Extension_Package(int32_t index);
int32_t Extension_CallTableSize();
int32_t Extension_CallKind(int32_t id);
// The argument-is-string flags the function was defined with (17 flags).
std::vector<bool> Extension_StringFlags(int32_t id);
