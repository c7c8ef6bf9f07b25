/*
 * Lets the base delegate draw the cell and then puts the pictures on top, at the left edge, the
 * right edge and the centre.
 */
#include "ovx/browser/ovx_itemwithicons.h"

#include <QPainter>

void ItemWithIcons::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    constexpr int margin = 3;

    QItemDelegate::paint(painter, option, index);
    for (const Role role : {LeftPictureRole, RightPictureRole, CentrePictureRole}) {
        const QVariant value = index.data(role);
        // A role without data and a path that does not load both end as a null pixmap, which is
        // skipped.
        const QPixmap picture = value.canConvert<QString>() ? QPixmap(value.toString()) : value.value<QPixmap>();
        if (picture.isNull())
            continue;

        QRect place = picture.rect();
        place.moveCenter(option.rect.center());
        if (role == LeftPictureRole)
            place.moveLeft(option.rect.left() + margin);
        else if (role == RightPictureRole)
            place.moveRight(option.rect.right() - margin);
        painter->drawPixmap(place, picture);
    }
}
