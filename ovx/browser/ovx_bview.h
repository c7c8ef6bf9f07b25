#pragma once

#include <QFrame>

#include <memory>

class EBoardView;

namespace Ui {
class boardViewerClass;
}

/// The frame in which the host's board view draws the step.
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
