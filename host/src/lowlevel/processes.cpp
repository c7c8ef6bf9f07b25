#include "host/qor.h"
#include "host/src/lowlevel/failure.h"

#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

/// When the process began, in clock ticks since the machine started; 0 when that cannot be read.
qint64 startOf(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The name in brackets may hold spaces; the start is the 20th field after it.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19].toLongLong() : 0;
}

} // namespace

qor_process_struc qor__proc_self()
{
    const pid_t pid = getpid();
    const passwd* entry = getpwuid(geteuid());
    return {pid, startOf(pid), QSysInfo::machineHostName(),
            entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(geteuid())};
}

bool qor__proc_running(const qor_process_struc& process)
{
    if (process.machine != QSysInfo::machineHostName())
        return true;
    if (process.pid <= 0 || (kill(pid_t(process.pid), 0) != 0 && errno == ESRCH))
        return false;
    // The number may have been given to a later process.
    const qint64 started = startOf(process.pid);
    return started == 0 || process.started == 0 || started == process.started;
}

int qor__unix_write(int handle, const QByteArray& bytes)
{
    HOST_SEAM();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = write(handle, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno != EINTR)
            return host::fail(QOR_ERR_WRITE, "Cannot write a file: " + qt_error_string(errno));
        done += std::max<ssize_t>(written, 0);
    }
    return 0;
}
