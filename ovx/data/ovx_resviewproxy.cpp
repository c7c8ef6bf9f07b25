/*
 * Presents the filtered tree for display: it appends counts to the names, adds icons for reported
 * results and decides which rows get an expander. Two models lie below, the filter proxy and the
 * DataModel, so an index crosses one mapping to reach the first and two to reach the second.
 * Results have no visible rows; callers address them as the nth shown result below a node or by
 * key. Operations that need a row go through rowBelow or a check of their own and throw on an
 * invalid index.
 */
#include "ovx/data/ovx_resviewproxy.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_text.h"

namespace {

/// Results tie in every order, so their lists are read from the nodes and the proxy need not map them.
template <class Visit>
void forEachShownResult(const ResViewSortFilterProxyModel& proxy, const QModelIndex& index, const Visit& visit)
{
    const ResViewItem* node = proxy.item(index);
    if (!node)
        return;
    // The list holds hidden results too, hence the test of `visible`. A result listed by two nodes
    // below the index is visited once for each.
    if (node->listsResults()) {
        for (const ResultEntry* result : node->results()) {
            if (result->visible)
                visit(result->data->measIndex());
        }
        return;
    }
    for (int row = 0, rows = proxy.rowCount(index); row < rows; ++row)
        forEachShownResult(proxy, proxy.index(row, 0, index), visit);
}

/// Null when fewer results are shown below the index.
ResultEntry* nthShownResult(const ResViewSortFilterProxyModel& proxy, const QModelIndex& index, int n)
{
    const ResViewItem* node = proxy.item(index);
    if (!node)
        return nullptr;
    if (node->listsResults()) {
        // n goes down only at visible results, because && skips its right side for the others.
        // With n = 1 and a list of hidden, A, B, the test sees 1 at A and 0 at B, so B is
        // returned.
        const auto found = std::ranges::find_if(node->results(),
                                                [&](const ResultEntry* result) { return result->visible && n-- == 0; });
        return found != node->results().end() ? *found : nullptr;
    }
    for (int row = 0, rows = proxy.rowCount(index); row < rows; ++row) {
        const QModelIndex child = proxy.index(row, 0, index);
        const int shown = proxy.item(child)->counts().shown;
        // The counts let whole subtrees be skipped. For n = 4 and children showing 3 and 5
        // results, the first is passed, leaving n = 1, and the second child yields its second
        // result.
        if (n < shown)
            return nthShownResult(proxy, child, n);
        n -= shown;
    }
    return nullptr;
}

} // namespace

ResViewProxyModel::ResViewProxyModel(QObject* parent)
    : QIdentityProxyModel(parent)
    , mAllReportedIcon(ovx::icon("Check All.png"))
    , mSomeReportedIcon(ovx::icon("Check.png"))
{
}

void ResViewProxyModel::setModel(ResViewSortFilterProxyModel* model)
{
    OVX_CHECK(L_PTR(model), OVX_ERR_POINTER);
    // Set before the source, since listeners to the reset may call data or hasChildren at once,
    // and both need below().
    mBelow = model;
    setSourceModel(model);
}

ResViewSortFilterProxyModel& ResViewProxyModel::below() const
{
    OVX_CHECK(L_PTR(mBelow.get()), OVX_ERR_POINTER);
    return *mBelow;
}

ResultCounts ResViewProxyModel::counts(const QModelIndex& index) const
{
    const ResViewItem* node = below().item(mapToSource(index));
    return node ? node->counts() : ResultCounts();
}

QVariant ResViewProxyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const ResultCounts results = counts(index);
        // One call with three arguments fills all places at once, so a name that itself contains
        // %2 stays as it is.
        return QString("%1 (%2 / %3)")
            .arg(displayText(index).toString().replace(u'\n', u' '), QString::number(results.shown),
                 QString::number(results.viewed));
    }
    if (role == Qt::DecorationRole) {
        const ResultCounts results = counts(index);
        // Zero is ruled out first: a node with nothing shown would otherwise match 0 == 0 and get
        // the icon for all reported. With 4 shown, 4 reported give that icon and 1 to 3 the other.
        if (results.reported == 0)
            return {};
        return results.reported == results.shown ? mAllReportedIcon : mSomeReportedIcon;
    }
    return QIdentityProxyModel::data(index, role);
}

bool ResViewProxyModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    // The node answers directly, where the inherited version would have the filter proxy map the
    // children of every row asked about.
    const ResViewItem* node = below().item(mapToSource(parent));
    return node && node->showsChildren();
}

Qt::ItemFlags ResViewProxyModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without the last flag, expandAll would keep a persistent index for every row that has no expander.
    const Qt::ItemFlags usable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return hasChildren(index) ? usable : usable | Qt::ItemNeverHasChildren;
}

bool ResViewProxyModel::mayHaveExpandableRows(const QModelIndex& parent) const
{
    const ResViewItem* node = below().item(mapToSource(parent));
    if (!node || node->listsResults())
        return false;
    // Rows that the filter hides are counted too; they only make the answer a cautious yes.
    for (int child = 0, children = node->childCount(); child < children; ++child) {
        if (node->child(child)->showsChildren())
            return true;
    }
    return false;
}

QVariant ResViewProxyModel::displayText(const QModelIndex& index) const
{
    // The base class is named because data() calls this method for the bare name before it adds
    // the counts; calling data() here would never end.
    return QIdentityProxyModel::data(index, Qt::DisplayRole).toString();
}

bool ResViewProxyModel::canShowResults(const QModelIndex& index) const
{
    return index.isValid() && below().canShowResults(mapToSource(index));
}

bool ResViewProxyModel::showsCategoryDetails(const QModelIndex& index) const
{
    return index.isValid() && below().showsCategoryDetails(mapToSource(index));
}

bool ResViewProxyModel::canToggleFeatureClassification(const QModelIndex& index) const
{
    return index.isValid() && below().canToggleFeatureClassification(mapToSource(index));
}

void ResViewProxyModel::toggleFeatureClassification(const QModelIndex& index)
{
    if (index.isValid())
        below().toggleFeatureClassification(mapToSource(index));
}

bool ResViewProxyModel::canReportAsGroup(const QModelIndex& index) const
{
    return index.isValid() && below().canReportAsGroup(mapToSource(index));
}

int ResViewProxyModel::nodeKey(const QModelIndex& index) const
{
    return index.isValid() ? below().nodeKey(mapToSource(index)) : -1;
}

void ResViewProxyModel::collectLayerSeverities(const QModelIndex& index, QHash<int, int>* layerToSeverity) const
{
    if (index.isValid())
        below().collectLayerSeverities(mapToSource(index), layerToSeverity);
}

std::unique_ptr<RepItemData> ResViewProxyModel::createRepItemData(const QModelIndex& index) const
{
    // The variant carries a bare pointer and the caller becomes its owner, so the model must hand
    // out a new object for each request. A variant without such a pointer gives null.
    return std::unique_ptr<RepItemData>(data(index, DataModel::RepItemDataRole).value<RepItemData*>());
}

int ResViewProxyModel::leafCount(const QModelIndex& index) const
{
    return counts(index).shown;
}

int ResViewProxyModel::reportedCount(const QModelIndex& index) const
{
    return index.isValid() ? counts(index).reported : 0;
}

meas_index_struc* ResViewProxyModel::measIndex(const QModelIndex& index) const
{
    return below().measIndex(rowBelow(index));
}

/// For the operations that need a row.
QModelIndex ResViewProxyModel::rowBelow(const QModelIndex& index) const
{
    OVX_CHECK(index.isValid() == true, OVX_ERR_CHECK);
    return mapToSource(index);
}

void ResViewProxyModel::collectMeasIndexes(const QModelIndex& index, QList<meas_index_struc*>* out) const
{
    forEachShownResult(below(), rowBelow(index), [&](meas_index_struc* key) { out->append(key); });
}

void ResViewProxyModel::collectMeasIndexesInRange(const QModelIndex& index, double low, double high,
                                                  QList<meas_index_struc*>* out) const
{
    const DataModel& model = below().dataModel();
    forEachShownResult(below(), rowBelow(index), [&](meas_index_struc* key) {
        if (model.measValueInRange(key, low, high))
            out->append(key);
    });
}

ResultEntry* ResViewProxyModel::resultAt(const QModelIndex& index, int measIndex) const
{
    const QModelIndex row = rowBelow(index);
    // A negative number never counts down to zero, so the search would return null as if too few
    // results were shown.
    OVX_CHECK(measIndex >= 0, OVX_ERR_CHECK);
    return nthShownResult(below(), row, measIndex);
}

void ResViewProxyModel::measIndexAt(const QModelIndex& index, int n, meas_index_struc* measInfo) const
{
    const ResultEntry* result = resultAt(index, n);
    OVX_CHECK(L_PTR(measInfo), OVX_ERR_POINTER);
    // Without an nth result only meas_layer_ind is set, and the other fields keep what the caller
    // had in them.
    if (result)
        *measInfo = *result->data->measIndex();
    else
        measInfo->meas_layer_ind = -1;
}

QModelIndex ResViewProxyModel::findMeasurement(const QModelIndex& parentIndex, const meas_index_struc* measIndex) const
{
    OVX_CHECK(parentIndex.isValid() == true, OVX_ERR_CHECK);
    OVX_CHECK(L_PTR(measIndex), OVX_ERR_POINTER);
    // The way back leads up through both proxies. A result that the filter hides has no row in the
    // lower one and so comes out as an invalid index.
    return mapFromSource(below().mapFromSource(findInModel(parentIndex, *measIndex)));
}

/// The result's row in the DataModel, which is found without mapping the list that holds it.
QModelIndex ResViewProxyModel::findInModel(const QModelIndex& index, const meas_index_struc& key) const
{
    return below().dataModel().findMeasurement(below().mapToSource(mapToSource(index)), key);
}

void ResViewProxyModel::setViewedAt(const QModelIndex& index, int n, int severity, int layerId, bool viewed)
{
    // n counts shown results only, and nothing happens when there are fewer.
    if (const ResultEntry* result = resultAt(index, n))
        below().dataModel().setViewed(findInModel(index, *result->data->measIndex()), severity, layerId, viewed);
}

void ResViewProxyModel::setReported(const QModelIndex& index, const meas_index_struc* measIndex, bool reported)
{
    const meas_index_struc* measData = this->measIndex(index);
    OVX_CHECK(L_PTR(measData), OVX_ERR_POINTER);
    OVX_CHECK(L_PTR(measIndex), OVX_ERR_POINTER);
    // Guards against a stale index: after a sort or a filter pass the row may stand for another
    // result, and then nothing is tagged.
    OVX_CHECK(*measData == *measIndex, OVX_ERR_CHECK);
    below().setReported(mapToSource(index), reported);
}

void ResViewProxyModel::setGroupReported(const QModelIndex& index, const QList<meas_index_struc*>& keys, bool reported)
{
    OVX_CHECK(index.isValid() == true, OVX_ERR_CHECK);
    for (const meas_index_struc* measIndex : keys) {
        OVX_CHECK(L_PTR(measIndex), OVX_ERR_POINTER);
        const QModelIndex measModelIndex = findInModel(index, *measIndex);
        // A key that is not found throws in the middle of the list, and the results before it stay
        // changed.
        OVX_CHECK(measModelIndex.isValid() == true, OVX_ERR_POINTER);
        below().dataModel().setReported(measModelIndex, reported);
    }
}
