/*
 * Shows the parameters, variables and ranges of one rule model in three sortable tables, of which
 * only the parameters can be edited. load() reads the model and hands its elements to the table
 * models, while reloadRanges() reads it again and replaces the ranges alone. The table models hold
 * plain pointers into mErfData and mReloadedErfData, so rows must be replaced or cleared before
 * their data is freed.
 */
#include "ovx/checklists/ovx_erfview.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_proxy_host.h"
#include "ovx/checklists/ovx_erfparamdatamodel.h"
#include "ovx/checklists/ovx_erfparamdelegate.h"
#include "ovx/checklists/ovx_erfrangedatamodel.h"
#include "ovx/checklists/ovx_erfrangeheader.h"
#include "ovx/checklists/ovx_erfvardatamodel.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_erfview.h"

#include <QScrollBar>
#include <QSortFilterProxyModel>

namespace {

/// Sets a table up to show the model's rows read-only, in their own order until the user sorts them.
QSortFilterProxyModel* showSortable(QTableView& view, QAbstractItemModel* model)
{
    auto* proxy = new QSortFilterProxyModel(&view);
    proxy->setSourceModel(model);
    view.setModel(proxy);
    // Must come before sorting is enabled, which sorts at once by the header's current column; -1
    // keeps the model's order.
    view.sortByColumn(-1, Qt::AscendingOrder);
    view.setSortingEnabled(true);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setWordWrap(false);
    view.horizontalHeader()->setStretchLastSection(true);
    view.verticalHeader()->hide();
    return proxy;
}

void fitColumns(QTableView& view)
{
    // A stretched last section takes its width from the view, so stretching is off while the
    // contents are measured.
    view.horizontalHeader()->setStretchLastSection(false);
    view.resizeColumnsToContents();
    view.horizontalHeader()->setStretchLastSection(true);
}

std::unique_ptr<ERFData> readErf(int stepId, int chkId, int actId, const QString& erfName)
{
    // Stays in force when there is no step to ask for its units.
    qor_units_enum units = QOR_UNITS_MIL;
    if (stepId != ERFViewer::noStep)
        OVX_THROW_IF_FAILED(ovx__proxy_get_units(stepId, &units));
    ERFData* data = nullptr;
    OVX_THROW_IF_FAILED(EBoardView::readErfData(chkId, actId, erfName, &data, units));
    // From here on the caller owns the data, and the elements live as long as it does.
    return std::unique_ptr<ERFData>(data);
}

} // namespace

ERFViewer::ERFViewer(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ERFViewer>())
    , mParamModel(new ErfParamTableModel(this))
    , mVarModel(new ErfVarTableModel(this))
    , mRangeModel(new ErfRangeTableModel(this))
{
    ui->setupUi(this);
    initParamsView();
    initVarsView();
    initRangesView();
}

ERFViewer::~ERFViewer()
{
    // The data goes with the members, but the table models are child objects that are destroyed
    // later, so they must let go of its elements first.
    clear();
}

void ERFViewer::initParamsView()
{
    QTableView& view = *ui->paramsTableView;
    showSortable(view, mParamModel);
    // These two lines undo the read-only setup of showSortable(). With all triggers on, merely
    // moving to a value cell opens its editor.
    view.setSelectionBehavior(QAbstractItemView::SelectItems);
    view.setEditTriggers(QAbstractItemView::AllEditTriggers);
    auto* delegate = new ERFParamDelegate(this, mParamModel);
    view.setItemDelegate(delegate);
    // Queued: a box now would end the cell's editor from within its own event.
    connect(
        delegate, &ERFParamDelegate::valueRefused, this, [](const QString& reason) { showMessage(reason); },
        Qt::QueuedConnection);
    connect(mParamModel, &ErfParamTableModel::paramValueChanged, this, &ERFViewer::paramValueChanged);
}

void ERFViewer::initVarsView()
{
    showSortable(*ui->varsTableView, mVarModel);
}

void ERFViewer::initRangesView()
{
    QTableView& view = *ui->rangesTableView;
    mRangeHeader = new ERFRangeHeaderView(this);
    mRangeHeader->setFilterModel(mRangeModel);
    mRangeHeader->setSectionsClickable(true);
    // Must precede showSortable(), which sets up whichever header the view has at that moment.
    view.setHorizontalHeader(mRangeHeader);
    mRangeProxy = showSortable(view, mRangeModel);
    view.sortByColumn(0, Qt::AscendingOrder);
    // The header follows the scroll bar by its offset, for which it has no signal.
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, mRangeHeader, &ERFRangeHeaderView::placeFilters);
    connect(mRangeModel, &ErfRangeTableModel::selectionChanged, this, &ERFViewer::selectionChanged);
}

void ERFViewer::load(int stepId, int chkId, int actId, const QString& erfName)
{
    // Empties the tables while the old data still exists; the assignment below would otherwise
    // free elements that they still show. It also leaves mErfData null if reading fails.
    clear();
    setWindowTitle(tr("ERF Viewer - ") + erfName);
    guarded([&] { mErfData = readErf(stepId, chkId, actId, erfName); });
    ERFData* erfData = mErfData.get();
    OVX_CHECK(L_PTR(erfData), OVX_ERR_POINTER);

    mParamModel->setParams(erfData->getParams());
    mVarModel->setVars(erfData->getVars());
    fitColumns(*ui->paramsTableView);
    fitColumns(*ui->varsTableView);
    fillRanges(*erfData);
}

void ERFViewer::reloadRanges(int stepId, int chkId, int actId, const QString& erfName)
{
    OVX_LOG_IF_FAILED(ovx::statusOf([&] {
        // Throws on failure before anything has changed, so the ranges shown stay as they are.
        std::unique_ptr<ERFData> erfData = readErf(stepId, chkId, actId, erfName);
        // The user is still looking at the ranges that the filter lets through.
        const int column = mRangeProxy->filterKeyColumn();
        // Saved because fillRanges() sets the filter back to column 0 and ".*".
        const QString filter = mRangeProxy->filterRegularExpression().pattern();
        fillRanges(*erfData);
        selectionChanged(column, filter);
        // Done last, because it frees the ranges of the previous reload, which the table showed
        // until fillRanges() replaced them. mErfData is kept, as the parameters and variables
        // still come from it.
        mReloadedErfData = std::move(erfData);
        return 0;
    }));
}

void ERFViewer::fillRanges(ERFData& erfData)
{
    mRangeModel->setRanges(erfData.getRanges());
    // Needs the new rows, from which the filters take their values.
    mRangeHeader->setFilterModel(mRangeModel);
    // Lets every row through, so that no filter from the previous ranges hides new ones.
    selectionChanged(0, ".*");
    fitColumns(*ui->rangesTableView);
    // Resizing places the filters only if a width really changes, so it is done here in any case.
    mRangeHeader->placeFilters();
}

void ERFViewer::finishEditing()
{
    // Leaving the current cell makes the view commit and close its open editor, so a value still
    // being typed reaches the model.
    ui->paramsTableView->setCurrentIndex({});
}

void ERFViewer::clear()
{
    mParamModel->clear();
    mVarModel->clear();
    mRangeModel->clear();
    // With the rows gone, this empties the filters' values too.
    mRangeHeader->setFilterModel(mRangeModel);
    mErfData.reset();
    mReloadedErfData.reset();
}

void ERFViewer::selectionChanged(int col, const QString& regex)
{
    // The proxy has one key column and one pattern, so a filter on column 3 replaces an earlier
    // one on column 1 instead of adding to it. A pattern without anchors matches anywhere in the
    // text.
    mRangeProxy->setFilterKeyColumn(col);
    mRangeProxy->setFilterRegularExpression(QRegularExpression(
        regex, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption));
}
