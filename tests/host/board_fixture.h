#pragma once

#include "host/src/job/job.h"
#include "tests/support/support.h"

#include <QTest>
#include <QWidget>

/// A point of the board, given in mil.
inline QPoint mil(double x, double y)
{
    return (QPointF(x, y) * QOR_PIXELS_PER_MIL).toPoint();
}

/// A window with a board view, which notes what the view tells it.
class BoardWindow : public QWidget, public IBoardViewUser {
public:
    /// Opens the step's editor if it has none.
    explicit BoardWindow(DID stepId);

    /// Where the canvas shows a point of the board.
    QPoint pixel(const QPoint& point) const;
    QRect visible() const;
    QColor colourAt(const QPoint& point, const QPoint& pixelOffset = {}) const;
    QStringList displayedLayers() const;
    void click(const QPoint& point, Qt::KeyboardModifiers modifiers = {});
    static void drag(QWidget* pane, const QPoint& from, const QPoint& to, Qt::MouseButton button = Qt::LeftButton);

    void updateLayers(const lyr_disp_info_struc* records, int count) override;
    void updateNetlistLayers(const lyr_disp_info_struc*, int) override {}
    void showMeasurementInfo(const meas_text_info_struc* record) override { shown = *record; }
    void showStatusMessage(const QString& text) override;
    void getUnlockedLayers(int** ids, int* count) override;
    void areaFilterSelected(int x1, int y1, int x2, int y2) override { filterArea.setCoords(x1, y1, x2, y2); }
    void enableMPNPkg(bool enabled) override { mpnEnabled = enabled; }
    void clearNetHighlights() override {}
    QString title() override { return "Test"; }
    void loadChecklistResults(int, QString, int) override {}

    int edtNum = -1;
    std::unique_ptr<EBoardView> view;
    QWidget* canvas = nullptr;
    QWidget* navigator = nullptr;

    QList<DID> locked;
    bool throwsOnStatus = false;

    QList<lyr_disp_info_struc> layers;
    meas_text_info_struc shown;
    QString status;
    QRect filterArea;
    bool mpnEnabled = false;
};

/// A board of 1000 by 800 mil whose distances can be worked out by hand, with one action of three results.
class SmallBoard : public testing::Test {
protected:
    enum LayerIndex { Components, Top, Bottom, Drill };

    SmallBoard();
    ~SmallBoard() override;

    DID layerId(LayerIndex layer) const { return step.layers[layer]->id; }
    meas_index_struc key(int category, int layer) const { return {checklist->id, 0, category, -1, layer, 0}; }
    host::ActionResults& results() const { return checklist->actions[0].results; }
    EBoardView& view() const { return *window->view; }

    host::Job job{"small", {}};
    host::Step step{job.id, "pcb"};
    host::Checklist* checklist = nullptr;
    meas_index_struc redOnTop;
    meas_index_struc greenOnBottom;
    meas_index_struc yellowComponent;
    std::unique_ptr<BoardWindow> window;
};
