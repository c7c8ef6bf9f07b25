#pragma once

// The host's windows: pages known by number, and the state that all of them share.

#include <QString>

#include <functional>

class QWidget;

namespace host {

/// Gives a window a page number. The page ends with the window at the latest.
int addPage(QWidget* window);
void removePage(int page);
/// Null for a number without window.
QWidget* pageWidget(int page);

/// Opens a window with a text to read, over the parent if there is one. It deletes itself when closed.
QWidget* showTextWindow(QWidget* parent, const QString& title, const QString& text);
/// Shows the end of the log over a page.
int showLogWindow(int parentPage);

void setWindowsOff(bool off);
void setUnattendedReplace(bool replace);
/// The number of windows in the registry of main windows.
int mainWindowCount();
/// Called whenever the last main window has left the registry.
void setLastMainWindowHandler(std::function<void()> handler);

/// Whether both kinds of display flushing are on.
bool isFlushing();
/// Repaints the widget soon or, while flushing is off, with the next flush.
void updateWhenFlushing(QWidget* widget);

} // namespace host
