/*
 * Keeps the open windows in a fixed array where a null rv marks a free place, the one field on
 * which the searches, the fullness test and the check of a number depend. Releasing a place resets
 * it, so a later window may get the same number.
 */
#include "ovx/mainwindow/ovx_registry.h"

#include <algorithm>

InstanceRegistry& InstanceRegistry::instance()
{
    static InstanceRegistry registry;
    return registry;
}

int InstanceRegistry::numberOf(DID stpid) const
{
    const auto found = std::ranges::find_if(mEntries, [&](const auto& each) { return each.rv && each.stpid == stpid; });
    return found == mEntries.end() ? -1 : int(found - mEntries.begin());
}

Resview* InstanceRegistry::windowOf(DID stpid) const
{
    const int number = numberOf(stpid);
    return number < 0 ? nullptr : mEntries[number].rv;
}

ovx_inst_struc* InstanceRegistry::entry(int number)
{
    return number >= 0 && number < capacity && mEntries[number].rv ? &mEntries[number] : nullptr;
}

bool InstanceRegistry::isFull() const
{
    return firstFree() == capacity;
}

int InstanceRegistry::take(DID stpid, Resview* window)
{
    const int number = firstFree();
    // at() throws when the registry is full, since number is then 50, one past the last place.
    mEntries.at(number) = {stpid, window};
    return number;
}

void InstanceRegistry::release(int number)
{
    mEntries.at(number) = {};
}

int InstanceRegistry::firstFree() const
{
    // With no free place the search ends at end(), which gives the capacity.
    return int(std::ranges::find(mEntries, nullptr, &ovx_inst_struc::rv) - mEntries.begin());
}
