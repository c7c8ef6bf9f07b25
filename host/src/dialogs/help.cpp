// The guides of the installation, and the web browser.

#include "host/gui.h"
#include "host/qor.h"
#include "host/src/dialogs/pages.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace {

struct Guide {
    const char* topic;
    const char* file;
};

// The first entry whose topic begins the requested one wins, so an entry that extends an earlier
// topic would never be reached.
constexpr Guide guides[] = {{"Ovexium", "ovexium.md"}, {"Checklist Editor", "checklist_editor.md"}};

} // namespace

int gui__util_help_show(const QString& topic)
{
    HOST_SEAM();
    // A topic may be a window's title, which goes on with what the window has open.
    const auto guide = std::ranges::find_if(guides, [&](const Guide& each) { return topic.startsWith(each.topic); });
    if (guide == std::end(guides))
        return host::fail(QOR_ERR_NOT_FOUND, QString("There is no help on \"%1\".").arg(topic));

    // Read before the window is opened, so that a guide that cannot be read gives a failure and no
    // empty window.
    QByteArray text;
    HOST_TRY(host::readFile(qor__pendry_get_epath() + "/help/" + guide->file, &text));
    QWidget* window = host::showTextWindow(QApplication::activeWindow(), QString("Help - %1").arg(guide->topic), {});
    auto* browser = window->findChild<QTextBrowser*>();
    // The text window comes with a fixed-width font and plain text, meant for logs; a guide
    // replaces both.
    browser->setFont(QApplication::font());
    browser->setMarkdown(QString::fromUtf8(text));
    return 0;
}

int gui__util_run_browser(const QString& path)
{
    HOST_SEAM();
    const QFileInfo file(path);
    if (!file.exists())
        return host::fail(QOR_ERR_NOT_FOUND, QString("%1 does not exist.").arg(path));
    // Without a screen the request is logged and counts as done. The check for the file comes
    // earlier, so a missing one fails here too.
    if (gui__x_windows_off() || QGuiApplication::platformName() == "offscreen") {
        qor__log_write("NONE", "No screen to open %s in a web browser.\n", qUtf8Printable(path));
        return 0;
    }
    // The URL needs the absolute path, since a relative one would lose its link to the working
    // directory.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        return host::fail(QOR_ERR_UNAVAILABLE, QString("No web browser could be started for %1.").arg(path));
    return 0;
}
