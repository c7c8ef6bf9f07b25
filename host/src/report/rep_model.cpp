/*
 * Holds a report as a tree of items under one main item, with a hash index beside it that finds
 * items by name without a walk. Items below the main one come in through add, which links them
 * into their parent's children and then enters them in the index; removal undoes this in the
 * reverse order. The index has plain pointers under hashes of parent, tag and name, so a name may
 * change only between takeFromIndex and enterInIndex. Lookups by another key walk the tree or the
 * siblings instead.
 */
#include "host/vwr.h"

#include "host/src/report/item_index.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

const QString indexedKey = QStringLiteral("name");

QString base64Jpeg(const QImage& image)
{
    if (image.isNull())
        return {};
    // JPEG knows no transparency, and would turn it black.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(opaque.rect(), image);

    QBuffer jpeg;
    opaque.save(&jpeg, "JPEG", /*quality=*/88);
    return QString::fromLatin1(jpeg.data().toBase64());
}

/// Visits the items level by level, until the visitor answers true for one.
template <class Visitor>
RepItem* searchFromTop(RepItem* top, Visitor&& visit)
{
    // The queue holds plain pointers, so a visitor must not remove items. Of several matches, the
    // one nearest the top wins, then the earlier in order.
    QList<RepItem*> queue{top};
    while (!queue.isEmpty()) {
        RepItem* item = queue.takeFirst();
        if (visit(item))
            return item;
        for (const auto& child : item->children())
            queue.append(child.get());
    }
    return nullptr;
}

} // namespace

RepItem::RepItem(RepModel& model, RepItem* parent, RepItemData data)
    : mModel(model)
    , mParent(parent)
    , mData(std::move(data))
{
    mData.attributes()->squeeze();
}

void RepItem::addAttribute(const QString& name, const QString& value)
{
    // The hash is made from the name, so the item has to leave under its old name before the value
    // changes. The main item has no parent and is not in the index.
    const bool renames = name == indexedKey && mParent;
    if (renames)
        mModel.takeFromIndex(this);
    mData.addAttribute(name, value);
    if (renames)
        mModel.enterInIndex(this);
}

void RepItem::addAttributeSorted(const QString& name, const QString& value, const QStringList& lower)
{
    // An item that already has the value keeps its place among its siblings.
    if (attribute(name) == value)
        return;
    addAttribute(name, value);
    if (mParent)
        moveBefore(name, lower);
}

void RepItem::moveBefore(const QString& attribute, const QStringList& values)
{
    // Puts the item before the first sibling whose attribute is one of the values, or last if
    // there is none: with values D and E, an item C among A, B, E goes between B and E. Splicing
    // relinks the node without moving the item in memory, so mPlace and the pointers in the index
    // stay valid.
    Children& siblings = mParent->mChildren;
    const auto next = std::ranges::find_if(
        siblings, [&](const auto& sibling) { return values.contains(sibling->attribute(attribute)); });
    siblings.splice(next, siblings, mPlace);
}

void RepItem::attributeList(const QString& tag, const QString& attribute, QStringList& values) const
{
    for (const auto& child : mChildren) {
        if (child->mData.tag() == tag)
            values.append(child->attribute(attribute));
    }
}

RepModel::RepModel(const QString& mainTag)
    : mMain(new RepItem(*this, nullptr, {mainTag, {}, {}}))
    , mIndex(std::make_unique<RepItemIndex>())
{
}

RepModel::~RepModel() = default;

void RepModel::reset()
{
    // The children are destroyed without passing through takeFromIndex, so the index is emptied as
    // a whole.
    mIndex->clear();
    mMain->mChildren.clear();
}

void RepModel::updateMainItem(const QString& tag)
{
    // The children need no new index entries, as their hashes contain the address of their parent
    // and not its tag.
    mMain->mData = {tag, {}, {}};
}

RepItem* RepModel::findRepItem(const QString& tag) const
{
    return searchFromTop(mMain.get(), [&](const RepItem* item) { return item->mData.tag() == tag; });
}

RepItem* RepModel::findRepItem(const RepItemData& data, const QString& key) const
{
    const QString value = data.attributes()->attrValueByName(key);
    // The null parent asks for a match at any depth.
    if (key == indexedKey)
        return findNamed({nullptr, data.tag(), data.attributes()->storedValue(key)});
    return searchFromTop(mMain.get(), [&](const RepItem* item) {
        return item->mData.tag() == data.tag() && item->attribute(key) == value;
    });
}

QList<RepItem*> RepModel::itemsByTag(const QString& tag) const
{
    QList<RepItem*> items;
    searchFromTop(mMain.get(), [&](RepItem* item) {
        if (item->mData.tag() == tag)
            items.append(item);
        // Never true, so that the walk covers the whole tree.
        return false;
    });
    return items;
}

RepItem* RepModel::addRepItem(RepItem* parent, const QString& tag, const QString& attribute, const QString& value)
{
    return add(parent, {tag, attribute, value});
}

RepItem* RepModel::addRepItem(RepItem* parent, const QString& tag, const QString& attribute, const QImage& image)
{
    return add(parent, {tag, attribute, base64Jpeg(image)});
}

RepItem* RepModel::findOrAddRepItem(RepItem* parent, const RepItemData& data, const QString& key)
{
    RepItem* found = findChild(parent, data.tag(), key, data.attributes()->attrValueByName(key));
    return found ? found : add(parent, data);
}

RepItem* RepModel::findOrAddRepItemSorted(RepItem* parent, const RepItemData& data, const QString& key,
                                          const QString& sortAttribute, const QStringList& lower)
{
    // A grown child count tells that the item is new; one that was found is not moved.
    const size_t before = parent->mChildren.size();
    RepItem* item = findOrAddRepItem(parent, data, key);
    if (parent->mChildren.size() != before)
        item->moveBefore(sortAttribute, lower);
    return item;
}

void RepModel::addAttribute(RepItem* item, const QString& name, const QImage& image)
{
    item->addAttribute(name, base64Jpeg(image));
}

void RepModel::updateRepItem(RepItem* parent, const QString& tag, const QString& key, const QString& oldValue,
                             const QString& newValue)
{
    RepItem* item = findChild(parent, tag, key, oldValue);
    // With equal values, the search below would find the item itself and remove it.
    if (!item || oldValue == newValue)
        return;
    // Another child already has the new value, so this item goes, with all below it, rather than
    // become a second one.
    if (findChild(parent, tag, key, newValue))
        removeFromReport(item);
    else
        item->addAttribute(key, newValue);
}

void RepModel::removeFromReport(RepItem* item)
{
    // The children go first, so that each leaves the index too. The item must still be whole when
    // takeFromIndex reads its name, and erasing its place destroys it. The main item must not be
    // passed, as it has no parent to be erased from.
    removeAllChildren(item);
    takeFromIndex(item);
    item->mParent->mChildren.erase(item->mPlace);
}

void RepModel::removeFromReport(RepItem* parent, const QString& tag, const QString& key, const QString& value)
{
    if (RepItem* item = findChild(parent, tag, key, value))
        removeFromReport(item);
}

void RepModel::removeAllChildren(RepItem* parent)
{
    while (!parent->mChildren.empty())
        removeFromReport(parent->mChildren.back().get());
}

RepItem* RepModel::add(RepItem* parent, RepItemData data)
{
    std::unique_ptr<RepItem> owned(new RepItem(*this, parent, std::move(data)));
    RepItem* item = owned.get();
    item->mPlace = parent->mChildren.insert(parent->mChildren.end(), std::move(owned));
    enterInIndex(item);
    return item;
}

size_t RepModel::hashOf(const Key& key)
{
    return qHashMulti(0, key.parent, key.tag, key.name);
}

QByteArrayView RepModel::storedName(const RepItem& item)
{
    return item.mData.attributes()->storedValue(indexedKey);
}

RepItem* RepModel::findNamed(const Key& key) const
{
    // Equal hashes do not prove equal keys, so each candidate is compared in full. The table has
    // no order of age, so the lowest serial decides: if serial 9 is visited before serial 4, 4
    // replaces it.
    RepItem* first = nullptr;
    mIndex->forEach(hashOf(key), [&](RepItem* item) {
        const bool matches = (!key.parent || item->mParent == key.parent) && item->mData.tag() == key.tag
            && storedName(*item) == key.name;
        if (matches && (!first || item->mSerial < first->mSerial))
            first = item;
    });
    return first;
}

RepItem* RepModel::findChild(const RepItem* parent, const QString& tag, const QString& key, const QString& value) const
{
    if (key == indexedKey)
        return findNamed({parent, tag, RepAttributes::stored(value)});
    // Here the first in sibling order is taken, while the search by name takes the one entered
    // first; the two can differ once moveBefore has reordered the children.
    const auto found = std::ranges::find_if(parent->mChildren, [&](const auto& child) {
        return child->mData.tag() == tag && child->attribute(key) == value;
    });
    return found == parent->mChildren.end() ? nullptr : found->get();
}

void RepModel::enterInIndex(RepItem* item)
{
    // A renamed item gets a new serial as well, and so ranks behind items of the same name entered
    // earlier.
    item->mSerial = ++mItemsAdded;
    const QByteArrayView name = storedName(*item);
    // One entry serves searches under a given parent, the other those through the whole report.
    mIndex->insert(hashOf({item->mParent, item->mData.tag(), name}), item);
    mIndex->insert(hashOf({nullptr, item->mData.tag(), name}), item);
}

void RepModel::takeFromIndex(RepItem* item)
{
    // Parent, tag and name must be as they were on entry; with another hash, erase would miss the
    // entries and leave pointers to the item behind.
    const QByteArrayView name = storedName(*item);
    mIndex->erase(hashOf({item->mParent, item->mData.tag(), name}), item);
    mIndex->erase(hashOf({nullptr, item->mData.tag(), name}), item);
}
