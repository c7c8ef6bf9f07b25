#pragma once

#include "host/src/editor/editor_layers.h"
#include "host/src/editor/results.h"
#include "host/src/editor/viewport.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/netlist/net_display.h"

#include <QLineF>
#include <QPointer>
#include <QWidget>

#include <set>

namespace host {

class EditorPage;

/// Where a result lies, and how bad it is.
struct Mark {
    QLine stretch;
    int severity = 0;
};

/// The result in hand.
struct ShownResult {
    Mark mark;
    int value = 0;
    QList<FeatureRef> elements;
};

/// A measurement of the user's: half done while it has a start and no stretch.
struct Ruler {
    std::optional<QPointF> start;
    QList<FeatureRef> features;
    std::optional<QLineF> stretch;
};

/// What selecting is limited to. An empty text limits nothing.
struct FeatureFilter {
    bool pads = true;
    bool lines = true;
    bool components = true;
    QString name; ///< part of the padstack's name, or of the component's reference designator
    QString net;  ///< part of the net's name
};

/// The values are those that the snap callback is given, apart from the grid, which is a kind of its own.
enum class Snap { Off, Centre, Skeleton, Edge, Intersection, Middle, Profile, Between, Grid };

/// The state of one step's editor: what is displayed, where, and what the mouse does. Its own page and the module's
/// board view are windows onto it. Whoever changes a member calls redraw().
class Editor : public QObject {
    Q_OBJECT

public:
    Editor(int number, Step& step);
    ~Editor() override;

    /// From now on the board view's canvas, not the page's, says what is visible.
    void attachBoardView(QWidget* canvas);
    /// Forgets what only the board view could show or change.
    void detachBoardView();
    bool hasBoardView() const { return mViewCanvas; }

    /// The part of the board on the canvas, which is wider or higher than the area asked for.
    QRectF visibleArea() const;
    QRectF area() const { return mArea; }
    /// The profile with a margin or, on a step without profile, the artwork.
    QRectF wholeBoard() const { return mWholeBoard; }

    void showArea(const QRectF& area);
    void zoomToProfile() { showArea(mWholeBoard); }
    /// Shows the profile and whatever the displayed layers hold outside it.
    void zoomHome();
    /// The fixed point keeps its place on the canvas.
    void zoom(double factor, const QPointF& fixed);
    void centreOn(const QPointF& point);
    /// Brings an area into view as the mode says.
    void moveTo(const QRectF& area, EBoardView::ZoomMode mode);

    void setMouseState(EBoardView::MouseState state);
    EBoardView::MouseState mouseState() const { return mMouseState; }

    /// Drops the selection, the ruler and the highlights of nets.
    void clearHighlights();
    /// For when other results come up: outside the netlist pane nothing could switch a net off.
    void dropNets();

    /// Announces the change of a layer's display, or of the work or snap layer.
    void redrawLayers();
    void redrawSelection();
    void redraw();
    /// While held, changes are collected and drawn at the last release.
    void hold();
    void release();

    const int number;
    Step& step;
    EditorLayers layers;
    QPointer<EditorPage> page;

    qor_units_enum units = QOR_UNITS_MIL;
    bool opaque = false;
    DID referenceData = -1; ///< set in revision-compare mode
    EBoardView::EDASyncMode syncMode = EBoardView::SyncOff;

    bool drawsMarks = false;
    std::optional<ShownResult> result;
    std::vector<Mark> allResults; ///< of Show All
    bool drawsFilterArea = false;
    QRect filterArea;
    bool drawsSharelistSquare = false;

    std::set<FeatureRef> selection;
    FeatureFilter filter;
    Snap snap = Snap::Off;
    Ruler ruler;
    NetDisplay nets;

signals:
    void changed();
    void layersChanged();
    void netLayersChanged();
    void selectionChanged();
    void unitsChanged();
    void snapChanged();
    void highlightsCleared();
    void filterAreaPicked(const QRect& area);
    void message(const QString& text);

private:
    QPointer<QWidget> mViewCanvas;
    QRectF mWholeBoard;
    QRectF mArea;
    EBoardView::MouseState mMouseState = EBoardView::ZoomArea;
    int mHolds = 0;
};

/// Null for a step without editor.
Editor* editorOfStep(DID stepId);
/// A status for a number without editor.
int findEditor(int edtNum, Editor** editor);

/// Hands the editor of that number to the action, or fails like findEditor.
template <class Action>
int withEditor(int edtNum, Action action)
{
    Editor* editor = nullptr;
    HOST_TRY(findEditor(edtNum, &editor));
    action(*editor);
    return 0;
}

/// Has the module open its window on the step.
int openModuleWindow(DID stepId);
/// The area in which a result is shown. Its size is kept from result to result for as long as it suits them.
QRectF adaptiveZoomArea(const QPointF& centre, double neededSide);

} // namespace host
