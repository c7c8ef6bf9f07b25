/*
 * Links the nodes of a result tree and answers questions that need a walk through it. The
 * constructor enters a node in its parent, which finds it again by key, through a backward search
 * or, with many children, a hash. Counts change along the path to the root, while layer severities
 * are gathered downwards.
 */
#include "ovx/data/ovx_resviewitem.h"

#include "ovx/data/ovx_diman.h"

namespace {

/// Up to this many children, a search is as quick as a hash and takes no memory.
constexpr std::size_t mostChildrenToSearch = 64;

} // namespace

void keepWorstSeverity(QHash<int, int>& layerToSeverity, int layerId, int severity)
{
    // A lower number is worse. A layer without an entry reads as INT_MAX, so its first severity
    // goes in; after a 2, a 3 changes nothing and a 1 replaces it.
    if (severity < layerToSeverity.value(layerId, INT_MAX))
        layerToSeverity.insert(layerId, severity);
}

ResViewItem::ResViewItem(const ResViewItemData& itemData, ResViewItem& parent, int key)
    : mParent(&parent)
    , mItemData(itemData)
    , mRow(parent.childCount())
{
    parent.addChild(key, this);
}

void ResViewItem::addChild(int key, ResViewItem* child)
{
    mChildren.push_back({key, child});
    if (mChildByKey) {
        mChildByKey->insert(key, child);
    } else if (mChildren.size() > mostChildrenToSearch) {
        mChildByKey = std::make_unique<QHash<int, ResViewItem*>>();
        // Built once, at the 65th child. Going in list order lets the newest child win for a
        // repeated key, as in the backward search.
        for (const Child& known : mChildren)
            mChildByKey->insert(known.key, known.item);
    }
}

ResViewItem* ResViewItem::childByItemDataId(int key) const
{
    if (mChildByKey)
        return mChildByKey->value(key);
    // Results come in groups, so the newest child is the likeliest.
    const auto found = std::ranges::find(mChildren.rbegin(), mChildren.rend(), key, &Child::key);
    return found != mChildren.rend() ? found->item : nullptr;
}

const ResViewItem* ResViewItem::category() const
{
    const ResViewItem* node = this;
    while (node && !node->mItemData.isCategory())
        node = node->mParent;
    return node;
}

bool ResViewItem::isAtOrBelow(const ResViewItem& node) const
{
    return this == &node || (mParent && mParent->isAtOrBelow(node));
}

void ResViewItem::addCountsUpwards(const ResultCounts& change, const ResViewItem* stop)
{
    // The loop ends only on meeting `stop`, which must therefore be null, this node or an
    // ancestor; null carries the change through the root.
    for (ResViewItem* node = this; node != stop; node = node->mParent)
        node->mCounts += change;
}

void ResViewItem::collectLayerSeverities(QHash<int, int>* layerToSeverity, DataItemManager& dictionary) const
{
    // Statistics in the dictionary spare the walk through everything below.
    if (const CategoryFlagsInfo* statistics = dictionary.categoryFlagsInfo(mItemData.innerNameIndex())) {
        for (const int layerId : statistics->layerIds())
            keepWorstSeverity(*layerToSeverity, layerId, statistics->worstLevel(layerId));
    } else if (!mResults.empty()) {
        for (const ResultEntry* result : mResults)
            keepWorstSeverity(*layerToSeverity, result->data->layerId(), result->data->severity());
    } else {
        for (const Child& child : mChildren)
            child.item->collectLayerSeverities(layerToSeverity, dictionary);
    }
}
