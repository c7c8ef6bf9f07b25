#include "ovx/mainwindow/ovx_cannedmessages.h"

#include "host/utility.h"
#include "host/zuf.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_reportitems.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>

namespace {

const QString mainTag = QStringLiteral("CannedMessages");
const QString messageTag = QStringLiteral("Msg");
const QString textAttribute = QStringLiteral("Issue");

bool exists(const QString& path)
{
    bool found = false;
    OVX_THROW_IF_FAILED(qor__unix_check_existance(path, &found));
    return found;
}

/// An edit holds the lock while one message is saved. A lock that does not say whose it is and is older than this
/// was left by a process that died before it could say.
constexpr qint64 unnamedLockLifetime = 60'000'000'000; // nanoseconds

/// What the lock file says of the process that holds it: one "key=value" a line.
struct LockHolder {
    qor_process_struc process;
    QDateTime since;

    QByteArray record() const
    {
        return QString("user=%1\nmachine=%2\nprocess=%3\nstarted=%4\nsince=%5\n")
            .arg(process.user, process.machine, QString::number(process.pid), QString::number(process.started),
                 since.toString(Qt::ISODate))
            .toUtf8();
    }

    /// An empty machine when the record is not whole.
    static LockHolder of(const QByteArray& record)
    {
        QHash<QString, QString> values;
        for (const QString& line : QString::fromUtf8(record).split('\n', Qt::SkipEmptyParts))
            values.insert(line.section('=', 0, 0), line.section('=', 1));
        LockHolder holder{{values.value("process").toLongLong(), values.value("started").toLongLong(),
                           values.value("machine"), values.value("user")},
                          QDateTime::fromString(values.value("since"), Qt::ISODate)};
        if (holder.process.pid <= 0 || !holder.since.isValid())
            holder.process.machine.clear();
        return holder;
    }

    QString description() const
    {
        return QString("%1 on %2 since %3 (process %4)")
            .arg(process.user, process.machine, QLocale::system().toString(since.toLocalTime(), QLocale::ShortFormat),
                 QString::number(process.pid));
    }
};

/// The lock file as it was seen, to make sure that the one taken away is that one.
struct SeenLock {
    QByteArray record;
    qint64 modified = 0;

    /// Empty when the file is gone meanwhile. Anything but a small file where the lock should be, such as a named pipe
    /// that a reader would wait on for ever, is refused by name.
    static std::optional<SeenLock> of(const QString& path)
    {
        constexpr qint64 recordLimit = 4096;
        SeenLock seen;
        const int status = qor__fs_read_small(path, recordLimit, &seen.record);
        if (status == QOR_ERR_NOT_FOUND)
            return std::nullopt;
        OVX_THROW_IF_FAILED(status);
        if (qor__unix_file_info(path, &seen.modified) != 0)
            return std::nullopt;
        return seen;
    }

    bool operator==(const SeenLock&) const = default;

    /// Whether the process that made it may still be editing.
    bool isHeld() const
    {
        const LockHolder holder = LockHolder::of(record);
        if (!holder.process.machine.isEmpty())
            return qor__proc_running(holder.process);
        return QDateTime::currentMSecsSinceEpoch() * 1'000'000 - modified < unnamedLockLifetime;
    }
};

void logTakeOver(const QString& path, const SeenLock& stale)
{
    ovx::log("WARNING",
             QString("Took over the canned messages' lock %1, whose process is gone: %2")
                 .arg(path, QString::fromUtf8(stale.record).simplified()));
}

/// Where the lock file cannot be locked. Moved aside first, and put back unless it is the stale one: another process
/// may have taken it over already, and made a lock of its own.
void takeOverByMovingAside(const QString& path, const SeenLock& stale)
{
    const QString aside = QString("%1.stale-%2").arg(path).arg(qor__proc_self().pid);
    QFile::remove(aside);
    if (qor__fs_rename(path, aside) != 0)
        return;
    if (SeenLock::of(aside) != stale) {
        OVX_LOG_IF_FAILED(qor__fs_rename(aside, path));
        return;
    }
    logTakeOver(path, stale);
    QFile::remove(aside);
}

/// Removes the lock if it is still the stale one. Others that saw it stale may take it over at the same time, and one
/// of them may have made a lock of its own already: the system's lock of the stale file lets one of them at a time
/// look and remove, and a new lock is another file.
void takeOver(const QString& path, const SeenLock& stale)
{
    int guard = -1;
    const int status = qor__fs_lock_file(path, &guard);
    if (status == QOR_ERR_IN_USE || status == QOR_ERR_NOT_FOUND)
        return; // another takes it over now, or has done so
    if (status != 0) {
        ovx::log("WARNING",
                 QString("The stale canned messages' lock %1 cannot be locked for its take-over (%2). It is taken "
                         "over all the same, in a way that another process doing so at the same moment may upset.")
                     .arg(path, QString::fromUtf8(InternalException(status).getMessage()).simplified()));
        takeOverByMovingAside(path, stale);
        return;
    }
    const auto release = qScopeGuard([&] { OVX_LOG_IF_FAILED(qor__unix_close(guard)); });
    if (SeenLock::of(path) != stale)
        return;
    logTakeOver(path, stale);
    QFile::remove(path);
}

} // namespace

QString CannedMessages::cannedMessagesPath()
{
    return zuf__rep_get_share_dir() + "/ovxCannedMessages.xml";
}

QString CannedMessages::cannedMessagesLockPath()
{
    return zuf__rep_get_share_dir() + "/ovxCannedMessages.lock";
}

void CannedMessages::load()
{
    auto model = std::make_unique<RepModel>(mainTag);
    if (exists(cannedMessagesPath()))
        OVX_THROW_IF_FAILED(model->loadReport(cannedMessagesPath()));
    OVX_CHECK(L_PTR(model->findRepItem(mainTag)), OVX_ERR_MISSING);
    mModel = std::move(model);
}

void CannedMessages::save()
{
    if (const int status = OVX_LOG_IF_FAILED(mModel->saveReport(cannedMessagesPath()))) {
        const InternalException failure(status);
        load();
        throw failure;
    }
}

QStringList CannedMessages::messages(const RepItemData& groupData) const
{
    QStringList texts;
    if (const RepItem* group = findGroup(groupData))
        group->attributeList(messageTag, textAttribute, texts);
    return texts;
}

RepItem* CannedMessages::findGroup(const RepItemData& groupData) const
{
    return mModel ? mModel->findRepItem(groupData, report::name) : nullptr;
}

bool CannedMessages::lock(QString* holder)
{
    const QString path = cannedMessagesLockPath();
    // A second try follows taking over a lock whose process is gone.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int handle = -1;
        const int status = qor__fs_create_dir(path, /*mode=*/0755, &handle);
        if (status == 0) {
            auto release = qScopeGuard([&] { QFile::remove(path); });
            const int written =
                qor__unix_write(handle, LockHolder{qor__proc_self(), QDateTime::currentDateTimeUtc()}.record());
            OVX_LOG_IF_FAILED(qor__unix_close(handle));
            OVX_THROW_IF_FAILED(written);
            load();
            release.dismiss();
            return true;
        }
        if (status != QOR_ERR_EXISTS)
            OVX_THROW_IF_FAILED(status);

        const std::optional<SeenLock> seen = SeenLock::of(path);
        if (seen && seen->isHeld()) {
            const LockHolder found = LockHolder::of(seen->record);
            const QString who = found.process.machine.isEmpty() ? QString() : found.description();
            ovx::log("NONE", QString("The canned messages are locked by %1 %2").arg(path, who));
            if (holder)
                *holder = who;
            return false;
        }
        if (seen)
            takeOver(path, *seen);
    }
    ovx::log("NONE", "The canned messages were locked again at once by " + path);
    return false;
}

void CannedMessages::unlock()
{
    const bool file_exists = QFile::remove(cannedMessagesLockPath());
    OVX_CHECK(file_exists, OVX_ERR_CHECK);
}

RepItem* CannedMessages::addGroup(const RepItemData& groupData)
{
    OVX_CHECK(L_PTR(mModel.get()), OVX_ERR_MISSING);
    // A group without messages is not worth a save: it goes into the file with its first.
    return mModel->findOrAddRepItem(mModel->findRepItem(mainTag), groupData, report::name);
}

void CannedMessages::add(RepItem* group, const QString& text)
{
    mModel->findOrAddRepItem(group, {messageTag, textAttribute, text}, textAttribute);
    save();
}

void CannedMessages::update(RepItem* group, const QString& oldText, const QString& newText)
{
    if (!group)
        return;
    mModel->updateRepItem(group, messageTag, textAttribute, oldText, newText);
    save();
}

void CannedMessages::remove(RepItem* group, const QString& text)
{
    if (!group || text.isEmpty())
        return;
    mModel->removeFromReport(group, messageTag, textAttribute, text);
    save();
}
