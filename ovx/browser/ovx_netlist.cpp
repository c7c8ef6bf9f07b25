/*
 * Shows the nets of a compare result, or one CAD net found by name, and keeps the list, the layer
 * table, the point counts and the board's highlight in step. A result goes from netsOf through
 * showList to toggleNet, a name from showNet straight on, and both paths meet in displayNet, which
 * has the net drawn and fills in its layers and counts. The two selected rows record which entries
 * are highlighted. init must run before any of this, since the services and the data manager are
 * null until then.
 */
#include "ovx/browser/ovx_netlist.h"

#include "host/gui.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_proxy_nets.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/browser/ovx_netlisttexts.h"
#include "ovx/browser/ovx_services.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_netlist.h"

#include <QTableWidget>

namespace {

constexpr ovx::Texts translated{"ovx_netlist"};

} // namespace

Netlist::Netlist(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::netlistClass>())
{
    ui->setupUi(this);
    ui->layersInNetLayerStackupWidget->findChild<QTableWidget*>()->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    ui->netNameLabel->installEventFilter(this);
    mLabelText = ui->netNameLabel->text();

    // The order is that of the bits in displayNet's side mask and of the entries in the counts:
    // top is side 0, tool is side 4. Reordering these entries would mix up both the filter and the
    // numbers.
    mSides = {{{ui->topCheckBox, ui->topCountLabel},
               {ui->bottomCheckBox, ui->bottomCountLabel},
               {ui->throughHoleCheckBox, ui->thCountLabel},
               {ui->innerCheckBox, ui->innerCountLabel},
               {ui->toolCheckBox, ui->toolCountLabel}}};
    // Connected after setupUi, so the check states that the form sets do not reach redisplayNet
    // while the data manager is still null.
    for (const Side& side : mSides)
        connect(side.box, &QCheckBox::stateChanged, this, [this] { guarded([&] { redisplayNet(); }); });
}

Netlist::~Netlist() = default;

void Netlist::init(BoardServices* mainWindow, OvxDataManager* dataManager)
{
    mResview = mainWindow;
    mDataManager = dataManager;
    ui->layersInNetLayerStackupWidget->setResview(mainWindow);
}

DID Netlist::stepId() const
{
    return mDataManager->getStepID();
}

void Netlist::setNetLayers(const QList<layerInfo>& layers)
{
    ui->layersInNetLayerStackupWidget->setNetLayers(layers);
}

void Netlist::updateNetlistLayers(const lyr_disp_info_struc* records, int count)
{
    ui->layersInNetLayerStackupWidget->refreshLayers(records, count);
}

void Netlist::clearNetHighlights()
{
    markRow(std::exchange(mFirstSelectedRow, NoRow), QPalette().base());
    markRow(std::exchange(mSecondSelectedRow, NoRow), QPalette().base());
}

void Netlist::markRow(int row, const QBrush& background)
{
    // For NoRow, item() answers null and nothing happens, so callers can pass a mark without
    // testing it.
    if (QListWidgetItem* item = ui->netsListWidget->item(row))
        item->setBackground(background);
}

void Netlist::showMeasurement(const meas_text_info_struc* record)
{
    const meas_netlist_struc& result = record->netlist;
    const QList<Net> nets = netsOf(result);
    // A result comes again after each change of a tag, which must not undo what the user has switched on.
    if (!mListIsOnBoard || nets.isEmpty() || nets != mNets || result.text != ui->netlistPlainTextEdit->toPlainText()) {
        const FlushingOff flushing;
        const PaintingOff painting(*ui->netsListWidget);
        OVX_THROW_IF_FAILED(ovx__proxy_clear_highlight(stepId()));
        showList(nets, result.text);
        updateNetlistLayers(nullptr, 0);

        // The board is at the place of a fault already.
        const bool fault = result.kind == MEAS_NETLIST_SHORT || result.kind == MEAS_NETLIST_BROKEN;
        // showList has reset both marks, so toggleNet(0) switches the first net on here and cannot
        // switch it off.
        if (nets.isEmpty())
            showNoNet(/*hideLayers=*/true);
        else
            toggleNet(0, /*onlyThese=*/fault, fault ? EBoardView::NoZoom : EBoardView::AutoZoom);
        // Set last: if it was false before, a throw above leaves it false, and the same result
        // builds the list again when it next arrives.
        mListIsOnBoard = true;
    }
    selectMeasurementFeatures(result.text);
}

QList<Netlist::Net> Netlist::netsOf(const meas_netlist_struc& result) const
{
    // Leaves out an index that is negative, fails its lookup or has an empty name. Net numbers
    // count from 1, so index 4 becomes number 5.
    const auto named = [this](dml_netlist_enum type, const QList<int>& indexes) {
        const auto nameOf = type == DML_NETLIST_CAD ? &OvxDataManager::cadNetName : &OvxDataManager::curCadNetName;
        QList<Net> nets;
        for (const int index : indexes) {
            QString name;
            if (index >= 0 && std::invoke(nameOf, mDataManager, index, name) == 0 && !name.isEmpty())
                nets.append({type, index + 1, name});
        }
        return nets;
    };

    // The order decides which net gets row 0, the row with a mark of its own: a current net for a
    // short, the CAD net for a break. Any other kind of result lists its CAD nets alone.
    const QList<Net> cadNets = named(DML_NETLIST_CAD, result.cad_nets);
    if (result.kind == MEAS_NETLIST_SHORT)
        return named(DML_NETLIST_CURRENT, result.cur_nets) + cadNets;
    if (result.kind == MEAS_NETLIST_BROKEN)
        return cadNets + named(DML_NETLIST_CURRENT, result.cur_nets);
    return cadNets;
}

void Netlist::showList(const QList<Net>& nets, const QString& text)
{
    mNets = nets;
    // clear() below deletes the coloured items, so their marks must go too. A mark left at row 0
    // would make the next toggleNet(0) switch the net off instead of on.
    mFirstSelectedRow = mSecondSelectedRow = NoRow;
    ui->netlistPlainTextEdit->setPlainText(text);
    ui->netsListWidget->clear();
    for (const Net& net : nets)
        ui->netsListWidget->addItem(net.name);

    if (QListWidgetItem* first = ui->netsListWidget->item(0)) {
        QFont bold = first->font();
        bold.setBold(true);
        first->setFont(bold);
        ui->netsListWidget->setCurrentItem(first);
    }
}

void Netlist::showNet(const QString& netName)
{
    const FlushingOff flushing;
    // Makes the next showMeasurement rebuild its list even for an unchanged result, because the
    // highlights it relied on are cleared here.
    mListIsOnBoard = false;
    OVX_THROW_IF_FAILED(ovx__proxy_clear_highlight(stepId()));
    OVX_THROW_IF_FAILED(ovx__proxy_clear_net_layers(stepId()));

    int index = -1;
    if (!netName.isEmpty())
        OVX_THROW_IF_FAILED(mDataManager->netNumber(netName, &index));
    if (index < 0)
        return;
    // Empties mNets, so that currentNet looks up mNetName, which displayNet sets, instead of
    // asking for a row.
    showList({}, {});
    displayNet({DML_NETLIST_CAD, index + 1, netName}, /*onlyThese=*/true, mResview->netlistZoomMode());
}

QColor Netlist::displayNet(const Net& net, bool onlyThese, EBoardView::ZoomMode zoomMode)
{
    QList<lyr_disp_info_struc> layers;
    OVX_THROW_IF_FAILED(dml__net_get_layers_in_net(stepId(), net.type, net.number, &layers));
    ui->layersInNetLayerStackupWidget->showNetLayers(layers, onlyThese);

    if (zoomMode != EBoardView::AutoZoom && zoomMode != EBoardView::PanOnly && zoomMode != EBoardView::NoZoom)
        ovx::throwFailedCheck("zoomMode != zoomMode", __FILE__, __LINE__, OVX_ERR_REQUEST);
    // One bit for each checked side: with top (side 0) and through hole (side 2) checked, the mask
    // is 1 | 4 = 5.
    int sideMask = 0;
    for (int side = 0; side < DML_NET_SIDE_COUNT; ++side)
        sideMask |= mSides[side].box->isChecked() << side;

    edt_side_counts counts{};
    int colour = 0;
    const int kind = net.type == DML_NETLIST_CAD ? EDT_NET_KIND_CAD : EDT_NET_KIND_CURRENT;
    OVX_THROW_IF_FAILED(
        ovx__proxy_display_net(stepId(), kind, net.number, mShowShapes, sideMask, &counts, zoomMode, &colour));
    showNetPoints(net.name, counts);
    mNetName = net.name;
    return QColor::fromRgb(getRgb(colour));
}

void Netlist::toggleNet(int row, bool onlyThese, EBoardView::ZoomMode zoomMode)
{
    const FlushingOff flushing;
    OVX_THROW_IF_FAILED(ovx__proxy_clear_net_layers(stepId()));

    // Row 0 has its own mark and all other rows share the second. With rows 0 and 2 on, a click on
    // row 3 replaces row 2 and leaves row 0 alone; another click on row 3 switches it off and
    // shows row 0 again. The marks move after displayNet, so if that throws they still name the
    // old rows.
    int& mark = row == 0 ? mFirstSelectedRow : mSecondSelectedRow;
    if (mark != row) {
        const QColor colour = displayNet(mNets[row], onlyThese, zoomMode);
        markRow(std::exchange(mark, row), QPalette().base());
        markRow(row, colour);
        return;
    }

    OVX_THROW_IF_FAILED(ovx__proxy_clear_net_highlights(stepId(), mNets[row].type));
    markRow(std::exchange(mark, NoRow), QPalette().base());
    // At least one mark is NoRow by now, so the maximum is the other row if that is still on, and
    // NoRow if none is.
    const int remaining = std::max(mFirstSelectedRow, mSecondSelectedRow);
    if (remaining == NoRow) {
        showNoNet(/*hideLayers=*/false);
    } else {
        ui->netsListWidget->setCurrentRow(remaining);
        displayNet(mNets[remaining], onlyThese, zoomMode);
    }
}

/// That of the current row or, without a list, the net that was picked by name.
std::optional<Netlist::Net> Netlist::currentNet() const
{
    if (!mNets.isEmpty()) {
        const int row = ui->netsListWidget->currentRow();
        return row < 0 ? std::nullopt : std::optional(mNets[row]);
    }
    // The status is not read: an index that stays negative means that there is no such net.
    int index = -1;
    mDataManager->netNumber(mNetName, &index);
    return index < 0 ? std::nullopt : std::optional(Net{DML_NETLIST_CAD, index + 1, mNetName});
}

void Netlist::redisplayNet()
{
    if (const std::optional<Net> net = currentNet())
        displayNet(*net, /*onlyThese=*/true, mResview->netlistZoomMode());
}

void Netlist::showNoNet(bool hideLayers)
{
    // With an empty list no layer is marked, and hideLayers decides whether the rows vanish or
    // stay visible unmarked.
    ui->layersInNetLayerStackupWidget->showNetLayers({}, hideLayers);
    showNetPoints({}, {});
}

void Netlist::showNetPoints(const QString& netName, const edt_side_counts& counts)
{
    mLabelText = netName;
    fitNetName();
    ui->netNameLabel->setToolTip(netName);
    for (int side = 0; side < DML_NET_SIDE_COUNT; ++side)
        mSides[side].count->setNum(counts[side]);
}

void Netlist::fitNetName()
{
    QLabel* label = ui->netNameLabel;
    // Elides from the full name, not from the label's present text, so a wider label gets its
    // letters back.
    label->setText(label->fontMetrics().elidedText(mLabelText, Qt::ElideMiddle, label->width()));
}

bool Netlist::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the name label alone, whose width decides how much of the name fits. The
    // event is passed on, so the label still handles its own resize.
    if (event->type() == QEvent::Resize)
        fitNetName();
    return QFrame::eventFilter(watched, event);
}

void Netlist::selectMeasurementFeatures(const QString& text) const
{
    // Runs for each result, even when showMeasurement has kept the list. A text without features
    // gives empty layers and indexes of -1.
    const auto [layer1, index1, layer2, index2] = ovx::featuresNamedIn(text);
    const int status = ovx__proxy_select_features(stepId(), layer1, index1, layer2, index2);
    OVX_VERIFY_QUIETLY(status == 0);
}

void Netlist::on_netsListWidget_itemClicked(QListWidgetItem* selectedNet)
{
    guarded([&] { toggleNet(ui->netsListWidget->row(selectedNet), /*onlyThese=*/false, mResview->netlistZoomMode()); });
}

void Netlist::on_layersInNetLayerStackupWidget_layerToggled(DID lyrid)
{
    guarded([&] {
        const std::optional<Net> net = currentNet();
        const int row = ui->netsListWidget->currentRow();
        // With a list, the current row must also be highlighted; a net picked by name has no row
        // to test.
        if (!net || (!mNets.isEmpty() && row != mFirstSelectedRow && row != mSecondSelectedRow))
            return;
        if (ui->layersInNetLayerStackupWidget->isLayerChanged(lyrid))
            OVX_THROW_IF_FAILED(ovx__proxy_add_net_layer_features(stepId(), lyrid, net->type, net->number));
        else
            OVX_THROW_IF_FAILED(ovx__proxy_show_net_layer(stepId(), lyrid));
    });
}

void Netlist::on_netShapesPointsToolButton_clicked(bool checked)
{
    guarded([&] {
        // A pressed button means points only. The flag must change before redisplayNet, because
        // displayNet reads it.
        mShowShapes = !checked;
        ui->netShapesPointsToolButton->setToolTip(
            checked ? translated(769, "Display net points only.\nPress to display both net shapes and net points.")
                    : translated(776, "Display both net shapes and net points.\nPress to display net points only."));
        redisplayNet();
    });
}
