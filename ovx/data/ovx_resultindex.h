#pragma once

#include "ovx/data/ovx_resviewitem.h"

#include <map>

/// Finds a tree's entry by the result's key. Adding costs next to nothing while results come layer by layer.
class ResultIndex {
public:
    void add(ResultEntry& entry);
    /// Null for an unknown key.
    ResultEntry* find(const meas_index_struc& key);

private:
    /// All of a key but the result's number within its layer.
    using GroupKey = std::array<int, 5>;
    struct Group {
        std::vector<ResultEntry*> entries;
        bool sorted = false;
    };

    static GroupKey groupKey(const meas_index_struc& key);

    std::map<GroupKey, Group> mGroups;
    std::pair<const GroupKey, Group>* mLastAdded = nullptr;
};
