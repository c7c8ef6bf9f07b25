/*
 * Joins the panes of one page and passes calls on to them. A load starts with init, which empties
 * the tree, and then hands over its records one by one through addMeasurement. The orientation has
 * to reach the splitter, the report pane and the filter bar together, so it is changed through
 * setOrientation alone.
 */
#include "ovx/browser/ovx_aares.h"

#include "ui_ovx_aares.h"

AAResultViewer::AAResultViewer(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::AAResultViewerClass>())
{
    ui->setupUi(this);
    // Brings the panes to a common state from the start, whatever the form says.
    setOrientation(Qt::Vertical);
}

// Defined here because the unique_ptr needs the complete form class to delete it.
AAResultViewer::~AAResultViewer() = default;

void AAResultViewer::init(BrowserServices* mainWindow, OvxDataManager* dataManager, qor_units_enum units,
                          bool revisionCompare, bool netlistMode)
{
    resultViewer()->reset();
    resultDetails()->init(mainWindow, dataManager, units, netlistMode);
    // The nets on the board were those of the results that are now being replaced.
    resultDetails()->takeNetsOffBoard();
    resultFilter()->setRevisionCompareVisible(revisionCompare);
}

void AAResultViewer::addMeasurement(const MeasurementRecord& record)
{
    resultViewer()->addMeasurement(record);
}

void AAResultViewer::setOrientation(Qt::Orientation orientation)
{
    ui->splitter->setOrientation(orientation);
    reportIssue()->setOrientation(orientation);
    // One row of filters below panes that stand side by side, two below panes that are stacked.
    const bool oneRow = orientation == Qt::Horizontal;
    // The lower the bar may be, the more height is left to the panes: 30 pixels hold one row, 60
    // hold two.
    resultFilter()->setSizePolicy(QSizePolicy::Expanding, oneRow ? QSizePolicy::Minimum : QSizePolicy::Expanding);
    resultFilter()->setMaximumHeight(oneRow ? 30 : 60);
    resultFilter()->setOrientation(orientation);
}

ResultViewer* AAResultViewer::resultViewer() const
{
    return ui->resViewFrame;
}

ResultDetails* AAResultViewer::resultDetails() const
{
    return ui->resDetailFrame;
}

ReportIssue* AAResultViewer::reportIssue() const
{
    return ui->reportIssueFrame;
}

ResultFilter* AAResultViewer::resultFilter() const
{
    return ui->filterFrame;
}

Histogram* AAResultViewer::histogram() const
{
    // The histogram is part of the details pane, so the page has no frame of its own for it.
    return resultDetails()->histogram();
}
