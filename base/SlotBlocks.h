// Storage for records made in great numbers at load: raw slots handed out
// in order from blocks that double in size up to a limit, so a record costs
// no allocation of its own. The owner constructs into a slot and destroys
// what it made; the blocks only hold the bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

template <typename Slot, size_t First, size_t Largest> class SlotBlocks {
public:
    // The next free slot, starting a new block when the last is full.
    Slot& Next() {
        if (m_blocks.empty() || m_blocks.back().used == m_blocks.back().capacity) {
            const size_t capacity = m_blocks.empty() ? First : std::min(m_blocks.back().capacity * 2, Largest);
            m_blocks.push_back({std::make_unique_for_overwrite<Slot[]>(capacity), capacity, 0});
        }
        Block& block = m_blocks.back();
        return block.slots[block.used++];
    }

    // The slot handed out last; give it back once its record is destroyed.
    Slot& Newest() {
        Block& block = m_blocks.back();
        return block.slots[block.used - 1];
    }
    void GiveBackNewest() {
        if (--m_blocks.back().used == 0) m_blocks.pop_back();
    }

    // Frees every block; records in them must be destroyed first.
    void Clear() { m_blocks.clear(); }

private:
    struct Block {
        std::unique_ptr<Slot[]> slots;
        size_t capacity = 0;
        size_t used = 0;
    };
    std::vector<Block> m_blocks;
};
