// Extension packages (EXTN chunk): files whose functions game code calls by
// name, bound at preparation to functions exported by libraries in the
// game folder, with initialisation and finalisation functions run at game
// start and end.
//
// What must stay true: call tables have max id + 1 entries and every id is
// checked against them; the engine maker's own package ("TaviGames") is
// dropped at preparation; a function whose library or symbol is missing is
// logged once at preparation and every call to it answers 0 with a
// non-fatal error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Code/ScriptValue.h"
#include "Files/IO/GameData_Image.h"

struct CExtensionPackage;

struct CExtensionFunction {
    std::string name;
    std::string externalName;
    int32_t id = 0;
    int32_t kind = 0;
    int32_t returnType = 0;
    int32_t argumentCount = 0;
    int32_t argumentTypes[16] = {};
    CExtensionPackage* package = nullptr;
    // A type asked for beyond index 15 reads as 2 (real).
    int32_t ArgumentType(int32_t i) const { return (i >= 0 && i < 16) ? argumentTypes[i] : 2; }
};

struct CExtensionFile {
    std::string fileName;
    std::string finalFunction;
    std::string initFunction;
    int32_t kind = 0;
    std::vector<CExtensionFunction> functions;
};

struct CExtensionPackage {
    std::string name;
    std::string text1;
    std::string text2;
    std::vector<CExtensionFile> files;
    int32_t FindFunction(const char* name) const;
};

// Reads EXTN. The pass ignores the answer (false), except that broken data
// has set the load's error.
bool Extensions_LoadChunk(const CChunk& chunk);
void Extensions_Free();
bool Extension_Prepare();
int32_t Extension_FindFunction(const char* name);
bool Extension_Call(int32_t id, int argc, ScriptValue* args, ScriptValue& result);
bool Extension_RunInitFunctions();
bool Extension_RunFinalFunctions();

// For tests and the debugger.
int32_t Extension_PackageCount(); // slots, dropped packages included
const CExtensionPackage* Extension_Package(int32_t index);
int32_t Extension_CallTableSize();
int32_t Extension_CallKind(int32_t id);
// The argument-is-string flags the function was defined with (17 flags).
std::vector<bool> Extension_StringFlags(int32_t id);
