#include "ovx/browser/ovx_restreeview.h"

#include "ovx/data/ovx_resviewproxy.h"

/// Depth first. The visitor answers whether the rows below a row are wanted too.
template <class Visitor>
void ResultTreeView::visitRows(const QModelIndex& parent, const Visitor& descend) const
{
    const int rows = model() ? model()->rowCount(parent) : 0;
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model()->index(row, 0, parent);
        if (descend(index))
            visitRows(index, descend);
    }
}

int ResultTreeView::nodeKey(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<const ResViewProxyModel*>(model())->nodeKey(index) : -1;
}

TreeViewState ResultTreeView::saveState() const
{
    TreeViewState state;
    state.currentKey = nodeKey(currentIndex());
    visitRows({}, [&](const QModelIndex& index) {
        if (!isExpanded(index) || !model()->hasChildren(index))
            return false;
        state.expandedKeys.insert(nodeKey(index));
        return true;
    });
    return state;
}

void ResultTreeView::restoreState(const TreeViewState& state)
{
    if (state.isEmpty()) {
        expandBranches();
        return;
    }

    scheduleDelayedItemsLayout();
    QModelIndex current;
    visitRows({}, [&](const QModelIndex& index) {
        const int key = nodeKey(index);
        if (key == state.currentKey)
            current = index;
        if (!state.expandedKeys.contains(key))
            return false;
        expand(index);
        return true;
    });
    if (current.isValid())
        setCurrentIndex(current);
}

void ResultTreeView::expandBranches()
{
    // While a layout is pending, expand() only notes the row instead of moving all rows after it.
    scheduleDelayedItemsLayout();
    visitRows({}, [&](const QModelIndex& index) {
        if (!model()->hasChildren(index))
            return false;
        expand(index);
        return true;
    });
}
