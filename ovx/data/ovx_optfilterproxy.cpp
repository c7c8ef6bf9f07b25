/*
 * Puts two filters over the definitions model, each accepting rows by a static test of that model.
 * Edits take an index of the proxy, map it to the source, let the model do the change and map the
 * new node back for the view. setModel() must come before any edit, as edits use mModel unchecked.
 */
#include "ovx/data/ovx_optfilterproxy.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_text.h"
#include "ovx/data/ovx_dommodel.h"

namespace {

constexpr ovx::Texts translated{"ovx_optfilterproxy"};

} // namespace

void AaSortFilterProxyModel::setModel(CatWeightDomModel* model)
{
    OVX_CHECK(L_PTR(model), OVX_ERR_POINTER);
    setSourceModel(model);
    mModel = model;
    connect(model, &CatWeightDomModel::itemDropped, this, &AaSortFilterProxyModel::sourceModel_itemDropped);
}

bool AaSortFilterProxyModel::isUserAction(const QModelIndex& index) const
{
    return CatWeightDomModel::isUserAction(mapToSource(index));
}

void AaSortFilterProxyModel::addUserAction(const QModelIndex& index, QModelIndex& added)
{
    // The model answers with an index of its own, which a view on this proxy cannot use until it
    // is mapped back.
    QModelIndex source;
    mModel->addUserAction(mapToSource(index), source);
    added = mapFromSource(source);
}

void AaSortFilterProxyModel::removeUserAction(const QModelIndex& index)
{
    mModel->removeUserAction(mapToSource(index));
}

bool AaSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // The test runs at each level of the tree, so a node shows only if its ancestors pass as well.
    return CatWeightDomModel::isAreaTabNode(sourceModel()->index(sourceRow, 0, sourceParent));
}

void AaSortFilterProxyModel::sourceModel_itemDropped(const QModelIndex& sourceIndex)
{
    // Receivers get an index of this proxy, which is invalid where the filter hides the dropped
    // node.
    if (sourceIndex.isValid())
        emit itemDropped(mapFromSource(sourceIndex));
}

void ExChkSortFilterProxyModel::setModel(CatWeightDomModel* model)
{
    OVX_CHECK(L_PTR(model), OVX_ERR_POINTER);
    setSourceModel(model);
    mModel = model;
}

bool ExChkSortFilterProxyModel::canDelete(const QModelIndex& index) const
{
    return CatWeightDomModel::isChecklistNode(mapToSource(index));
}

void ExChkSortFilterProxyModel::addChecklist(const QModelIndex& index, QModelIndex& added)
{
    QModelIndex source;
    mModel->addExcludedChecklist(mapToSource(index), source);
    added = mapFromSource(source);
}

void ExChkSortFilterProxyModel::removeChecklist(const QModelIndex& index)
{
    mModel->removeExcludedChecklist(mapToSource(index));
}

QVariant ExChkSortFilterProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return translated(141, "A list of checklists to be ignored by OVX");
    // Other sections and roles get no header data, not even that of the source model.
    return {};
}

bool ExChkSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    return CatWeightDomModel::isExcludedChecklistNode(sourceModel()->index(sourceRow, 0, sourceParent));
}

bool ExChkSortFilterProxyModel::filterAcceptsColumn(int sourceColumn, const QModelIndex&) const
{
    return sourceColumn == CatWeightDomModel::NameColumn;
}
