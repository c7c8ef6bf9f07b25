/*
 * Turns measurement records into a tree of nodes and entries, shaped by the view type, and keeps
 * the counts and weights of the nodes in step. addMeasurement registers names in the dictionary,
 * then files the result at once or, in an entity view, queues it. Reading the tree, searching it
 * or filtering it files the queue first. Nodes and entries live in deques that grow only at the
 * back, so the pointers and references between them stay valid.
 */
#include "ovx/data/ovx_resulttree.h"

#include "ovx/bridge/ovx_text.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_resulttest.h"

#include <numeric>
#include <ranges>

namespace {

constexpr ovx::Texts translated{"ovx_datamodel"};

/// Stands for "on no layer". The host's ids start at 1, and one that the dictionary chose might be a later layer's.
constexpr int noLayerId = 0;

struct ViewLayout {
    std::optional<ItemDataType> entity; ///< the top level of an entity view
    int noFeaturesTextId;
};

/// By view type, from Classic on.
constexpr ViewLayout viewLayouts[] = {
    {std::nullopt, 567},
    {ItemDataType::Package, 749},
    {ItemDataType::RefDes, 749},
    {ItemDataType::Padstack, 749},
    {ItemDataType::Net, 749},
    {ItemDataType::CompType, 749},
    {ItemDataType::PartNumber, 749},
    {std::nullopt, 612},
    {std::nullopt, 648},
};

const ViewLayout& layoutOf(ViewType view)
{
    // The table must follow the order of the enum. mView starts as None, so callers come here only
    // after a result has set it.
    return viewLayouts[int(view) - int(ViewType::Classic)];
}

/// The loader hands over the same strings again and again, so their text is rarely looked at. A known text that
/// equals the given one takes its place, so that the next comparison needs only the addresses: the loader may hand
/// over the same text anew for every layer.
bool adoptSame(QString& known, const QString& given)
{
    if (known.constData() == given.constData() && known.size() == given.size())
        return true;
    if (known != given)
        return false;
    // The assignment shares the given string's buffer, which is what makes the address test above
    // succeed next time.
    known = given;
    return true;
}

bool sameCategory(MeasurementRecord& known, const MeasurementRecord& record)
{
    // The numbers are compared first, as they cost least. A string may be adopted even though a
    // later one differs, which does no harm because its text is the same.
    return known.chkid == record.chkid && known.weight == record.weight && adoptSame(known.innerName, record.innerName)
        && adoptSame(known.categoryName, record.categoryName)
        && adoptSame(known.actionDisplayName, record.actionDisplayName)
        && adoptSame(known.checklistDisplayName, record.checklistDisplayName);
}

// Keeps every ancestor at least as heavy as the heaviest category below it. The climb can stop at
// the first one that is heavy enough: a category of 5 below an action of 3 and a root of 7 raises
// the action to 5 and leaves the root alone.
void raiseAncestorsWeight(const ResViewItem& category)
{
    const int weight = category.itemData().weight();
    for (ResViewItem* node = category.parent(); node && node->itemData().weight() < weight; node = node->parent())
        node->itemData().setWeight(weight);
}

} // namespace

ResultTree::ResultTree(DataItemManager& dictionary, int firstNodeKey)
    : mDictionary(dictionary)
    , mNodes(1)
    , mNextNodeKey(firstNodeKey)
{
}

ResultTree::~ResultTree()
{
    // The tree signs up with the dictionary when it meets its first entity, so without entities
    // there is nothing to withdraw.
    if (!mEntities.empty())
        mDictionary.removeDeferredNames(*this);
}

ResViewItem& ResultTree::root()
{
    fileWaitingResults();
    return mNodes.front();
}

ResultEntry* ResultTree::find(const meas_index_struc& key)
{
    // A queued result has no entry yet, so the queue must be filed before the index catches up
    // with mEntries.
    fileWaitingResults();
    // The index is made when first needed: many trees are never searched.
    for (; mIndexedEntries < mEntries.size(); ++mIndexedEntries)
        mIndex.add(mEntries[mIndexedEntries]);
    return mIndex.find(key);
}

void ResultTree::addMeasurement(ViewType view, const MeasurementRecord& record, MeasData& data)
{
    if (view < ViewType::Classic || view > ViewType::CategoryToNet)
        return;
    mView = view;
    // The dictionary may refuse the layer. It comes first, so that no category is left registered but uncounted.
    if (data.mLayerNameId < 0)
        registerLayerAndFeatures(record, data);
    followRun(record);
    // followRun leaves the record's category at the back, whether it was new or not. The reference
    // holds because nothing further down adds to mCategories.
    const Category& kind = mCategories.back();
    data.mInnerNameIndex = kind.innerNameIndex;

    if (const std::optional<ItemDataType> entity = layoutOf(view).entity) {
        const int category = int(mCategories.size()) - 1;
        // A run is opened only when the category changes: three results of category 4 and then one
        // of category 5 give the runs {0, 4} and {3, 5}.
        if (mWaitingRuns.empty() || mWaitingRuns.back().category != category)
            mWaitingRuns.push_back({mWaitingResults.size(), category});
        mWaitingResults.push_back({&data, findOrAddEntities(*entity, record)});
        return;
    }

    ResultEntry& entry = addEntry(data, record.viewed);
    // Of the views, only this one feeds the dictionary's statistics, so a result that is also
    // added to others is not counted there again.
    if (view == ViewType::Classic) {
        ResViewItem& checklist = findOrAdd(root(), ItemDataType::Checklist, mRun->checklistId, true);
        ResViewItem& action = findOrAdd(checklist, ItemDataType::Action, mRun->actionId, true);
        file(entry, findOrAddCategory(action, kind, false));
        mDictionary.countResult(kind.innerNameIndex, record.severity, record.layerId, record.viewed);
    } else if (view == ViewType::CategoryToAction) {
        ResViewItem& category = findOrAddCategory(root(), kind, true);
        // Making the action's node gives the category a child before file looks, so the entry is
        // listed below the action and not in a flat category. The net's node in the next case does
        // the same.
        file(entry, category, &findOrAdd(category, ItemDataType::Action, mRun->actionId, false));
    } else {
        const QStringView firstNet = entityName(record.feature1, ItemDataType::Net);
        // The result goes under a single net: that of the first feature, or that of the second if
        // the first has none.
        const int netId =
            addName(ItemDataType::Net, firstNet.isEmpty() ? entityName(record.feature2, ItemDataType::Net) : firstNet);
        ResViewItem& category = findOrAddCategory(root(), kind, true);
        file(entry, category, &findOrAdd(category, ItemDataType::Net, netId, false));
    }
}

int ResultTree::addName(ItemDataType type, QStringView name)
{
    return mDictionary.addItem(type, DataItemManager::anyId, name);
}

void ResultTree::registerLayerAndFeatures(const MeasurementRecord& record, MeasData& data)
{
    if (!mLayer || mLayer->hostId != record.layerId || !adoptSame(mLayer->name, record.layerName)) {
        // Only a record with neither an id nor a name counts as being on no layer; a named layer
        // keeps the host's id, even a negative one.
        const int id = record.layerId < 0 && record.layerName.isEmpty() ? noLayerId : record.layerId;
        mLayer = KnownLayer{record.layerId, record.layerName,
                            mDictionary.addItem(ItemDataType::Layer, id, record.layerName)};
    }
    data.mLayerNameId = mLayer->nameId;

    const QStringView first = record.feature1.name;
    const QStringView second = record.feature2.name;
    // The id then stays unset, and classify puts the result under the "None" label when it needs a
    // features node.
    if (first.isEmpty() && second.isEmpty())
        return;
    // The key is made of addresses, so the same text at another address merely costs one more call
    // to the dictionary.
    const FeaturesAddress address{{first.data(), first.size()}, {second.data(), second.size()}};
    auto known = mFeaturesIds.constFind(address);
    if (known == mFeaturesIds.cend()) {
        int id = -1;
        if (!first.isEmpty() && !second.isEmpty()) {
            // Emptying the label this way keeps its buffer for the next one, such as "GND - VCC".
            mFeaturesLabel.resize(0);
            mFeaturesLabel.append(first).append(QStringView(u" - ")).append(second);
            id = addName(ItemDataType::Features, mFeaturesLabel);
        } else {
            id = addName(ItemDataType::Features, first.isEmpty() ? second : first);
        }
        known = mFeaturesIds.insert(address, id);
    }
    data.mFeaturesNameId = *known;
}

// The label is registered when it is first needed, so a tree whose results all have features adds
// no such name.
int ResultTree::noFeaturesId()
{
    if (mNoFeaturesId < 0)
        mNoFeaturesId = addName(ItemDataType::Features, translated(layoutOf(mView).noFeaturesTextId, "None"));
    return mNoFeaturesId;
}

void ResultTree::followRun(const MeasurementRecord& record)
{
    if (mRun && sameCategory(mRun->first, record))
        return;
    CategoryRun run{.first = record};
    // This is the last line of the inner name. For "Gap\nPads" and the display name "Check",
    // Classic shows "Check (Pads)" and CategoryToAction shows "Pads (Check)".
    const QString actionText = record.innerName.section(u'\n', -1);
    if (mView == ViewType::Classic) {
        run.checklistId = mDictionary.addItem(ItemDataType::Checklist, record.chkid, record.checklistDisplayName);
        run.actionId = addName(ItemDataType::Action, QString("%1 (%2)").arg(record.actionDisplayName, actionText));
    } else if (mView == ViewType::CategoryToAction) {
        run.actionId = addName(ItemDataType::Action, QString("%1 (%2)").arg(actionText, record.actionDisplayName));
    }
    // There is one element per run, not per category: a category that comes back after another is
    // added again with its names. findOrAddCategory brings such runs together in one node.
    mCategories.push_back({addName(ItemDataType::Category, record.categoryName),
                           addName(ItemDataType::CategoryInnerName, record.innerName), record.weight});
    mRun = std::move(run);
}

ResViewItem& ResultTree::findOrAdd(ResViewItem& parent, ItemDataType type, int id, bool classified)
{
    if (ResViewItem* known = parent.childByItemDataId(id))
        return *known;
    // New nodes go to the back of mNodes, after their parent. updateWeights and applyFilter depend
    // on that order.
    return mNodes.emplace_back(ResViewItemData(type, id, mNextNodeKey++, classified), parent, id);
}

ResViewItem& ResultTree::findOrAddCategory(ResViewItem& parent, const Category& category, bool classified)
{
    // The inner name tells categories apart, so two that are displayed under the same name still
    // get a node each.
    if (ResViewItem* known = parent.childByItemDataId(category.innerNameIndex))
        return *known;
    ResViewItemData data(ItemDataType::Category, category.nameId, mNextNodeKey++, classified);
    data.setInnerNameIndex(category.innerNameIndex);
    data.setWeight(category.weight);
    ResViewItem& node = mNodes.emplace_back(data, parent, category.innerNameIndex);
    raiseAncestorsWeight(node);
    return node;
}

/// Answers the entities of the result. One without any goes under one called "None".
std::array<int, 2> ResultTree::findOrAddEntities(ItemDataType type, const MeasurementRecord& record)
{
    const auto entityOf = [&](QStringView name) {
        int known = mEntityByAddress.find(name);
        if (known < 0) {
            if (mEntities.empty())
                mDictionary.addDeferredNames(*this);
            // A net without findings has nothing to open.
            const bool classified = type != ItemDataType::Net || record.categoryName != u"No Issue";
            // The first result met for a net decides this; fileWaitingResults corrects it if
            // findings follow.
            known = int(mEntities.size());
            mEntityByAddress.insert(name, known);
            // The place among the dictionary's names is taken now, though the name itself is
            // handed over later.
            mEntities.push_back({name, classified, mDictionary.takeArrival()});
        }
        return known;
    };

    const QStringView first = entityName(record.feature1, type);
    const QStringView second = entityName(record.feature2, type);
    // Names A and B give both entities, A alone gives {A, -1}, B alone gives {-1, B}, and no name
    // at all gives {None, -1}.
    return {!first.isEmpty() || second.isEmpty() ? entityOf(first) : -1, second.isEmpty() ? -1 : entityOf(second)};
}

void ResultTree::registerDeferredNames(ItemDataType type)
{
    if (mEntities.empty() || layoutOf(mView).entity != type)
        return;
    const QString none = translated(552, "None");
    for (Entity& entity : mEntities) {
        // The dictionary may ask repeatedly, and filing asks too, so entities that already have an
        // id are passed over.
        if (entity.nameId < 0)
            entity.nameId =
                mDictionary.addDeferredItem(type, entity.name.isEmpty() ? none : entity.name, entity.arrival);
    }
}

ResultEntry& ResultTree::addEntry(MeasData& data, bool viewed)
{
    return mEntries.emplace_back(ResultEntry{.data = &data, .serial = mNextSerial++, .viewed = viewed});
}

void ResultTree::fileWaitingResults(bool counted)
{
    if (mWaitingResults.empty())
        return;
    // Results wait only in entity views, so the layout has an entity type here.
    const ItemDataType type = *layoutOf(mView).entity;
    registerDeferredNames(type);
    for (Entity& entity : mEntities) {
        // Entities with the same name id share a node and thus a row, which is why the sort below
        // goes by row and not by entity.
        if (entity.row < 0)
            entity.row = findOrAdd(mNodes.front(), type, entity.nameId, entity.classified).row();
    }

    // The leaves go entity by entity, and within an entity in load order: a counting sort by the entity's row.
    struct Leaf {
        int entry; ///< from the first new one
        int category;
    };
    const std::size_t firstEntry = mEntries.size();
    // Each row's leaves are counted one place further on, so that the sums become the rows'
    // starting points: 2, 0 and 3 leaves give 0, 2, 0, 3 and then 0, 2, 2, 5. The last sum is the
    // number of leaves. All entity nodes must exist before this is sized.
    std::vector<int> leavesBefore(mNodes.front().childCount() + 1);
    for (const WaitingResult& result : mWaitingResults) {
        for (const int entity : result.entities) {
            if (entity >= 0)
                ++leavesBefore[mEntities[entity].row + 1];
        }
    }
    std::partial_sum(leavesBefore.begin(), leavesBefore.end(), leavesBefore.begin());
    std::vector<Leaf> leaves(leavesBefore.back());
    auto run = mWaitingRuns.cbegin();
    for (int number = 0; !mWaitingResults.empty(); mWaitingResults.pop_front(), ++number) {
        // Each run holds at least one result, so a single step forward is enough.
        if (run + 1 != mWaitingRuns.cend() && (run + 1)->first == std::size_t(number))
            ++run;
        const WaitingResult& result = mWaitingResults.front();
        addEntry(*result.data, result.data->mCountedAsViewed);
        for (const int entity : result.entities) {
            // Placing a leaf moves its row's start on by one. In the example the starts end up as
            // 2, 2, 5, 5, which are now the ends of the rows.
            if (entity >= 0)
                leaves[leavesBefore[mEntities[entity].row]++] = {number, run->category};
        }
    }
    // The queue is empty again, so the next run to be opened starts at 0.
    mWaitingRuns.clear();

    int row = 0;
    for (std::size_t at = 0; at < leaves.size(); ++at) {
        // This also skips rows that got no leaves in this batch: leaf 2 of the example goes from
        // row 0 straight to row 2.
        while (at >= std::size_t(leavesBefore[row]))
            ++row;
        ResViewItem& entity = *mNodes.front().child(row);
        file(mEntries[firstEntry + leaves[at].entry],
             findOrAddCategory(entity, mCategories[leaves[at].category], false), nullptr, counted);
        // A net's findings may come after its "No Issue" result, and must be within reach.
        if (!entity.itemData().featureClassification() && entity.childCount() > 1)
            entity.itemData().toggleFeatureClassification();
    }
}

/// Gives the entry one more leaf. The branch is the level that some views put between category and layer.
void ResultTree::file(ResultEntry& entry, ResViewItem& category, ResViewItem* branch, bool counted)
{
    // The category lists the entry even when a node below holds it. From this list
    // toggleFeatureClassification later deals out the entries of a flat category.
    category.addResult(entry);
    ResViewItem& holder = category.childCount() == 0 ? category : classify(entry, branch ? *branch : category);
    // There are two slots because a result has at most two entities, each giving one leaf.
    entry.holders[entry.holders[0] ? 1 : 0] = &holder;
    if (counted)
        holder.addCountsUpwards(entry.counts());
}

/// Lists the entry by its layer and features below a node, and answers the node that lists it.
ResViewItem& ResultTree::classify(ResultEntry& entry, ResViewItem& above)
{
    ResViewItem* holder = &findOrAdd(above, ItemDataType::Layer, entry.data->mLayerNameId, true);
    // In the padstack view the layer is the last level.
    if (mView != ViewType::Padstack) {
        const int featuresId = entry.data->mFeaturesNameId;
        holder = &findOrAdd(*holder, ItemDataType::Features, featuresId >= 0 ? featuresId : noFeaturesId(), false);
    }
    holder->addResult(entry);
    return *holder;
}

void ResultTree::toggleFeatureClassification(ResViewItem& category)
{
    // The nodes below are made once. Switching off leaves them in place, and later calls only flip
    // the flag.
    if (category.childCount() == 0) {
        for (ResultEntry* entry : category.results()) {
            // So far the category itself held the entry. Only that slot is replaced, so a leaf
            // under another entity stays, and setTag and applyFilter count from the new holder.
            ResViewItem& holder = classify(*entry, category);
            *std::ranges::find(entry->holders, &category) = &holder;
            // The category and its ancestors already count this entry, so the climb is bounded by
            // the category.
            holder.addCountsUpwards(entry->counts(), &category);
        }
    }
    category.itemData().toggleFeatureClassification();
}

void ResultTree::updateWeights(const AaManager& aaManager, AssessmentArea::AssessmentAreaType area)
{
    QHash<int, int> weightByInnerName;
    for (Category& category : mCategories) {
        const QStringList lines =
            mDictionary.itemName(ItemDataType::CategoryInnerName, category.innerNameIndex).split(u'\n');
        // The new weight is also kept in mCategories, so results that still wait are filed with
        // it. A category whose inner name has fewer than two lines keeps its old weight.
        if (lines.size() >= 2)
            weightByInnerName[category.innerNameIndex] = category.weight = aaManager.weight(area, lines[0], lines[1]);
    }
    mRun.reset(); // further results bring their own weight

    for (ResViewItem& node : mNodes) {
        ResViewItemData& data = node.itemData();
        // Other nodes drop to 0 and are raised again by the categories below them. This works in
        // one pass because ancestors come earlier in mNodes and have already been reset.
        data.setWeight(data.isCategory() ? weightByInnerName.value(data.innerNameIndex(), data.weight()) : 0);
        if (data.isCategory())
            raiseAncestorsWeight(node);
    }
}

void ResultTree::applyFilter(const ResultTest& test)
{
    // The counts are cleared right below, so counting while filing would be wasted work.
    fileWaitingResults(/*counted=*/false);
    for (ResViewItem& node : mNodes)
        node.resetCounts();
    for (ResultEntry& entry : mEntries) {
        // The test refreshes the entry's tags, so it has to run before the entry is counted.
        entry.visible = test.measurementPassesFilter(entry);
        for (ResViewItem* holder : entry.holders) {
            if (entry.visible && holder)
                holder->addCounts(entry.counts());
        }
    }
    // Going backwards, each node has received all its children's counts before it passes its own
    // on: leaves with 2 and 3 give their category 5, which then goes to the parent.
    for (const ResViewItem& node : mNodes | std::views::reverse) {
        if (node.parent())
            node.parent()->addCounts(node.counts());
    }
}

void ResultTree::setTag(ResultEntry& entry, bool ResultEntry::*tag, bool on)
{
    // Only the difference climbs the tree, so no other node needs a recount. An entry with two
    // leaves changes both paths, just as applyFilter counts it once for each.
    const ResultCounts before = entry.counts();
    entry.*tag = on;
    for (ResViewItem* holder : entry.holders) {
        if (holder)
            holder->addCountsUpwards(entry.counts() - before);
    }
}

void ResultTree::countAsViewed(MeasData& data, int severity, int layerId, bool viewed)
{
    // The flag lives in the result's data, not in the tree's entry, so marking a result as viewed
    // twice moves the statistics once.
    if (std::exchange(data.mCountedAsViewed, viewed) != viewed)
        mDictionary.adjustViewed(data.mInnerNameIndex, severity, layerId, viewed);
}
