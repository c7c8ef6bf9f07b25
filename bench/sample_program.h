#pragma once

#include "tests/support/window_fixture.h"

#include <QComboBox>

class ResViewProxyModel;

/// The whole program on a generated sample, with the moves that the cases have in common.
class SampleProgram : public WindowFixture {
public:
    static constexpr int allSeverities = 3;

    /// With its job freshly read and no window. The sample is generated only when the last call asked for another size.
    static SampleProgram& withResults(qint64 results);

    using WindowFixture::WindowFixture;

    /// The texts of the tabs that have a result tree.
    QStringList areaTabs() const;
    /// A new window that has shown nothing but its summary and the area with the most results, of all severities.
    void openLargestArea();

    const ResViewProxyModel& rows() const;
    /// Of the tree on screen, the first of those that show the most results.
    QModelIndex largestCategory() const;

    QComboBox& viewBox() const { return find<QComboBox>("viewComboBox"); }
    void chooseView(ViewType view) const;
    void chooseSeverity(int severity) const;

private:
    QString findLargestArea();

    QString mLargestArea;
};

/// Notices whether widgets are painted, so that no case times a change that never reached the screen.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QWidgetList& widgets);

    /// Throws unless each has been painted since the last call.
    void requirePainted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidgetList mWidgets;
    QSet<const QObject*> mPainted;
};
