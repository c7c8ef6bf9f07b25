#pragma once

#include <bit>
#include <cstddef>
#include <vector>

class RepItem;

/// Report items by a hash of their key: an open table of hash and item, a report may have a million of them. Items of
/// the same hash are all visited, and whoever looks tells them apart.
class RepItemIndex {
public:
    void clear() { *this = {}; }

    void reserve(size_t entries)
    {
        if (2 * entries > mSlots.size())
            rehash(std::bit_ceil(2 * entries));
    }

    void insert(size_t hash, RepItem* item)
    {
        if (2 * (mUsed + 1) > mSlots.size())
            rehash(std::bit_ceil(4 * (mLive + 1)));
        for (size_t at = hash;; ++at) {
            Slot& slot = mSlots[at & (mSlots.size() - 1)];
            if (slot.item == nullptr || slot.item == removed()) {
                mUsed += slot.item == nullptr ? 1 : 0;
                slot = {hash, item};
                ++mLive;
                return;
            }
        }
    }

    void erase(size_t hash, const RepItem* item)
    {
        for (size_t at = hash; !mSlots.empty(); ++at) {
            Slot& slot = mSlots[at & (mSlots.size() - 1)];
            if (slot.item == nullptr)
                return;
            if (slot.hash == hash && slot.item == item) {
                slot.item = removed();
                --mLive;
                return;
            }
        }
    }

    template <class Visit>
    void forEach(size_t hash, Visit&& visit) const
    {
        for (size_t at = hash; !mSlots.empty(); ++at) {
            const Slot& slot = mSlots[at & (mSlots.size() - 1)];
            if (slot.item == nullptr)
                return;
            if (slot.hash == hash && slot.item != removed())
                visit(slot.item);
        }
    }

private:
    struct Slot {
        size_t hash = 0;
        RepItem* item = nullptr; ///< null for a slot never used
    };

    /// Marks a slot whose item has left, so that a search goes on past it.
    static RepItem* removed() { return reinterpret_cast<RepItem*>(alignof(std::max_align_t)); }

    void rehash(size_t size)
    {
        std::vector<Slot> old = std::exchange(mSlots, std::vector<Slot>(size));
        mUsed = mLive = 0;
        for (const Slot& slot : old) {
            if (slot.item != nullptr && slot.item != removed())
                insert(slot.hash, slot.item);
        }
    }

    std::vector<Slot> mSlots; ///< a power of two of them, at most half used
    size_t mUsed = 0;         ///< slots that are not empty, removed ones included
    size_t mLive = 0;
};
