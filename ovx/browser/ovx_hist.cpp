/*
 * Shows measured values as a bar chart and turns clicks on bars into a value range to filter by.
 * setMeasurements fetches and sorts the values, rebuildBars cuts them into mBins, and drawBars
 * works out each bin's value and hands the count to mBars, which calls back barAt when it needs a
 * bar. Bins hold indexes into mValues, so the two must change together. A new width or unit needs
 * rebuildBars, while a new entity needs only drawBars. init must come first, as setMeasurements
 * and the menu use mResview.
 */
#include "ovx/browser/ovx_hist.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_hist.h"

#include <QGraphicsSceneMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr ovx::Texts translated{"ovx_hist"};

int pixelsPer(qor_units_enum units)
{
    return units == QOR_UNITS_MIL ? QOR_PIXELS_PER_MIL : QOR_PIXELS_PER_MICRON;
}

} // namespace

Histogram::Histogram(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::histogramClass>())
    , mScene(new QGraphicsScene(this))
    , mBars(new HistogramBars(font(), [this](int index) { return barAt(index); }))
{
    // setupUi also connects the slots named after the spin box and the combo box, so from here on
    // changes to either reach them.
    ui->setupUi(this);
    ui->histogramLabel->setBackgroundRole(QPalette::Base);
    ui->histogramBottomWidget->setBackgroundRole(QPalette::Base);

    mScene->setObjectName("HistogramScene");
    mScene->setItemIndexMethod(QGraphicsScene::NoIndex);
    mScene->addItem(mBars);
    mScene->installEventFilter(this);
    ui->histogramGraphicsView->setScene(mScene);
    ui->histogramGraphicsView->viewport()->installEventFilter(this);

    using enum HistogramEntityType;
    const std::pair<QString, HistogramEntityType> entities[] = {{translated(39, "Number"), Number},
                                                                {translated(40, "Average"), Average},
                                                                {translated(41, "Min"), Min},
                                                                {translated(42, "Max"), Max},
                                                                {translated(43, "Sum"), Sum}};
    // The first entry added becomes current; unblocked, that would run the slot and draw while the
    // widget is still being set up. Entry 0 is Number, which agrees with the initial mEntity.
    const QSignalBlocker blocker(ui->histogramEntityComboBox);
    for (const auto& [text, entity] : entities)
        ui->histogramEntityComboBox->addItem(text, QVariant::fromValue(entity));
    ui->histogramEntityLabel->hide();
    ui->histogramEntityComboBox->hide();
    showControls(false);
}

Histogram::~Histogram() = default;

void Histogram::init(BrowserServices* resview, qor_units_enum units)
{
    mResview = resview;
    setUpMenu();
    setUpUnits(units);
    connect(&resview->windowSignals(), &WindowSignals::unitsChanged, this, &Histogram::resview_unitsChanged);
}

void Histogram::setUpMenu()
{
    QGraphicsView* view = ui->histogramGraphicsView;
    const auto add = [&](QAction* action, void (SelectionServices::*setTag)(bool), bool on) {
        view->addAction(action);
        connect(action, &QAction::triggered, this, [this, setTag, on] { guarded([&] { (mResview->*setTag)(on); }); });
    };
    const auto addSeparator = [&] { view->addAction(QString())->setSeparator(true); };

    add(ui->actionSet_as_viewed, &SelectionServices::setViewedTag, true);
    add(ui->actionDesignate_Results_to_be_Fixed, &SelectionServices::setToBeFixedTag, true);
    add(ui->actionSet_as_ignored, &SelectionServices::setIgnoredTag, true);
    addSeparator();
    add(ui->actionSet_as_Unviewed, &SelectionServices::setViewedTag, false);
    add(ui->actionDesignate_Results_not_to_be_Fixed, &SelectionServices::setToBeFixedTag, false);
    add(ui->actionSet_as_not_ignored, &SelectionServices::setIgnoredTag, false);
    addSeparator();
    add(ui->actionReport_all, &SelectionServices::setReportedTag, true);
    add(ui->actionRemove_from_Report, &SelectionServices::setReportedTag, false);

    ui->actionReport_all->setVisible(mResview->isReportingEnabled());
    ui->actionRemove_from_Report->setVisible(mResview->isReportingEnabled());
}

void Histogram::setUpUnits(qor_units_enum units)
{
    const bool mil = units == QOR_UNITS_MIL;
    const double step = mil ? 0.1 : 1;
    const double resolution = mil ? 1 : 254;
    // Both start out equal, but setMeasurements may replace mValueUnits, while the resolution box
    // stays in mDisplayUnits.
    mDisplayUnits = mValueUnits = units;
    mWidth = resolution * pixelsPer(units);

    QDoubleSpinBox* box = ui->histResolutionDoubleSpinBox;
    // Without the blocker, setRange and setValue could run the slot and rebuild the bars halfway
    // through; resview_unitsChanged rebuilds them once afterwards.
    const QSignalBlocker blocker(box);
    box->setRange(step, mil ? 10 : 254);
    box->setSingleStep(step);
    box->setValue(resolution);
    ui->unitsLabel->setText(mil ? translated(170, " mil") : translated(183, " micron"));
}

void Histogram::setMeasurements(const MeasKeys& results)
{
    showControls(true);
    mResview->getMeasurementHistogramInfo(results, mValues, &mValueUnits, mTitle, mThresholds, &mErfRangeDirection,
                                          mSeverityColors);
    // cutIntoBins needs the values sorted in the direction of the range: ascending for 1,
    // descending for -1. With any other direction the list is emptied, which leaves no bars.
    if (mErfRangeDirection == 1)
        std::ranges::sort(mValues);
    else if (OVX_VERIFY(this->mErfRangeDirection == -1))
        std::ranges::sort(mValues, std::greater());
    else
        mValues.clear();

    updateTitle();
    rebuildBars();
}

void Histogram::clear()
{
    showControls(false);
    mValues.clear();
    rebuildBars();
}

void Histogram::showControls(bool show)
{
    ui->histogramLabel->setVisible(show);
    ui->histogramBottomWidget->setVisible(show);
    // The menu of an empty histogram would tag results that are not shown.
    ui->histogramGraphicsView->setContextMenuPolicy(show ? Qt::ActionsContextMenu : Qt::NoContextMenu);
}

void Histogram::updateTitle()
{
    ui->histogramLabel->setText(
        translated(544, "%1 of %2 measurements").arg(ui->histogramEntityComboBox->currentText(), mTitle));
}

void Histogram::rebuildBars()
{
    mBins = ovx::cutIntoBins(mValues, mThresholds, mErfRangeDirection, mWidth);
    drawBars();
    // The worst values come first.
    ui->histogramGraphicsView->horizontalScrollBar()->triggerAction(QScrollBar::SliderToMinimum);
}

void Histogram::drawBars()
{
    // All values are needed before the first bar is drawn, since barAt scales each height by
    // mMaxValue.
    mMaxValue = 0;
    for (HistogramBin& bin : mBins) {
        bin.value = ovx::binValue(mValues, bin, mEntity);
        mMaxValue = std::max(mMaxValue, bin.value);
    }
    mBars->reset(int(mBins.size()));
    mScene->setSceneRect(mBars->boundingRect());
}

HistogramBars::Bar Histogram::barAt(int index) const
{
    const HistogramBin& bin = mBins[index];
    const auto inUnits = [&](double length) { return dml__data_qor_pixels2str(length, mValueUnits); };
    // Going through a number strips trailing zeros and keeps six significant digits: a text of
    // 2.5000 becomes 2.5, and 1234.5678 becomes 1234.57.
    const auto bound = [&](int place) { return QString::number(inUnits(mValues[place]).toDouble(), 'g', 6); };
    return {.height = ovx::barHeight(bin.value, mMaxValue, mEntity),
            .colour = mSeverityColors.value(bin.severity, Qt::lightGray),
            .upperText = mEntity == HistogramEntityType::Number ? QString::number(int(bin.value)) : inUnits(bin.value),
            .lowerText = QString("%1 -\n%2").arg(bound(bin.first), bound(bin.last))};
}

bool Histogram::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // Squeezing changes the height of the item, so the scene rect is set again to match.
        mBars->fitInto(static_cast<QResizeEvent*>(event)->size().height());
        mScene->setSceneRect(mBars->boundingRect());
        break;
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseRelease:
        guarded([&] { mouseInScene(*static_cast<QGraphicsSceneMouseEvent*>(event)); });
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void Histogram::mouseInScene(const QGraphicsSceneMouseEvent& event)
{
    // Some platforms open the menu as soon as the right button is down, and by then its bar must be selected.
    const bool rightButton = event.button() == Qt::RightButton;
    // The right button acts on press and any other on release; the opposite event of each is
    // ignored, so one click counts once.
    if (event.type() != (rightButton ? QEvent::GraphicsSceneMousePress : QEvent::GraphicsSceneMouseRelease))
        return;
    const int bar = mBars->barUnder(event.scenePos());
    if (bar == HistogramBars::NoBar)
        return;

    // A second click on the selected bar clears the filter, told by a low value above the high
    // one. The right button is exempt, as its menu needs the bar to stay selected.
    if (bar == mBars->selected() && !rightButton) {
        mBars->select(HistogramBars::NoBar);
        emit histogramFilterChanged(1.0, 0.0);
        return;
    }
    mBars->select(bar);
    const double first = mValues[mBins[bar].first];
    const double last = mValues[mBins[bar].last];
    // With direction -1 a bar runs from high to low: one from 9 to 4 must still be announced as 4
    // and 9.
    emit histogramFilterChanged(std::min(first, last), std::max(first, last));
}

void Histogram::resview_unitsChanged(qor_units_enum units)
{
    guarded([&] {
        // Sets the resolution back to the default of the new unit. The stored values are in
        // internal units, so they are only cut anew, not converted.
        setUpUnits(units);
        rebuildBars();
    });
}

void Histogram::on_histResolutionDoubleSpinBox_valueChanged(double resolution)
{
    guarded([&] {
        mWidth = std::round(resolution * pixelsPer(mDisplayUnits));
        rebuildBars();
    });
}

void Histogram::on_histogramEntityComboBox_currentIndexChanged(int itemIndex)
{
    guarded([&] {
        // The bins do not depend on the entity, so they are kept, and unlike rebuildBars this does
        // not scroll back to the start.
        mEntity = ui->histogramEntityComboBox->itemData(itemIndex).value<HistogramEntityType>();
        updateTitle();
        drawBars();
    });
}
