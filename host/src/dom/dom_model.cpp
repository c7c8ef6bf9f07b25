/*
 * Presents the elements of a DOM document to Qt views as a tree. Items are created one level at a
 * time, on first use, and each model index carries a raw pointer to its item. Items are held by
 * unique_ptr, so they keep their address when rows shift, but an index must not outlive its item.
 */
#include "host/dom.h"

DomItem::DomItem(const QDomElement& node, int row, DomItem* parent)
    : mNode(node)
    , mRow(row)
    , mParent(parent)
{
}

DomItem* DomItem::child(int row)
{
    return row >= 0 && row < childCount() ? mChildren[row].get() : nullptr;
}

void DomItem::insertChild(int row, const QDomElement& element)
{
    // With row equal to the number of children there is no next item, and the element goes to the
    // end.
    if (const DomItem* next = child(row))
        mNode.insertBefore(element, next->node());
    else
        mNode.appendChild(element);
    mChildren.insert(mChildren.begin() + row, createChild(element, row));
    renumberFrom(row);
}

void DomItem::removeChild(int row)
{
    // The DOM node goes first, because it is reached through the item that the next line destroys.
    // The row must exist.
    mNode.removeChild(child(row)->node());
    mChildren.erase(mChildren.begin() + row);
    renumberFrom(row);
}

std::unique_ptr<DomItem> DomItem::createChild(const QDomElement& node, int row)
{
    return std::make_unique<DomItem>(node, row, this);
}

std::vector<std::unique_ptr<DomItem>>& DomItem::children()
{
    // The flag is set on the first call, so even an element without children is scanned only once.
    // Text and comments get no row.
    if (!std::exchange(mHasChildItems, true)) {
        for (QDomElement e = mNode.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            mChildren.push_back(createChild(e, int(mChildren.size())));
    }
    return mChildren;
}

void DomItem::renumberFrom(int row)
{
    for (; row < childCount(); ++row)
        mChildren[row]->mRow = row;
}

DomModel::DomModel(const QDomDocument& document, QObject* parent)
    : QAbstractItemModel(parent)
    , mDocument(document)
{
}

void DomModel::setDocument(const QDomDocument& document)
{
    beginResetModel();
    // Destroys all items, which leaves earlier indexes dangling; the surrounding reset tells views
    // to drop them. itemAt builds the new root when it is next needed.
    mRootItem.reset();
    mDocument = document;
    endResetModel();
}

QModelIndex DomModel::index(int row, int column, const QModelIndex& parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column, itemAt(parent).child(row)) : QModelIndex();
}

QModelIndex DomModel::parent(const QModelIndex& child) const
{
    // The root item is represented by the invalid index, so its direct children report an invalid
    // parent.
    DomItem* item = itemAt(child).parent();
    return item && item->parent() ? createIndex(item->row(), 0, item) : QModelIndex();
}

int DomModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    return parent.column() > 0 ? 0 : itemAt(parent).childCount();
}

DomItem& DomModel::itemAt(const QModelIndex& index) const
{
    if (index.isValid())
        return *static_cast<DomItem*>(index.internalPointer());
    if (!mRootItem)
        mRootItem = createRootItem(mDocument.documentElement());
    return *mRootItem;
}
