/*
 * Groups entries by the first five numbers of their key and finds one by a binary search for the
 * sixth. Adding merely notes whether a group is still in order, and find sorts it if not.
 */
#include "ovx/data/ovx_resultindex.h"

namespace {

int numberOf(const ResultEntry* entry)
{
    return entry->data->measIndex()->meas_layer_ind;
}

} // namespace

ResultIndex::GroupKey ResultIndex::groupKey(const meas_index_struc& key)
{
    return {key.chkid, key.action_ind, key.category_ind, key.meas_ind, key.layer_ind};
}

void ResultIndex::add(ResultEntry& entry)
{
    const GroupKey key = groupKey(*entry.data->measIndex());
    if (!mLastAdded || mLastAdded->first != key)
        mLastAdded = &*mGroups.try_emplace(key).first;
    Group& group = mLastAdded->second;
    // Adding the numbers 1, 3, 3 keeps the group sorted; a 2 after them clears the flag until find
    // sorts.
    group.sorted = group.entries.empty() || (group.sorted && numberOf(group.entries.back()) <= numberOf(&entry));
    group.entries.push_back(&entry);
}

ResultEntry* ResultIndex::find(const meas_index_struc& key)
{
    const auto known = mGroups.find(groupKey(key));
    if (known == mGroups.end())
        return nullptr;
    Group& group = known->second;
    if (!std::exchange(group.sorted, true))
        std::ranges::sort(group.entries, {}, numberOf);
    const auto found = std::ranges::lower_bound(group.entries, key.meas_layer_ind, {}, numberOf);
    return found != group.entries.end() && numberOf(*found) == key.meas_layer_ind ? *found : nullptr;
}
