#pragma once

#include <QRectF>

namespace host {

/// Maps the board, y upwards, to the pixels of a picture.
class Viewport {
public:
    /// Shows the area as large as it fits, in the middle of the picture.
    Viewport(const QRectF& area, const QSize& size)
        : mCentre(area.center())
        , mSize(size.expandedTo({1, 1}))
        , mScale(std::min(mSize.width() / std::max(area.width(), 1.0), mSize.height() / std::max(area.height(), 1.0)))
    {
    }

    QSize size() const { return mSize; }
    /// Pixels for each internal unit.
    double scale() const { return mScale; }

    QPointF toPixel(const QPointF& point) const
    {
        return {mSize.width() / 2.0 + (point.x() - mCentre.x()) * mScale,
                mSize.height() / 2.0 - (point.y() - mCentre.y()) * mScale};
    }
    QRectF toPixels(const QRectF& area) const { return {toPixel(area.bottomLeft()), area.size() * mScale}; }

    QPointF toBoard(const QPointF& pixel) const
    {
        return {mCentre.x() + (pixel.x() - mSize.width() / 2.0) / mScale,
                mCentre.y() - (pixel.y() - mSize.height() / 2.0) / mScale};
    }
    QRectF visible() const { return {toBoard(QPointF(0, mSize.height())), QSizeF(mSize) / mScale}; }

private:
    QPointF mCentre;
    QSize mSize;
    double mScale;
};

} // namespace host
