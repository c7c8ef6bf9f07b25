/*
 * Keeps one generated program for the cases to share, and drives its window through tabs, boxes
 * and the tree. withResults hands it out without a window; a case then opens one, chooses a tab
 * and a severity, and reads the rows from the model behind the tree. PaintWatch checks separately
 * that the watched widgets were really painted.
 */
#include "bench/sample_program.h"

#include "bench/cases.h"
#include "ovx/browser/ovx_aares.h"
#include "ovx/browser/ovx_ovxdb.h"
#include "ovx/data/ovx_resviewproxy.h"

#include <QTabWidget>
#include <QTreeView>

SampleProgram& SampleProgram::withResults(qint64 results)
{
    static std::unique_ptr<SampleProgram> sProgram;
    static qint64 sResults = 0;
    // Destroyed together with the application, since its widgets must not outlive it; a static
    // left alone would go only after main had returned.
    if (!sProgram)
        qAddPostRoutine([] { sProgram.reset(); });

    if (std::exchange(sResults, results) != results) {
        // The old one goes first, so that two samples are not in memory together.
        sProgram.reset();
        sProgram = std::make_unique<SampleProgram>(int(results));
    } else {
        sProgram->close();
        sProgram->sampleJob.reopen();
    }
    return *sProgram;
}

QStringList SampleProgram::areaTabs() const
{
    const auto* tabs = dashboard().findChild<QTabWidget*>("tabWidget", Qt::FindDirectChildrenOnly);
    QStringList texts;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->widget(tab)->findChild<AAResultViewer*>())
            texts << tabs->tabText(tab);
    }
    return texts;
}

QString SampleProgram::findLargestArea()
{
    open();
    // Sorted by the number of results, so the last entry is the largest; of equal tabs the later
    // one replaces the earlier.
    QMap<int, QString> tabBySize;
    for (const QString& tab : areaTabs()) {
        openTab(tab);
        chooseSeverity(allSeverities);
        tabBySize.insert(rows().leafCount({}), tab);
    }
    return tabBySize.last();
}

void SampleProgram::openLargestArea()
{
    if (mLargestArea.isEmpty())
        mLargestArea = findLargestArea();
    // The search has visited every area, so its window gives way to one that has not.
    close();
    returnFreedMemory();
    open();
    openTab(mLargestArea);
    chooseSeverity(allSeverities);
}

const ResViewProxyModel& SampleProgram::rows() const
{
    return *static_cast<const ResViewProxyModel*>(tree().model());
}

QModelIndex SampleProgram::largestCategory() const
{
    const ResViewProxyModel& model = rows();
    QModelIndex largest;
    const QTreeView& view = tree();
    // indexBelow follows the rows as shown, so those inside collapsed rows are not visited.
    for (QModelIndex index = model.index(0, 0); index.isValid(); index = view.indexBelow(index)) {
        const bool isCategory = model.canToggleFeatureClassification(index);
        if (isCategory && (!largest.isValid() || model.leafCount(index) > model.leafCount(largest)))
            largest = index;
    }
    return largest;
}

void SampleProgram::chooseView(ViewType view) const
{
    QComboBox& views = viewBox();
    const int entry = views.findData(QVariant::fromValue(view));
    if (entry < 0)
        throw std::runtime_error("The area does not offer that view");
    views.setCurrentIndex(entry);
    settle();
}

void SampleProgram::chooseSeverity(int severity) const
{
    find<QComboBox>("severityComboBox").setCurrentIndex(severity);
    settle();
}

PaintWatch::PaintWatch(const QWidgetList& widgets)
    : mWidgets(widgets)
{
    for (QWidget* widget : widgets)
        widget->installEventFilter(this);
}

void PaintWatch::requirePainted()
{
    for (const QWidget* widget : mWidgets) {
        // remove answers whether the widget was noted and forgets it at once, so the next call
        // needs a new paint.
        if (!mPainted.remove(widget))
            throw std::runtime_error("Not painted: " + widget->objectName().toStdString());
    }
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        mPainted.insert(watched);
    return false;
}
