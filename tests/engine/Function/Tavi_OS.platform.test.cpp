// The operating-system back end: URLs reach a stand-in opener (first on
// PATH) as one argument with nothing else run, the URL's slashes are
// normalised, quotes and over-long URLs are refused; language and region
// come from the locale environment; the device id is a keyed hash of the
// machine identity, or "NOT SUPPORTED" without one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Tavi_OS.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Support/Support_DS_MapSecure.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "tests/engine/Function/PlatformTestSupport.h"

using builtintest::CallCatching;
using builtintest::CallReal;
using builtintest::CallText;
using valuetest::Real;
using valuetest::Str;

namespace {

// Sets or clears an environment variable for the test's lifetime.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (m_had) m_old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

// A stand-in for the desktop's opener: writes its argument count and each
// argument on a line of its own into the log named by KK_OPENER_LOG.
class OpenerFixture : public platformtest::PlatformPlaces {
protected:
    void SetUp() override {
        PlatformPlaces::SetUp();
        const std::string bin = Root() + "/bin";
        mkdir(bin.c_str(), 0755);
        const std::string opener = bin + "/xdg-open";
        filestest::WriteAll(opener, "#!/bin/sh\n"
                                    "log=\"$KK_OPENER_LOG\"\n"
                                    "printf '%s\\n' \"$#\" > \"$log.part\"\n"
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$log.part\"; done\n"
                                    "mv \"$log.part\" \"$log\"\n");
        chmod(opener.c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_path = std::make_unique<EnvScope>("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str());
        m_log = std::make_unique<EnvScope>("KK_OPENER_LOG", Log().c_str());
    }
    void TearDown() override {
        m_log.reset();
        m_path.reset();
        PlatformPlaces::TearDown();
    }
    std::string Log() const { return Root() + "/opener.log"; }
    // The opener runs on its own; its log appears when it is done.
    std::vector<std::string> OpenerArguments() {
        for (int i = 0; i < 500 && !filestest::Exists(Log()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(Log());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::remove(Log().c_str());
        return lines;
    }

private:
    std::unique_ptr<EnvScope> m_path;
    std::unique_ptr<EnvScope> m_log;
};

} // namespace

TEST_F(OpenerFixture, AUrlWithCommandCharactersArrivesAsOneArgumentAndNothingElseRuns) {
    const std::string marker = Root() + "/ran";
    const std::string url = "https://example.com/a?x=1;touch " + marker + "&&touch " + marker + "2&y=$(touch " +
                            marker + "3)`touch " + marker + "4`|touch " + marker + "5";
    EXPECT_EQ(CallReal("url_open", {Str(url.c_str())}), 0);
    const std::vector<std::string> args = OpenerArguments();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], "1");
    EXPECT_EQ(args[1], url);
    for (const char* suffix : {"", "2", "3", "4", "5"})
        EXPECT_FALSE(filestest::Exists(marker + suffix)) << suffix;
}

// A descriptor the game holds open, even one not marked to be closed on a
// start, does not reach the opener.
TEST_F(OpenerFixture, TheOpenerInheritsNoDescriptorOfTheGame) {
    const std::string opener = Root() + "/bin/fd-opener";
    filestest::WriteAll(opener, "#!/bin/sh\n"
                                "if [ -e /proc/$$/fd/200 ]; then echo held; else echo none; fi > \"$KK_OPENER_LOG.part\"\n"
                                "mv \"$KK_OPENER_LOG.part\" \"$KK_OPENER_LOG\"\n");
    chmod(opener.c_str(), 0755);
    const int fd = ::open(Root().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(fd, 200), 200);
    OS_SetURLOpener(opener.c_str());
    EXPECT_EQ(CallReal("url_open", {Str("http://example.com/")}), 0);
    OS_SetURLOpener(nullptr);
    EXPECT_EQ(OpenerArguments(), std::vector<std::string>{"none"});
    ::close(200);
    ::close(fd);
}

TEST_F(OpenerFixture, SlashesNormalisedAndTheExtendedFormsUseTheUrlOnly) {
    EXPECT_EQ(CallReal("url_open_ext", {Str("http:\\\\example.com\\docs\\\\page.html"), Str("_blank")}), 0);
    EXPECT_EQ(OpenerArguments(), (std::vector<std::string>{"1", "http://example.com/docs/page.html"}));
    EXPECT_EQ(CallReal("url_open_full", {Str("https:///example.com//a///b"), Str("_self"), Str("")}), 0);
    EXPECT_EQ(OpenerArguments(), (std::vector<std::string>{"1", "https://example.com/a/b"}));
    EXPECT_EQ(OS_NormaliseURL("//lead"), "/lead");
}

TEST_F(OpenerFixture, ASavedFileOpensAsAFileUrl) {
    filestest::WriteAll(Save("page.html"), "<p>hi</p>");
    EXPECT_EQ(CallReal("url_open", {Str("page.html")}), 0);
    EXPECT_EQ(OpenerArguments(), (std::vector<std::string>{"1", "file:" + Save("page.html")}));
}

TEST_F(OpenerFixture, QuotesControlCharactersAndLongUrlsAreRefused) {
    kktest::ReleaseConsoleCapture lines;
    const std::string longUrl = "http://example.com/" + std::string(1100, 'a');
    for (const std::string& url : {std::string("http://example.com/\"x"), std::string("http://a/\tb"), longUrl}) {
        const auto outcome = CallCatching("url_open", {Str(url.c_str())});
        EXPECT_EQ(outcome.error, "Could not launch openUrl") << url.substr(0, 30);
        EXPECT_EQ(outcome.result.real, 1);
    }
    EXPECT_EQ(lines.text, "");
    EXPECT_FALSE(filestest::Exists(Log()));
    // Just inside the limit it is launched.
    const std::string fits = "http://example.com/" + std::string(1021 - 19, 'b');
    EXPECT_EQ(CallReal("url_open", {Str(fits.c_str())}), 0);
    EXPECT_EQ(OpenerArguments().at(1), fits);
}

TEST_F(OpenerFixture, AMissingOpenerIsAFailedLaunch) {
    kktest::ReleaseConsoleCapture lines;
    OS_SetURLOpener("kk-no-such-opener");
    const auto outcome = CallCatching("url_open", {Str("http://example.com/")});
    OS_SetURLOpener(nullptr);
    EXPECT_EQ(outcome.error, "Could not launch openUrl");
    EXPECT_EQ(outcome.result.real, 1);
    EXPECT_EQ(lines.text, "OpenURL: ShellExecute failed.\n");
}

TEST(OSLocale, LanguageAndRegionFromTheLocaleEnvironment) {
    EnvScope all("LC_ALL", nullptr);
    EnvScope messages("LC_MESSAGES", nullptr);
    {
        EnvScope lang("LANG", "de_DE.UTF-8");
        EXPECT_STREQ(OS_GetLanguage(), "de");
        EXPECT_EQ(OS_GetRegion(), "DE");
    }
    {
        EnvScope lang("LANG", "xx_YY.UTF-8");
        EXPECT_STREQ(OS_GetLanguage(), "--");
    }
    {
        EnvScope lang("LANG", "C");
        EXPECT_STREQ(OS_GetLanguage(), "--");
        EXPECT_EQ(OS_GetRegion(), "");
    }
    {
        EnvScope lang("LANG", "en_GB.UTF-8");
        EnvScope over("LC_MESSAGES", "fr_CA.UTF-8");
        EXPECT_STREQ(OS_GetLanguage(), "fr");
        EXPECT_EQ(OS_GetRegion(), "CA");
    }
    // Upper and lower Sorbian share one id, whose first row is "dsb";
    // both Norwegian forms share "no"; Croatian, Serbian and Bosnian share
    // the id of "hr", the Sami languages that of "smn", Khmer is "kh" and
    // Central Kurdish "ku".
    const std::pair<const char*, const char*> table[] = {
        {"hsb_DE", "dsb"},     {"dsb_DE", "dsb"},     {"nb_NO.UTF-8", "no"},
        {"nn_NO", "no"},       {"pt_BR@euro", "pt"},  {"sr_RS.UTF-8", "hr"},
        {"sr_RS@latin", "hr"}, {"bs_BA.UTF-8", "hr"}, {"se_NO.UTF-8", "smn"},
        {"smn_FI", "smn"},     {"km_KH.UTF-8", "kh"}, {"ckb_IQ.UTF-8", "ku"},
        {"ku_TR.UTF-8", "ku"}, {"xx_YY", "--"},       {"", "--"}};
    for (const auto& c : table)
        EXPECT_STREQ(OS_LanguageOfLocale(c.first), c.second) << c.first;
}

TEST_F(OpenerFixture, DeviceIdIsAKeyedHashOfTheMachineIdentityOrNotSupported) {
    DsMap_SetMachineIdentifierOverride("4c1d6e0a2f9b4e0c8d3a1b2c3d4e5f60");
    const std::string id = OS_GetDeviceId();
    EXPECT_EQ(id.size(), 40u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(id.find("4c1d6e0a"), std::string::npos) << "the identity itself is never handed out";
    EXPECT_EQ(OS_GetDeviceId(), id);
    DsMap_SetMachineIdentifierOverride("5c1d6e0a2f9b4e0c8d3a1b2c3d4e5f60");
    EXPECT_NE(OS_GetDeviceId(), id);

    DsMap_SetMachineIdentifierOverride("");
    const int32_t map = static_cast<int32_t>(CallReal("os_get_info", {}));
    DsMap_SetMachineIdentifierOverride(nullptr);
    CDS_Map* info = DsMap_Get(map);
    ASSERT_NE(info, nullptr);
    const ScriptValue key = Str("udid");
    const DsMapEntry* udid = info->Find(key);
    ASSERT_NE(udid, nullptr);
    EXPECT_EQ(builtintest::TextOf(udid->value), "NOT SUPPORTED");
    const ScriptValue adapter = Str("video_adapter_description");
    EXPECT_NE(info->Find(adapter), nullptr);
    DsMap_Destroy(map);
}

TEST(OSInformation, VersionAndNetworkAnswer) {
    EXPECT_GE(OS_GetVersion(), 65536.0);
    // Whatever the machine's interfaces, the answer is a plain yes or no
    // and loopback alone never counts; only the call is checked here.
    (void)OS_IsNetworkConnected();
    EXPECT_EQ(OS_GetDevice(), -1);
    EXPECT_STREQ(Achievements_GetUserId(), "player");
}
