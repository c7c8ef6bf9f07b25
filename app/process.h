#pragma once

// The launcher's dealings with the system around it.

#include <QApplication>

#include <functional>
#include <memory>

/// Prints the reason as one line on standard error, and answers the exit code for a failure.
int reportFailure(const QString& reason);
/// The same, and then shows the reason in a box and waits for the user to close it.
int reportFailureInBox(const QString& reason);
/// Prints the warning as one line on standard error, and shows it in a box over the main window. The box does not
/// wait: the window can be worked on while it stands, and it goes with the window.
void warnOverWindow(const QString& warning);
/// False where windows are not seen, as on the offscreen platform.
bool hasScreen();

/// Without a display this says what to do and ends the program, where Qt would abort.
std::unique_ptr<QApplication> connectToDisplay(int& argc, char** argv);

/// Has the event loop call the handler when the process is asked to end. Asked the same way again, it ends at once.
void onTerminationRequest(std::function<void()> handler);
