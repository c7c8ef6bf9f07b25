/*
 * Fills the pane beside the result tree and switches it between two layouts: the histogram of a
 * category, and a single result with its value line, severity scale and details. showCategory
 * keeps the severity colours and range type of its results, and drawSeverityScale reads them
 * later, so a category with results has to be shown before one of them. Neither showCategory nor
 * showMeasurement changes the layout; setCategoryMode does, and showNet calls it itself. The last
 * record and value line are kept so that they can be fitted again when the width changes.
 */
#include "ovx/browser/ovx_resdetail.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/browser/ovx_detailstext.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_resdetail.h"

#include <QGraphicsPixmapItem>

#include <cmath>

ResultDetails::ResultDetails(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::ResultDetailsClass>())
{
    ui->setupUi(this);
    // A view does not own the scene it is given, so the view is made the scene's parent.
    // showPicture and drawSeverityScale use scene() without a test and rely on this loop.
    for (QGraphicsView* view : {ui->measurementGraphicsView, ui->detailsCategoryGraphicsView})
        view->setScene(new QGraphicsScene(view));
    // mCategoryMode starts out false, so this call is not taken for a repetition and does lay out
    // the pane.
    setCategoryMode(true);
    ui->detailsInfoPlainTextEdit->viewport()->installEventFilter(this);
}

// Defined here because the header only declares the form class, and unique_ptr needs the complete
// type to delete it.
ResultDetails::~ResultDetails() = default;

void ResultDetails::init(BrowserServices* mainWindow, OvxDataManager* dataManager, qor_units_enum units,
                         bool netlistMode)
{
    // mResview doubles as the mark that init has run; a second pass would connect the window's
    // signals twice.
    if (mResview)
        return;
    mResview = mainWindow;
    mNetlistMode = netlistMode;
    ui->histogramFrame->init(mainWindow, units);
    const WindowSignals* window = &mainWindow->windowSignals();
    connect(window, &WindowSignals::unitsChanged, this, &ResultDetails::resview_unitsChanged);
    connect(window, &WindowSignals::measurementChanged, this, &ResultDetails::resview_measurementChanged);

    if (netlistMode) {
        QList<layerInfo> layers;
        mainWindow->getLayers(layers);
        ui->netlistDetailsFrame->init(mainWindow, dataManager);
        ui->netlistDetailsFrame->setNetLayers(layers);
    }
}

Histogram* ResultDetails::histogram() const
{
    return ui->histogramFrame;
}

void ResultDetails::showCategoryDescription(bool show)
{
    ui->bottomFrame->setVisible(show);
}

// Only a repeated switch to category mode is skipped. Going back to it in netlist mode also
// empties the net frame.
void ResultDetails::setCategoryMode(bool categoryMode)
{
    if (categoryMode && mCategoryMode)
        return;
    mCategoryMode = categoryMode;
    layOut(/*measurement=*/!categoryMode);
    ui->categoryNameLineEdit->show();
    if (categoryMode && mNetlistMode)
        ui->netlistDetailsFrame->showNet({});
}

void ResultDetails::layOut(bool measurement)
{
    // Whatever goes is hidden first: with both views in it, the pane would push its dock apart.
    if (measurement)
        ui->histogramFrame->hide();
    ui->measurementFrame->setVisible(measurement);
    ui->detailsInfoPlainTextEdit->setVisible(measurement && !mNetlistMode);
    ui->netlistDetailsFrame->setVisible(measurement && mNetlistMode);
    ui->histogramFrame->setVisible(!measurement);
}

void ResultDetails::clear()
{
    layOut(/*measurement=*/false);
    ui->histogramFrame->clear();
    ui->categoryNameLineEdit->hide();
    ui->detailsCategoryDescriptionPlainTextEdit->clear();
    ui->detailsCategoryGraphicsView->scene()->clear();
    // The histogram is visible now, yet the flag says otherwise, so that the next
    // setCategoryMode(true) is carried out and shows the name line again.
    mCategoryMode = false;
}

void ResultDetails::showCategory(const QString& title, const QString& displayName, const QString& description,
                                 const QString& picturePath, const MeasKeys& results, bool updateHistogram)
{
    // ResultViewer passes false after a range was picked in the histogram, which then keeps its
    // present contents.
    if (updateHistogram)
        ui->histogramFrame->setMeasurements(results);
    setNameLine(ovx::categoryLine(title, displayName));
    ui->detailsCategoryDescriptionPlainTextEdit->setPlainText(description);
    showPicture(picturePath);
    // The first result stands for all of them. Without results the colours and range type of the
    // category before stay in force.
    if (!results.isEmpty()) {
        mResview->getSeverityColors(results.first(), &mSeverityColors);
        mResview->getRangeType(results.first(), &mRangeType);
    }
}

void ResultDetails::setNameLine(const QString& text)
{
    ui->categoryNameLineEdit->setText(text);
    ui->categoryNameLineEdit->setCursorPosition(0);
    ui->categoryNameLineEdit->setToolTip(text);
}

// An empty path or an unreadable file leaves the view blank, since the old picture is removed
// first.
void ResultDetails::showPicture(const QString& path)
{
    QGraphicsView* view = ui->detailsCategoryGraphicsView;
    view->scene()->clear();
    QPixmap picture(path);
    if (picture.isNull())
        return;
    // A picture of 800 x 600 in a view of 203 x 203 is fitted into 200 x 200 and becomes 200 x
    // 150. Smaller pictures keep their size.
    if (picture.width() >= view->width() || picture.height() >= view->height())
        picture = picture.scaled(view->size() - QSize(3, 3), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    view->scene()->addPixmap(picture);
    // A scene's own rectangle grows with its items but does not shrink, so after a large picture a
    // small one would be placed by the old extent.
    view->setSceneRect(picture.rect());
}

void ResultDetails::showMeasurement(const meas_text_info_struc* record, int number, int count, const QString& issue)
{
    mMeasurementLine = ovx::measurementLine(record->value, number, count);
    fitMeasurementLine();
    drawSeverityScale(record->severity);
    if (mNetlistMode) {
        ui->netlistDetailsFrame->showMeasurement(record);
        return;
    }

    // Kept for eventFilter, which fills the text again on a resize. Netlist mode returns before
    // this, so mRecord stays empty there.
    mRecord = *record;
    mIssue = issue;
    fillDetailsText();
}

// Needs mRecord to be set: showMeasurement has just done so, and eventFilter tests it. A viewport
// 300 wide with a document margin of 4 leaves room for 300 - 8 - 1 = 291.
void ResultDetails::fillDetailsText()
{
    QPlainTextEdit* details = ui->detailsInfoPlainTextEdit;
    const QFontMetrics metrics = details->fontMetrics();
    const auto widthOf = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    // The box would break a long value at its own edge, and the rest would stand under the labels.
    const int room = details->viewport()->width() - 2 * int(std::ceil(details->document()->documentMargin())) - 1;
    details->setPlainText(ovx::detailsText(*mRecord, mIssue, {int(details->tabStopDistance()), widthOf, room}));
}

void ResultDetails::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitMeasurementLine();
}

// The viewport already has its new size when the event arrives, so the text is measured against
// the right width. The event itself is passed on.
bool ResultDetails::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && mRecord && watched == ui->detailsInfoPlainTextEdit->viewport())
        fillDetailsText();
    return QFrame::eventFilter(watched, event);
}

/// In a narrow dock the tabs would push the result's number out of sight.
void ResultDetails::fitMeasurementLine()
{
    constexpr int tabStop = 80;
    constexpr int frameAndMargins = 8;

    QLineEdit* line = ui->measurementLineEdit;
    const int room = contentsRect().width() - ui->measurementGraphicsView->width() - frameAndMargins;
    const bool fits = line->fontMetrics().size(Qt::TextExpandTabs, mMeasurementLine, tabStop).width() <= room;
    // The replacement works on a copy: mMeasurementLine keeps its tabs, which return once the pane
    // is wide enough.
    line->setText(fits ? mMeasurementLine : QString(mMeasurementLine).replace('\t', "  "));
    line->setCursorPosition(0);
    line->setToolTip(fits ? QString() : line->text());
}

// Marks the severity with a dot on a row of coloured boxes. In a view of 100 x 30 with three boxes
// each is 33 wide, and the dot of 10 starts 11 from its box's left edge and 10 from the top.
void ResultDetails::drawSeverityScale(int severity)
{
    if (!OVX_VERIFY(severity < this->mSeverityColors.count()))
        return;

    QGraphicsView* view = ui->measurementGraphicsView;
    QGraphicsScene* scene = view->scene();
    scene->clear();
    scene->setSceneRect(view->rect());
    const auto [first, count] = ovx::severityScale(mRangeType, severity, int(mSeverityColors.size()));
    for (int box = 0; box < count; ++box) {
        const int width = view->width() / count;
        const int height = view->height();
        const QColor colour = mSeverityColors[first + box];
        scene->addRect(box * width, 0, width, height, colour, colour);
        if (first + box == severity) {
            const int dot = height / 3;
            scene->addEllipse(box * width + (width - dot) / 2, (height - dot) / 2, dot, dot, QPen(Qt::black), Qt::black)
                ->setZValue(10);
        }
    }
}

// Clears the line and scale of the result shown before, then switches to the measurement layout,
// where the net frame takes the place of the details.
void ResultDetails::showNet(const QString& netName)
{
    if (!mNetlistMode)
        return;
    setNameLine(netName);
    mMeasurementLine.clear();
    fitMeasurementLine();
    ui->measurementGraphicsView->scene()->clear();
    ui->netlistDetailsFrame->showNet(netName);
    setCategoryMode(false);
}

void ResultDetails::clearNetHighlights()
{
    if (mNetlistMode)
        ui->netlistDetailsFrame->clearNetHighlights();
}

void ResultDetails::takeNetsOffBoard()
{
    if (mNetlistMode)
        ui->netlistDetailsFrame->showNet({});
}

void ResultDetails::updateNetlistLayers(const lyr_disp_info_struc* records, int count)
{
    if (mNetlistMode)
        ui->netlistDetailsFrame->updateNetlistLayers(records, count);
}

// The new unit is not used here: the window is asked to show the result again.
void ResultDetails::resview_unitsChanged(qor_units_enum)
{
    resview_measurementChanged();
}

void ResultDetails::resview_measurementChanged()
{
    guarded([&] {
        // A hidden pane, or one showing a category, has no result on view to refresh.
        if (isVisible() && !mCategoryMode)
            mResview->refreshCurrentMeasurement();
    });
}
