/*
 * Connects the launcher to standard error, the display and the termination signals. Messages go to
 * the terminal first and then, where asked, into a box. A signal travels from its handler through
 * an event counter to a notifier in the event loop, which runs the caller's code outside the
 * handler. The application object must therefore exist before onTerminationRequest is called.
 */
#include "app/process.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/eventfd.h>

namespace {

/// A signal handler may do next to nothing, so it passes the request on through this.
int terminationEvent = -1;

/// Keeps what Qt says while it looks for a display to itself, unless it gives up.
void exitIfFatal(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Kept across calls, because the warning that comes before the fatal message is the one to
    // quote. If none came, the fatal message itself is kept.
    static QString firstComplaint;
    if (firstComplaint.isEmpty() && type != QtDebugMsg && type != QtInfoMsg)
        firstComplaint = message.trimmed();
    if (type == QtFatalMsg) {
        // Leaves before Qt aborts, and without running destructors or exit handlers while the
        // application is half made.
        std::_Exit(reportFailure(
            QString("There is no display to open a window on (%1). Start it from a desktop, log in with \"ssh -X\", or "
                    "set QT_QPA_PLATFORM=offscreen to run it unseen.")
                .arg(firstComplaint)));
    }
}

} // namespace

int reportFailure(const QString& reason)
{
    std::fprintf(stderr, "ovexium: %s\n", qUtf8Printable(reason.simplified()));
    return EXIT_FAILURE;
}

int reportFailureInBox(const QString& reason)
{
    const int code = reportFailure(reason);
    QMessageBox::critical(nullptr, "Ovexium", reason);
    return code;
}

void warnOverWindow(const QString& warning)
{
    std::fprintf(stderr, "ovexium: %s\n", qUtf8Printable(warning.simplified()));
    // Unseen too: the box waits for nobody, and is there for whoever looks at the window.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto window = std::ranges::find_if(
        windows, [](const QWidget* each) { return qobject_cast<const QMainWindow*>(each) && each->isVisible(); });
    auto* box = new QMessageBox(QMessageBox::Warning, "Ovexium", warning, QMessageBox::Ok,
                                window == windows.end() ? nullptr : *window);
    // Nothing here holds on to the box after this call, so it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool hasScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

std::unique_ptr<QApplication> connectToDisplay(int& argc, char** argv)
{
    const QtMessageHandler usual = qInstallMessageHandler(exitIfFatal);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(usual);
    return application;
}

void onTerminationRequest(std::function<void()> handler)
{
    terminationEvent = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (terminationEvent < 0)
        return;
    auto* notifier = new QSocketNotifier(terminationEvent, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [notifier, handler = std::move(handler)] {
        // The event is never read, so it stays readable and would call the handler again and
        // again.
        notifier->setEnabled(false);
        handler();
    });

    struct sigaction action = {};
    action.sa_handler = [](int) { eventfd_write(terminationEvent, 1); };
    // SA_RESETHAND restores the default effect of the signal that arrived, so a second SIGINT ends
    // the process even when the event loop hangs.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}
