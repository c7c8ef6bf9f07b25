/*
 * Runs the bar of controls that decides which results the tree shows and in what order. A change
 * by the user enters a slot, passes onUserChange and leaves as a signal, while fillFilterData
 * hands out the current state as a whole. mBusy is the gate: while it is true the slots do
 * nothing, which lets the code set controls without announcing each step. Name patterns are kept
 * per view type in a table shared by all bars, so fillEntityValues must load a pattern before
 * applyEntityText stores the box's text.
 */
#include "ovx/browser/ovx_resfilter.h"

#include "ovx/bridge/ovx_text.h"
#include "ovx/browser/ovx_flagfiltermenu.h"
#include "ovx/browser/ovx_services.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/data/ovx_filterdata.h"
#include "ui_ovx_resfilter.h"

#include <QScopedValueRollback>

#include <map>
#include <optional>

namespace {

constexpr ovx::Texts translated{"ovx_resfilter"};
constexpr int leastHeight = 30;

struct ViewTypeInfo {
    int textId;
    const char* name;
    const char* description;
    std::optional<ItemDataType> entityType = {}; ///< of a first level that can be filtered by name
    QString entityText = {};                     ///< the last pattern for those names, in any bar of any window
};

// Returns a reference into one static table that stays writable, because applyEntityText stores
// the last pattern in it. at() throws for a view type without an entry, such as None, so
// fillEntityValues and applyEntityText test for None first.
ViewTypeInfo& viewTypeInfo(ViewType viewType)
{
    static std::map<ViewType, ViewTypeInfo> sViewTypeInfos{
        {ViewType::Classic, {46, "Classic", "checklist->action->category"}},
        {ViewType::Package, {49, "Package", "package->category", ItemDataType::Package}},
        {ViewType::RefDes, {52, "RefDes", "refdes->category", ItemDataType::RefDes}},
        {ViewType::Padstack, {55, "Padstack", "padstack->category", ItemDataType::Padstack}},
        {ViewType::Net, {58, "Net", "net->category", ItemDataType::Net}},
        {ViewType::CompType, {61, "Component type", "component type->category", ItemDataType::CompType}},
        {ViewType::PartNumber, {64, "Part number", "part number->category", ItemDataType::PartNumber}},
        {ViewType::CategoryToAction, {67, "Category", "category->action"}},
        {ViewType::CategoryToNet, {70, "Category", "category->net"}},
    };
    return sViewTypeInfos.at(viewType);
}

// The entry carries its enum value as data, and the getters read that rather than the text: two
// views are both named "Category". A reader has to ask for the same enum type that was stored.
template <class Value>
void addEntry(QComboBox* box, int textId, const char* text, Value value)
{
    box->addItem(translated(textId, text), QVariant::fromValue(value));
}

} // namespace

ResultFilter::ResultFilter(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::ResultFilterClass>())
    , mFlagFilterMenu(new FlagFilterMenu(this)) // before the form, which connects it by name
{
    // Also connects the on_..._... slots by object name, so they can already run while
    // initControls fills the boxes.
    ui->setupUi(this);
    setOrientation(Qt::Horizontal);
    initControls();
}

ResultFilter::~ResultFilter() = default;

void ResultFilter::initControls()
{
    // The first entry added to an empty box moves its index from -1 to 0 and so calls the box's
    // slot; mBusy decides whether that is announced.
    addEntry(ui->revCmpModeComboBox, 82, "Current", RevisionCompareMode::Current);
    addEntry(ui->revCmpModeComboBox, 83, "New", RevisionCompareMode::New);
    addEntry(ui->revCmpModeComboBox, 84, "Unsolved", RevisionCompareMode::Unsolved);
    addEntry(ui->revCmpModeComboBox, 85, "Solved", RevisionCompareMode::Solved);
    addEntry(ui->orderComboBox, 88, "by Weight", OrderType::ByWeight);
    addEntry(ui->orderComboBox, 89, "Alphabetically", OrderType::Alphabetically);
    ui->filterFlagsPushButton->setMenu(mFlagFilterMenu);
    // The window makes room for the bar of every page before most of them have been on screen.
    for (QComboBox* box : {ui->viewComboBox, ui->revCmpModeComboBox, ui->orderComboBox, ui->filterComboBox})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

// Meant for one call per bar, since every call appends its view types to those already in the
// boxes.
void ResultFilter::init(BrowserServices* mainWindow, const QList<ViewType>& viewTypes,
                        const DataItemManager* dataItemManager)
{
    mMainWindow = mainWindow;
    mDataItemManager = dataItemManager;
    mFlagFilterMenu->init(*mainWindow);
    for (const ViewType viewType : viewTypes)
        addViewType(viewType);

    // Must follow the loop, as entityView reads the box that the loop fills. A page with only
    // Classic and CategoryToAction leaves it empty, and both name controls are disabled.
    const bool hasEntities = entityView() != ViewType::None;
    ui->filterComboBox->setEnabled(hasEntities);
    ui->filterValueComboBox->setEnabled(hasEntities);
}

void ResultFilter::addViewType(ViewType viewType)
{
    const ViewTypeInfo& info = viewTypeInfo(viewType);
    addEntry(ui->viewComboBox, info.textId, info.name, viewType);
    // Net, for instance, goes into both boxes, Classic into the view box alone. Every entry of
    // filterComboBox therefore has an entityType, which the code that dereferences it relies on.
    if (info.entityType)
        addEntry(ui->filterComboBox, info.textId, info.name, viewType);
}

// Sets the controls silently, then opens the gate for the user's changes. The order is emitted
// directly rather than through a slot, so it is announced after each load even if it is the same
// as before.
void ResultFilter::updateAfterLoad()
{
    resetSeverity();
    fillEntityValues();
    mBusy = false;
    reemitOrder();
}

void ResultFilter::setActionsMenu(QMenu* menu)
{
    // The button does not take ownership of the menu; the caller has to keep it alive.
    ui->resultPushButton->setMenu(menu);
}

void ResultFilter::setRevisionCompareVisible(bool visible)
{
    ui->revCmpModeComboBox->setVisible(visible);
}

void ResultFilter::setOrientation(Qt::Orientation orientation)
{
    // A widget accepts no second layout while it has one. The controls are children of the bar and
    // not of the layout, so they survive and are placed anew.
    delete layout();
    if (orientation == Qt::Horizontal)
        setHorizontalLayout();
    else
        setGridLayout();
    // In one row the boxes keep their whole width. In a dock at the side they may give up some when it is made narrow,
    // and show the start of their entries.
    const bool shrink = orientation != Qt::Horizontal;
    for (QComboBox* box : {ui->viewComboBox, ui->revCmpModeComboBox, ui->orderComboBox, ui->filterComboBox}) {
        box->setMinimumContentsLength(shrink ? 5 : 0);
        // With Minimum the size hint is the least width. Preferred lets a box go below it, down to
        // the five characters set above.
        box->setSizePolicy(shrink ? QSizePolicy::Preferred : QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    // A minimum of the bar's own would let the page squeeze its rows until the boxes cannot be read.
    setMinimumHeight(std::max(leastHeight, layout()->totalMinimumSize().height()));
}

void ResultFilter::setHorizontalLayout()
{
    auto* row = new QHBoxLayout(this);
    row->setObjectName("horizontalLayout");
    row->setSpacing(3);
    row->setContentsMargins(3, 3, 0, 3);
    // Puts a gap of 10 before every group except the first, which finds the row still empty.
    const auto addGroup = [row](std::initializer_list<QWidget*> widgets) {
        if (row->count() > 0)
            row->addSpacing(10);
        for (QWidget* widget : widgets)
            row->addWidget(widget);
    };
    addGroup({ui->viewLabel, ui->viewComboBox, ui->revCmpModeComboBox, ui->orderLabel, ui->orderComboBox});
    addGroup({ui->resultPushButton});
    // Takes up the spare width, so that the filters stand at the right end.
    row->addStretch();
    addGroup({ui->severityComboBox});
    addGroup({ui->filterFlagsPushButton});
    addGroup({ui->filterComboBox, ui->filterValueComboBox, ui->clearFilterToolButton});
}

// Two rows beside a dock at the side: which results and how they are arranged above, with the reset at the end, and
// the menu and the filters below. Three would not fit the height that the page leaves the bar, one not the width.
void ResultFilter::setGridLayout()
{
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setSpacing(3);
    grid->setContentsMargins(0, 3, 0, 3);
    const auto addRow = [grid](int row, std::initializer_list<QWidget*> widgets, QWidget* last) {
        auto* line = new QHBoxLayout;
        line->setSpacing(3);
        for (QWidget* widget : widgets)
            line->addWidget(widget);
        if (last) {
            line->addStretch();
            line->addWidget(last);
        }
        // Each row is a single cell holding its own line, so the widgets of the two rows need not
        // align in columns.
        grid->addLayout(line, row, 0);
    };
    addRow(0, {ui->viewLabel, ui->viewComboBox, ui->revCmpModeComboBox, ui->orderLabel, ui->orderComboBox},
           ui->clearFilterToolButton);
    addRow(1,
           {ui->resultPushButton, ui->severityComboBox, ui->filterFlagsPushButton, ui->filterComboBox,
            ui->filterValueComboBox},
           nullptr);
}

ViewType ResultFilter::currentViewType() const
{
    return ui->viewComboBox->currentData().value<ViewType>();
}

OrderType ResultFilter::currentOrder() const
{
    return ui->orderComboBox->currentData().value<OrderType>();
}

int ResultFilter::severityIndex() const
{
    return ui->severityComboBox->currentIndex();
}

void ResultFilter::setSeverityIndex(int severity)
{
    // With four entries, 7 becomes 3 and -1 becomes 0.
    ui->severityComboBox->setCurrentIndex(std::clamp(severity, 0, ui->severityComboBox->count() - 1));
}

/// The view whose names the value box holds; None on a page without one.
ViewType ResultFilter::entityView() const
{
    // An empty box gives an invalid QVariant, which converts to the enumerator of value zero; the
    // tests for None depend on None being that one.
    return ui->filterComboBox->currentData().value<ViewType>();
}

QString ResultFilter::entityText() const
{
    const QString text = ui->filterValueComboBox->currentText();
    // The word "None" in the box counts as no pattern, just like an empty box.
    return text == "None" ? QString() : text;
}

void ResultFilter::fillFilterData(FilterData& filterData) const
{
    filterData.severity = severityIndex();
    filterData.revCmpMode = ui->revCmpModeComboBox->currentData().value<RevisionCompareMode>();
    mFlagFilterMenu->fillFilterData(filterData);
    // Without a pattern the entity fields of filterData stay as the caller passed them.
    if (!entityText().isEmpty()) {
        filterData.entityDataType = *viewTypeInfo(entityView()).entityType;
        filterData.entityPattern = entityText();
    }
}

void ResultFilter::reemitOrder()
{
    emit orderChanged(currentOrder());
}

/// Announces nothing.
void ResultFilter::resetSeverity()
{
    // The rollback restores the former value rather than false, so a call made while the bar is
    // already busy does not open the gate early.
    const QScopedValueRollback busy(mBusy, true);
    int severity = 0;
    mMainWindow->getMinDisplayedSeverity(&severity);
    setSeverityIndex(severity);
}

/// Announces nothing.
void ResultFilter::fillEntityValues()
{
    if (entityView() == ViewType::None)
        return;
    const QScopedValueRollback busy(mBusy, true);
    const ViewTypeInfo& info = viewTypeInfo(entityView());
    ui->filterValueComboBox->setNames(*mDataItemManager->itemNames(*info.entityType));
    // Choosing no entry also clears the edit text, so the remembered pattern has to be set after
    // it.
    ui->filterValueComboBox->setCurrentIndex(-1);
    ui->filterValueComboBox->setEditText(info.entityText);
}

// Stores the pattern under the chosen view type and announces it. An empty text is announced too,
// so that a receiver learns that the pattern is gone.
void ResultFilter::applyEntityText()
{
    if (entityView() == ViewType::None)
        return;
    ViewTypeInfo& info = viewTypeInfo(entityView());
    info.entityText = entityText();
    emit entityFilterChanged(*info.entityType, entityText());
}

/// The body of a control's slot.
template <class Body>
void ResultFilter::onUserChange(const Body& body)
{
    if (!mBusy)
        guarded(body);
}

void ResultFilter::on_revCmpModeComboBox_currentIndexChanged()
{
    onUserChange([&] { emit RevCmpModeChanged(ui->revCmpModeComboBox->currentData().value<RevisionCompareMode>()); });
}

void ResultFilter::on_orderComboBox_currentIndexChanged()
{
    onUserChange([&] { reemitOrder(); });
}

void ResultFilter::on_filterValueComboBox_editTextChanged()
{
    // Runs at every change of the text, so each typed character sends a new pattern.
    onUserChange([&] { applyEntityText(); });
}

void ResultFilter::on_filterComboBox_currentIndexChanged()
{
    onUserChange([&] {
        // Has to come first. When the user goes from Net with "A*" to RefDes, this brings back the
        // last RefDes pattern; the other way round "A*" would be stored as the pattern for RefDes.
        fillEntityValues();
        applyEntityText();
    });
}

void ResultFilter::on_severityComboBox_currentIndexChanged(int itemIndex)
{
    onUserChange([&] { emit severityChanged(itemIndex); });
}

void ResultFilter::on_viewComboBox_currentIndexChanged()
{
    onUserChange([&] {
        const ViewTypeInfo& info = viewTypeInfo(currentViewType());
        ui->viewComboBox->setToolTip(translated(info.textId, info.description));
        emit viewChanged(currentViewType());
        // Sends the name pattern once more after the view has changed, even though its text is the
        // same.
        applyEntityText();
    });
}

// Returns all filters to their starting state. Only the pattern of the chosen view type is
// emptied; those remembered for the others stay.
void ResultFilter::on_clearFilterToolButton_clicked()
{
    onUserChange([&] {
        // Read before the reset, which is silent, so that the end of the slot can tell whether
        // there is a change to announce.
        const int formerSeverity = severityIndex();
        resetSeverity();
        {
            const QScopedValueRollback busy(mBusy, true);
            ui->filterValueComboBox->setCurrentIndex(-1);
            ui->filterValueComboBox->clearEditText();
        }
        // Stands outside the busy block, so a flagsChanged signal sent during the reset still gets
        // through to the slot below.
        mFlagFilterMenu->reset();
        applyEntityText();
        // If the severity was already at its minimum, no signal is sent for it.
        if (severityIndex() != formerSeverity)
            emit severityChanged(severityIndex());
    });
}

// An empty flagsText means that no flag filter is active: the button then gets the plain icon and
// an empty tool tip. Two texts are joined as "a; b".
void ResultFilter::on_FlagFilterMenu_flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                                                  FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption,
                                                  const QStringList& flagsText)
{
    onUserChange([&] {
        ui->filterFlagsPushButton->setToolTip(flagsText.join("; "));
        ui->filterFlagsPushButton->setIcon(ovx::icon(flagsText.isEmpty() ? "Filter_Panel.png" : "Filter Now.png"));
        emit flagsChanged(viewedOption, toBeFixedOption, reportedOption, ignoredOption);
    });
}
