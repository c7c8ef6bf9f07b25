/*
 * Draws features into an image of its own and lays that image over the target once, on
 * destruction. The image is made by the first draw(), which then chooses by size in pixels: large
 * shapes go through the painter, small ones through tint(), which writes the pixels directly. Both
 * work on the same memory, so their order does not matter to the owner. The target painter must
 * outlive the sheet.
 */
#include "host/src/editor/sheet.h"

#include "host/src/editor/geometry.h"

#include <cmath>
#include <numbers>

namespace host {

namespace {

// In pixels
constexpr double largestTintedPad = 4;
// Lines wider or longer than these limits go to the painter, since the cost of tinting grows with
// the length.
constexpr double widestTintedLine = 1.5;
constexpr double longestTintedLine = 200;

/// The side of the square that has the area of a disc of diameter 1.
constexpr double discSide = 0.5 / std::numbers::inv_sqrtpi;

} // namespace

Sheet::Sheet(QPainter& target, const Viewport& viewport, const QColor& colour, double opacity)
    : mTarget(target)
    , mViewport(viewport.visible(), viewport.size() * target.device()->devicePixelRatio())
    , mColour(colour)
    , mOpacity(opacity)
{
    // Premultiplied to match the image format, so tint() can store an entry as it is.
    for (int alpha = 0; alpha < std::ssize(mShades); ++alpha)
        mShades[alpha] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), alpha));
}

Sheet::~Sheet()
{
    // Without a feature drawn there is no image, and an empty layer costs nothing here.
    if (!mPixels)
        return;
    // The painter has to let go of the image before the image is changed and drawn.
    mPainter.end();
    mImage.setDevicePixelRatio(mTarget.device()->devicePixelRatio());
    // Opacity applies to the finished image, so overlapping features do not add up to a darker
    // spot. The target is left at opacity 1, whatever it had before.
    mTarget.setOpacity(mOpacity);
    mTarget.drawImage(0, 0, mImage);
    mTarget.setOpacity(1);
}

void Sheet::draw(const Feature& feature)
{
    if (!mPixels) {
        mImage = QImage(mViewport.size(), QImage::Format_ARGB32_Premultiplied);
        mImage.fill(Qt::transparent);
        mPainter.begin(&mImage);
        mPainter.setRenderHint(QPainter::Antialiasing);
        mPainter.setBrush(mColour);
        mPixels = reinterpret_cast<QRgb*>(mImage.bits());
    }

    const QPointF from = mViewport.toPixel(feature.from);
    const double width = feature.width * mViewport.scale();
    if (feature.shape == Feature::Rectangle) {
        const double height = feature.height * mViewport.scale();
        if (std::max(width, height) < 2 * largestTintedPad)
            tint(from, width, height, 1);
        else
            mPainter.fillRect(rectAround(from, {width, height}), mColour);
    } else if (feature.from != feature.to) {
        drawLine({from, mViewport.toPixel(feature.to)}, width);
    } else if (width < largestTintedPad) {
        // A square of equal area stands in for the disc: a diameter of 3 gives a side of about
        // 2.66, and both cover about 7.07 pixels.
        tint(from, width * discSide, width * discSide, 1);
    } else {
        // An earlier line may have left its pen set, which would add an outline to the disc.
        mPainter.setPen(Qt::NoPen);
        mPainter.drawEllipse(from, width / 2, width / 2);
    }
}

void Sheet::drawLine(const QLineF& line, double width)
{
    const double length = std::sqrt(line.dx() * line.dx() + line.dy() * line.dy());
    if (width > widestTintedLine || length > longestTintedLine) {
        mPainter.setPen(QPen(mColour, width, Qt::SolidLine, Qt::RoundCap));
        mPainter.drawLine(line);
        return;
    }
    const int steps = 1 + int(length);
    const double side = std::max(width, 1.0);
    const double strength = width * length / steps / (side * side);
    for (int step = 0; step < steps; ++step)
        tint(line.pointAt((step + 0.5) / steps), side, side, strength);
}

void Sheet::tint(const QPointF& centre, double width, double height, double strength)
{
    const int columns = mViewport.size().width();
    // Clipping to the image also keeps the pixel index below within bounds.
    const double left = std::max(centre.x() - width / 2, 0.0);
    const double right = std::min(centre.x() + width / 2, double(columns));
    const double top = std::max(centre.y() - height / 2, 0.0);
    const double bottom = std::min(centre.y() + height / 2, double(mViewport.size().height()));
    if (left >= right || top >= bottom)
        return;
    for (int y = int(top); y < bottom; ++y) {
        const double rowAlpha = 255 * strength * (std::min(y + 1.0, bottom) - std::max<double>(y, top));
        for (int x = int(left); x < right; ++x) {
            // Rows of a 32-bit image have no padding, so the width serves as the stride.
            QRgb& pixel = mPixels[y * columns + x];
            // The share of the pixel that is covered, as alpha: half a pixel at strength 1 gives
            // 127.5, rounded to 128. Alphas of neighbouring features add up, to 255 at most.
            const int added = int(rowAlpha * (std::min(x + 1.0, right) - std::max<double>(x, left)) + 0.5);
            pixel = mShades[std::min(qAlpha(pixel) + added, 255)];
        }
    }
}

} // namespace host
