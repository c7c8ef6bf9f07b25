/*
 * Keeps the table of numbered pages and two process-wide switches, and opens the text windows and
 * message boxes of the host. Callers name a parent window by its page number; once that window is
 * gone the lookup gives null, and the new window simply opens without a parent.
 */
#include "host/src/dialogs/pages.h"

#include "host/gui.h"
#include "host/qor.h"
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/failure.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QHash<int, QPointer<QWidget>> pages;
int nextPage = 0;
bool windowsOff = false;
bool unattendedReplace = false;

constexpr qint64 shownLogBytes = 256 * 1024;

} // namespace

namespace host {

int addPage(QWidget* window)
{
    // Entries of destroyed windows are swept out here. Numbers are not reused: after pages 0 and 1
    // the next is 2, even if 1 has been removed.
    pages.removeIf([](const auto& page) { return page.value().isNull(); });
    pages.insert(nextPage, window);
    return nextPage++;
}

void removePage(int page)
{
    pages.remove(page);
}

QWidget* pageWidget(int page)
{
    return pages.value(page);
}

QWidget* showTextWindow(QWidget* parent, const QString& title, const QString& text)
{
    auto* window = new QDialog(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->resize(720, 520);

    auto* browser = new QTextBrowser;
    browser->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    browser->setPlainText(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, and rejecting the dialog deletes it because of
    // WA_DeleteOnClose.
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);

    // The layout makes the browser and the buttons children of the window, which then owns them;
    // findChild relies on this.
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    window->show();
    return window;
}

int showLogWindow(int parentPage)
{
    HOST_SEAM();
    QFile log(logPath());
    // A log that does not exist yet is no failure; the window then opens empty.
    if (log.exists() && !log.open(QIODevice::ReadOnly))
        return fail(QOR_ERR_READ, QString("Cannot read the log %1: %2").arg(log.fileName(), log.errorString()));
    // Of a 300 KiB log the first 44 KiB are skipped. The cut may fall inside a line or a UTF-8
    // character, so the rest of that line is dropped.
    if (log.size() > shownLogBytes) {
        log.seek(log.size() - shownLogBytes);
        log.readLine();
    }
    const QString text = log.isOpen() ? QString::fromUtf8(log.readAll()) : QString();
    QWidget* window = showTextWindow(pageWidget(parentPage), "Log - " + log.fileName(), text);
    window->findChild<QTextBrowser*>()->moveCursor(QTextCursor::End);
    return 0;
}

void setWindowsOff(bool off)
{
    windowsOff = off;
}

void setUnattendedReplace(bool replace)
{
    unattendedReplace = replace;
}

} // namespace host

bool gui__x_windows_off()
{
    return windowsOff;
}

bool gui__x_unattended_replace()
{
    return unattendedReplace;
}

int gui__page_ok_msg_box(int page, const QString& text)
{
    HOST_SEAM();
    // Logged before the switch is checked, so the message is kept when no box appears.
    qor__log_write("WARNING", "%s\n", qUtf8Printable(text));
    if (windowsOff)
        return 0;
    QMessageBox box(QMessageBox::Warning, "Ovexium", text, QMessageBox::Ok, host::pageWidget(page));
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return 0;
}
