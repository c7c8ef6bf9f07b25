// The registry of main windows, and their deferred destruction.

#include "host/gui.h"
#include "host/src/dialogs/pages.h"
#include "host/wfl.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

namespace {

QSet<QMainWindow*> mainWindows;
std::function<void()> lastMainWindowHandler;

constexpr int retryMilliseconds = 50;

/// Before the outermost loop has started, only the dialog or menu itself gives a nested loop away.
bool inNestedLoop()
{
    return QThread::currentThread()->loopLevel() > 1 || qobject_cast<QDialog*>(QApplication::activeModalWidget())
        || QApplication::activePopupWidget();
}

} // namespace

int host::mainWindowCount()
{
    return int(mainWindows.size());
}

void host::setLastMainWindowHandler(std::function<void()> handler)
{
    lastMainWindowHandler = std::move(handler);
}

void wfl__proxy_add_remove_mainwindow(QMainWindow* window, bool add)
{
    if (add) {
        mainWindows.insert(window);
        return;
    }
    if (!mainWindows.remove(window) || !mainWindows.isEmpty())
        return;
    // Judged from the event loop, since the window may be handing over to another.
    QTimer::singleShot(0, qApp, [] {
        if (mainWindows.isEmpty() && lastMainWindowHandler)
            lastMainWindowHandler();
    });
}

void gui__qt_destroy(QWidget* window)
{
    // deleteLater alone also fires in some nested loops, under the feet of the slot that runs them. So a token is
    // deleted in the window's stead, and takes the window along only outside such a loop.
    auto* token = new QObject;
    QObject::connect(token, &QObject::destroyed, [window = QPointer(window)] {
        if (window && inNestedLoop())
            QTimer::singleShot(retryMilliseconds, window, [window] { gui__qt_destroy(window); });
        else
            delete window;
    });
    token->deleteLater();
}
