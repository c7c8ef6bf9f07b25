#pragma once

// The host's user-interface libraries. A page is a window that the host knows by number.

#include <QStringList>

class QWidget;

/// True when the host runs without any window.
bool gui__x_windows_off();
/// Whether a window that nobody watches may replace what a folder holds. Whoever started it has answered beforehand.
bool gui__x_unattended_replace();
/// Deletes the window once control is back in the event loop that was running before the window's own calls.
void gui__qt_destroy(QWidget* window);

int gui__page_ok_msg_box(int page, const QString& text);
int gui__qt_show_about_window(const QString& text);
int gui__util_help_show(const QString& topic);
int gui__util_run_browser(const QString& path);
/// Asks for a file to read. The title is a translation key, a filter reads "Label (*.a *.b)". No path means Cancel.
int gui__qt_file_dialog_extend_exec(QWidget* parent, const char* titleKey, const QString& startFolder,
                                    const QStringList& filters, QStringList* paths);

/// The RGB value (0xRRGGBB) of a host colour number.
unsigned int getRgb(int colour);
/// The host colour number in which a display plane is drawn.
int gui__x_plane2rrggbb(int plane, int* colour);

// While flushing is off, boards collect their changes; they are redrawn once by the flush that follows.
void gui__x_enable_flush_planes(bool enable);
void gui__x_enable_flushing(bool enable);
void gui__x_flush_planes();
void gui__x_flush();
