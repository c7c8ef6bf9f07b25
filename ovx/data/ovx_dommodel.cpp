/*
 * Presents an XML document as an editable Qt tree with a name and a weight column. Each index
 * points to an item that holds a DOM element; labels, flags and the kind of a node are worked out
 * from that element's tag and attributes on demand, so no second copy has to be kept in step.
 * Edits write attributes straight into the element. New nodes go in through appendElement and old
 * ones leave through removeRows, which tell the views about the change. The static helpers accept
 * an invalid index and then see an empty tag.
 */
#include "ovx/data/ovx_dommodel.h"

#include "ovx/bridge/ovx_text.h"
#include "ovx/data/ovx_aarea.h"
#include "ovx/data/ovx_aaxml.h"

#include <QRandomGenerator>

namespace {

constexpr ovx::Texts translated{"ovx_dommodel"};
constexpr int maxWeight = 100;

const QString userActionAttribute = "isUserAction";

} // namespace

CatWeightDomItem::CatWeightDomItem(const QDomElement& node, int row, DomItem* parent)
    : DomItem(node, row, parent)
    , id(QRandomGenerator::global()->generate64())
{
}

// Children are made of the same class, so that nodes at every depth have an id for dragging.
std::unique_ptr<DomItem> CatWeightDomItem::createChild(const QDomElement& node, int row)
{
    return std::make_unique<CatWeightDomItem>(node, row, this);
}

CatWeightDomModel::CatWeightDomModel(QDomDocument& document, QObject* parent)
    : DomModel(document, parent)
{
}

std::unique_ptr<DomItem> CatWeightDomModel::createRootItem(const QDomElement& element) const
{
    return std::make_unique<CatWeightDomItem>(element, 0, nullptr);
}

int CatWeightDomModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant CatWeightDomModel::data(const QModelIndex& index, int role) const
{
    // Both roles give the same text, so an editor opens with what the cell shows.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Comes before the tag checks, as any node may have a weight; without the attribute the cell
    // is empty.
    if (index.column() == WeightColumn)
        return elementOf(index).attribute(aaxml::weight);

    const QString tag = tagOf(index);
    if (tag == aaxml::category || tag == aaxml::checklist || isAction(index))
        return nameOf(index);
    if (tag == aaxml::assessmentAreas)
        return translated(50, "Assessment Areas");
    if (tag == aaxml::excludedChecklists)
        return translated(51, "Excluded Checklists");
    return tag;
}

bool CatWeightDomModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;

    const bool isWeight = index.column() == WeightColumn;
    QString text = value.toString();
    if (isWeight) {
        bool isNumber = false;
        // Whole numbers from 0 to 100 pass; "101", "-1" and "5.5" are refused and leave the
        // document alone.
        const int weight = text.toInt(&isNumber);
        if (!isNumber || weight < 0 || weight > maxWeight)
            return false;
        // Written back from the number, so "007" is stored as "7".
        text = QString::number(weight);
    } else if (!index.parent().isValid() || text.trimmed().isEmpty()) {
        // A blank name is refused, and so is any name for a top-level node, whose parent index is
        // invalid.
        return false;
    }

    if (role == Qt::EditRole)
        elementOf(index).setAttribute(isWeight ? aaxml::weight : aaxml::name, text);
    emit dataChanged(index, index);
    return true;
}

QVariant CatWeightDomModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == NameColumn)
        return translated(618, "Assessment Area -> Action -> Category");
    if (section == WeightColumn)
        return translated(619, "Weight");
    return {};
}

Qt::ItemFlags CatWeightDomModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;

    const Qt::ItemFlags always = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Qt::ItemFlags movable = always | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // Weights and excluded checklists can be edited but take no part in dragging.
    if (index.column() == WeightColumn || isChecklistNode(index))
        return always | Qt::ItemIsEditable;
    // Must come before the check for draggable nodes: a user action has the tag of a regular
    // action and would otherwise lose its editable name.
    if (isAction(index) && isUserAction(index))
        return movable | Qt::ItemIsEditable;
    if (isDraggable(index))
        return movable;
    // The two container nodes have fixed titles and take no drops.
    if (tagOf(index) == aaxml::assessmentAreas || tagOf(index) == aaxml::excludedChecklists)
        return always;
    return always | Qt::ItemIsDropEnabled;
}

bool CatWeightDomModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // With 3 rows, removing 2 from row 2 would reach 4 and is refused before the views hear of it.
    if (row < 0 || count < 1 || row + count > rowCount(parent))
        return false;
    // Qt wants the last row inclusive: two rows from row 1 are 1 to 2.
    beginRemoveRows(parent, row, row + count - 1);
    // The same row is removed each time, because the following ones move up.
    while (count-- > 0)
        itemAt(parent).removeChild(row);
    endRemoveRows();
    return true;
}

bool CatWeightDomModel::isAreaTabNode(const QModelIndex& index)
{
    return index.isValid() && tagOf(index) != AssessmentArea::elementName(AssessmentArea::Basic)
        && !isExcludedChecklistNode(index);
}

bool CatWeightDomModel::isExcludedChecklistNode(const QModelIndex& index)
{
    return isChecklistNode(index) || tagOf(index) == aaxml::excludedChecklists;
}

bool CatWeightDomModel::isChecklistNode(const QModelIndex& index)
{
    return tagOf(index) == aaxml::checklist;
}

bool CatWeightDomModel::isUserAction(const QModelIndex& index)
{
    return elementOf(index).attribute(userActionAttribute) == "true";
}

void CatWeightDomModel::markAsUserAction(const QModelIndex& action)
{
    elementOf(action).setAttribute(userActionAttribute, "true");
}

void CatWeightDomModel::addUserAction(const QModelIndex& at, QModelIndex& added)
{
    // The position may be the area itself or anything below it. Outside an area, `added` is left
    // untouched.
    const QModelIndex area = areaIndexOf(at);
    if (!area.isValid())
        return;
    // The name is a placeholder for the user to overwrite; the mark set next is what makes it
    // editable.
    added = appendChildElement(area, aaxml::regularAction, "Type User Action Name");
    markAsUserAction(added);
}

void CatWeightDomModel::removeUserAction(const QModelIndex& index)
{
    // Other actions are silently kept.
    if (isUserAction(index))
        removeAndAnnounce(index);
}

void CatWeightDomModel::addExcludedChecklist(const QModelIndex& parent, QModelIndex& added)
{
    added = appendChildElement(parent, aaxml::checklist, "checklist");
}

void CatWeightDomModel::removeExcludedChecklist(const QModelIndex& index)
{
    removeAndAnnounce(index);
}

QDomElement CatWeightDomModel::elementOf(const QModelIndex& index)
{
    // A QDomElement is a handle to shared data, so setting an attribute on the returned copy
    // changes the document.
    return index.isValid() ? static_cast<DomItem*>(index.internalPointer())->node() : QDomElement();
}

QString CatWeightDomModel::tagOf(const QModelIndex& index)
{
    return elementOf(index).tagName();
}

QString CatWeightDomModel::nameOf(const QModelIndex& index)
{
    return elementOf(index).attribute(aaxml::name);
}

bool CatWeightDomModel::isAction(const QModelIndex& index)
{
    // Goes by the ending, so it covers every kind of action and not just the regular ones.
    return tagOf(index).endsWith("Action");
}

bool CatWeightDomModel::isDraggable(const QModelIndex& index)
{
    return tagOf(index) == aaxml::category || tagOf(index) == aaxml::regularAction;
}

QModelIndex CatWeightDomModel::areaIndexOf(const QModelIndex& index)
{
    // Climbs until the parent is the container of the areas: from a category to its action, then
    // to the area. A node outside the areas ends at an invalid index. The name column is returned
    // because child rows hang below it.
    if (!index.isValid() || tagOf(index.parent()) == aaxml::assessmentAreas)
        return index.siblingAtColumn(NameColumn);
    return areaIndexOf(index.parent());
}

QModelIndex CatWeightDomModel::actionIndexOf(const QModelIndex& index)
{
    // The node itself if it is an action, otherwise the nearest action above it, or an invalid
    // index.
    return !index.isValid() || isAction(index) ? index : actionIndexOf(index.parent());
}

QModelIndexList CatWeightDomModel::childrenOf(const QModelIndex& parent) const
{
    // These are plain indexes, good only until rows are added or removed.
    QModelIndexList children;
    for (int row = 0; row < rowCount(parent); ++row)
        children << index(row, NameColumn, parent);
    return children;
}

QModelIndex CatWeightDomModel::findAction(const QModelIndex& area, const QString& name) const
{
    for (const QModelIndex& child : childrenOf(area)) {
        if (isAction(child) && nameOf(child) == name)
            return child;
    }
    return {};
}

QModelIndex CatWeightDomModel::findChild(const QModelIndex& parent, const QString& tag) const
{
    for (const QModelIndex& child : childrenOf(parent)) {
        if (tagOf(child) == tag)
            return child;
    }
    return {};
}

QModelIndex CatWeightDomModel::appendChildElement(const QModelIndex& parent, const QString& tag, const QString& name,
                                                  const QString& weight)
{
    QDomElement element = document().createElement(tag);
    // A category gets its name attribute even when the name is empty; other nodes do without.
    if (!name.isEmpty() || tag == aaxml::category)
        element.setAttribute(aaxml::name, name);
    if (!weight.isEmpty())
        element.setAttribute(aaxml::weight, weight);
    return appendElement(parent, element);
}

QModelIndex CatWeightDomModel::appendElement(const QModelIndex& parent, const QDomElement& element)
{
    // The new row goes last: a parent with 3 children gets row 3. The index is made only after the
    // insertion has ended, when the row exists.
    const int row = rowCount(parent);
    beginInsertRows(parent, row, row);
    itemAt(parent).insertChild(row, element);
    endInsertRows();
    return index(row, NameColumn, parent);
}

QModelIndex CatWeightDomModel::findOrAppendChild(const QModelIndex& parent, const QString& tag)
{
    const QModelIndex found = findChild(parent, tag);
    return found.isValid() ? found : appendChildElement(parent, tag);
}

void CatWeightDomModel::removeAndAnnounce(const QModelIndex& index)
{
    // Fetched before the removal, after which the index must no longer be used.
    const QModelIndex parent = index.parent();
    // A top-level node has no valid parent and is therefore never removed. The change is reported
    // on the parent, as the row itself is gone.
    if (parent.isValid() && removeRow(index.row(), parent))
        emit dataChanged(parent, parent);
}
