/*
 * Turns the drag of a cell into a request that the owner move its row. mimeData writes the cell's
 * place into the drag and marks it with the table it starts from. dropEvent checks the mark, reads
 * the row back through draggedRow and hands it to the owner's moveRow with the row under the
 * pointer.
 */
#include "ovx/checklists/ovx_actlistdnd.h"

#include "ovx/checklists/ovx_chkactions.h"
#include "ui_ovx_actlistdnd.h"

#include <QDropEvent>
#include <QMimeData>

namespace {

/// Its data is one streamed string, "row,column".
constexpr auto moveType = "TableWithDnD.Internal.Move";
/// Set on the data of a drag: the table that it comes from.
constexpr auto sourceProperty = "source";

// The text "3,0" gives row 3. Missing data leaves the text empty, and that, like "3" without a
// column, gives no row.
std::optional<int> draggedRow(const QMimeData& data)
{
    QString cell;
    QDataStream stream(data.data(moveType));
    stream >> cell;
    bool isRow = false;
    bool isColumn = false;
    const int row = cell.section(u',', 0, 0).toInt(&isRow);
    cell.section(u',', 1).toInt(&isColumn);
    return isRow && isColumn ? std::optional(row) : std::nullopt;
}

} // namespace

ActionsTableWithDnD::ActionsTableWithDnD(QWidget* parent)
    : QTableWidget(parent)
{
    Ui::ActionsTableWithDnD().setupUi(this);
}

QStringList ActionsTableWithDnD::mimeTypes() const
{
    return mOwner ? QStringList{moveType} : QTableWidget::mimeTypes();
}

QMimeData* ActionsTableWithDnD::mimeData(const QList<QTableWidgetItem*>& items) const
{
    // A drag of several cells gets Qt's data without the source mark, so dropEvent does not pass
    // it on.
    if (!mOwner || items.size() != 1)
        return QTableWidget::mimeData(items);
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << QString("%1,%2").arg(items[0]->row()).arg(items[0]->column());
    auto* data = new QMimeData;
    data->setData(moveType, payload);
    data->setProperty(sourceProperty, QVariant::fromValue(this));
    return data;
}

void ActionsTableWithDnD::dropEvent(QDropEvent* event)
{
    if (!mOwner)
        return QTableWidget::dropEvent(event);
    // Ends the scrolling and the drop indicator.
    QDragLeaveEvent leave;
    dragLeaveEvent(&leave);

    const bool ours = event->mimeData()->property(sourceProperty) == QVariant::fromValue(this)
        && (event->proposedAction() == Qt::CopyAction || event->proposedAction() == Qt::MoveAction);
    const std::optional<int> row = ours ? draggedRow(*event->mimeData()) : std::nullopt;
    // After a move Qt would empty the selected cell.
    event->setDropAction(Qt::CopyAction);
    // Without a row the owner is not called. A drop below the last row hands it -1 as the target.
    event->setAccepted(row && mOwner->moveRow(*row, indexAt(event->position().toPoint()).row()));
}
