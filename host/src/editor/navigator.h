#pragma once

#include "host/src/editor/board_pane.h"

#include <QHash>
#include <QImage>

namespace host {

/// The overview: the whole board with one layer or with a distribution of results, and the area that the canvas shows.
class Navigator : public BoardPane {
public:
    explicit Navigator(Editor& editor);

    Viewport viewport() const override;

    void setDistribution(std::vector<Mark> marks);
    void setDistributionMode(bool distribution);
    /// The layer of layer mode; -1 for the work layer.
    void setLayer(int layer);

protected:
    void paintBoard() override;
    void clicked(const QPointF& point, Qt::KeyboardModifiers modifiers) override;
    void dragged(const QRectF& area, Qt::KeyboardModifiers modifiers) override;
    QPointF zoomCentre(const QPointF& pixel) const override;

private:
    const QImage& background();

    std::vector<Mark> mDistribution;
    bool mDistributionMode = true;
    int mLayer = -1;

    /// By layer, so that going from result to result draws no layer of the whole board again.
    QHash<int, QImage> mBackgrounds;
    ComponentLook mBackgroundLook;
};

} // namespace host
