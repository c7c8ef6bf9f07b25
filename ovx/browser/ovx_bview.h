/*
 * A frame that offers itself as the widget to draw in. It owns its form, but the viewer it is
 * given stays a plain pointer and is not deleted here.
 */
#pragma once

#include <QFrame>

#include <memory>

class EBoardView;

namespace Ui {
class boardViewerClass;
}

/// Gives the host room to draw the board.
class BoardView : public QFrame {
    Q_OBJECT

public:
    explicit BoardView(QWidget* parent = nullptr);
    ~BoardView() override;

    void setBoardViewer(EBoardView* boardViewer) { mBoardViewer = boardViewer; }
    QWidget* boardWidget() { return this; }

private:
    std::unique_ptr<Ui::boardViewerClass> ui;
    EBoardView* mBoardViewer = nullptr;
};
