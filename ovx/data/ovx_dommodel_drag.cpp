// Moving actions and categories between areas by drag and drop.

#include "ovx/bridge/ovx_wildcard.h"
#include "ovx/data/ovx_aaaction.h"
#include "ovx/data/ovx_aaxml.h"
#include "ovx/data/ovx_dommodel.h"

#include <QDataStream>
#include <QMimeData>

namespace {

// The key under which mimeData() writes and draggedIndex() reads, and the only format that
// mimeTypes() offers; the three must agree.
const QString moveMimeType = "CatWeightDomModel.Internal.Move";

/// What a drag carries of one node: row, column, id, name and weight.
using DragRecord = std::array<QString, 5>;
// Position of the id in the list that recordOf() fills: row 0, column 1, id 2. Reordering that
// list means changing this too.
constexpr int idField = 2;

// The index must be a valid one of this model, as its pointer is dereferenced unchecked.
const CatWeightDomItem& itemOf(const QModelIndex& index)
{
    return *static_cast<CatWeightDomItem*>(static_cast<DomItem*>(index.internalPointer()));
}

DragRecord recordOf(const QModelIndex& index)
{
    const CatWeightDomItem& item = itemOf(index);
    return {QString::number(index.row()), QString::number(index.column()), QString::number(item.id),
            item.node().attribute(aaxml::name), item.node().attribute(aaxml::weight)};
}

/// The categories and patterns that a partial action lists, each with the weight it has there.
QList<std::pair<QString, int>> listedCategories(const QDomElement& partial)
{
    AssessmentAreaPartialAction action;
    QList<std::pair<QString, int>> listed;
    if (!action.read(partial))
        return listed;
    for (const QDomElement& category : aaxml::elementsBelow(partial, aaxml::category)) {
        const QString name = category.attribute(aaxml::name);
        listed.append({name, action.categoryWeight(name)});
    }
    return listed;
}

/// Whether every category that the excluded name or pattern stands for is also one that the listed one stands for.
bool covers(const QString& listed, const QString& excluded)
{
    // The excluded text is matched as it stands, so a listed "AB*" covers the name "ABC" and also
    // the pattern "ABC*".
    return listed.compare(excluded, Qt::CaseInsensitive) == 0
        || (listed.contains(u'*') && ovx::wildcardMatches(listed, excluded));
}

} // namespace

QStringList CatWeightDomModel::mimeTypes() const
{
    return {moveMimeType};
}

// Writes five strings for each draggable index, back to back and without a count. A selection with
// nothing draggable gives an empty payload, which draggedIndex() later rejects. The caller takes
// over the returned object.
QMimeData* CatWeightDomModel::mimeData(const QModelIndexList& indexes) const
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    for (const QModelIndex& index : indexes) {
        if (isDraggable(index)) {
            for (const QString& field : recordOf(index))
                stream << field;
        }
    }
    auto* data = new QMimeData;
    data->setData(moveMimeType, payload);
    return data;
}

bool CatWeightDomModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                     const QModelIndex& parent)
{
    if (action == Qt::IgnoreAction)
        return true;
    if (!data || column > NameColumn)
        return false;

    const QModelIndex source = draggedIndex(*data);
    // Row -1 means a drop on the parent node itself. Otherwise the row names a gap, and the node
    // below it stands for the target: a drop at row 2 takes the child now at row 2. Either way the
    // target is raised to its area.
    const QModelIndex area = areaIndexOf(row < 0 ? parent : index(row, NameColumn, parent));
    // The source's own area is refused because moveRegularAction() would find the source as its
    // own target there and then remove it.
    if (!isDraggable(source) || !area.isValid() || area == areaIndexOf(source))
        return false;

    const QModelIndex moved = isAction(source) ? moveRegularAction(source, area) : moveCategory(source, area);
    if (!moved.isValid())
        return false;
    // OptionsDialog takes dataChanged as the sign of an edit, so the move announces itself once,
    // on the node above the areas.
    const QModelIndex areas = areaIndexOf(moved).parent();
    emit dataChanged(areas, areas);
    emit itemDropped(moved);
    return true;
}

/// The node of the drag's first record, provided that it still is as the record says.
QModelIndex CatWeightDomModel::draggedIndex(const QMimeData& data) const
{
    // Data without this format, or cut short, runs the stream past its end, which the status check
    // below catches.
    QDataStream stream(data.data(moveMimeType));
    DragRecord record;
    for (QString& field : record)
        stream >> field;
    if (stream.status() != QDataStream::Ok)
        return {};

    // The id finds the node; the full comparison then refuses one that has changed its row, name
    // or weight since the drag began. The record holds the column where the drag started, so each
    // column is tried.
    const QModelIndex node = findById(record[idField].toULongLong());
    for (int column = 0; node.isValid() && column < ColumnCount; ++column) {
        if (recordOf(node.siblingAtColumn(column)) == record)
            return node;
    }
    return {};
}

QModelIndex CatWeightDomModel::findById(quint64 id, const QModelIndex& parent) const
{
    for (const QModelIndex& child : childrenOf(parent)) {
        // Depth first: a child is tested before its own children, and the first match ends the
        // search at all levels.
        if (const QModelIndex found = itemOf(child).id == id ? child : findById(id, child); found.isValid())
            return found;
    }
    return {};
}

// Leaves the area with one regular action of the source's name, then removes the source. If the
// area has a partial action with "A" at 30 and the source excludes "A" and "B", the result
// excludes "B" only and overwrites the weight of "A" with 30. A refusal comes before the first
// change to the model.
QModelIndex CatWeightDomModel::moveRegularAction(const QModelIndex& source, const QModelIndex& area)
{
    QPersistentModelIndex action = findAction(area, nameOf(source));
    if (action.isValid() && tagOf(action) == aaxml::partialAction) {
        // The partial action lists some categories only: the dropped one takes all, so it comes whole, with its
        // exclusions and weights. What the area had of the action stays there, with the weights it had.
        const QList<std::pair<QString, int>> kept = listedCategories(elementOf(action));
        const QModelIndex excluded = findChild(source, aaxml::excludedCategories);
        QList<QPersistentModelIndex> lifted;
        // childrenOf() takes an invalid index for the root and would list the top-level nodes,
        // hence the check.
        for (const QModelIndex& exclusion : excluded.isValid() ? childrenOf(excluded) : QModelIndexList()) {
            const QString pattern = nameOf(exclusion);
            if (std::ranges::any_of(kept, [&](const auto& each) { return covers(each.first, pattern); }))
                lifted << exclusion;
            else if (pattern.contains(u'*') && std::ranges::any_of(kept, [&](const auto& each) {
                         return ovx::wildcardMatches(pattern, each.first);
                     }))
                return {}; // lifting the pattern would let other categories in too
        }
        // Lifting comes before the copy is made, so that the copy no longer excludes what the area
        // already had.
        for (const QPersistentModelIndex& exclusion : lifted)
            removeCategoryRow(exclusion);
        // This ends the old persistent index, so action is set anew from the copy; the listed
        // categories were read beforehand for the same reason.
        removeRow(action.row(), area);
        action = appendElement(area, elementOf(source).cloneNode(/*deep=*/true).toElement());
        if (!kept.isEmpty()) {
            const QModelIndex weights = findOrAppendChild(action, aaxml::weightOverwrite);
            for (const auto& [name, weight] : kept)
                appendChildElement(weights, aaxml::category, name, QString::number(weight));
        }
    } else if (!action.isValid()) {
        action =
            appendChildElement(area, aaxml::regularAction, nameOf(source), elementOf(source).attribute(aaxml::weight));
    }
    if (isUserAction(source))
        markAsUserAction(action);
    // The plain source index still holds: rows were changed only below the source and in the other
    // area.
    removeRow(source.row(), source.parent());
    return action;
}

// Adds the category to the area's action of the same name, creating a partial one if there is
// none, and only then takes it from the source. A refused addition thus leaves the source as it
// was.
QModelIndex CatWeightDomModel::moveCategory(const QModelIndex& source, const QModelIndex& area)
{
    const QModelIndex sourceAction = actionIndexOf(source);
    if (!sourceAction.isValid())
        return {};

    const QString name = nameOf(source);
    QModelIndex action = findAction(area, nameOf(sourceAction));
    if (!action.isValid())
        action = createPartialAction(area, nameOf(sourceAction));
    const QPersistentModelIndex added = addCategory(action, name, elementOf(source).attribute(aaxml::weight));
    if (!added.isValid())
        return {};

    // A regular action claims every category that it does not exclude, so there the moved one must stay excluded.
    const bool isRegular = tagOf(sourceAction) == aaxml::regularAction;
    // Dragging an exclusion "B" gives the target area "B" and changes nothing here.
    if (isRegular && tagOf(source.parent()) == aaxml::excludedCategories)
        return added;
    // This may remove an emptied partial action too, which is why isRegular is read before it. A
    // regular action stays, so its index can still be used below.
    removeCategoryRow(source);
    if (isRegular)
        appendChildElement(findOrAppendChild(sourceAction, aaxml::excludedCategories), aaxml::category, name);
    return added;
}

QModelIndex CatWeightDomModel::createPartialAction(const QModelIndex& area, const QString& name)
{
    const QModelIndex action = appendChildElement(area, aaxml::partialAction, name);
    // addCategory() refuses an action without children and adds to the first one, so the empty
    // group must exist beforehand.
    appendChildElement(action, aaxml::categories);
    return action;
}

QModelIndex CatWeightDomModel::addCategory(const QModelIndex& action, const QString& name, const QString& weight)
{
    if (rowCount(action) == 0)
        return {};

    // Exclusions are only collected here, because a later pattern may still refuse the whole
    // addition.
    QList<QPersistentModelIndex> exclusions;
    const QModelIndex excluded = findChild(action, aaxml::excludedCategories);
    for (const QModelIndex& entry : excluded.isValid() ? childrenOf(excluded) : QModelIndexList()) {
        if (nameOf(entry).compare(name, Qt::CaseInsensitive) == 0)
            exclusions << entry;
        else if (nameOf(entry).contains('*') && ovx::wildcardMatches(nameOf(entry), name))
            return {}; // lifting the pattern would let other categories in too
    }

    QModelIndex group = index(0, NameColumn, action);
    // An entry among the exclusions would mean the opposite, so the weight group takes it instead.
    if (group == excluded)
        group = findOrAppendChild(action, aaxml::weightOverwrite);
    const QPersistentModelIndex added = appendChildElement(group, aaxml::category, name, weight);
    // Exclusions go last: removing the final one also removes its group, which can shift the row
    // that the plain index group refers to.
    for (const QPersistentModelIndex& exclusion : exclusions)
        removeCategoryRow(exclusion);
    return added;
}

void CatWeightDomModel::removeCategoryRow(const QModelIndex& category)
{
    // Action and group are looked up first, since the category's index is void once its row is
    // gone.
    const QModelIndex action = actionIndexOf(category);
    const QModelIndex group = category.parent();
    removeRow(category.row(), group);
    if (group != action && rowCount(group) == 0)
        removeRow(group.row(), group.parent());
    // An empty partial action claims nothing and goes too, whereas a regular one without children
    // still claims all categories.
    if (tagOf(action) == aaxml::partialAction && rowCount(action) == 0)
        removeRow(action.row(), action.parent());
}
