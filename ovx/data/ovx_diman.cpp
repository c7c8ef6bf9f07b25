/*
 * Gives the names of each type integer ids, and keeps viewed statistics for each category. addItem
 * looks a name up, accepts or chooses an id, and lets bind pair the two; lookups then go from the
 * id to the name's index, which never changes. The text ranks and the list by arrival are caches
 * over these tables, filled inside const methods when somebody asks. Before a list is handed out,
 * the deferred sources register their names, which addDeferredItem puts back at the place where
 * they were first met. The statistics are kept apart from the names, in a deque whose positions
 * are the category indexes.
 */
#include "ovx/data/ovx_diman.h"

#include "ovx/bridge/ovx_check.h"

#include <algorithm>
#include <numeric>

bool DataItemManager::hasNames(ItemDataType type)
{
    // Also guards the array accesses below, since a type outside the range would index past
    // mGroups or the table of type names.
    return type >= ItemDataType::Checklist && type <= ItemDataType::LeadType && type != ItemDataType::Measurement;
}

QString DataItemManager::typeName(ItemDataType type)
{
    // The type's value is the subscript, so the order must follow ItemDataType; the empty entry
    // only holds a place.
    static constexpr const char* names[] = {
        "Checklist", "Action", "Category", "Category Inner Name", "Layer",      "Padstack",   "Features", "",
        "Package",   "RefDes", "Net",      "Part Number",         "Comp. Type", "Lead. Type",
    };
    return hasNames(type) ? names[int(type)] : QString();
}

void DataItemManager::NameGroup::checkBothUnknown(int itemIndex, QStringView itemName) const
{
    // addItem has already returned for a pair that it knows, so a known id or a known name here
    // means a conflict. After 3 with "GND", the pair 3 and "VCC" fails the first check, 5 and
    // "GND" the second.
    if (itemTable.contains(itemIndex))
        OVX_CHECK(itemNames.value(itemTable.value(itemIndex)) == itemName, OVX_ERR_INTERNAL);
    OVX_CHECK(itemNamesRev.contains(itemName) == false, OVX_ERR_INTERNAL);
}

/// Pairs the id with the name, and parts each from an earlier partner.
void DataItemManager::NameGroup::bind(int id, QStringView name, int arrival)
{
    // The former name keeps its index but loses its id. If 4 belonged to "A" at index 0 and now
    // comes with "B", itemIdsByIndex[0] becomes -1 and 4 leads to the index of "B".
    if (const int formerIndex = itemTable.value(id, -1); formerIndex >= 0)
        itemIdsByIndex[formerIndex] = -1;

    int index = itemNamesRev.value(name, -1);
    if (index >= 0) {
        // Drops the id that the name had before, or else two ids would lead to one name. For a
        // name that was given up this is -1, which is not in the table.
        itemTable.remove(itemIdsByIndex[index]);
        itemIdsByIndex[index] = id;
    } else {
        index = int(itemNames.size());
        itemNames.append(name.toString());
        // The key must view the stored string, not the caller's, which may not last. The
        // characters stay where they are when the list grows.
        itemNamesRev.insert(itemNames.constLast(), index);
        itemIdsByIndex.append(id);
        arrivalByIndex.push_back(arrival);
        listedStale = true;
    }
    itemTable.insert(id, index);
}

int DataItemManager::addItem(ItemDataType type, int id, QStringView name)
{
    if (!hasNames(type))
        return -1;
    NameGroup& group = mGroups[int(type)];
    const int nameIndex = group.itemNamesRev.value(name, -1);
    const int knownId = nameIndex >= 0 ? group.itemIdsByIndex.at(nameIndex) : -1;
    // A name that a checklist has given up has -1 here too, and goes on to get an id again.
    if (knownId != -1 && (id == anyId || id == knownId))
        return knownId;

    if (id == anyId) {
        // The count of ids is the first free one as long as they run without gaps, and then mostly
        // equals the new name's index, which indexOf tries first. With 0, 1 and 3 taken, the count
        // 3 is in use and 4 is chosen.
        id = int(group.itemTable.size());
        while (group.itemTable.contains(id))
            ++id;
    } else if (type != ItemDataType::Checklist) {
        // Only checklists are renamed, or come back under another id, while a step is open.
        group.checkBothUnknown(id, name);
    }
    group.bind(id, name, mArrivals++);
    return id;
}

int DataItemManager::addDeferredItem(ItemDataType type, QStringView name, int arrival)
{
    const int id = addItem(type, anyId, name);
    if (id < 0)
        return id;
    // Another tree may have brought the name later and registered it first.
    NameGroup& group = mGroups[int(type)];
    // addItem stamps a new name with the present arrival, say 12. If the name was met at 5, the
    // stamp goes back to 5 and the list must be put in order again.
    int& known = group.arrivalByIndex[group.indexOf(id)];
    if (arrival < known) {
        known = arrival;
        group.listedStale = true;
    }
    return id;
}

/// -1 for an unknown id.
int DataItemManager::NameGroup::indexOf(int id) const
{
    // An id that addItem chose is nearly always its name's index, which spares the hash.
    return itemIdsByIndex.value(id, -1) == id ? id : itemTable.value(id, -1);
}

/// The names registered since the last ranking are sorted among themselves and merged into the earlier ones.
void DataItemManager::NameGroup::rankNewNames() const
{
    // Names are never removed, so comparing the sizes is enough to notice new ones.
    const std::size_t ranked = indexesByText.size();
    if (ranked == std::size_t(itemNames.size()))
        return;
    const auto byText = [&](int left, int right) { return itemNames[left] < itemNames[right]; };
    for (int index = int(ranked); index < itemNames.size(); ++index)
        indexesByText.push_back(index);
    // Taken only after the appends, which may move the vector's storage.
    const auto firstNew = indexesByText.begin() + qsizetype(ranked);
    std::sort(firstNew, indexesByText.end(), byText);
    // With "A" and "C" ranked and "B" new at index 2, the order becomes 0, 2, 1 and "C" moves from
    // rank 1 to 2. Ranks must therefore not be kept across registrations.
    std::inplace_merge(indexesByText.begin(), firstNew, indexesByText.end(), byText);
    rankByIndex.resize(indexesByText.size());
    for (std::size_t rank = 0; rank < indexesByText.size(); ++rank)
        rankByIndex[indexesByText[rank]] = int(rank);
}

QString DataItemManager::itemName(ItemDataType type, int index) const
{
    OVX_CHECK(index > -1, OVX_ERR_INTERNAL);
    if (!hasNames(type))
        return {};
    const NameGroup& group = mGroups[int(type)];
    return group.itemNames.value(group.indexOf(index));
}

int DataItemManager::nameRank(ItemDataType type, int id) const
{
    if (!hasNames(type) || id < 0)
        return -1;
    const NameGroup& group = mGroups[int(type)];
    const int index = group.indexOf(id);
    if (index < 0)
        return -1;
    group.rankNewNames();
    return group.rankByIndex[index];
}

bool DataItemManager::itemNameIs(ItemDataType type, int id, QStringView name) const
{
    // The sign is tested first because itemName throws on a negative id. An unknown id yields an
    // empty name, which must not pass as equal to an empty text.
    return id >= 0 && !name.isEmpty() && itemName(type, id) == name;
}

const QStringList* DataItemManager::itemNames(ItemDataType type) const
{
    static const QStringList none;
    if (!hasNames(type))
        return &none;
    // The sources register through their own hold on the dictionary: what it knows does not change, only what it has
    // written down.
    for (DeferredNames* source : mDeferredNames)
        source->registerDeferredNames(type);
    // Points to the group's own list, which a later call may refill.
    return &mGroups[int(type)].byArrival();
}

const QStringList& DataItemManager::NameGroup::byArrival() const
{
    if (!listedStale)
        return listed;
    listedStale = false;
    // Without late deferred names the arrivals already ascend, and the list can share the data of
    // itemNames.
    if (std::ranges::is_sorted(arrivalByIndex)) {
        listed = itemNames;
        return listed;
    }
    std::vector<int> indexes(arrivalByIndex.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    // Sorts indexes by their arrival: 7, 2, 9 gives the order 1, 0, 2.
    std::ranges::sort(indexes, {}, [&](int index) { return arrivalByIndex[index]; });
    listed.clear();
    listed.reserve(itemNames.size());
    for (const int index : indexes)
        listed.append(itemNames[index]);
    return listed;
}

CategoryFlagsInfo* DataItemManager::categoryFlagsInfo(int index)
{
    return isCounted(index) ? &categoryFlagsinfo[index] : nullptr;
}

CategoryFlagsInfo* DataItemManager::categoryFlagsInfo(const QString& innerName)
{
    if (innerName.isEmpty())
        return nullptr;
    const int catInnerNameIndex = mGroups[int(ItemDataType::CategoryInnerName)].itemNamesRev.value(innerName, -1);
    // The name's index is used as the category index, so inner names must have ids that equal
    // their indexes. An unregistered name gives -1 and fails here.
    OVX_CHECK(catInnerNameIndex >= 0 && catInnerNameIndex < categoryCount(), OVX_ERR_INTERNAL);
    return categoryFlagsInfo(catInnerNameIndex);
}

void DataItemManager::getCategoryFlags(int catIndex, QString& innerName, FlagCounts& out) const
{
    innerName.clear();
    if (!isCounted(catIndex))
        return;
    innerName = itemName(ItemDataType::CategoryInnerName, catIndex);
    out = categoryFlagsinfo[catIndex].summary();
}

void DataItemManager::countResult(int catIndex, int level, int layerId, bool viewed)
{
    // Categories must turn up in order: with three counted, index 3 adds the fourth, while 5 is
    // passed over. Appending to a deque leaves pointers to the earlier entries valid.
    if (catIndex == categoryCount())
        categoryFlagsinfo.emplace_back();
    if (CategoryFlagsInfo* category = categoryFlagsInfo(catIndex))
        category->count(layerId, level, viewed);
}

void DataItemManager::adjustViewed(int catIndex, int level, int layerId, bool viewed)
{
    if (CategoryFlagsInfo* category = categoryFlagsInfo(catIndex))
        category->adjust(level, layerId, viewed);
}

void DataItemManager::resetStatistics()
{
    // The entries stay and only their counts are reset, so category indexes and pointers remain
    // good.
    for (CategoryFlagsInfo& category : categoryFlagsinfo)
        category.reset();
}
