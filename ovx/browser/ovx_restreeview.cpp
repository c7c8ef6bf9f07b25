#include "ovx/browser/ovx_restreeview.h"

#include "ovx/data/ovx_resviewproxy.h"

/// Depth first. The visitor answers whether the rows below a row are wanted too.
template <class Visitor>
void ResultTreeView::visitRows(const QModelIndex& parent, const Visitor& descend) const
{
    const int rows = model()->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model()->index(row, 0, parent);
        if (descend(index))
            visitRows(index, descend);
    }
}

int ResultTreeView::nodeKey(const QModelIndex& index) const
{
    return static_cast<const ResViewProxyModel*>(model())->nodeKey(index);
}

TreeViewState ResultTreeView::saveState() const
{
    TreeViewState state;
    state.currentKey = nodeKey(currentIndex());
    const auto& rows = *static_cast<const ResViewProxyModel*>(model());
    // Most expanded rows hold only rows without an expander, and those need not be asked one by one.
    visitRows({}, [&](const QModelIndex& index) {
        if (!isExpanded(index))
            return false;
        state.expandedKeys.insert(nodeKey(index));
        return rows.mayHaveExpandableRows(index);
    });
    return state;
}

void ResultTreeView::restoreState(const TreeViewState& state)
{
    if (state.isEmpty()) {
        expandAll();
        return;
    }

    // While a layout is pending, expand() only notes the row instead of moving all rows after it.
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
