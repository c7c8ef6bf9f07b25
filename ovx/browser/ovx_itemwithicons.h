#pragma once

#include <QItemDelegate>

/// Draws up to three pictures over a cell. Each role holds a resource path or a pixmap.
class ItemWithIcons : public QItemDelegate {
public:
    enum Role {
        LeftPictureRole = Qt::UserRole + 100,
        RightPictureRole = Qt::UserRole + 101,
        CentrePictureRole = Qt::UserRole + 102,
    };

    using QItemDelegate::QItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
