/*
 * Turns the flag counts of all categories into a percentage and a bar for each assessment area.
 * The constructor ties each area to its label and view from the form; init and refresh then
 * compute the shares, rewrite the links and draw the bars. The shares are kept, so that a resized
 * bar can be redrawn without counting again. A click on either the link or the bar ends in the
 * same signal, aaSelected.
 */
#include "ovx/browser/ovx_aasel.h"

#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_diman.h"
#include "ui_ovx_aasel.h"

#include <QGraphicsItem>
#include <QRegularExpression>
#include <QTextDocumentFragment>

AASelection::AASelection(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::AASelectionClass>())
{
    ui->setupUi(this);
    // A description is text as it stands, whatever it holds.
    ui->descriptionLabel->setTextFormat(Qt::PlainText);
    addEntry(AssessmentArea::Etch, ui->etchLabel, ui->etchGraphicsView);
    addEntry(AssessmentArea::Solder, ui->solderLabel, ui->solderGraphicsView);
    addEntry(AssessmentArea::Mechanical, ui->mechanicalLabel, ui->mechanicalGraphicsView);
    addEntry(AssessmentArea::ComponentPlacement, ui->compPlaceLabel, ui->compPlaceGraphicsView);
    addEntry(AssessmentArea::Quality, ui->qualityLabel, ui->qualityGraphicsView);
    addEntry(AssessmentArea::ProcessSetup, ui->procSetupLabel, ui->procSetupGraphicsView);
    addEntry(AssessmentArea::Handling, ui->handlingLabel, ui->handlingGraphicsView);
    addEntry(AssessmentArea::LayerCompare, ui->layercompareLabel, ui->layercompareGraphicsView);
    addEntry(AssessmentArea::Netlist, ui->netlistLabel, ui->netlistGraphicsView);
    addEntry(AssessmentArea::Undefined, ui->otherLabel, ui->otherGraphicsView);
}

AASelection::~AASelection() = default;

void AASelection::addEntry(AssessmentArea::AssessmentAreaType type, QLabel* label, QGraphicsView* view)
{
    // The form gives each area as a link whose target is the description, written as HTML writes an attribute.
    static const QRegularExpression link(R"re(href="([^"]*)">(.*)</a>)re");
    // This has to happen before refresh first overwrites the label, since the form's text is the
    // only source of name and description. A label without a link gives its whole text as the name
    // and an empty description.
    const QRegularExpressionMatch parts = link.match(label->text());
    const QString name = parts.hasMatch() ? parts.captured(2) : label->text();
    // Resolves the entities, so that "&amp;" in the form becomes "&"; refresh escapes the text
    // again when it writes the link.
    const QString description = QTextDocumentFragment::fromHtml(parts.captured(1)).toPlainText();

    auto* scene = new QGraphicsScene(view);
    scene->setObjectName(QString("AaScene_%1").arg(mEntries.size()));
    scene->setBackgroundBrush(Qt::white);
    view->setScene(scene);
    view->viewport()->setCursor(Qt::PointingHandCursor);
    view->viewport()->setMouseTracking(true);
    // Mouse events of a graphics view arrive at its viewport, so the cursor, the tracking and the
    // filter are set there. Without tracking, moves would come only while a button is held.
    view->viewport()->installEventFilter(this);
    // The link's target is the description itself, so hovering shows it directly. Qt sends an
    // empty string when the mouse leaves the link, which clears the text.
    connect(label, &QLabel::linkHovered, ui->descriptionLabel, &QLabel::setText);
    connect(label, &QLabel::linkActivated, this, [this, type] { emit aaSelected(type); });
    mEntries.push_back({type, label, view, name, description});
}

void AASelection::init(const AaManager* aaManager, const DataItemManager* dataItemManager)
{
    // Later calls only refresh, so both objects must outlive this widget and be the ones that
    // later loads fill.
    if (!mAaManager) {
        mAaManager = aaManager;
        mDataItemManager = dataItemManager;
    }
    refresh();
}

void AASelection::hideArea(AssessmentArea::AssessmentAreaType type)
{
    const auto entry = std::ranges::find(mEntries, type, &AreaSummaryEntry::type);
    if (entry == mEntries.end())
        return;
    entry->label->hide();
    entry->view->hide();
}

void AASelection::refresh()
{
    if (!mAaManager)
        return;
    computeShares();
    for (const AreaSummaryEntry& entry : mEntries) {
        // An area without any category has no share in the map, and value() then gives zeros,
        // shown as 0.0.
        const QString percent = QString::number(mShares.value(entry.type).sum(), 'f', 1);
        // One arg call with three texts replaces all markers in a single pass, so a "%2" inside a
        // description stays untouched.
        entry.label->setText(
            QString(R"(<a href="%1">%2 (%3%)</a>)").arg(entry.description.toHtmlEscaped(), entry.name, percent));
        drawBar(entry);
    }
}

void AASelection::computeShares()
{
    QList<WeightedCategory> categories(mDataItemManager->categoryCount());
    for (int index = 0; index < categories.size(); ++index) {
        WeightedCategory& category = categories[index];
        QString innerName;
        mDataItemManager->getCategoryFlags(index, innerName, category.counts);
        // The first line of the inner name is the action and the second the key; a missing line
        // gives an empty string.
        const QString action = innerName.section('\n', 0, 0);
        const QString key = innerName.section('\n', 1, 1);
        category.area = mAaManager->areaTypeOfAction(action, key);
        category.weight = mAaManager->weight(category.area, action, key);
    }
    // The shares are relative to the sum over all categories, so one changed count can move every
    // area and all of them are computed together.
    mShares = ovx::areaShares(categories);
}

// Draws red and then yellow from the left. In a view 200 pixels wide, 30 percent red covers 0 to
// 60 and 20 percent yellow 60 to 100; the rest stays white. A black line along the middle, closed
// by an upright one, shows how much of each colour has been viewed.
void AASelection::drawBar(const AreaSummaryEntry& entry) const
{
    const QColor colours[AreaShare::levels] = {QColor(252, 26, 26), QColor(252, 252, 26)};
    const QPen markerPen(Qt::black, 0);
    const AreaShare share = mShares.value(entry.type);
    const double width = entry.view->width();
    const int height = entry.view->height() - 3;
    const int middle = entry.view->height() / 2;

    QGraphicsScene* scene = entry.view->scene();
    // Deletes the items of the last drawing, which would otherwise pile up with each refresh.
    scene->clear();
    scene->setSceneRect(0, -1, width, entry.view->height());
    double left = 0;
    for (int level = 0; level < AreaShare::levels; ++level) {
        // Rounding may bring the sum slightly above 100, so a length never exceeds what is left of
        // the width.
        const auto lengthOf = [&](double percent) { return std::min(percent * width * 0.01, width - left); };
        // The marker starts where its colour starts, so it is drawn before left moves on. One of a
        // pixel or less is left out.
        if (const double viewed = lengthOf(share.weightedViewed[level]); viewed > 1) {
            scene->addLine(left, middle, left + viewed, middle, markerPen)->setZValue(2);
            scene->addLine(left + viewed, 1, left + viewed, height, markerPen)->setZValue(2);
        }
        if (const double length = lengthOf(share.weighted[level]); length > 0) {
            // Red lies above yellow where their borders meet, and the markers above both.
            scene->addRect(left, 0, length, height, QPen(colours[level], 0), colours[level])->setZValue(1 - level);
            left += length;
        }
    }
}

bool AASelection::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the viewport, whose parent is the view that the entry holds.
    const auto entry = std::ranges::find(mEntries, watched->parent(), &AreaSummaryEntry::view);
    if (entry != mEntries.end()) {
        // A bar gets its size after the page does, and also when a label beside it grows.
        if (event->type() == QEvent::Resize)
            drawBar(*entry);
        else if (event->type() == QEvent::MouseMove)
            ui->descriptionLabel->setText(entry->description);
        else if (event->type() == QEvent::MouseButtonRelease)
            emit aaSelected(entry->type);
    }
    // The event is not consumed, so the view still handles it, too.
    return QWidget::eventFilter(watched, event);
}
