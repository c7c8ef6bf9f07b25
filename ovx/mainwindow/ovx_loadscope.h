#pragma once

#include "ovx/browser/ovx_services.h"

/// Spans a load of results: the board view collects its changes, and its callbacks stay out of the window.
class LoadScope {
public:
    LoadScope(WindowServices& window, EBoardView& board)
        : mBusy(window)
        , mBoard(board)
    {
        mBoard.begin();
    }
    ~LoadScope() { mBoard.end(); }
    Q_DISABLE_COPY_MOVE(LoadScope)

private:
    const BusyScope mBusy;
    EBoardView& mBoard;
};
