// The rows and roles of DataModel. An index points to the node above its row, so that results need no object of
// their own and parent() always agrees with index().

#include "ovx/data/ovx_datamodel.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_resulttree.h"

namespace {

// Meant for valid indexes only: an invalid one holds a null pointer.
ResViewItem* nodeAbove(const QModelIndex& index)
{
    return static_cast<ResViewItem*>(index.internalPointer());
}

QString weightPrefix(int weight)
{
    // Padding to three places lets texts sort like numbers: "  9 " comes before " 50 ", while a
    // bare "50" would come before "9".
    return QString::number(weight).rightJustified(3) + u' ';
}

/// Whether the prefixes of two different weights are in that order as texts.
bool weightSortsBefore(int left, int right)
{
    const auto fitsField = [](int weight) { return weight >= 0 && weight <= 999; };
    // From 0 to 999 the numbers sort as their prefixes do, so no text is built. Beyond that only
    // the texts give the order of the sort key: "1000 " comes before "999 ".
    return fitsField(left) && fitsField(right) ? left < right : weightPrefix(left) < weightPrefix(right);
}

/// True for a label like "text (more)" whose text is the action's, and so says nothing of the category.
bool repeatsActionText(const QString& label, const QString& innerName)
{
    const qsizetype bracket = label.indexOf(u'(');
    // Only the last line of the inner name is compared: "Gap (inner)" repeats "x\nGap", because
    // both come down to "Gap".
    return bracket >= 0 && label.endsWith(u')') && label.left(bracket).trimmed() == innerName.section(u'\n', -1);
}

} // namespace

DataModel::DataModel(MeasurementSource* resviewParent, DataItemManager* dataItemManager)
    : mResviewParent(resviewParent)
    , mDataItemManager(dataItemManager)
{
    OVX_CHECK(L_PTR(resviewParent), OVX_ERR_POINTER);
    OVX_CHECK(L_PTR(dataItemManager), OVX_ERR_POINTER);
    mTree = std::make_unique<ResultTree>(*dataItemManager, /*firstNodeKey=*/0);
    resviewParent->getMinDisplayedSeverity(&mFilter.severity);
}

DataModel::~DataModel() = default;

void DataModel::addMeasurement(ViewType view, const MeasurementRecord& record, MeasData& measData)
{
    mTree->addMeasurement(view, record, measData);
}

void DataModel::updateWeights(const AaManager* aaManager, AssessmentArea::AssessmentAreaType area)
{
    OVX_CHECK(L_PTR(aaManager), OVX_ERR_POINTER);
    mTree->updateWeights(*aaManager, area);
}

void DataModel::clear()
{
    beginResetModel();
    // Node numbering goes on from the old tree instead of restarting at 0. The old tree is still
    // alive while its next key is read, as the assignment replaces it only afterwards.
    mTree = std::make_unique<ResultTree>(*mDataItemManager, mTree->nextNodeKey());
    invalidateFilter();
    endResetModel();
}

ResViewItem* DataModel::item(const QModelIndex& index) const
{
    // The invalid index stands for the root. A result has no node, so its index gives null here
    // and an entry from result() instead.
    if (!index.isValid())
        return &mTree->root();
    const ResViewItem* above = nodeAbove(index);
    return above->listsResults() ? nullptr : above->child(index.row());
}

ResultEntry* DataModel::result(const QModelIndex& index) const
{
    return index.isValid() && nodeAbove(index)->listsResults() ? nodeAbove(index)->results()[index.row()] : nullptr;
}

const ResViewItemData* DataModel::namedData(const QModelIndex& index) const
{
    const ResViewItem* node = index.isValid() ? item(index) : nullptr;
    return node ? &node->itemData() : nullptr;
}

const ResViewItem* DataModel::categoryOf(const QModelIndex& index) const
{
    // For a result the search starts at the node that lists it, since item() is null there.
    return (result(index) ? nodeAbove(index) : item(index))->category();
}

QModelIndex DataModel::indexOf(const ResViewItem& node) const
{
    // The root has no parent and maps to the invalid index, which is how Qt denotes the top of a
    // model.
    return node.parent() ? createIndex(node.row(), 0, node.parent()) : QModelIndex();
}

QModelIndex DataModel::index(int row, int column, const QModelIndex& parent) const
{
    const ResViewItem* node = item(parent);
    const bool exists = node && column == 0 && row >= 0 && row < node->rowCount();
    // What is stored is the node of the parent, not of the new row. A result as parent has no node
    // and therefore no children.
    return exists ? createIndex(row, column, node) : QModelIndex();
}

QModelIndex DataModel::parent(const QModelIndex& index) const
{
    return index.isValid() ? indexOf(*nodeAbove(index)) : QModelIndex();
}

int DataModel::rowCount(const QModelIndex& parent) const
{
    const ResViewItem* node = item(parent);
    return node ? node->rowCount() : 0;
}

int DataModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant DataModel::headerData(int, Qt::Orientation orientation, int role) const
{
    return orientation == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}

QVariant DataModel::data(const QModelIndex& index, int role) const
{
    // The root counts as visible, so that a filter asking for "Y" does not hide the whole tree.
    if (!index.isValid())
        return role == FilterRole ? QVariant("Y") : QVariant();
    const ResViewItemData* named = namedData(index);
    switch (role) {
    case Qt::DisplayRole:
        return label(index);
    case ItemPointerRole:
        return QVariant::fromValue(item(index));
    case FilterRole:
        return isRowVisible(index.row(), index.parent()) ? "Y" : "N";
    case SortKeyRole:
        return sortKey(index);
    case ToolTipRole:
        // The index is valid here, so a null named means a result, and result(index) is not null.
        return named ? named->toolTip(*mDataItemManager) : result(index)->data->toolTip();
    case CategoryInnerNameRole:
        return categoryOf(index) ? categoryOf(index)->itemData().innerName(*mDataItemManager) : QString();
    case CategoryPathRole:
        return categoryPath(index);
    case RepItemDataRole:
        // Every request makes a new object, and the variant holds just a bare pointer to it.
        // Whoever asks for this role has to delete it.
        return QVariant::fromValue(createRepItemData(index).release());
    case ItemDataTypeRole:
        return QVariant::fromValue(named ? named->itemDataType() : ItemDataType::Measurement);
    default:
        return {};
    }
}

bool DataModel::isRowVisible(int row, const QModelIndex& parent) const
{
    // The parent must not be a result and the row must exist: neither is checked here.
    const ResViewItem* node = item(parent);
    return node->listsResults() ? node->results()[row]->visible : node->child(row)->visible();
}

QString DataModel::label(const QModelIndex& index) const
{
    const ResViewItemData* named = namedData(index);
    return named ? named->displayText(*mDataItemManager) : QString();
}

QString DataModel::sortKey(const QModelIndex& index) const
{
    const ResViewItemData* named = namedData(index);
    switch (mOrder) {
    case OrderType::ByWeight:
        // A result has no weight or label of its own, so its key is the prefix of 0 alone.
        return weightPrefix(named ? named->weight() : 0) + label(index);
    case OrderType::Alphabetically:
        return label(index);
    }
    return {};
}

// Gives the order of the sort keys, but avoids building texts where weights or name ranks already
// decide.
bool DataModel::sortsBefore(const QModelIndex& left, const QModelIndex& right) const
{
    const ResViewItemData* first = namedData(left);
    const ResViewItemData* second = namedData(right);
    if (!first || !second)
        return false; // results all tie, and so stay in load order
    if (mOrder == OrderType::ByWeight && first->weight() != second->weight())
        return weightSortsBefore(first->weight(), second->weight());
    // Reached with equal weights or with another order. An order that is neither of the two makes
    // rows tie, just as sortKey gives them an empty key.
    if (mOrder != OrderType::ByWeight && mOrder != OrderType::Alphabetically)
        return false;
    if (first->itemDataType() == second->itemDataType()) {
        const int firstRank = mDataItemManager->nameRank(first->itemDataType(), first->itemDataId());
        const int secondRank = mDataItemManager->nameRank(second->itemDataType(), second->itemDataId());
        // Ranks are compared only within one type, and only if both are known. A negative rank on
        // either side leads to the comparison of texts below.
        if (firstRank >= 0 && secondRank >= 0)
            return firstRank < secondRank;
    }
    return first->displayText(*mDataItemManager) < second->displayText(*mDataItemManager);
}

QString DataModel::categoryPath(const QModelIndex& index) const
{
    QStringList labels;
    // Climbs from the row to its category and stops there. Prepending puts the category first, so
    // a node "A" below category "B" gives "B / A".
    for (const ResViewItem* node = result(index) ? nodeAbove(index) : item(index); node; node = node->parent()) {
        const ResViewItemData& data = node->itemData();
        QString text = data.displayText(*mDataItemManager);
        // Such a label does not tell which category it is, so the text of the node above stands in
        // for it.
        if (data.isCategory() && repeatsActionText(text, data.innerName(*mDataItemManager)))
            text = node->parent()->itemData().displayText(*mDataItemManager);
        if (!text.isEmpty())
            labels.prepend(text);
        if (data.isCategory())
            break;
    }
    return labels.join(" / ");
}

QModelIndex DataModel::findMeasurement(const QModelIndex& parent, const meas_index_struc& key) const
{
    const ResViewItem* top = item(parent);
    const ResultEntry* entry = mTree->find(key);
    // An unknown or hidden measurement has no index to offer, nor is there anything to find below
    // a result.
    if (!top || !entry || !entry->visible)
        return {};
    for (const ResViewItem* holder : entry->holders) {
        // Slots in holders can be empty. Of the others, the first whose list lies at or below the
        // given parent is taken.
        if (!holder)
            continue;
        // When the category lists the results itself, its rows are the ones on display, so the
        // index must point to the category and not to the holder below it.
        const ResViewItem* list = holder->category()->listsResults() ? holder->category() : holder;
        if (list->isAtOrBelow(*top)) {
            // The binary search needs results in rising order of serial. The position found is the
            // row, which relies on the list containing the entry.
            const auto leaf = std::ranges::lower_bound(list->results(), entry->serial, {}, &ResultEntry::serial);
            return createIndex(int(leaf - list->results().begin()), 0, list);
        }
    }
    return {};
}

void DataModel::toggleFeatureClassification(const QModelIndex& index)
{
    if (!canToggleFeatureClassification(index))
        return;
    ResViewItem& category = *item(index);
    emit layoutAboutToBeChanged();
    // Persistent indexes into the category's subtree are dropped before the tree changes, while
    // the nodes they point to can still be asked for their place. The category's own index points
    // to its parent, so it is kept.
    for (const QModelIndex& kept : persistentIndexList()) {
        if (kept.isValid() && nodeAbove(kept)->isAtOrBelow(category))
            changePersistentIndex(kept, {});
    }
    mTree->toggleFeatureClassification(category);
    emit layoutChanged();
}
