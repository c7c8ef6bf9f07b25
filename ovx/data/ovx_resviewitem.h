#pragma once

#include "ovx/data/ovx_resviewitemdata.h"

#include <QHash>
#include <QVarLengthArray>

#include <array>
#include <vector>

class ResViewItem;

/// Enters the severity for the layer, unless a worse one stands there.
void keepWorstSeverity(QHash<int, int>& layerToSeverity, int layerId, int severity);

/// The results below a node that passed the last filter, and how many of those are tagged.
struct ResultCounts {
    int shown = 0;
    int viewed = 0;
    int reported = 0;

    ResultCounts operator-(const ResultCounts& other) const
    {
        return {shown - other.shown, viewed - other.viewed, reported - other.reported};
    }
    void operator+=(const ResultCounts& other)
    {
        shown += other.shown;
        viewed += other.viewed;
        reported += other.reported;
    }
};

/// What one tree knows about one result. A leaf is no object: it is an entry's place in the list of a node.
struct ResultEntry {
    MeasData* data = nullptr;
    /// The lowest nodes that list it. The second is set when an entity view files it under both of its features.
    std::array<ResViewItem*, 2> holders{};
    int serial = 0; ///< rises in load order, which is the order of every list
    bool visible = true;
    bool viewed = false;
    bool reported = false;

    ResultCounts counts() const { return {visible, visible && viewed, visible && reported}; }
};

/// A named node of a result tree, or its root. The tree owns all nodes and entries.
///
/// The rows below a node are either nodes or results. A category has both: its results as one flat list, and the
/// nodes that classify them by layer and features. Its feature classification says which are its rows.
class ResViewItem {
public:
    /// Most lists of an entity view are short enough to need no allocation.
    using Results = QVarLengthArray<ResultEntry*, 2>;

    ResViewItem() = default;
    /// Becomes the parent's last child, to be found under the key.
    ResViewItem(const ResViewItemData& itemData, ResViewItem& parent, int key);
    Q_DISABLE_COPY_MOVE(ResViewItem)

    ResViewItemData& itemData() { return mItemData; }
    const ResViewItemData& itemData() const { return mItemData; }
    ResViewItem* parent() const { return mParent; }
    int row() const { return mRow; }
    /// The node itself or the category above it; null above the categories.
    const ResViewItem* category() const;
    bool isAtOrBelow(const ResViewItem& node) const;

    int childCount() const { return int(mChildren.size()); }
    ResViewItem* child(int row) const { return mChildren[row].item; }
    /// The key of a category is the id of its inner name, that of any other node the id of its name.
    ResViewItem* childByItemDataId(int key) const;

    const Results& results() const { return mResults; }
    void addResult(ResultEntry& result) { mResults.push_back(&result); }

    /// Whether the rows below the node are results.
    bool listsResults() const { return !mResults.empty() && (mChildren.empty() || !mItemData.featureClassification()); }
    int rowCount() const { return listsResults() ? int(mResults.size()) : childCount(); }
    /// Whether the node gets an expander. Results are never shown as rows.
    bool showsChildren() const { return mItemData.featureClassification() && !mChildren.empty(); }

    const ResultCounts& counts() const { return mCounts; }
    bool visible() const { return mCounts.shown > 0; }
    void resetCounts() { mCounts = {}; }
    void addCounts(const ResultCounts& change) { mCounts += change; }
    /// To the node and its ancestors, short of `stop`.
    void addCountsUpwards(const ResultCounts& change, const ResViewItem* stop = nullptr);

    /// Lowers each layer's entry to the worst severity below the node, whatever the filter hides.
    void collectLayerSeverities(QHash<int, int>* layerToSeverity, DataItemManager& dictionary) const;

private:
    struct Child {
        int key;
        ResViewItem* item;
    };

    void addChild(int key, ResViewItem* child);

    ResViewItem* mParent = nullptr;
    std::vector<Child> mChildren;
    std::unique_ptr<QHash<int, ResViewItem*>> mChildByKey; ///< only in nodes with many children
    Results mResults;
    ResViewItemData mItemData;
    ResultCounts mCounts;
    int mRow = 0;
};
