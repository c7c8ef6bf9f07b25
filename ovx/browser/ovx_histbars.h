#pragma once

#include <QColor>
#include <QGraphicsItem>

#include <functional>

/// All bars of a histogram as one item. It asks for a bar only to paint it, so a great many bars cost no more than
/// the few in view.
class HistogramBars : public QGraphicsItem {
public:
    struct Bar {
        double height = 0;
        QColor colour;
        QString upperText;
        QString lowerText; ///< two lines
    };

    static constexpr int NoBar = -1;

    HistogramBars(const QFont& font, std::function<Bar(int)> barAt);

    /// Forgets the selection too.
    void reset(int count);
    /// Squeezes the bars when they would not fit that height with their texts.
    void fitInto(int height);
    int count() const { return mCount; }
    Bar bar(int index) const { return mBarAt(index); }
    QRectF barRect(int index) const;
    int barUnder(const QPointF& position) const;
    int selected() const { return mSelected; }
    void select(int index);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintBar(QPainter& painter, int index, const QColor& textColour) const;

    QFont mFont;
    int mLineHeight;
    std::function<Bar(int)> mBarAt;
    int mCount = 0;
    int mSelected = NoBar;
    double mSqueeze = 1;
};
