// The host window's message queue: the null window, posted messages in
// order, quit, and key presses arriving with the virtual-key codes the
// runner's window procedure expects.
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Record is a plain function with no fixture to write to, so it collects messages in this global.
// The global outlives each test, so SetUp must empty it.
std::vector<HostMessage> g_Seen;

int64_t Record(HostWindow* window, uint32_t message, uint64_t wParam, int64_t lParam) {
    g_Seen.push_back({window, message, wParam, lParam});
    return 0;
}

class HostWindowTest : public ::testing::Test {
protected:
    // Clearing comes before creation, so a message delivered to Record while the window is being
    // created would still be counted.
    void SetUp() override {
        g_Seen.clear();
        window = HostWindow_Create("test", 320, 200, true, Record);
    }
    void TearDown() override { HostWindow_Destroy(window); }
    // Runs until the queue is empty. WM_QUIT is counted but does not end the loop, so messages
    // posted after it are still dispatched.
    void Drain() {
        HostMessage msg;
        while (HostWindow_PeekMessage(msg)) {
            if (msg.message == WM_QUIT) {
                quits++;
                continue;
            }
            HostWindow_DispatchMessage(msg);
        }
    }
    HostWindow* window = nullptr;
    // Needs no reset: GoogleTest builds a new fixture object for each test.
    int quits = 0;
};

TEST_F(HostWindowTest, HeadlessWindowIsNullButWorks) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(HostWindow_IsNull(window));
    EXPECT_EQ(HostWindow_NativeHandle(window), nullptr);
    int w = 0, h = 0;
    HostWindow_GetClientSize(window, w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

// The quit sits between the two posts, so seeing WM_CLOSE as the second record shows that the quit
// neither reached Record nor cut off what followed.
TEST_F(HostWindowTest, PostedMessagesArriveInOrderAndQuitIsNotDispatched) {
    HostWindow_PostMessage(window, WM_SIZE, 0, 7);
    HostWindow_PostQuitMessage(3);
    HostWindow_PostMessage(window, WM_CLOSE, 0, 0);
    Drain();
    ASSERT_EQ(g_Seen.size(), 2u);
    EXPECT_EQ(g_Seen[0].message, WM_SIZE);
    EXPECT_EQ(g_Seen[0].lParam, 7);
    EXPECT_EQ(g_Seen[1].message, WM_CLOSE);
    EXPECT_EQ(quits, 1);
}

// Simulated keys reach Record only through Drain. Letters use their ASCII capital, so "A" is 65,
// while "Left" is VK_LEFT, 37.
TEST_F(HostWindowTest, KeysArriveAsVirtualKeys) {
    ASSERT_TRUE(HostWindow_SimulateKey("A", true));
    ASSERT_TRUE(HostWindow_SimulateKey("A", false));
    ASSERT_TRUE(HostWindow_SimulateKey("Left", true));
    Drain();
    ASSERT_EQ(g_Seen.size(), 3u);
    EXPECT_EQ(g_Seen[0].message, WM_KEYDOWN);
    EXPECT_EQ(g_Seen[0].wParam, 65u);
    EXPECT_EQ(g_Seen[1].message, WM_KEYUP);
    EXPECT_EQ(g_Seen[2].wParam, 37u);
    EXPECT_FALSE(HostWindow_SimulateKey("NoSuchKey", true));
}

// Alt+Enter is followed by the keyboard's menu command for character 13,
// once per press; Enter alone, and Alt with another key, are keys only.
TEST_F(HostWindowTest, AltEnterAlsoArrivesAsTheMenuCommandForEnter) {
    // Counts since g_Seen was last cleared, so later totals are cumulative.
    const auto commands = [] {
        int n = 0;
        for (const HostMessage& m : g_Seen)
            if (m.message == WM_SYSCOMMAND) {
                EXPECT_EQ(m.wParam, SC_KEYMENU);
                EXPECT_EQ(m.lParam, 13);
                ++n;
            }
        return n;
    };
    ASSERT_TRUE(HostWindow_SimulateKey("Return", true));
    ASSERT_TRUE(HostWindow_SimulateKey("Return", false));
    // Left Alt stays down across the clear below, which makes the next Return an Alt+Enter.
    ASSERT_TRUE(HostWindow_SimulateKey("Left Alt", true));
    ASSERT_TRUE(HostWindow_SimulateKey("A", true));
    ASSERT_TRUE(HostWindow_SimulateKey("A", false));
    Drain();
    EXPECT_EQ(commands(), 0);

    g_Seen.clear();
    ASSERT_TRUE(HostWindow_SimulateKey("Return", true));
    Drain();
    ASSERT_EQ(g_Seen.size(), 2u);
    EXPECT_EQ(g_Seen[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(g_Seen[0].wParam, VK_RETURN);
    EXPECT_EQ(commands(), 1) << "after the key, as the system sends it";

    // Left Alt is up before Right Alt goes down, so the second command is owed to the right-hand
    // key alone. A total of exactly 2 also shows that releasing Return adds none.
    ASSERT_TRUE(HostWindow_SimulateKey("Return", false));
    ASSERT_TRUE(HostWindow_SimulateKey("Left Alt", false));
    ASSERT_TRUE(HostWindow_SimulateKey("Right Alt", true));
    ASSERT_TRUE(HostWindow_SimulateKey("Return", true));
    Drain();
    EXPECT_EQ(commands(), 2) << "the right-hand Alt as well";
    ASSERT_TRUE(HostWindow_SimulateKey("Return", false));
    ASSERT_TRUE(HostWindow_SimulateKey("Right Alt", false));
    Drain();
}

// The lookup takes only a name, so no window is needed. Sided modifiers give the generic codes:
// "Left Shift" is 16 (VK_SHIFT) and "Right Ctrl" 17 (VK_CONTROL).
TEST(HostWindowKeys, VirtualKeyTable) {
    const struct {
        const char* name;
        uint32_t vk;
    } cases[] = {{"Z", 90},          {"5", 53},          {"F1", 112},      {"F12", 123},     {"Return", 13},
                 {"Escape", 27},     {"Space", 32},      {"Down", 40},     {"Keypad 1", 97}, {"Keypad 0", 96},
                 {"Left Shift", 16}, {"Right Ctrl", 17}, {"Backspace", 8}, {"Delete", 46}};
    for (const auto& c : cases)
        EXPECT_EQ(HostWindow_VirtualKeyOf(c.name), c.vk) << c.name;
}

} // namespace
