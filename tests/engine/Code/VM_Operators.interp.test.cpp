// The interpreter's operator handlers on a value stack of their own: every
// case checks the pushed item's data type and size, the stack pointer, the
// value, the reference counts of operand strings and every error text in
// the order it was raised.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Code/VM_Operators.h"
#include "engine/Javascript/JsTestSupport.h"

namespace {

// Filled by CollectError and emptied by SetUp and ExpectErrors. It lives outside the fixture
// because the gameEnd hook is set to a free function, which has no fixture object to write to.
std::vector<std::string> g_errors;

// Every report becomes one line of g_errors, and the next report is shown
// again (errors go on as they do in a game that ends on its first one).
void CollectError() {
    // The message starts after the first run of three newlines and ends at the next newline.
    // Without that run the whole report is kept. If no newline follows the message, find gives
    // npos and the huge length is cut at the end of the report, so the last line still comes out
    // whole.
    const std::string report = Error_Last();
    size_t at = report.find("\n\n\n");
    std::string message = report;
    if (at != std::string::npos) {
        at += 3;
        message = report.substr(at, report.find('\n', at) - at);
    }
    g_errors.push_back(message);
    Error_Reset();
}

// Size in bytes, not in items: a typed item takes 8 of them and a Variable 16.
constexpr int kStack = 4096;

// Gives each test a hand-made frame and stack, so a handler can be called without compiled code. A
// test pushes operands with the one-letter helpers, runs one instruction through Op, looks at the
// top item and calls Drain before the next case. The type named in the push has to match the type
// given to Op, as the handler checks the recorded type.
class Ops : public JsTest {
protected:
    void SetUp() override {
        JsTest::SetUp();
        Error_SetCaptureMode(false);
        Error_Reset();
        // The switches and hooks are shared by the whole process, so copies are taken before they
        // are changed and TearDown puts them back.
        m_switches = Error_Switches();
        m_hooks = Error_Hooks();
        // These two switches and the hook below belong together: a raised error has to reach
        // gameEnd, which is CollectError here, for its text to land in g_errors.
        Error_Switches().headless = true;
        Error_Switches().gameEndOnError = true;
        Error_Hooks().gameEnd = CollectError;
        Error_Hooks().console = &m_silent;
        g_errors.clear();
        std::memset(&m_frame, 0, sizeof m_frame);
        // One type entry for every 4 bytes of stack and one more: 4096 / 4 + 1 = 1025.
        // VM_ITEM_NONE marks places where no item starts, and Drain relies on that.
        m_types.assign(kStack / 4 + 1, VM_ITEM_NONE);
        m_frame.stackBlock = m_block;
        m_frame.stackSize = kStack;
        m_frame.itemTypes = m_types.data();
        // The stack grows downwards, so an empty stack has m_sp at the end of the block.
        m_sp = End();
        // Kept because EpsilonAndStringReadings changes the global epsilon, which would otherwise
        // leak into later tests.
        m_epsilon = Math_GetEpsilon();
    }
    void TearDown() override {
        // Draining comes first, while the frame, the hooks and the script engine of the base class
        // are still set up; the values on the stack may belong to that engine.
        Drain();
        Math_SetEpsilon(m_epsilon);
        Error_Switches() = m_switches;
        Error_Hooks() = m_hooks;
        JsTest::TearDown();
    }

    uint8_t* End() { return m_block + kStack; }
    // Bytes in use. Two Doubles give 16, and so does a single Variable.
    int Depth() const { return static_cast<int>(m_block + kStack - m_sp); }

    // Copies n bytes of payload into a slot of size bytes and records the type at the new top. n
    // must not be larger than size. The slot is zeroed first, so for I(5), with n = 4 and size =
    // 8, the upper four bytes are zero and not left over from an earlier item.
    void PushRaw(const void* bytes, int n, int type, int size) {
        m_sp -= size;
        std::memset(m_sp, 0, static_cast<size_t>(size));
        std::memcpy(m_sp, bytes, static_cast<size_t>(n));
        VM_SetItemType(&m_frame, m_sp, static_cast<uint8_t>(type));
    }
    void D(double x) { PushRaw(&x, 8, VM_DOUBLE, 8); }
    void F(float x) { PushRaw(&x, 4, VM_FLOAT, 8); }
    void I(int32_t x) { PushRaw(&x, 4, VM_INT32, 8); }
    void L(int64_t x) { PushRaw(&x, 8, VM_INT64, 8); }
    // A Bool item carries a full 32-bit value, which lets tests push a 2 or a 7 and see how a
    // handler treats it.
    void B(int32_t x) { PushRaw(&x, 4, VM_BOOL, 8); }
    // A String item; the test keeps a second reference to watch the count.
    ScriptString* S(const char* text) {
        // The string ends up with a count of 2: one reference goes with the stack item and one
        // stays in m_strings until Drain. After an instruction that consumes the item, a count of
        // 1 therefore means the handler gave back exactly its own reference.
        auto* s = new ScriptString(text);
        s->AddRef();
        m_strings.push_back(s);
        PushRaw(&s, sizeof s, VM_STRING, 8);
        return s;
    }
    // A Variable item holding the value (moved onto the stack).
    void V(ScriptValue v) {
        // The 16 bytes are copied as they are, without raising any count, so the stack takes over
        // the reference v held. Setting v to unset afterwards keeps one reference from having two
        // owners.
        PushRaw(&v, 16, VM_VARIABLE, 16);
        ScriptValue_InitUnset(&v);
    }
    static ScriptValue Real(double x) {
        ScriptValue v;
        ScriptValue_SetReal(&v, x);
        return v;
    }
    static ScriptValue Int32(int32_t x) {
        ScriptValue v;
        ScriptValue_SetInt32(&v, x);
        return v;
    }
    static ScriptValue Int64(int64_t x) {
        ScriptValue v;
        ScriptValue_SetInt64(&v, x);
        return v;
    }
    static ScriptValue Bool(bool b) {
        ScriptValue v;
        ScriptValue_SetBool(&v, b);
        return v;
    }
    static ScriptValue Str(const char* text) {
        ScriptValue v;
        ScriptValue_MakeString(&v, text);
        return v;
    }
    // Builds a value by its kind alone, with a zero payload. It serves for kinds the handlers
    // should turn away, such as an array or pointer without an address behind it, and for
    // undefined and unset operands.
    static ScriptValue Kind(uint32_t kind) {
        ScriptValue v;
        v.i64 = 0;
        v.kind = kind;
        return v;
    }

    // Runs one instruction: opcode, mode, left-hand type, right-hand type.
    void Op(uint32_t opcode, uint32_t mode, int left, int right, uint32_t extra = 0) {
        // Bits 24 and up hold the opcode, 20 to 23 the left type, 16 to 19 the right type, and the
        // mode starts at bit 8. extra is merged into the low half: 0x8000 with mode 1 gives
        // 0x8100. A type must fit in four bits. One-operand instructions name their operand in the
        // right field; OP_CONV names its target in the left one.
        const uint32_t word = opcode << 24 | static_cast<uint32_t>(left) << 20 | static_cast<uint32_t>(right) << 16 |
                              mode << 8 | extra;
        // The low five bits of the opcode choose the handler. The pointer it returns becomes the
        // new stack top, so Depth shows what was taken off and pushed.
        m_sp = VM_TableHandler(static_cast<int>(opcode & 0x1F))(word, m_sp, nullptr, &m_frame);
    }

    int TopType() { return VM_ItemType(&m_frame, m_sp); }
    // The typed readers copy the bytes instead of casting the pointer, which keeps clear of the
    // aliasing rules. They do not look at the item type, so a test checks that separately.
    double TopD() {
        double x = 0;
        std::memcpy(&x, m_sp, 8);
        return x;
    }
    float TopF() {
        float x = 0;
        std::memcpy(&x, m_sp, 4);
        return x;
    }
    // Also used for Bool items, whose value sits in the same four bytes.
    int32_t TopI() {
        int32_t x = 0;
        std::memcpy(&x, m_sp, 4);
        return x;
    }
    int64_t TopL() {
        int64_t x = 0;
        std::memcpy(&x, m_sp, 8);
        return x;
    }
    // Reads the 16 bytes in place, so it means something only while the top item is a Variable.
    // The reference is stale after the next Op or Drain.
    const ScriptValue& TopV() { return *reinterpret_cast<const ScriptValue*>(m_sp); }
    // Accepts a String item as well as a Variable holding a string. A null record or null text
    // reads as empty, while any other item gives a marker text, so a result of the wrong type
    // cannot pass for an empty string.
    std::string TopText() {
        ScriptString* s = nullptr;
        if (TopType() == VM_STRING) std::memcpy(&s, m_sp, sizeof s);
        else if (TopType() == VM_VARIABLE && TopV().Kind() == VALUE_STRING) s = TopV().str;
        else return "<not a string>";
        return s != nullptr && s->text != nullptr ? s->text : "";
    }
    // A freshly made result should show 1, since the stack is its sole owner. -1 means there is no
    // string on top.
    int TopRefs() {
        ScriptString* s = nullptr;
        if (TopType() == VM_STRING) std::memcpy(&s, m_sp, sizeof s);
        else if (TopType() == VM_VARIABLE && TopV().Kind() == VALUE_STRING) s = TopV().str;
        return s != nullptr ? s->refCount : -1;
    }

    // One typed result: type, depth of the stack after the instruction.
    void ExpectTop(int type, int depth) {
        // Depth is in bytes: 8 is one typed result and nothing else, 16 is one Variable. An
        // operand left behind would show up here as a larger number.
        EXPECT_EQ(TopType(), type);
        EXPECT_EQ(Depth(), depth);
    }
    // Compares number, order and wording at once, then empties the list so that one test can check
    // several instructions in turn. An empty list asserts that nothing was raised since the last
    // check.
    void ExpectErrors(const std::vector<std::string>& texts) {
        EXPECT_EQ(g_errors, texts);
        g_errors.clear();
    }

    // Releases what is left on the stack and the test's own references.
    void Drain() {
        // Walks from the top to the end of the block by the recorded types, since the size of an
        // item and whether it owns something depend on its type. Errors already collected stay in
        // g_errors.
        while (m_sp < End()) {
            const int type = TopType();
            int size = 8;
            if (type == VM_VARIABLE) {
                // A Variable may own a string or an array, so it is released as a value and not
                // just skipped.
                ScriptValue_Release(reinterpret_cast<ScriptValue*>(m_sp));
                size = 16;
            } else if (type == VM_STRING) {
                ScriptString* s = nullptr;
                std::memcpy(&s, m_sp, sizeof s);
                // A String item may hold a null record, as AddConcatenatesStringsAndReleasesBoth
                // pushes one.
                if (s != nullptr) s->Release();
            } else if (type == VM_ITEM_NONE) {
                // No item starts here, so the walk moves on by the 4 bytes one type entry stands
                // for until it meets the next item.
                size = 4;
            }
            // The entry is cleared so that a later push at another offset does not leave a stale
            // type in between.
            VM_SetItemType(&m_frame, m_sp, VM_ITEM_NONE);
            m_sp += size;
        }
        // The test's own references go last; until then the counts of the strings can still be
        // read through the pointers S returned.
        for (ScriptString* s : m_strings)
            s->Release();
        m_strings.clear();
        // Drops an exception an instruction left pending, so the next case in the same test starts
        // without one.
        JS_ResetExceptions();
    }

    // Aligned to 16 bytes because Variables are read in place; a lone Variable at the end of the
    // block then sits on a 16-byte boundary.
    alignas(16) uint8_t m_block[kStack] = {};
    std::vector<uint8_t> m_types;
    VMFrame m_frame{};
    uint8_t* m_sp = nullptr;
    std::vector<ScriptString*> m_strings;
    ErrorSwitches m_switches;
    ErrorHooks m_hooks;
    DummyConsole m_silent;
    double m_epsilon = 0;
};

// --- DoAdd ---------------------------------------------------------------------------

TEST_F(Ops, AddConcatenatesStringsAndReleasesBoth) {
    ScriptString* a = S("ab");
    ScriptString* b = S("cd");
    Op(OP_ADD, 0, VM_STRING, VM_STRING);
    ExpectTop(VM_STRING, 8);
    EXPECT_EQ(TopText(), "abcd");
    // The joined text is a new record owned by the stack alone, and both operands fall back from 2
    // to the test's single reference.
    EXPECT_EQ(TopRefs(), 1);
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(b->refCount, 1);
    // A null record reads as the empty text.
    Drain();
    S("x");
    void* none = nullptr;
    PushRaw(&none, sizeof none, VM_STRING, 8);
    Op(OP_ADD, 0, VM_STRING, VM_STRING);
    EXPECT_EQ(TopText(), "x");
    ExpectErrors({});
}

TEST_F(Ops, AddTypedTable) {
    // Double + numeric string: the string counts truncated to an integer.
    D(2.5);
    // "3.9" counts as 3, so the sum is 2.5 + 3 = 5.5 and not 6.4.
    ScriptString* s = S("3.9");
    Op(OP_ADD, 0, VM_DOUBLE, VM_STRING);
    ExpectTop(VM_DOUBLE, 8);
    EXPECT_EQ(TopD(), 5.5);
    EXPECT_EQ(s->refCount, 1);
    Drain();
    // String + Double is refused.
    S("3");
    D(1);
    Op(OP_ADD, 0, VM_STRING, VM_DOUBLE);
    ExpectErrors({"DoAdd :: Execution Error"});
    // Both operands are taken off and no result is pushed when a pair of plain typed items is
    // refused.
    EXPECT_EQ(Depth(), 0);
    Drain();
    // Int32 wraps.
    I(2147483647);
    I(1);
    Op(OP_ADD, 0, VM_INT32, VM_INT32);
    ExpectTop(VM_INT32, 8);
    EXPECT_EQ(TopI(), std::numeric_limits<int32_t>::min());
    Drain();
    I(5);
    // The mixed pair is added in 64 bits: 2^40 + 5 would not fit into the type of the left
    // operand.
    L(int64_t{1} << 40);
    Op(OP_ADD, 0, VM_INT32, VM_INT64);
    ExpectTop(VM_INT64, 8);
    EXPECT_EQ(TopL(), (int64_t{1} << 40) + 5);
    Drain();
    // Int32 + string reads the string as an integer.
    I(5);
    S("12abc");
    // Reading stops at the first character that is no digit: "12abc" gives 12, and 5 + 12 = 17.
    // The trailing letters raise no error, which the next ExpectErrors confirms, as it would list
    // one.
    Op(OP_ADD, 0, VM_INT32, VM_STRING);
    ExpectTop(VM_INT32, 8);
    EXPECT_EQ(TopI(), 17);
    Drain();
    // Float and Bool take part in nothing.
    F(1);
    B(1);
    Op(OP_ADD, 0, VM_FLOAT, VM_BOOL);
    ExpectErrors({"DoAdd :: Execution Error"});
    ExpectErrors({});
}

TEST_F(Ops, AddOfVariablesGivesAVariableOfTheResultKind) {
    V(Real(1.5));
    V(Int32(2));
    Op(OP_ADD, 0, VM_VARIABLE, VM_VARIABLE);
    ExpectTop(VM_VARIABLE, 16);
    // One real operand makes the result real: 1.5 + 2 = 3.5. Two Int32 values stay Int32, as the
    // next case shows.
    EXPECT_EQ(TopV().kind, VALUE_REAL);
    EXPECT_EQ(TopV().real, 3.5);
    Drain();
    V(Int32(2));
    V(Int32(3));
    Op(OP_ADD, 0, VM_VARIABLE, VM_VARIABLE);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().kind, VALUE_INT32);
    EXPECT_EQ(TopV().i32, 5);
    Drain();
    // A Variable and a typed item still give a Variable.
    V(Str("a"));
    S("b");
    Op(OP_ADD, 0, VM_VARIABLE, VM_STRING);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().kind, VALUE_STRING);
    EXPECT_EQ(TopText(), "ab");
    EXPECT_EQ(TopRefs(), 1);
    ExpectErrors({});
}

TEST_F(Ops, KindErrorsNameTheHandlerAndTheSide) {
    // One Variable of an unsuitable kind against the Double 1. The field right tells which side it
    // is on, and errors lists the kind error followed by the closing execution error.
    struct Case {
        uint32_t op;
        uint32_t kind;
        bool right;
        std::vector<std::string> errors;
    };
    // Where a text carries a number, 1 stands for the right-hand operand and 2 for the left-hand
    // one. DoMul gives no number, and its wording for an array depends on the side. The closing
    // line of DoSub has no space before its colons. These texts are compared letter by letter, so
    // such differences must be kept.
    const Case cases[] = {
        {OP_ADD, VALUE_ARRAY, true, {"DoAdd :1: illegal array use", "DoAdd :: Execution Error"}},
        {OP_ADD, VALUE_PTR, false, {"DoAdd :2: illegal pointer use", "DoAdd :: Execution Error"}},
        {OP_SUB, VALUE_UNSET, false, {"DoSub :2: Malformed variable", "DoSub:: Execution Error"}},
        {OP_SUB, VALUE_UNDEFINED, true, {"DoSub :1: undefined value", "DoSub:: Execution Error"}},
        {OP_MUL, VALUE_ARRAY, false, {"Variable is malformed", "DoMul :: Execution Error"}},
        {OP_MUL, VALUE_ARRAY, true, {"illegal array use", "DoMul :: Execution Error"}},
        {OP_MUL, VALUE_NULL, true, {"Variable is malformed", "DoMul :: Execution Error"}},
        {OP_DIV, VALUE_UNDEFINED, false, {"DoDiv :2: undefined value", "DoDiv :: Execution Error"}},
        {OP_MOD, VALUE_PTR, true, {"DoMod :1: illegal pointer use", "DoMod :: Execution Error"}},
        {OP_REM, VALUE_NULL, true, {"DoRem :1: Malformed variable", "DoRem :: Execution Error"}},
    };
    for (const Case& c : cases) {
        ScriptValue odd = Kind(c.kind);
        if (c.kind == VALUE_ARRAY) ScriptValue_SetUndefined(&odd);
        if (c.right) {
            D(1);
            V(c.kind == VALUE_ARRAY ? Kind(VALUE_ARRAY) : odd);
            Op(c.op, 0, VM_DOUBLE, VM_VARIABLE);
        } else {
            V(c.kind == VALUE_ARRAY ? Kind(VALUE_ARRAY) : odd);
            D(1);
            Op(c.op, 0, VM_VARIABLE, VM_DOUBLE);
        }
        ExpectErrors(c.errors);
        // The result after an execution error is a Variable real 0.
        EXPECT_EQ(TopType(), VM_VARIABLE) << VM_OpcodeName(c.op);
        EXPECT_EQ(Depth(), 16);
        Drain();
    }
}

// Each operand is taken whole, the right-hand one first: its kind check and
// its string reading are told before anything of the left-hand one.
TEST_F(Ops, TheRightHandOperandIsReadWholeBeforeTheLeftHandOne) {
    // What a string that is no number raises: first the failed conversion, then the handler's own
    // complaint about the string type.
    const std::string abc = "unable to convert string \"abc\" to float";
    auto cannot = [](const std::string& name) { return name + " :: Execution Engine - Cannot operate on string type"; };
    struct Case {
        uint32_t op;
        bool rightVariable; // the string in a Variable, not a String item
        std::vector<std::string> errors;
    };
    // The left operand is an array and the right one the text "abc", so both are bad and the order
    // of the four errors shows which was read first. DoDiv and DoRem add the side number when the
    // string comes in a Variable; DoOr keeps the plain wording in that case.
    const Case cases[] = {
        {OP_SUB, false, {abc, cannot("DoSub"), "DoSub :2: illegal array use", "DoSub:: Execution Error"}},
        {OP_DIV, false, {abc, cannot("DoDiv"), "DoDiv :2: illegal array use", "DoDiv :: Execution Error"}},
        {OP_DIV, true,
         {abc, "DoDiv :1: Execution Engine - Cannot operate on string type", "DoDiv :2: illegal array use",
          "DoDiv :: Execution Error"}},
        {OP_REM, true,
         {abc, "DoRem :1: Execution Engine - Cannot operate on string type", "DoRem :2: illegal array use",
          "DoRem :: Execution Error"}},
        {OP_MOD, false, {abc, cannot("DoMod"), "DoMod :2: illegal array use", "DoMod :: Execution Error"}},
        {OP_AND, false, {abc, cannot("DoAnd"), "DoAnd :2: illegal array use", "DoAnd :: Execution Error"}},
        {OP_OR, true, {abc, cannot("DoOr"), "DoOr :2: illegal array use", "DoOr :: Execution Error"}},
        {OP_XOR, false, {abc, cannot("DoXor"), "DoXor :2: illegal array use", "DoXor :: Execution Error"}},
        {OP_SHL, false, {abc, cannot("DoShl"), "DoShl :2: illegal array use", "DoShl :: Execution Error"}},
        {OP_SHR, false, {abc, cannot("DoShr"), "DoShr :2: illegal array use", "DoShr :: Execution Error"}},
    };
    for (const Case& c : cases) {
        V(Kind(VALUE_ARRAY));
        if (c.rightVariable) V(Str("abc"));
        else S("abc");
        Op(c.op, 0, VM_VARIABLE, c.rightVariable ? VM_VARIABLE : VM_STRING);
        // Compared directly instead of through ExpectErrors so that a failure can name the opcode;
        // the list then has to be cleared by hand.
        EXPECT_EQ(g_errors, c.errors) << VM_OpcodeName(c.op);
        g_errors.clear();
        Drain();
    }
}

TEST_F(Ops, AddObjectModes) {
    D(1);
    S("2");
    Op(OP_ADD, 1, VM_DOUBLE, VM_STRING);
    ExpectTop(VM_VARIABLE, 16);
    // In mode 1 a string on either side can turn the addition into joining: 1 and "2" give "12".
    // Mode 2 below reads the same operands as numbers and gives 3.
    EXPECT_EQ(TopText(), "12");
    EXPECT_EQ(TopRefs(), 1);
    Drain();
    ScriptString* two = S("2");
    D(1);
    two = S("2");
    Op(OP_ADD, 2, VM_DOUBLE, VM_STRING);
    // The depth is not checked here: the first "2" still lies under the result, which makes it 8 +
    // 16 = 24 bytes.
    EXPECT_EQ(TopType(), VM_VARIABLE);
    EXPECT_EQ(TopV().kind, VALUE_REAL);
    EXPECT_EQ(TopV().real, 3);
    EXPECT_EQ(two->refCount, 1);
    Drain();
    // A Bool item is taken off as a bool holding its 32-bit value, and
    // type 9 as undefined, taking no bytes.
    B(7);
    D(1);
    Op(OP_ADD, 2, VM_BOOL, VM_DOUBLE);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().real, 8);
    Drain();
    // Only the Double is pushed, because the right operand named in the word has no bytes on the
    // stack. 1 + undefined is NaN.
    D(1);
    Op(OP_ADD, 1, VM_DOUBLE, VM_TYPE9);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_TRUE(std::isnan(TopV().real));
    Drain();
    B(7);
    // The same reading as a number through OP_CONV: a Bool item of 7 becomes the real 7 and not 1.
    Op(OP_CONV, 2, 0, VM_BOOL);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().real, 7);
    Drain();
    ExpectErrors({});
    // An unset operand throws and pushes nothing.
    V(Kind(VALUE_UNSET));
    D(1);
    Op(OP_ADD, 1, VM_VARIABLE, VM_DOUBLE);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(PendingText(), "ReferenceError: could not find variable before '+' operator");
    // No frame catches it here, so it is reported as uncaught.
    ExpectErrors({"Unable to find a handler for exception ReferenceError: could not find variable before '+' operator"});
}

// --- DoSub, DoMul, DoDiv -----------------------------------------------------------

TEST_F(Ops, SubReadsStringsAsReals) {
    ScriptString* ten = S("10");
    I(4);
    // Unlike OP_ADD with an Int32 and a string, the result is a Double although the other operand
    // is an Int32: 10 - 4 = 6.0.
    Op(OP_SUB, 0, VM_STRING, VM_INT32);
    ExpectTop(VM_DOUBLE, 8);
    EXPECT_EQ(TopD(), 6.0);
    EXPECT_EQ(ten->refCount, 1);
    Drain();
    ScriptString* abc = S("abc");
    I(1);
    Op(OP_SUB, 0, VM_STRING, VM_INT32);
    ExpectErrors({"unable to convert string \"abc\" to float", "DoSub :: Execution Engine - Cannot operate on string type",
                  "DoSub:: Execution Error"});
    // The failing path has to release the string too, so its count is checked again after the
    // error.
    EXPECT_EQ(abc->refCount, 1);
    EXPECT_EQ(Depth(), 0);
}

TEST_F(Ops, MulRepeatsStrings) {
    // real selects whether the count n is pushed as a Double or as an Int32.
    struct Case {
        bool real;
        double n;
        const char* text;
    };
    // The count is truncated, so 2.9 repeats twice. A negative count and NaN both give the empty
    // text, still as a real String item and without failing.
    const Case cases[] = {{false, 3, "ababab"}, {true, 2.9, "abab"}, {false, -1, ""}, {true, NAN, ""}};
    for (const Case& c : cases) {
        // The cast to int32_t runs only for whole counts. Casting the NaN case would be undefined
        // behaviour in the test itself.
        if (c.real) D(c.n);
        else I(static_cast<int32_t>(c.n));
        ScriptString* ab = S("ab");
        Op(OP_MUL, 0, c.real ? VM_DOUBLE : VM_INT32, VM_STRING);
        ExpectTop(VM_STRING, 8);
        EXPECT_EQ(TopText(), c.text) << c.n;
        EXPECT_EQ(TopRefs(), 1);
        EXPECT_EQ(ab->refCount, 1);
        Drain();
    }
    S("ab");
    I(3);
    // The order of operands matters: a count times a string repeats it, a string times a count is
    // refused.
    Op(OP_MUL, 0, VM_STRING, VM_INT32);
    ExpectErrors({"DoMul :: Execution Error"});
    Drain();
    // A repetition longer than a string record can hold is refused.
    I(2000000000);
    // 2,000,000,000 times three characters would be 6,000,000,000 characters, beyond what a signed
    // 32-bit length can count.
    S("abc");
    Op(OP_MUL, 0, VM_INT32, VM_STRING);
    ExpectErrors({"DoMul :: Execution Error"});
    I(6);
    I(-7);
    Op(OP_MUL, 0, VM_INT32, VM_INT32);
    EXPECT_EQ(TopI(), -42);
}

TEST_F(Ops, DivTable) {
    I(-7);
    I(2);
    Op(OP_DIV, 0, VM_INT32, VM_INT32);
    ExpectTop(VM_INT32, 8);
    // Integer division cuts towards zero: -7 / 2 is -3, where rounding down would give -4.
    EXPECT_EQ(TopI(), -3);
    Drain();
    I(7);
    I(0);
    // A zero divisor is an error for integers, while the Double case after it follows
    // floating-point rules and gives infinity.
    Op(OP_DIV, 0, VM_INT32, VM_INT32);
    ExpectErrors({"DoDiv :: Divide by zero"});
    Drain();
    D(1.0);
    D(0.0);
    Op(OP_DIV, 0, VM_DOUBLE, VM_DOUBLE);
    ExpectTop(VM_DOUBLE, 8);
    EXPECT_EQ(TopD(), std::numeric_limits<double>::infinity());
    Drain();
    I(std::numeric_limits<int32_t>::min());
    // The true quotient 2147483648 does not fit in an Int32, and in C++ this division is
    // undefined. The handler has to treat -1 apart, and the result wraps back to the smallest
    // value. The Int64 case below does the same with a divisor of the narrower type.
    I(-1);
    Op(OP_DIV, 0, VM_INT32, VM_INT32);
    EXPECT_EQ(TopI(), std::numeric_limits<int32_t>::min());
    Drain();
    L(std::numeric_limits<int64_t>::min());
    I(-1);
    Op(OP_DIV, 0, VM_INT64, VM_INT32);
    ExpectTop(VM_INT64, 8);
    EXPECT_EQ(TopL(), std::numeric_limits<int64_t>::min());
    Drain();
    D(1);
    V(Str("x"));
    Op(OP_DIV, 0, VM_DOUBLE, VM_VARIABLE);
    ExpectErrors({"unable to convert string \"x\" to float", "DoDiv :1: Execution Engine - Cannot operate on string type",
                  "DoDiv :: Execution Error"});
}

// --- DoRem, DoMod ------------------------------------------------------------------

TEST_F(Ops, RemIsTruncatingIntegerDivision) {
    D(7.9);
    // Both sides are truncated before dividing: 7.9 and 2.5 become 7 and 2, the quotient is 3, and
    // it comes back as a Double.
    D(2.5);
    Op(OP_REM, 0, VM_DOUBLE, VM_DOUBLE);
    ExpectTop(VM_DOUBLE, 8);
    EXPECT_EQ(TopD(), 3.0);
    Drain();
    D(7);
    // 0.5 truncates to 0, so a divisor that is not zero itself still raises the division error.
    D(0.5);
    Op(OP_REM, 0, VM_DOUBLE, VM_DOUBLE);
    ExpectErrors({"DoRem :: Divide by zero"});
    Drain();
    // The mode field changes nothing.
    D(9.0);
    L(2);
    // 9 / 2 = 4 in the type of the right operand: a Double with an Int64 gives an Int64.
    Op(OP_REM, 1, VM_DOUBLE, VM_INT64);
    ExpectTop(VM_INT64, 8);
    EXPECT_EQ(TopL(), 4);
    Drain();
    I(-7);
    I(2);
    Op(OP_REM, 0, VM_INT32, VM_INT32);
    ExpectTop(VM_INT32, 8);
    EXPECT_EQ(TopI(), -3);
    Drain();
    L(-9);
    L(2);
    Op(OP_REM, 0, VM_INT64, VM_INT64);
    EXPECT_EQ(TopL(), -4);
    Drain();
    // NaN and out-of-range divisors truncate to the smallest integer, not
    // to undefined behaviour.
    D(1e300);
    // 1e300 and NaN both become the smallest integer, and a number divided by itself is 1.
    D(NAN);
    Op(OP_REM, 0, VM_DOUBLE, VM_DOUBLE);
    ExpectTop(VM_DOUBLE, 8);
    EXPECT_EQ(TopD(), 1.0);
    ExpectErrors({});
}

TEST_F(Ops, ModTypedAndObject) {
    I(-7);
    I(3);
    Op(OP_MOD, 0, VM_INT32, VM_INT32);
    ExpectTop(VM_INT32, 8);
    // The remainder takes the sign of the left operand: -7 = -2 * 3 - 1.
    EXPECT_EQ(TopI(), -1);
    Drain();
    D(5.5);
    D(2.0);
    Op(OP_MOD, 0, VM_DOUBLE, VM_DOUBLE);
    EXPECT_EQ(TopD(), 1.5);
    Drain();
    D(5);
    // In mode 0 a tiny Double divisor is refused just as the integer 0 after it is, hence the two
    // equal errors below.
    D(1e-11);
    Op(OP_MOD, 0, VM_DOUBLE, VM_DOUBLE);
    I(5);
    I(0);
    Op(OP_MOD, 0, VM_INT32, VM_INT32);
    ExpectErrors({"DoMod :: Divide by zero", "DoMod :: Divide by zero"});
    Drain();
    struct Case {
        double l, r, expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Mode 1 follows the floating-point remainder instead: an infinite divisor leaves 5 as it is,
    // a zero divisor or an infinite left side gives NaN, and -0.0 keeps its sign.
    for (const Case& c : {Case{5, inf, 5}, Case{-0.0, 3, -0.0}, Case{5, 0, NAN}, Case{inf, 2, NAN}, Case{7, 4, 3}}) {
        D(c.l);
        D(c.r);
        Op(OP_MOD, 1, VM_DOUBLE, VM_DOUBLE);
        ExpectTop(VM_VARIABLE, 16);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(TopV().real));
        } else {
            EXPECT_EQ(TopV().real, c.expected);
            // -0.0 and 0.0 compare equal, so the sign has to be checked on its own.
            EXPECT_EQ(std::signbit(TopV().real), std::signbit(c.expected));
        }
        Drain();
    }
}

// --- DoNeg -------------------------------------------------------------------------

TEST_F(Ops, NegInPlaceAndStringToVariable) {
    B(1);
    Op(OP_NEG, 0, 0, VM_BOOL);
    ExpectTop(VM_BOOL, 8);
    // The 32-bit value is negated and the item stays a Bool, even though -1 is no ordinary truth
    // value.
    EXPECT_EQ(TopI(), -1);
    Drain();
    V(Bool(true));
    Op(OP_NEG, 0, 0, VM_VARIABLE);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().kind, VALUE_BOOL);
    // A bool in a Variable keeps its number in the real field, and negation leaves the kind alone.
    EXPECT_EQ(TopV().real, -1.0);
    Drain();
    ScriptString* two = S("2");
    Op(OP_NEG, 0, 0, VM_STRING);
    // A string cannot be negated in place: its 8-byte item is released and replaced by a 16-byte
    // Variable holding a real.
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().kind, VALUE_REAL);
    EXPECT_EQ(TopV().real, -2.0);
    EXPECT_EQ(two->refCount, 1);
    Drain();
    S("5");
    // Mode 2 only turns the operand into a number: "5" gives 5 and not -5.
    Op(OP_NEG, 2, 0, VM_STRING);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().real, 5.0);
    Drain();
    I(std::numeric_limits<int32_t>::min());
    Op(OP_NEG, 0, 0, VM_INT32);
    // The positive counterpart does not fit in an Int32, so the smallest value stays as it is.
    EXPECT_EQ(TopI(), std::numeric_limits<int32_t>::min());
    Drain();
    // Object mode: a NaN gives the NaN with every bit but the sign bit set.
    D(std::numeric_limits<double>::quiet_NaN());
    Op(OP_NEG, 1, 0, VM_DOUBLE);
    ExpectTop(VM_VARIABLE, 16);
    // Compared as bits because a NaN never equals itself.
    EXPECT_EQ(static_cast<uint64_t>(TopV().i64), 0x7FFFFFFFFFFFFFFFull);
    Drain();
    V(Kind(VALUE_PTR));
    Op(OP_NEG, 0, 0, VM_VARIABLE);
    // A bad kind raises one error here; no execution error follows as it does with the two-operand
    // handlers.
    ExpectErrors({"DoNeg :1: illegal pointer use"});
}

// --- DoConv ------------------------------------------------------------------------

TEST_F(Ops, ConvTable) {
    D(2.7);
    Op(OP_CONV, 0, VM_INT32, VM_DOUBLE);
    ExpectTop(VM_INT32, 8);
    EXPECT_EQ(TopI(), 2);
    Drain();
    D(-2.7);
    Op(OP_CONV, 0, VM_INT64, VM_DOUBLE);
    ExpectTop(VM_INT64, 8);
    EXPECT_EQ(TopL(), -2);
    Drain();
    F(2.5f);
    Op(OP_CONV, 0, VM_DOUBLE, VM_FLOAT);
    ExpectTop(VM_DOUBLE, 8);
    // A Float on its way to a Double loses its fraction, 2.5 to 2.0, while the same item converted
    // to a Variable below keeps 2.5.
    EXPECT_EQ(TopD(), 2.0);
    Drain();
    F(2.5f);
    Op(OP_CONV, 0, VM_VARIABLE, VM_FLOAT);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().real, 2.5);
    Drain();
    I(7);
    Op(OP_CONV, 0, VM_VARIABLE, VM_INT32);
    ExpectTop(VM_VARIABLE, 16);
    // An Int32 item becomes a real inside the Variable, but an Int64 item keeps its kind, as the
    // next case shows.
    EXPECT_EQ(TopV().kind, VALUE_REAL);
    EXPECT_EQ(TopV().real, 7.0);
    Drain();
    L(7);
    Op(OP_CONV, 0, VM_VARIABLE, VM_INT64);
    EXPECT_EQ(TopV().kind, VALUE_INT64);
    Drain();
    struct Bools {
        double x;
        int expected;
    };
    // The line is drawn just above one half: 0.5 is false and 0.51 is true. NaN is false as well.
    for (const Bools& c : {Bools{0.5, 0}, Bools{0.51, 1}, Bools{NAN, 0}}) {
        D(c.x);
        Op(OP_CONV, 0, VM_BOOL, VM_DOUBLE);
        ExpectTop(VM_BOOL, 8);
        EXPECT_EQ(TopI(), c.expected) << c.x;
        Drain();
    }
    struct Texts {
        int type;
        double x;
        const char* text;
    };
    // Type, value and the text expected from it. 0.1 comes out short, without the digits of its
    // inexact binary form, and 1e20 switches to exponent form.
    for (const Texts& c : {Texts{VM_BOOL, 1, "true"}, Texts{VM_BOOL, 0, "false"}, Texts{VM_DOUBLE, 0.1, "0.1"},
                           Texts{VM_DOUBLE, 1e20, "1e+20"}, Texts{VM_INT64, -5, "-5"}}) {
        if (c.type == VM_BOOL) B(static_cast<int32_t>(c.x));
        else if (c.type == VM_INT64) L(static_cast<int64_t>(c.x));
        else D(c.x);
        Op(OP_CONV, 0, VM_STRING, c.type);
        ExpectTop(VM_STRING, 8);
        EXPECT_EQ(TopText(), c.text);
        EXPECT_EQ(TopRefs(), 1);
        Drain();
    }
    ExpectErrors({});
}

TEST_F(Ops, ConvFromStringsAndVariables) {
    ScriptString* t = S("TRUE");
    Op(OP_CONV, 0, VM_BOOL, VM_STRING);
    ExpectTop(VM_BOOL, 8);
    // A string becomes a Bool by its word in capitals too, or by its number: "0.7" lies above one
    // half and is true. Text that is neither gives false together with an error.
    EXPECT_EQ(TopI(), 1);
    EXPECT_EQ(t->refCount, 1);
    Drain();
    S("0.7");
    Op(OP_CONV, 0, VM_BOOL, VM_STRING);
    EXPECT_EQ(TopI(), 1);
    Drain();
    S("abc");
    Op(OP_CONV, 0, VM_BOOL, VM_STRING);
    EXPECT_EQ(TopI(), 0);
    ExpectErrors({"unable to convert string \"abc\" to bool"});
    Drain();
    S("12abc");
    Op(OP_CONV, 0, VM_INT32, VM_STRING);
    ExpectTop(VM_INT32, 8);
    // Converting to an integer is more lenient than converting to a Bool: the leading digits are
    // used and the rest raises nothing.
    EXPECT_EQ(TopI(), 12);
    ExpectErrors({});
    Drain();
    // The one reference moves to the Variable.
    ScriptString* moved = S("m");
    Op(OP_CONV, 0, VM_VARIABLE, VM_STRING);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().str, moved);
    // The two references are the Variable's and the test's. A handler that added one without
    // giving up the item's would show 3.
    EXPECT_EQ(moved->refCount, 2);
    Drain();
    V(Kind(VALUE_UNDEFINED));
    Op(OP_CONV, 0, VM_BOOL, VM_VARIABLE);
    ExpectTop(VM_BOOL, 8);
    // Undefined becomes false without an error, whereas the conversion to a Double that follows
    // raises two.
    EXPECT_EQ(TopI(), 0);
    ExpectErrors({});
    Drain();
    V(Kind(VALUE_UNDEFINED));
    Op(OP_CONV, 0, VM_DOUBLE, VM_VARIABLE);
    // Then the argument conversion of the target type raises its own error.
    ASSERT_EQ(g_errors.size(), 2u);
    EXPECT_EQ(g_errors[0], "DoConv :1: illegal undefined/null use");
    EXPECT_NE(g_errors[1].find("incorrect type (undefined)"), std::string::npos);
    g_errors.clear();
    Drain();
    V(Kind(VALUE_UNSET));
    Op(OP_CONV, 0, VM_DOUBLE, VM_VARIABLE);
    ExpectErrors({"DoConv :1: Could not find variable"});
    // In mode 0 an unset value is reported and left on the stack; in mode 1, at the end of this
    // test, it throws and is taken off.
    ExpectTop(VM_VARIABLE, 16);
    Drain();
    V(Bool(true));
    Op(OP_CONV, 0, VM_VARIABLE, VM_VARIABLE);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().kind, VALUE_REAL);
    EXPECT_EQ(TopV().real, 1.0);
    Drain();
    // Object conversions.
    S("");
    Op(OP_CONV, 1, 0, VM_STRING);
    ExpectTop(VM_BOOL, 8);
    EXPECT_EQ(TopI(), 0);
    Drain();
    S("0");
    // Mode 1 decides by length and not by number: "0" is true and only the empty text is false.
    Op(OP_CONV, 1, 0, VM_STRING);
    EXPECT_EQ(TopI(), 1);
    Drain();
    S("12");
    Op(OP_CONV, 2, 0, VM_STRING);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().real, 12);
    Drain();
    V(Kind(VALUE_UNSET));
    Op(OP_CONV, 1, 0, VM_VARIABLE);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(PendingText(), "ReferenceError: could not find lhs variable on conv");
}

// A Variable source is kind-checked before the target is looked at: to a
// target without conversion the kind error comes first, and an unset value
// stays where it is.
TEST_F(Ops, AVariableSourceIsKindCheckedWhateverTheTarget) {
    for (int target : {7, 8, 9, 15}) {
        V(Kind(VALUE_UNSET));
        Op(OP_CONV, 0, target, VM_VARIABLE);
        ExpectErrors({"DoConv :1: Could not find variable"});
        ExpectTop(VM_VARIABLE, 16);
        Drain();
        V(Kind(VALUE_ARRAY));
        Op(OP_CONV, 0, target, VM_VARIABLE);
        // The array, unlike the unset value, is taken off the stack, and a second error follows
        // its kind error.
        ExpectErrors({"DoConv :1: illegal array use", "DoConv :: Execution Error"});
        EXPECT_EQ(Depth(), 0) << target;
        Drain();
    }
}

// --- bitwise and logical -----------------------------------------------------------

TEST_F(Ops, BitwiseTypedTable) {
    // Operands are given as doubles and turned into the types lt and rt by push. expected is
    // compared as a double as well, which represents every number in this table exactly.
    struct Case {
        uint32_t op;
        int lt, rt;
        double l, r;
        int type, depth;
        double expected;
    };
    // Doubles are truncated first: 6.9 and 3.2 act as 6 & 3 = 2, and -1.5 as -1. A Bool of 2 adds
    // no bits, so 2 | 4 is 4. An Int32 shift uses its count modulo 32, making 33 a shift by 1. An
    // Int64 shift by 64 gives 0, but by 256 it changes nothing. Right shifts keep the sign: -1
    // shifted by 100 is still -1.
    const Case cases[] = {
        {OP_AND, VM_INT32, VM_INT32, 12, 10, VM_INT32, 8, 8},
        {OP_OR, VM_INT32, VM_INT32, 12, 10, VM_INT32, 8, 14},
        {OP_XOR, VM_INT32, VM_INT32, 12, 10, VM_INT32, 8, 6},
        {OP_AND, VM_DOUBLE, VM_DOUBLE, 6.9, 3.2, VM_DOUBLE, 8, 2},
        {OP_OR, VM_DOUBLE, VM_INT32, -1.5, 0, VM_DOUBLE, 8, -1},
        {OP_AND, VM_BOOL, VM_BOOL, 1, 0, VM_BOOL, 8, 0},
        {OP_OR, VM_BOOL, VM_BOOL, 1, 0, VM_BOOL, 8, 1},
        {OP_XOR, VM_BOOL, VM_BOOL, 1, 0, VM_BOOL, 8, 1},
        {OP_AND, VM_DOUBLE, VM_BOOL, 7, 1, VM_DOUBLE, 8, 1},
        {OP_OR, VM_BOOL, VM_DOUBLE, 2, 4, VM_DOUBLE, 8, 4},
        {OP_SHL, VM_INT32, VM_INT32, 1, 33, VM_INT32, 8, 2},
        {OP_SHL, VM_INT64, VM_INT32, 1, 64, VM_INT64, 8, 0},
        {OP_SHL, VM_INT64, VM_INT32, 1, 256, VM_INT64, 8, 1},
        {OP_SHR, VM_INT32, VM_INT32, -8, 1, VM_INT32, 8, -4},
        {OP_SHR, VM_DOUBLE, VM_DOUBLE, -8, 1, VM_DOUBLE, 8, -4},
        {OP_SHR, VM_INT64, VM_INT32, 1099511627776.0, 4, VM_INT64, 8, 68719476736.0},
        {OP_SHR, VM_INT64, VM_INT32, -1, 100, VM_INT64, 8, -1},
    };
    auto push = [&](int type, double x) {
        switch (type) {
        case VM_INT32: I(static_cast<int32_t>(x)); break;
        case VM_INT64: L(static_cast<int64_t>(x)); break;
        case VM_BOOL: B(static_cast<int32_t>(x)); break;
        default: D(x); break;
        }
    };
    for (const Case& c : cases) {
        push(c.lt, c.l);
        push(c.rt, c.r);
        Op(c.op, 0, c.lt, c.rt);
        ExpectTop(c.type, c.depth);
        const double got = c.type == VM_DOUBLE ? TopD() : c.type == VM_INT64 ? static_cast<double>(TopL()) : TopI();
        EXPECT_EQ(got, c.expected) << VM_OpcodeName(c.op) << " " << c.l << " " << c.r;
        Drain();
    }
    ExpectErrors({});
}

TEST_F(Ops, UnsignedShiftClearsOnlyTheSignBit) {
    // -8 >> 1 is -4, and without its sign bit that is 0x7FFFFFFC = 2147483644. For a count of 2
    // the result is 0x7FFFFFFE; a true unsigned shift would give 0x3FFFFFFE = 1073741822.
    for (const auto& [count, expected] : {std::pair{1, 2147483644}, std::pair{2, 2147483646}}) {
        I(-8);
        I(count);
        Op(OP_SHR, 0, VM_INT32, VM_INT32, 0x8000);
        EXPECT_EQ(TopI(), expected);
        Drain();
    }
    D(-1);
    D(28);
    Op(OP_SHR, 1, VM_DOUBLE, VM_DOUBLE);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().real, -1);
    Drain();
    D(-1);
    D(28);
    // In mode 1 the flag makes a real unsigned 32-bit shift: 0xFFFFFFFF >> 28 = 15. Without it the
    // case above keeps -1.
    Op(OP_SHR, 1, VM_DOUBLE, VM_DOUBLE, 0x8000);
    EXPECT_EQ(TopV().real, 15);
}

TEST_F(Ops, BitwiseWithVariablesAndObjectMode) {
    V(Int32(5));
    I(3);
    Op(OP_OR, 0, VM_VARIABLE, VM_INT32);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().kind, VALUE_INT32);
    EXPECT_EQ(TopV().i32, 7);
    Drain();
    // 4 | 1 = 5, but a Bool item of 2 contributes nothing and leaves 4, matching the typed table.
    for (const auto& [b, expected] : {std::pair{1, 5.0}, std::pair{2, 4.0}}) {
        V(Real(4));
        B(b);
        Op(OP_OR, 0, VM_VARIABLE, VM_BOOL);
        ExpectTop(VM_VARIABLE, 16);
        EXPECT_EQ(TopV().kind, VALUE_REAL);
        EXPECT_EQ(TopV().real, expected);
        Drain();
    }
    V(Kind(VALUE_UNDEFINED));
    V(Kind(VALUE_UNDEFINED));
    // Undefined counts as 0 for the bits in mode 1 and raises no error.
    Op(OP_AND, 1, VM_VARIABLE, VM_VARIABLE);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().real, 0);
    Drain();
    ScriptString* twelve = S("12");
    D(10);
    Op(OP_AND, 1, VM_STRING, VM_DOUBLE);
    // "12" is read as a number: 1100 & 1010 = 1000 in binary, which is 8.
    EXPECT_EQ(TopV().real, 8);
    EXPECT_EQ(twelve->refCount, 1);
    Drain();
    V(Kind(VALUE_UNSET));
    D(1);
    Op(OP_AND, 1, VM_VARIABLE, VM_DOUBLE);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(PendingText(), "ReferenceError: could not find variable before '&'");
    Drain();
    // The exception above was also reported as uncaught. Drain does not touch the error list, so
    // it is cleared before the next check.
    g_errors.clear();
    // Xor has no Bool and Variable pair: an execution error, nothing pushed.
    B(1);
    V(Real(1));
    Op(OP_XOR, 0, VM_BOOL, VM_VARIABLE);
    ExpectErrors({"DoXor :: Execution Error"});
    EXPECT_EQ(Depth(), 0);
    Drain();
    S("x");
    I(1);
    Op(OP_SHL, 0, VM_STRING, VM_INT32);
    ExpectErrors({"unable to convert string \"x\" to float", "DoShl :: Execution Engine - Cannot operate on string type",
                  "DoShl :: Execution Error"});
    Drain();
    I(1);
    V(Kind(VALUE_ARRAY));
    Op(OP_SHL, 0, VM_INT32, VM_VARIABLE);
    ExpectErrors({"DoShl :: illegal array use", "DoShl :: Execution Error"});
}

TEST_F(Ops, NotModes) {
    B(0);
    Op(OP_NOT, 0, 0, VM_BOOL);
    ExpectTop(VM_BOOL, 8);
    // On a Bool mode 0 is a logical not, on numbers it flips the bits: 0 gives -1, and 2.5 is cut
    // to 2 and gives -3.
    EXPECT_EQ(TopI(), 1);
    Drain();
    I(0);
    Op(OP_NOT, 0, 0, VM_INT32);
    EXPECT_EQ(TopI(), -1);
    Drain();
    D(2.5);
    Op(OP_NOT, 0, 0, VM_DOUBLE);
    EXPECT_EQ(TopD(), -3.0);
    Drain();
    V(Bool(true));
    Op(OP_NOT, 0, 0, VM_VARIABLE);
    EXPECT_EQ(TopV().kind, VALUE_BOOL);
    // A bool inside a Variable is treated as a number, unlike a Bool item: ~1 = -2, with the kind
    // still bool.
    EXPECT_EQ(TopV().real, -2.0);
    Drain();
    ScriptString* bad = S("q");
    Op(OP_NOT, 0, 0, VM_STRING);
    ExpectTop(VM_VARIABLE, 16);
    // The unreadable text counts as 0 after its errors, so a result is still pushed: ~0 = -1.
    EXPECT_EQ(TopV().real, -1.0);
    EXPECT_EQ(bad->refCount, 1);
    ExpectErrors({"unable to convert string \"q\" to float", "DoNot :: Execution Engine - Cannot operate on string type"});
    Drain();
    S("");
    // Mode 1 is the logical not, where the empty text is false and so gives true. Mode 2 below
    // flips the bits and gives a Variable: ~5 = -6.
    Op(OP_NOT, 1, 0, VM_STRING);
    ExpectTop(VM_BOOL, 8);
    EXPECT_EQ(TopI(), 1);
    Drain();
    D(5);
    Op(OP_NOT, 2, 0, VM_DOUBLE);
    ExpectTop(VM_VARIABLE, 16);
    EXPECT_EQ(TopV().real, -6);
    Drain();
    V(Kind(VALUE_ARRAY));
    Op(OP_NOT, 0, 0, VM_VARIABLE);
    ExpectErrors({"DoNot :: illegal array use"});
}

// --- DoSet -------------------------------------------------------------------------

class Compare : public Ops {
protected:
    // Pushes one operand given as "d:1.5", "i:3", "l:7", "b:1", "f:2",
    // "s:text", "u" (undefined Variable) or "v:2" (a Variable real).
    void Push(const std::string& item) {
        // The value starts behind the letter and the colon. The length is tested because "u" has
        // nothing there, and substr past the end would throw.
        const std::string rest = item.size() > 2 ? item.substr(2) : "";
        switch (item[0]) {
        case 'd': D(std::stod(rest)); break;
        case 'i': I(std::stoi(rest)); break;
        case 'l': L(std::stoll(rest)); break;
        case 'b': B(std::stoi(rest)); break;
        case 'f': F(std::stof(rest)); break;
        case 's': S(rest.c_str()); break;
        case 'u': V(Kind(VALUE_UNDEFINED)); break;
        default: V(Real(std::stod(rest))); break;
        }
    }
    // Must name the same type Push uses for each letter; a mismatch would stop the run at the type
    // check instead of comparing. "u" and "v" both fall to the Variable default.
    static int TypeOf(const std::string& item) {
        switch (item[0]) {
        case 'd': return VM_DOUBLE;
        case 'i': return VM_INT32;
        case 'l': return VM_INT64;
        case 'b': return VM_BOOL;
        case 'f': return VM_FLOAT;
        case 's': return VM_STRING;
        default: return VM_VARIABLE;
        }
    }
    // The six typed kinds as a string of 0 and 1 (less, le, eq, ne, ge, gt).
    std::string Six(const std::string& l, const std::string& r) {
        std::string out;
        // The operands are pushed again for each kind, since every comparison takes them off the
        // stack.
        for (uint32_t kind = 1; kind <= 6; ++kind) {
            Push(l);
            Push(r);
            Op(OP_SET, kind, TypeOf(l), TypeOf(r));
            EXPECT_EQ(TopType(), VM_BOOL);
            EXPECT_EQ(Depth(), 8);
            out += TopI() != 0 ? '1' : '0';
            Drain();
        }
        return out;
    }
};

TEST_F(Compare, TypedKindsUnderTheEpsilon) {
    struct Case {
        const char* l;
        const char* r;
        const char* six;
    };
    // "011010" means equal, "110100" less and "000111" greater. "000100" marks a pair that is only
    // unequal, without order, and with NaN even that is false. 1.0 and 1.000001 differ by less
    // than the epsilon, 1.0001 by more. Two infinities are equal although their difference is NaN.
    // The integers near 2^60 would collapse into one value if they went through a double.
    const Case cases[] = {
        {"d:0.30000000000000004", "d:0.3", "011010"},
        {"d:1.0", "d:1.000001", "011010"},
        {"d:1.0", "d:1.0001", "110100"},
        {"d:nan", "d:1", "000000"},
        {"d:inf", "d:inf", "011010"},
        {"d:inf", "d:-inf", "000111"},
        {"d:1.5", "b:1", "011010"},
        {"d:1.5", "i:1", "000111"},
        {"l:1099511627776", "i:0", "000111"},
        {"s:abc", "s:abd", "110100"},
        {"s:abc", "s:abc", "011010"},
        {"s:b", "s:abc", "000111"},
        {"s:10", "d:9.0", "000111"},
        {"b:1", "s:TRUE", "011010"},
        {"u", "u", "011010"},
        {"u", "d:0", "000100"},
        {"f:2", "d:2", "000100"},
        {"f:2", "s:2", "011010"},
        {"l:5", "b:5", "000100"},
        // A string read as an integer keeps every digit of its 64 bits.
        {"l:1152921504606846976", "s:1152921504606846977", "110100"},
        {"s:1152921504606846977", "l:1152921504606846976", "000111"},
        {"l:9223372036854775807", "s:9223372036854775807", "011010"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Six(c.l, c.r), c.six) << c.l << " against " << c.r;
    ExpectErrors({});
}

TEST_F(Compare, EpsilonAndStringReadings) {
    Math_SetEpsilon(0.5);
    // The difference of 0.4 is below the new epsilon of 0.5, so the handler uses the current
    // setting and not a fixed one.
    EXPECT_EQ(Six("d:1.0", "d:1.4"), "011010");
    Math_SetEpsilon(0.00001);
    // Kinds 3 and 4 decide a failed reading at once and report nothing.
    S("abc");
    I(1);
    Op(OP_SET, 3, VM_STRING, VM_INT32);
    EXPECT_EQ(TopI(), 0);
    Drain();
    S("abc");
    I(1);
    Op(OP_SET, 4, VM_STRING, VM_INT32);
    EXPECT_EQ(TopI(), 1);
    Drain();
    ExpectErrors({});
    ScriptString* abc = S("abc");
    I(1);
    Op(OP_SET, 1, VM_STRING, VM_INT32);
    // The ordering kinds go on after the failed reading: the result agrees with "abc" counting as
    // 0, which is less than 1, and one error is raised.
    EXPECT_EQ(TopI(), 1);
    EXPECT_EQ(abc->refCount, 1);
    ExpectErrors({"unable to convert string \"abc\" to int64"});
}

TEST_F(Compare, ArraysCompareByTheirWholeAddress) {
    ScriptValue a;
    a.arr = ScriptArray_Create(&a);
    a.kind = VALUE_ARRAY;
    ScriptValue same = a;
    ScriptValue b;
    b.arr = ScriptArray_Create(&b);
    b.kind = VALUE_ARRAY;
    V(same);
    V(a);
    Op(OP_SET, 3, VM_VARIABLE, VM_VARIABLE);
    EXPECT_EQ(TopI(), 1);
    Drain();
    V(a);
    V(b);
    Op(OP_SET, 4, VM_VARIABLE, VM_VARIABLE);
    EXPECT_EQ(TopI(), 1);
    Drain();
    // Two pointers whose low 32 bits are the same are still different.
    ScriptValue p;
    ScriptValue q;
    // Both addresses end in 0x00001000, so a comparison cut to 32 bits would call them equal. The
    // literals need a 64-bit uintptr_t to compile.
    ScriptValue_SetPtr(&p, reinterpret_cast<void*>(uintptr_t{0x100001000}));
    ScriptValue_SetPtr(&q, reinterpret_cast<void*>(uintptr_t{0x200001000}));
    V(p);
    V(q);
    Op(OP_SET, 3, VM_VARIABLE, VM_VARIABLE);
    EXPECT_EQ(TopI(), 0);
    Drain();
    D(1);
    V(Kind(VALUE_NULL));
    Op(OP_SET, 4, VM_DOUBLE, VM_VARIABLE);
    // A malformed operand is reported, yet a Bool is still pushed and says unequal.
    EXPECT_EQ(TopI(), 1);
    ExpectErrors({"DoSet :1: Malformed variable"});
}

TEST_F(Compare, ObjectKinds) {
    // Runs a single comparison kind and copies the answer before Drain takes the item off. The
    // kinds from 7 on follow the object rules, in which the texts are read as numbers against a
    // number.
    auto run = [&](const std::string& l, const std::string& r, uint32_t kind) {
        Push(l);
        Push(r);
        Op(OP_SET, kind, TypeOf(l), TypeOf(r));
        EXPECT_EQ(TopType(), VM_BOOL) << l << " " << r << " " << kind;
        const int b = TopI();
        Drain();
        return b;
    };
    EXPECT_EQ(run("d:1", "s:2", 7), 1);
    EXPECT_EQ(run("d:nan", "d:1", 7), 0);
    EXPECT_EQ(run("d:nan", "d:1", 9), 0);
    EXPECT_EQ(run("d:2", "d:1", 10), 1);
    EXPECT_EQ(run("d:2", "d:1", 8), 1);
    // Kind 14 is strict, so the number 1 and the text "1" differ. Kind 12 is loose and finds them
    // equal, and kind 13 is its opposite.
    EXPECT_EQ(run("d:1", "s:1", 14), 0);
    EXPECT_EQ(run("d:1", "s:1", 12), 1);
    EXPECT_EQ(run("d:1", "s:1", 13), 0);
    // Int32, Int64 and Double items of 5 are taken off as the real 5, so
    // they are equal in every pairing, loosely and strictly.
    const std::string fives[] = {"i:5", "l:5", "d:5"};
    for (const std::string& a : fives)
        for (const std::string& b : fives) {
            EXPECT_EQ(run(a, b, 14), 1) << a << " " << b;
            EXPECT_EQ(run(a, b, 12), 1) << a << " " << b;
            EXPECT_EQ(run(a, b, 13), 0) << a << " " << b;
        }
    EXPECT_EQ(run("i:1", "s:1", 12), 1);
    // 2^53 + 1 has no exact double and rounds to 2^53, which makes it equal to the Double beside
    // it.
    EXPECT_EQ(run("l:9007199254740993", "d:9007199254740992", 12), 1);
    for (const std::string& a : fives) {
        V(a[0] == 'i' ? Int32(5) : a[0] == 'l' ? Int64(5) : Real(5));
        V(Int32(5));
        // Strict comparison goes by the numeric value and not by the kind stored in the Variable:
        // an Int64 or real 5 equals an Int32 5.
        Op(OP_SET, 14, VM_VARIABLE, VM_VARIABLE);
        EXPECT_EQ(TopI(), 1) << a;
        Drain();
    }
    V(Kind(VALUE_UNSET));
    D(1);
    Op(OP_SET, 12, VM_VARIABLE, VM_DOUBLE);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(PendingText(), "ReferenceError: could not find variable before comparison");
    Drain();
    g_errors.clear();
}

TEST_F(Compare, InLooksAtTheObjectAndItsPrototypes) {
    KKObjectBase* proto = NewObject();
    Define(proto, "y", Real(1), JS_PROP_ENUMERABLE | JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
    KKObjectBase* o = NewObject();
    o->prototype = proto;
    // The member exists but holds undefined. The operator must still answer 1 for "x", so it
    // cannot decide by the value it finds.
    Define(o, "x", Kind(VALUE_UNDEFINED), JS_PROP_ENUMERABLE | JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
    for (const auto& [name, expected] : {std::pair{"x", 1}, std::pair{"y", 1}, std::pair{"z", 0}}) {
        // The name is on the left and the object on the right. "x" is found on the object, "y"
        // only through its prototype and "z" on neither.
        ScriptString* s = S(name);
        V(ObjectValue(o));
        Op(OP_SET, 11, VM_STRING, VM_VARIABLE);
        ExpectTop(VM_BOOL, 8);
        EXPECT_EQ(TopI(), expected) << name;
        EXPECT_EQ(s->refCount, 1);
        Drain();
    }
    S("x");
    D(5);
    Op(OP_SET, 11, VM_STRING, VM_DOUBLE);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(PendingText(), "TypeError: right-hand side of in operator must be an object");
    Drain();
    V(Kind(VALUE_UNSET));
    V(ObjectValue(o));
    Op(OP_SET, 11, VM_VARIABLE, VM_VARIABLE);
    EXPECT_EQ(PendingText(), "ReferenceError: could not find variable before 'in'");
    Drain();
    g_errors.clear();
}

// The in operator only asks whether the name is there: what it finds (a
// text, an array, an element, a character, the String object's own record
// of its text) stays the object's, however often it is asked.
TEST_F(Compare, InLeavesWhatItFindsWithTheObject) {
    const uint32_t all = JS_PROP_ENUMERABLE | JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE;
    ScriptValue text = Str("held");
    ScriptValue array;
    // Writing element 0 into a fresh value makes it an array, whose count is followed below.
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&array, 0), 7);
    KKObjectBase* plain = NewObject();
    Define(plain, "s", text, all);
    Define(plain, "a", array, all);
    ScriptValue arrayObject;
    JS_NewArrayObject(&arrayObject, 0);
    ScriptValue zero = Real(0);
    ASSERT_TRUE(JS_PutElement(&arrayObject, &zero, &text));
    ScriptValue arguments;
    JS_CreateArguments(&arguments, nullptr, 1, &text, true);
    ScriptValue ab = Str("ab");
    ScriptValue stringObject;
    JS_NewStringObject(&stringObject, &ab);
    // The counts are taken after every holder has been set up, so they include the references the
    // objects keep. From here on they must not move.
    const int32_t textRefs = text.str->refCount;
    const int32_t arrayRefs = array.arr->refCount;
    // name and reads are null where nothing is read back afterwards; what is the case's label in
    // failure messages.
    const struct {
        const char* what;
        KKObjectBase* object;
        std::string left; // the left-hand item, as Push takes it
        const char* name;
        const char* reads; // the property's text read afterwards
    } cases[] = {
        {"a text member", plain, "s:s", "s", "held"},
        {"an array member", plain, "s:a", "a", nullptr},
        {"an Array's element", arrayObject.obj, "d:0", "0", "held"},
        {"an arguments element", arguments.obj, "d:0", "0", "held"},
        {"a String object's character", stringObject.obj, "d:0", "0", "a"},
        {"a String object's record of its text", stringObject.obj, "s:[[PrimitiveValue_UTF16]]", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Asked three times so that a reference lost or gained per question adds up and shows in
        // the counts below.
        for (int asked = 0; asked < 3; ++asked) {
            Push(c.left);
            V(ObjectValue(c.object));
            Op(OP_SET, 11, TypeOf(c.left), VM_VARIABLE);
            ExpectTop(VM_BOOL, 8);
            EXPECT_EQ(TopI(), 1) << c.what;
            Drain();
        }
        EXPECT_EQ(text.str->refCount, textRefs) << c.what;
        EXPECT_EQ(array.arr->refCount, arrayRefs) << c.what;
        if (c.reads != nullptr) {
            EXPECT_EQ(Text(Get(c.object, c.name)), c.reads) << c.what;
        }
        // Read in every round: the String object must still have its whole text, also after the
        // questions about its character and its own record.
        EXPECT_EQ(Text(Get(stringObject.obj, "1")), "b") << c.what;
    }
    EXPECT_EQ(ScriptArray_ElementForRead(&array, 0)->real, 7);
    EXPECT_EQ(PendingText(), "");
    g_errors.clear();
}

TEST_F(Ops, TruncationOfNaNAndOutOfRangeIsDefined) {
    EXPECT_EQ(VM_TruncToInt32(NAN), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(VM_TruncToInt32(1e10), std::numeric_limits<int32_t>::min());
    // The fraction goes before the range is judged: -2147483648.9 and 2147483647.9 are cut to the
    // two ends of the range and are valid. 1e10 is out of range and gives the smallest value, as
    // NaN does.
    EXPECT_EQ(VM_TruncToInt32(-2147483648.9), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(VM_TruncToInt32(2147483647.9), 2147483647);
    D(std::numeric_limits<double>::infinity());
    Op(OP_CONV, 0, VM_INT64, VM_DOUBLE);
    // Infinity follows the same rule in 64 bits.
    EXPECT_EQ(TopL(), std::numeric_limits<int64_t>::min());
}

TEST_F(Ops, AnItemOfAnotherTypeThanTheWordSaysStopsTheRun) {
    D(1);
    I(2);
    // The word names a String on top: the Int32 item is not read as a pointer.
    Op(OP_ADD, 0, VM_DOUBLE, VM_STRING);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_NE(g_errors[0].find("stack item is not of type"), std::string::npos);
    // The types are checked before anything is taken off, so both items are still there and the
    // frame is marked as stopped.
    EXPECT_EQ(Depth(), 16);
    EXPECT_EQ(m_frame.stopped, 1);
    g_errors.clear();
}

} // namespace
