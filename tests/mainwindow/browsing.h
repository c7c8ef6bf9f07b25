#pragma once

#include "host/src/checklists/checklist.h"
#include "tests/mainwindow/window_test.h"

#include <QTest>

#include <set>

/// A result as the job holds it.
struct JobResult {
    meas_index_struc key;
    QString action;
    QString category; ///< its identifier
    QString layer;
    host::MeasuredValue value;
    host::ResultState state;

    bool viewed() const { return state.tags & MEAS_TAG_VIEWED; }
};

/// Browses the dashboard with the mouse, and knows from the job's own data what it should show.
struct Browsing : WindowTest {
    using KeySet = std::set<std::array<int, 5>>;
    using Condition = std::function<bool(const JobResult&)>;

    /// Opens a tab with all severities shown.
    void browse(const QString& tab);
    void choose(const QString& box, int index) const;
    void choose(const QString& box, const QString& text) const;
    /// Switches on a filter of the flag menu: entry 0 asks for the flag, 1 for its absence.
    void filterByFlag(const QString& item, int entry) const;
    void clickLayerCell(const QString& layer, int column) const;
    /// Clicks a bar of the histogram, counted from the left.
    void clickBar(int bar) const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;

    QList<JobResult> jobResults() const;
    JobResult jobResult(const meas_index_struc* key) const;
    /// Of the area on screen.
    KeySet areaResults(const Condition& condition = {}) const;
    /// Below a row, or in the whole tree, in the order shown.
    MeasKeys treeResults(const QModelIndex& row = {}) const;
    KeySet treeResultSet() const { return toSet(treeResults()); }
    static KeySet toSet(const MeasKeys& keys);

    /// All rows that expanding can reveal, from top to bottom.
    QModelIndexList rows(const QModelIndex& parent = {}) const;
    QModelIndexList leaves() const;
    /// The leaf with the most results.
    QModelIndex largestLeaf() const;
    QStringList tabTexts() const;
    /// The link of each area that the summary shows, as it reads.
    QStringList summaryTexts() const;

    const host::Step* step = &sampleJob.step();
};
