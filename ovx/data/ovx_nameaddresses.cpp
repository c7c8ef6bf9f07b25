#include "ovx/data/ovx_nameaddresses.h"

#include <bit>
#include <cstdint>

std::size_t NameAddresses::firstSlot(QStringView text) const
{
    // Fibonacci hashing of the address: the high bits of the product, as many as the table has slots. Texts at one
    // address that differ in length are rare enough to share a start.
    const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(text.data()));
    const int bits = std::countr_zero(mSlots.size());
    return bits == 0 ? 0 : std::size_t((address * 0x9E3779B97F4A7C15u) >> (64 - bits));
}

int NameAddresses::find(QStringView text) const
{
    if (mSlots.empty())
        return -1;
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t at = firstSlot(text);; at = (at + 1) & mask) {
        const Slot& slot = mSlots[at];
        if (slot.number < 0)
            return -1;
        if (slot.data == text.data() && slot.size == text.size())
            return slot.number;
    }
}

void NameAddresses::insert(QStringView text, int number)
{
    // At most half full, so that a search for an unknown address soon meets a free slot.
    if (2 * (mUsed + 1) > mSlots.size()) {
        std::vector<Slot> old(std::max<std::size_t>(16, 2 * mSlots.size()));
        old.swap(mSlots);
        mUsed = 0;
        for (const Slot& slot : old) {
            if (slot.number >= 0)
                insert(QStringView(slot.data, slot.size), slot.number);
        }
    }
    const std::size_t mask = mSlots.size() - 1;
    std::size_t at = firstSlot(text);
    while (mSlots[at].number >= 0)
        at = (at + 1) & mask;
    mSlots[at] = {text.data(), text.size(), number};
    ++mUsed;
}
