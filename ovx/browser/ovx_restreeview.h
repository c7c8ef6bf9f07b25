#pragma once

#include <QSet>
#include <QTreeView>

/// Which nodes of a tree were expanded and which was current, by keys that outlast filtering and sorting.
struct TreeViewState {
    QSet<int> expandedKeys;
    int currentKey = -1;

    bool isEmpty() const { return currentKey < 0 && expandedKeys.isEmpty(); }
};

/// The view of a ResViewProxyModel. It saves and restores its expansion in time linear in its rows.
class ResultTreeView : public QTreeView {
    Q_OBJECT

public:
    using QTreeView::QTreeView;

    TreeViewState saveState() const;
    /// For a tree that has just been reset. An empty state expands all of it.
    void restoreState(const TreeViewState& state);

private:
    template <class Visitor>
    void visitRows(const QModelIndex& parent, const Visitor& descend) const;
    int nodeKey(const QModelIndex& index) const;
};
