/*
 * Paints a row of equally wide bars on a common baseline, each with a text above and two lines
 * below, and tells which bar lies under a point. Of the bars it stores only the count, the
 * selected index and the squeeze; heights, colours and texts come from the callback each time
 * barRect or paintBar asks. The count given to reset must therefore fit the data behind the
 * callback.
 */
#include "ovx/browser/ovx_histbars.h"

#include "ovx/browser/ovx_histbins.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

constexpr double barWidth = 50;
constexpr double baseline = 120;
constexpr double lowestBar = 2;
constexpr double lowestTarget = 8; // a lower bar could hardly be hit
constexpr double margin = 2;

/// Draws a text in the font, or in a smaller one where it would run into its neighbours.
void drawFitted(QPainter& painter, QFont font, const QRectF& place, Qt::Alignment alignment, const QString& text)
{
    const double room = place.width() - margin;
    // Of several lines the widest counts. In the 48 units that a bar offers, a text that needs 96
    // at 10 points is drawn at 5.
    const double needed = QFontMetricsF(font).size(0, text).width();
    if (needed > room)
        font.setPointSizeF(QFontInfo(font).pointSizeF() * room / needed);
    painter.setFont(font);
    painter.drawText(place, int(alignment) | Qt::AlignHCenter | Qt::TextDontClip, text);
}

} // namespace

HistogramBars::HistogramBars(const QFont& font, std::function<Bar(int)> barAt)
    : mFont(font)
    , mLineHeight(QFontMetrics(font).height())
    , mBarAt(std::move(barAt))
{
    // Without this flag exposedRect is the whole bounding rectangle, and paint would go through
    // all bars each time.
    setFlag(ItemUsesExtendedStyleOption);
}

void HistogramBars::reset(int count)
{
    prepareGeometryChange();
    mCount = count;
    select(NoBar);
}

void HistogramBars::fitInto(int height)
{
    prepareGeometryChange();
    // One line of text above and two below take their share first. With a line height of 15, a
    // view 145 high leaves 96 for bars of up to 100, so the factor is 0.96.
    mSqueeze = std::clamp((height - 3 * mLineHeight - 2 * margin) / ovx::tallestBar, 0.1, 1.0);
}

void HistogramBars::select(int index)
{
    mSelected = index;
    update();
}

QRectF HistogramBars::barRect(int index) const
{
    const double height = std::max(bar(index).height * mSqueeze, lowestBar);
    return {index * barWidth, baseline - height, barWidth, height};
}

int HistogramBars::barUnder(const QPointF& position) const
{
    if (position.x() < 0 || position.x() >= mCount * barWidth)
        return NoBar;
    const int index = int(position.x() / barWidth);
    // A bar 2 high starts at 118, but can be hit from 112 down to 121.
    const double top = std::min(barRect(index).top(), baseline - lowestTarget);
    return position.y() >= top && position.y() <= baseline + 1 ? index : NoBar;
}

QRectF HistogramBars::boundingRect() const
{
    const QPointF topLeft(-margin, baseline - ovx::tallestBar * mSqueeze - mLineHeight - margin);
    return {topLeft, QPointF(mCount * barWidth + margin, baseline + 2 * mLineHeight + margin)};
}

void HistogramBars::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // Widened, because an outline reaches into the neighbour's area: with 100 to 149 exposed, bars
    // 1 to 3 are painted.
    const QRectF exposed = option->exposedRect.adjusted(-margin, 0, margin, 0);
    const int first = std::max(0, int(exposed.left() / barWidth));
    const int last = std::min(mCount - 1, int(exposed.right() / barWidth));
    const QColor textColour = option->palette.color(QPalette::Text);
    for (int index = first; index <= last; ++index) {
        if (index != mSelected)
            paintBar(*painter, index, textColour);
    }
    // Last, so that no neighbour covers its wider outline.
    if (mSelected >= first && mSelected <= last)
        paintBar(*painter, mSelected, textColour);
}

void HistogramBars::paintBar(QPainter& painter, int index, const QColor& textColour) const
{
    const Bar shown = bar(index);
    const QRectF rect = barRect(index);
    const bool selected = index == mSelected;
    painter.setPen(QPen(Qt::black, selected ? 2 : 1));
    painter.setBrush(shown.colour);
    painter.drawRect(rect);

    QFont upperFont = mFont;
    upperFont.setBold(selected);
    painter.setPen(textColour);
    drawFitted(painter, upperFont, QRectF(rect.left(), rect.top() - mLineHeight - 1, barWidth, mLineHeight),
               Qt::AlignBottom, shown.upperText);
    drawFitted(painter, mFont, QRectF(rect.left(), baseline + margin, barWidth, 2 * mLineHeight), Qt::AlignTop,
               shown.lowerText);
}
