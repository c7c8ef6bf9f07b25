#pragma once

// The host's registry of main windows.

class QMainWindow;

/// The host runs for as long as one registered window is left.
void wfl__proxy_add_remove_mainwindow(QMainWindow* window, bool add);
