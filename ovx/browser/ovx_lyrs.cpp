/*
 * Shows the layers as a table, one row each, and reports which are checked, unlocked or clicked.
 * setLayers and setNetLayers both fill it through fillTable, the second after removing columns;
 * mLayerRows then leads from a layer id to its row, and later updates find their cells through it.
 * Columns are addressed through members such as mNameColumn, which removeColumn keeps correct and
 * sets to NoColumn once a column is gone. Updates of colours and pictures first clear all rows, as
 * the incoming records need not cover every layer.
 */
#include "ovx/browser/ovx_lyrs.h"

#include "host/gui.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/browser/ovx_itemwithicons.h"
#include "ovx/browser/ovx_services.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_lyrs.h"

#include <cstdio>
#include <span>

namespace {

constexpr ovx::Texts translated{"ovx_lyrs"};

// The layer id sits in the name cell and, for the reference layer, in the reference cell. Both
// roles stay clear of those that ItemWithIcons uses, which start at UserRole + 100.
enum Role { LayerIdRole = Qt::UserRole + 1, ChangedRole = Qt::UserRole + 2 };

constexpr int markColumnWidth = 23; // a check box or a small picture
constexpr int lastColouredLevel = 3;

/// The picture that stands in place of a layer's name; empty for most layers.
QString pictureOf(const layerInfo& layer)
{
    const bool top = layer.side == LAYER_SIDE_TOP;
    if (layer.type == LAYER_TYPE_COMPONENT)
        return top ? "CompTop.png" : "CompBottom.png";
    if (layer.type == LAYER_TYPE_DOCUMENT && layer.subType == LAYER_SUBTYPE_WIRE_BOND)
        return QString("edt_wb_%1_%2.png").arg(top ? "top" : "bot", layer.defective ? "def" : "ok");
    return {};
}

QString viewedPicture(float ratio)
{
    // Rounds down to quarters: 0.6 gives View50.png, and only a full 1 gives View100.png. The
    // clamp keeps a ratio outside 0 to 1 on one of the five steps.
    const int quarters = std::clamp(int(ratio * 4), 0, 4);
    return QString("View%1.png").arg(quarters * 25);
}

/// An empty name removes the picture.
void setPicture(QTableWidgetItem* item, ItemWithIcons::Role role, const QString& name)
{
    item->setData(role, name.isEmpty() ? QVariant() : ovx::resourcePath(name));
}

QBrush plainBackground()
{
    return QPalette().base();
}

} // namespace

LayerStackup::LayerStackup(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::layerStackupClass>())
{
    ui->setupUi(this);
    QTableWidget* table = ui->layerStackupTableWidget;
    table->setItemDelegate(new ItemWithIcons(table));
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    // The header's own minimum would widen every column, so the name column keeps its minimum by hand.
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(markColumnWidth);
    // resizeSection raises this signal again, but then with the minimum itself, which passes the
    // test, so it ends there.
    connect(header, &QHeaderView::sectionResized, this, [this, header](int column, int, int width) {
        if (column == mNameColumn && width < mNameColumnMinimum)
            header->resizeSection(column, mNameColumnMinimum);
    });
}

LayerStackup::~LayerStackup() = default;

void LayerStackup::setShowReferenceColumn(bool show)
{
    // Removal is final: passing true does not bring the column back.
    if (!show)
        removeColumn(mReferenceColumn);
}

void LayerStackup::removeColumn(int& column)
{
    const int removed = std::exchange(column, NoColumn);
    if (removed == NoColumn)
        return;
    ui->layerStackupTableWidget->removeColumn(removed);
    // Columns to the right move one place left: with column 2 gone, an index of 4 becomes 3.
    // mCheckColumn is not in the list, so it has to stay left of any column removed.
    for (int* other : {&mLockColumn, &mReferenceColumn, &mColorColumn, &mNameColumn, &mViewedColumn}) {
        if (*other > removed)
            --*other;
    }
}

void LayerStackup::setLayers(const QList<layerInfo>& layers)
{
    setHeaderTip(mCheckColumn, translated(353, "Check layer to see measurements found on it"));
    setHeaderTip(mLockColumn, translated(356, "Check layer to keep it on all the time"));
    setHeaderTip(mReferenceColumn, translated(361, "Color of features for reference layers"));
    setHeaderTip(mColorColumn, translated(365, "Color of features for each layer"));
    setHeaderTip(mNameColumn, translated(368, "Layer names"));
    setHeaderTip(mViewedColumn, translated(371, "Approximate amount of viewed measurements per layer"));
    fillTable(layers, /*checkable=*/true);

    // Lets refreshLayers find the row that shows a reference layer. If two rows name the same one,
    // the later row wins.
    mReferenceRows.clear();
    for (int row = 0; row < layers.size(); ++row) {
        if (layers[row].referenceId != -1)
            mReferenceRows.insert(layers[row].referenceId, row);
    }
}

void LayerStackup::setNetLayers(const QList<layerInfo>& layers)
{
    // Only the first call fills the table; the flag set at the end makes later ones return here.
    if (mNetLayersMode)
        return;
    // Goes first, because the header items below are looked up by indexes that a removal may
    // shift. The pointers let removeColumn change the members themselves.
    for (int* column : {&mReferenceColumn, &mViewedColumn, &mLockColumn})
        removeColumn(*column);

    QTableWidget* table = ui->layerStackupTableWidget;
    table->horizontalHeaderItem(mCheckColumn)->setIcon(ovx::icon("Check.png"));
    table->horizontalHeaderItem(mNameColumn)->setText(translated(150, "Involved Layers"));
    setHeaderTip(mCheckColumn, translated(165, "Layers participating in the selected Net"));
    setHeaderTip(mColorColumn, translated(171, "Color of features for each layer"));
    setHeaderTip(mNameColumn, translated(174, "Layer names"));
    fillTable(layers, /*checkable=*/false);
    mNetLayersMode = true;
}

void LayerStackup::setHeaderTip(int column, const QString& tip)
{
    if (column != NoColumn)
        ui->layerStackupTableWidget->horizontalHeaderItem(column)->setToolTip(tip);
}

void LayerStackup::fillTable(const QList<layerInfo>& layers, bool checkable)
{
    QTableWidget* table = ui->layerStackupTableWidget;
    const QFontMetrics metrics = table->fontMetrics();
    int nameLength = 0;
    // Read before the rows are touched, so that a failure, which throws, leaves the current ones
    // in place.
    OVX_THROW_IF_FAILED(qor__cfg_get("edt_matrix_layer_name_length", &nameLength));
    // A configured length of 20 and an average character width of 7 give 168 pixels.
    const int nameWidthLimit = metrics.averageCharWidth() * (nameLength + 4);

    mLayerRows.clear();
    table->setRowCount(int(layers.size()));
    for (int row = 0; row < layers.size(); ++row) {
        const layerInfo& layer = layers[row];
        mLayerRows.insert(layer.id, row);
        // Every cell gets an item, marked or not, since the users of cell() rely on getting one.
        for (int column = 0; column < table->columnCount(); ++column) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            if (checkable && (column == mCheckColumn || column == mLockColumn)) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            if (column == mReferenceColumn)
                item->setData(LayerIdRole, layer.referenceId);
            table->setItem(row, column, item);
        }

        QTableWidgetItem* name = cell(row, mNameColumn);
        const QString picture = pictureOf(layer);
        setPicture(name, ItemWithIcons::LeftPictureRole, picture);
        name->setText(picture.isEmpty() ? layer.name : QString());
        name->setData(LayerIdRole, layer.id);
        name->setBackground(layer.colour);
        if (metrics.horizontalAdvance(name->text()) > nameWidthLimit)
            name->setToolTip(name->text());
    }
    fitColumns(nameWidthLimit);
}

void LayerStackup::fitColumns(int nameWidthLimit)
{
    QTableWidget* table = ui->layerStackupTableWidget;
    QHeaderView* header = table->horizontalHeader();
    // Lifted for the measuring, or the handler in the constructor would hold the column at the
    // minimum of the previous layers.
    mNameColumnMinimum = 0;
    table->resizeRowsToContents();
    table->resizeColumnToContents(mNameColumn);
    // A content width of 210 with a limit of 168 gives 168, and a result below the icon width plus
    // 4 is raised to that.
    mNameColumnMinimum =
        std::max(std::min(table->columnWidth(mNameColumn), nameWidthLimit), table->iconSize().width() + 4);

    for (int column = 0; column < table->columnCount(); ++column) {
        const bool name = column == mNameColumn;
        header->resizeSection(column, name ? mNameColumnMinimum : markColumnWidth);
        header->setSectionResizeMode(column, name ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
}

void LayerStackup::refreshLayers(const lyr_disp_info_struc* records, int count)
{
    // Without a reference column, the colour of a reference layer shows in the colour column of
    // the row that refers to it.
    const int referenceColumn = mReferenceColumn != NoColumn ? mReferenceColumn : mColorColumn;
    for (int row = 0; row < rowCount(); ++row) {
        cell(row, mColorColumn)->setBackground(plainBackground());
        cell(row, referenceColumn)->setBackground(plainBackground());
        setPicture(cell(row, mColorColumn), ItemWithIcons::CentrePictureRole, {});
        setPicture(cell(row, mNameColumn), ItemWithIcons::RightPictureRole, {});
    }

    int workLayer = -1;
    int snapLayer = -1;
    mResview->getWorkLayer(&workLayer);
    mResview->getSnapLayer(&snapLayer);

    for (const lyr_disp_info_struc& record : std::span(records, count)) {
        const QColor colour = QColor::fromRgb(getRgb(record.colour));
        // A layer's own row comes first; a reference row is looked for only when the layer has
        // none.
        if (const int row = mLayerRows.value(record.lyrid, -1); row >= 0) {
            cell(row, mColorColumn)->setBackground(colour);
            if (record.lyrid == workLayer)
                setPicture(cell(row, mColorColumn), ItemWithIcons::CentrePictureRole, "BallBlack.png");
            if (record.lyrid == snapLayer)
                setPicture(cell(row, mNameColumn), ItemWithIcons::RightPictureRole, "edt_lyr_snap");
        } else if (mReferenceRows.contains(record.lyrid)) {
            cell(mReferenceRows.value(record.lyrid), referenceColumn)->setBackground(colour);
        } else {
            std::fputs("Cannot find layer to refresh \n", stdout);
        }
    }
}

void LayerStackup::showLayerSeverities(const QHash<int, int>& layerLevels, const QList<QColor>& colours,
                                       const CategoryFlagsInfo* viewedInfo, int maxLevel)
{
    clearSeverities();
    for (const auto [layerId, level] : layerLevels.asKeyValueRange()) {
        const int row = mLayerRows.value(layerId, -1);
        // Unknown layers, levels outside 0 to 3 and levels without a colour leave the row plain.
        if (row < 0 || level < 0 || level > lastColouredLevel || level >= colours.size())
            continue;
        cell(row, mCheckColumn)->setBackground(colours[level]);
        if (viewedInfo) {
            setPicture(cell(row, mViewedColumn), ItemWithIcons::LeftPictureRole,
                       viewedPicture(viewedInfo->cumulativeViewedRatio(layerId, maxLevel)));
        }
    }
}

void LayerStackup::clearSeverities()
{
    for (int row = 0; row < rowCount(); ++row) {
        cell(row, mCheckColumn)->setBackground(plainBackground());
        setPicture(cell(row, mViewedColumn), ItemWithIcons::LeftPictureRole, {});
    }
}

void LayerStackup::setAllChecked(bool checked)
{
    for (int row = 0; row < rowCount(); ++row)
        cell(row, mCheckColumn)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    clearSeverities();
    // Setting check states from code does not count as a click, so the new filter is announced
    // here, once for all rows.
    emit layerFilterChanged(checkedLayerIds());
}

void LayerStackup::unlockAll()
{
    for (int row = 0; row < rowCount(); ++row)
        cell(row, mLockColumn)->setCheckState(Qt::Unchecked);
}

QList<int> LayerStackup::checkedLayerIds() const
{
    QList<int> ids;
    for (int row = 0; row < rowCount(); ++row) {
        if (cell(row, mCheckColumn)->checkState() == Qt::Checked)
            ids.append(layerIdAt(row, mNameColumn));
    }
    return ids;
}

QList<int> LayerStackup::unlockedLayerIds() const
{
    QList<int> ids;
    for (int row = 0; row < rowCount(); ++row) {
        // A locked row is left out with both its ids. Without a lock column the result is empty.
        if (mLockColumn == NoColumn || cell(row, mLockColumn)->checkState() == Qt::Checked)
            continue;
        for (const int column : {mNameColumn, mReferenceColumn}) {
            // A row may add two ids, its own and its reference layer's; -1 stands for none.
            if (const DID id = layerIdAt(row, column); id != -1)
                ids.append(id);
        }
    }
    return ids;
}

void LayerStackup::showNetLayers(const QList<lyr_disp_info_struc>& records, bool onlyThese)
{
    QTableWidget* table = ui->layerStackupTableWidget;
    for (int row = 0; row < rowCount(); ++row) {
        if (onlyThese)
            table->hideRow(row);
        cell(row, mNameColumn)->setData(ChangedRole, false);
        setPicture(cell(row, mCheckColumn), ItemWithIcons::LeftPictureRole, {});
    }
    for (const lyr_disp_info_struc& record : records) {
        const int row = mLayerRows.value(record.lyrid, -1);
        if (row < 0)
            continue;
        // Needed even when onlyThese is false, as an earlier call may have hidden the row.
        table->showRow(row);
        cell(row, mNameColumn)->setData(ChangedRole, record.flag != 0);
        setPicture(cell(row, mCheckColumn), ItemWithIcons::LeftPictureRole,
                   record.flag ? "Check.png" : "CheckChanged.png");
    }
}

bool LayerStackup::isLayerChanged(int layerId) const
{
    // A layer without a row, or a row never marked, counts as unchanged.
    return mLayerRows.contains(layerId) && cell(mLayerRows.value(layerId), mNameColumn)->data(ChangedRole).toBool();
}

void LayerStackup::on_layerStackupTableWidget_cellClicked(int row, int column)
{
    guarded([&] {
        const DID layerId = layerIdAt(row, column == mReferenceColumn ? mReferenceColumn : mNameColumn);
        // A click in the check column sends the whole list of checked layers. A lock click only
        // changes the box, which unlockedLayerIds reads later, and a reference cell without a
        // layer does nothing. The colour cell sets the work layer except in net mode, and the
        // remaining cells toggle the layer.
        if (column == mCheckColumn)
            emit layerFilterChanged(checkedLayerIds());
        else if (column == mLockColumn || layerId == -1)
            return;
        else if (column != mColorColumn)
            emit layerToggled(layerId);
        else if (!mNetLayersMode)
            mResview->setWorkLayer(layerId);
    });
}

int LayerStackup::rowCount() const
{
    return ui->layerStackupTableWidget->rowCount();
}

QTableWidgetItem* LayerStackup::cell(int row, int column) const
{
    return ui->layerStackupTableWidget->item(row, column);
}

DID LayerStackup::layerIdAt(int row, int column) const
{
    // Only name and reference cells carry an id; for other columns the role is unset and toInt
    // gives 0, not -1.
    return column == NoColumn ? -1 : cell(row, column)->data(LayerIdRole).toInt();
}
