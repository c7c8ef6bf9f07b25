#include "host/qor.h"
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/files.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>

#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int echoSuppressions = 0;

} // namespace

void qor__log_write(const char* level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    QString text = QString::vasprintf(format, arguments);
    va_end(arguments);

    const QByteArray line = level + QByteArray(": ") + text.trimmed().replace('\n', "\n    ").toUtf8() + '\n';
    if (echoSuppressions == 0) {
        std::fputs(line.constData(), stdout);
        std::fflush(stdout);
    }
    // Opened for each line, so that several processes can share the file. A log that cannot be written stops nothing.
    const QByteArray path = QFile::encodeName(host::logPath());
    const auto openLog = [&] {
        return open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    };
    int handle = openLog();
    // A log that is a link, or that has a second name, would be written there too: it starts anew, and the old lines
    // stay under that name.
    if ((handle < 0 && errno == ELOOP) || (handle >= 0 && host::hasOtherNames(handle))) {
        if (handle >= 0)
            close(handle);
        handle = unlink(path) == 0 ? openLog() : -1;
    }
    QFile file;
    if (handle >= 0 && file.open(handle, QIODevice::Append, QFileDevice::AutoCloseHandle))
        file.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + line);
    else if (handle >= 0)
        close(handle);
}

void qor__log_disable_stdout()
{
    ++echoSuppressions;
}

void qor__log_enable_stdout()
{
    if (echoSuppressions > 0)
        --echoSuppressions;
}

void qor__err_sound()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}
