// The typed comparison of two arrays looks at their whole addresses: two
// array records placed 64 GB apart, so that the low 32 bits of their
// addresses are the same, compare unequal, and each equals itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/mman.h>

#include "engine/Code/Code_Error.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Code/VM_Exec.h"
#include "engine/Javascript/JS_RunRecords.h"

namespace {

// One zeroed page at a fixed address, or none when the address is taken.
class PageAt {
public:
    explicit PageAt(uintptr_t address) {
        void* p = mmap(reinterpret_cast<void*>(address), kSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (p != MAP_FAILED && reinterpret_cast<uintptr_t>(p) == address) m_page = p;
        else if (p != MAP_FAILED) munmap(p, kSize);
    }
    ~PageAt() {
        if (m_page != nullptr) munmap(m_page, kSize);
    }
    PageAt(const PageAt&) = delete;
    PageAt& operator=(const PageAt&) = delete;
    void* Get() const { return m_page; }

private:
    static constexpr size_t kSize = 4096;
    void* m_page = nullptr;
};

TEST(CompareAddresses, ArraysWhoseLow32BitsMatchAreUnequal) {
    // Far above the low memory and the heap the sanitizers keep for
    // themselves; the first pair of free places is taken.
    std::unique_ptr<PageAt> first, second;
    for (uintptr_t base : {uintptr_t{0x500000001000}, uintptr_t{0x520000001000}, uintptr_t{0x700000001000},
                           uintptr_t{0x100000001000}}) {
        first = std::make_unique<PageAt>(base);
        second = std::make_unique<PageAt>(base + (uintptr_t{1} << 36));
        if (first->Get() != nullptr && second->Get() != nullptr) break;
    }
    if (first->Get() == nullptr || second->Get() == nullptr) GTEST_SKIP() << "no fixed pages are free here";
    ASSERT_EQ(reinterpret_cast<uintptr_t>(first->Get()) & 0xFFFFFFFF,
              reinterpret_cast<uintptr_t>(second->Get()) & 0xFFFFFFFF);
    // Empty records that stay alive however often an operand is released.
    for (void* page : {first->Get(), second->Get()})
        static_cast<ScriptArray*>(page)->refCount = 1000000;

    constexpr int kStack = 256;
    alignas(16) uint8_t block[kStack] = {};
    std::vector<uint8_t> types(kStack / 4 + 1, VM_ITEM_NONE);
    VMFrame frame{};
    frame.stackBlock = block;
    frame.stackSize = kStack;
    frame.itemTypes = types.data();
    Error_Reset();
    Error_SetCaptureMode(true);

    // eq (kind 3) and ne (kind 4) of (first, second) and (first, first).
    struct Case {
        void* left;
        void* right;
        uint32_t kind;
        int32_t expected;
    };
    const Case cases[] = {{first->Get(), second->Get(), 3, 0},
                          {first->Get(), second->Get(), 4, 1},
                          {first->Get(), first->Get(), 3, 1},
                          {second->Get(), second->Get(), 4, 0}};
    for (const Case& c : cases) {
        uint8_t* sp = block + kStack;
        for (void* record : {c.left, c.right}) {
            ScriptValue v;
            v.i64 = 0;
            v.arr = static_cast<ScriptArray*>(record);
            v.kind = VALUE_ARRAY;
            v.flags = 0;
            sp -= 16;
            std::memcpy(sp, static_cast<const void*>(&v), 16);
            VM_SetItemType(&frame, sp, VM_VARIABLE);
        }
        const uint32_t word = uint32_t{OP_SET} << 24 | uint32_t{VM_VARIABLE} << 20 | uint32_t{VM_VARIABLE} << 16 |
                              c.kind << 8;
        sp = VM_TableHandler(OP_SET)(word, sp, nullptr, &frame);
        EXPECT_EQ(frame.stopped, 0);
        EXPECT_EQ(VM_ItemType(&frame, sp), VM_BOOL);
        EXPECT_EQ(block + kStack - sp, 8) << "the two Variables give one 8-byte Bool";
        int32_t result = -1;
        std::memcpy(&result, sp, 4);
        EXPECT_EQ(result, c.expected) << c.left << " against " << c.right << " kind " << c.kind;
        std::fill(types.begin(), types.end(), VM_ITEM_NONE);
    }
    EXPECT_FALSE(Error_Occurred());
    Error_SetCaptureMode(false);
    Error_Reset();
}

} // namespace
