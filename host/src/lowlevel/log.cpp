#include "host/qor.h"
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/files.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>

#include <cstdarg>
#include <cstdio>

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
    QFile file(host::logPath());
    // A log with a second name would be written there too: it starts anew, and the old lines stay under that name.
    if (file.open(QIODevice::Append) && host::hasOtherNames(file.handle())) {
        file.close();
        if (!file.remove() || !file.open(QIODevice::Append))
            return;
    }
    if (file.isOpen())
        file.write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + line);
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
