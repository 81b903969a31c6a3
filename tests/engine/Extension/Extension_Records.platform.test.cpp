// The extension records and their defaults, look-up by name, the entry of
// second-kind functions, and extension_get_string over the options INI.
#include <gtest/gtest.h>

#include <string>

#include "engine/Code/Code_Function.h"
#include "engine/Extension/Extension_Main.h"
#include "engine/Support/IniFile.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"

using builtintest::CallCatching;
using valuetest::Real;
using valuetest::Str;

// The tests build packages, files and functions directly, with no data file, and read back their
// defaults and look-ups. Resizing a list is what creates and deletes records, so a size has to be
// set before a record can be fetched and changed. The last two tests leave the records and check
// what a call hands back. This first one repeats because the number in the name may differ from
// package to package.
TEST(ExtensionRecords, NewPackagesAreNamedTempAndANumberBelow999) {
    for (int i = 0; i < 50; ++i) {
        CExtensionPackage package;
        const std::string& name = package.GetName();
        // With start position 0, rfind can match only at the very beginning, which makes this a
        // test for the prefix.
        ASSERT_EQ(name.rfind("temp", 0), 0u) << name;
        const std::string digits = name.substr(4);
        ASSERT_FALSE(digits.empty());
        // Checked before the conversion, because stoi would accept a sign or ignore trailing
        // letters, and throws when there is no number.
        ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
        const int n = std::stoi(digits);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 998);
    }
}

TEST(ExtensionRecords, ResizingDeletesAndFillsWithDefaults) {
    CExtensionFile file;
    file.SetFunctionCount(3);
    for (int32_t i = 0; i < 3; ++i)
        file.GetFunction(i)->SetName("f" + std::to_string(i));
    // Argument type 1 differs from the default 2, so finding it again after the resizing proves
    // that function 0 was kept and not made anew.
    file.GetFunction(0)->SetArgCount(2);
    file.GetFunction(0)->SetArgType(0, 1);
    // Shrinking deletes functions 1 and 2. Growing back to 3 must give fresh records there,
    // without the names f1 and f2.
    file.SetFunctionCount(1);
    EXPECT_EQ(file.GetFunctionCount(), 1);
    EXPECT_EQ(file.GetFunction(1), nullptr);
    file.SetFunctionCount(3);
    EXPECT_EQ(file.GetFunction(0)->name, "f0");
    EXPECT_EQ(file.GetFunction(0)->GetArgType(0), 1);
    for (int32_t i : {1, 2}) {
        const CExtensionFunction* f = file.GetFunction(i);
        EXPECT_TRUE(f->name.empty());
        EXPECT_EQ(f->GetArgCount(), -1);
        EXPECT_EQ(f->GetKind(), 0);
        EXPECT_EQ(f->GetReturnType(), 2);
        EXPECT_EQ(f->GetArgType(0), 2);
        // 15 is the last argument type, so all of 0 to 15 exist even though the argument count is
        // -1.
        EXPECT_EQ(f->GetArgType(15), 2);
    }
    // Index 16 is outside the types: ignored on write, 2 on read.
    file.GetFunction(1)->SetArgType(16, 1);
    EXPECT_EQ(file.GetFunction(1)->GetArgType(16), 2);
    // A negative count is taken as 0 and empties the list.
    file.SetFunctionCount(-4);
    EXPECT_EQ(file.GetFunctionCount(), 0);
    file.SetConstantCount(2);
    EXPECT_TRUE(file.GetConstant(1)->GetName().empty());
    // The valid indices are 0 and 1; an index equal to the count gives null.
    EXPECT_EQ(file.GetConstant(2), nullptr);

    CExtensionPackage package;
    package.SetFileCount(2);
    EXPECT_EQ(package.GetFile(-1), nullptr);
    EXPECT_EQ(package.GetFile(2), nullptr);
    EXPECT_EQ(package.GetFile(1)->GetFunctionCount(), 0);
}

TEST(ExtensionRecords, FindFunctionTakesTheEarlierFile) {
    CExtensionPackage package;
    package.SetFileCount(2);
    for (int32_t i = 0; i < 2; ++i) {
        CExtensionFile* file = package.GetFile(i);
        file->SetFunctionCount(2);
        file->GetFunction(0)->SetName("other" + std::to_string(i));
        file->GetFunction(1)->SetName("shared");
        // Both files hold a function named shared, and only the id, 10 or 11, tells which one a
        // look-up returned.
        file->GetFunction(1)->SetId(10 + i);
    }
    ASSERT_NE(package.FindFunction("shared"), nullptr);
    EXPECT_EQ(package.FindFunction("shared")->GetId(), 10);
    EXPECT_EQ(package.FindFunction("other1")->name, "other1");
    // Names are compared with case, and a null name finds nothing.
    EXPECT_EQ(package.FindFunction("Shared"), nullptr);
    EXPECT_EQ(package.FindFunction(nullptr), nullptr);
}

TEST(ExtensionRecords, TheSecondKindEntryCallsNothing) {
    ScriptValue result;
    // The 42 is there to be left alone: a stub that cleared or set its result would be noticed.
    ScriptValue_SetReal(&result, 42);
    EXPECT_FALSE(Extension_CallStub(3, 0, nullptr, result));
    EXPECT_EQ(result.Kind(), VALUE_REAL);
    EXPECT_EQ(result.real, 42);
}

TEST(ExtensionRecords, GetStringReadsTheOptionsOfTheExtension) {
    // The table of built-in functions outlives a single test, so the registration is done only if
    // the name is not there yet.
    if (Builtin_FindByName("extension_get_string") < 0) Extension_RegisterBuiltins();
    const IniFile ini = IniFile::FromText("[Steamworks]\nAppId=480\n");
    Extension_SetOptions(&ini);
    struct Case {
        std::vector<ScriptValue> args;
        const char* text; // null: a string without text
        const char* error;
    };
    const Case cases[] = {
        {{Str("Steamworks"), Str("AppId")}, "480", ""},
        {{Str("Steamworks"), Str("Missing")}, "<none>", ""},
        {{Str("Other"), Str("AppId")}, nullptr,
         "extension_get_string() - Extension not found, extension name not listed with options"},
        {{Str("Steamworks")}, nullptr, "extension_get_string() - should be passed two parameters"},
    };
    for (const Case& c : cases) {
        const auto outcome = CallCatching("extension_get_string", c.args);
        EXPECT_EQ(outcome.error, c.error);
        ASSERT_EQ(outcome.result.Kind(), VALUE_STRING) << c.error;
        // A string without text is a null pointer here and is kept apart from an empty string, so
        // it is compared as a pointer.
        if (c.text == nullptr)
            EXPECT_EQ(outcome.result.str, nullptr);
        else
            EXPECT_STREQ(outcome.result.str ? outcome.result.str->text : "", c.text);
    }
    // Clears the options, so that no later test reads them. The same look-up that gave 480 now
    // reports the extension as not found.
    Extension_SetOptions(nullptr);
    EXPECT_EQ(CallCatching("extension_get_string", {Str("Steamworks"), Str("AppId")}).error,
              "extension_get_string() - Extension not found, extension name not listed with options");
}
