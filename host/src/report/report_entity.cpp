// A step's report as an entity. The module supplies its model and reads and writes its file through callbacks; the
// host sees to it that no earlier content of that file is lost.

#include "host/iol.h"
#include "host/src/job/job.h"
#include "host/src/lowlevel/disk_state.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/vwr.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

struct Callbacks {
    int (*free)(DID) = nullptr;
    int (*validate)(DID) = nullptr;
    int (*create)(DID, const char*, RepModel**) = nullptr;
    int (*read)(DID, const char*, DID) = nullptr;
    int (*write)(DID, const char*) = nullptr;
} callbacks;

/// Leaves the content empty when there is no such file.
int readIfPresent(const QString& path, std::optional<QByteArray>* content)
{
    return QFileInfo::exists(path) ? readFile(path, &content->emplace()) : 0;
}

/// The report file before a save, to become its backup when the save changes it. A report may be hundreds of
/// megabytes, so the old file is kept by a second name for it rather than by a copy, where the system allows. The
/// name is this save's own: another process saving at the same time keeps its previous report under another.
class PreviousReport {
public:
    explicit PreviousReport(const QString& path)
        : mPath(path)
        , mBackup(path + ".bak")
    {
    }
    /// The second name goes where the report still holds what it kept; else it is the last copy of the previous
    /// report.
    ~PreviousReport()
    {
        if (!mKept.isEmpty() && isUnchanged())
            unlink(QFile::encodeName(mKept));
    }
    Q_DISABLE_COPY_MOVE(PreviousReport)

    /// Where no lock keeps other saves out, another's second name may be one that is still in use.
    int keep(bool alone)
    {
        HOST_TRY(refuseLinks(mBackup));
        if (alone)
            backUpLeftOvers();
        if (!isFile(mPath))
            return 0;
        mExists = true;
        constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (;;) {
            QString name = mPath + keptMark;
            for (int i = 0; i < 6; ++i)
                name += QChar(letters[QRandomGenerator::global()->bounded(int(letters.size()))]);
            if (link(QFile::encodeName(mPath), QFile::encodeName(name)) == 0) {
                mKept = name;
                return 0;
            }
            if (errno != EEXIST)
                break;
        }
        return readFile(mPath, &mContent.emplace());
    }

    /// When the file now holds something else, the kept one becomes its backup. Where it cannot, it stays where it
    /// is and is named in the log.
    void backUpIfReplaced()
    {
        if (!mExists || isUnchanged())
            return;
        if (mKept.isEmpty()) {
            if (writeFile(mBackup, *mContent) != 0)
                qor__log_write("WARNING", "The previous report is not kept as the backup %s.", qUtf8Printable(mBackup));
            return;
        }
        if (rename(QFile::encodeName(mKept), QFile::encodeName(mBackup)) == 0) {
            mKept.clear();
            return;
        }
        qor__log_write("WARNING", "The previous report stays as %s, as it cannot become the backup %s: %s",
                       qUtf8Printable(mKept), qUtf8Printable(mBackup), qUtf8Printable(qt_error_string(errno)));
        mKept.clear();
    }

private:
    static constexpr auto keptMark = ".previous-";

    static bool isFile(const QString& path)
    {
        struct stat info {};
        return lstat(QFile::encodeName(path), &info) == 0 && S_ISREG(info.st_mode);
    }

    /// Whether the report holds what the file or the content held.
    static bool holds(const QString& path, const QString& kept, const std::optional<QByteArray>& content)
    {
        struct stat now {};
        struct stat before {};
        if (lstat(QFile::encodeName(path), &now) != 0 || !S_ISREG(now.st_mode))
            return false;
        if (!content && lstat(QFile::encodeName(kept), &before) != 0)
            return false;
        if (!content && now.st_dev == before.st_dev && now.st_ino == before.st_ino)
            return true;
        if (now.st_size != (content ? content->size() : before.st_size))
            return false;
        QByteArray current, earlier;
        if (readFile(path, &current) != 0 || (!content && readFile(kept, &earlier) != 0))
            return false;
        return current == (content ? *content : earlier);
    }

    bool isUnchanged() const { return holds(mPath, mKept, mContent); }

    /// A save killed between writing the file and naming the backup leaves the previous report under a second name,
    /// and the backup is then the older one. Names of earlier programs end at the mark.
    void backUpLeftOvers() const
    {
        const QFileInfo report(mPath);
        const QString mark = QString(keptMark).chopped(1);
        const QRegularExpression ours('^' + QRegularExpression::escape(report.fileName() + mark)
                                      + "(-[A-Za-z0-9]{6})?$");
        // The oldest first, so that the backup ends as the latest of them.
        const QStringList names =
            QDir(report.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time | QDir::Reversed);
        for (const QString& name : names) {
            const QString left = report.path() + '/' + name;
            if (!ours.match(name).hasMatch() || !isFile(left))
                continue;
            if (holds(mPath, left, std::nullopt))
                unlink(QFile::encodeName(left));
            else if (rename(QFile::encodeName(left), QFile::encodeName(mBackup)) != 0)
                qor__log_write("WARNING",
                               "The previous report of a save that was cut short stays as %s, as it cannot become the "
                               "backup %s: %s",
                               qUtf8Printable(left), qUtf8Printable(mBackup), qUtf8Printable(qt_error_string(errno)));
        }
    }

    const QString mPath;
    const QString mBackup;
    QString mKept; ///< the second name made by this save, while it is one
    bool mExists = false;
    std::optional<QByteArray> mContent; ///< where the system has no second names
};

class StepReport : public StepAttachment {
public:
    static constexpr auto entityType = DML_ENT_TYPE_DZR;

    StepReport(DID stepId, const QString& name)
        : StepAttachment(entityType, stepId, name)
    {
        setTableData(&mHolder);
    }

    ~StepReport() override
    {
        if (callbacks.free)
            callbacks.free(id);
    }

    int read()
    {
        HOST_TRY(iol__pholan_id2path(id, &mPath));
        // What a link there points to is no report of this step.
        HOST_TRY(refuseLinks(mPath));
        // A file that the system withholds may be sound, so it is never offered to the module as a damaged one.
        std::optional<QByteArray> stored;
        HOST_TRY(DiskState::takeWhile(mPath, &mRead, [&] { return readIfPresent(mPath, &stored); }));

        if (callbacks.create && callbacks.read)
            HOST_TRY(callbacks.create(parent, name.toUtf8(), &mHolder.report));
        if (!mHolder.report)
            return fail(QOR_ERR_UNAVAILABLE, "A step's report can be read only while its window is open.");
        HOST_TRY(callbacks.read(id, mPath.toUtf8(), parent));
        if (changed && stored)
            keepCopy("unreadable", *stored);
        return 0;
    }

    int save() override
    {
        if (!changed)
            return 0;
        if (callbacks.validate)
            HOST_TRY(callbacks.validate(id));
        return iol__pholan_write_dzr(id);
    }

    int write()
    {
        if (!callbacks.write)
            return fail(QOR_ERR_UNAVAILABLE, "No module is there to write the report.");
        HOST_TRY(refuseLinks(mPath));
        // From the check of what lies there to the backup, no other process's save comes in between.
        SaveLock lock;
        HOST_TRY(lock.take(QFileInfo(mPath).path()));
        HOST_TRY(writeDueCopies());
        HOST_TRY(refuseIfSavedElsewhere());
        PreviousReport previous(mPath);
        HOST_TRY(previous.keep(lock.held()));
        DiskState written;
        HOST_TRY(DiskState::takeWhile(mPath, &written, [&] { return callbacks.write(id, mPath.toUtf8()); }));
        mRead = written;
        changed = false;
        previous.backUpIfReplaced();
        return 0;
    }

    void keepCurrent()
    {
        if (mHolder.report)
            keepCopy("reset", mHolder.report->toXml());
    }

private:
    /// A job open in two processes, where no lock kept the second out: the report that the other saved stays, and
    /// this one is written beside it. One that is gone meanwhile has nothing to lose.
    int refuseIfSavedElsewhere()
    {
        if (!QFileInfo::exists(mPath) || mRead.isCurrent(mPath))
            return 0;
        if (!mHolder.report)
            return fail(QOR_ERR_SAVED_ELSEWHERE, QString("The report %1 was saved by another process.").arg(mPath));
        const QByteArray ours = mHolder.report->toXml();
        const QString copy = copyPath("unsaved", ours);
        HOST_TRY(writeFile(copy, ours));
        const qsizetype filed = mHolder.report->itemsByTag("Measurement").size();
        return fail(QOR_ERR_SAVED_ELSEWHERE,
                    QString("The report %1 was saved by another process after it was read here, so it is not "
                            "overwritten. The report as it is here, with the %2 results filed in it, is kept as %3. "
                            "That copy is for reading only: nothing in the program brings its items back. Open the job "
                            "again to see what the other process saved, and file there again the results of the copy "
                            "that it lacks.")
                        .arg(mPath, QString::number(filed), copy));
    }

    /// The name follows from the content, so that opening a damaged job again and again leaves one copy.
    QString copyPath(const QString& reason, const QByteArray& content) const
    {
        const QFileInfo file(mPath);
        const QString mark = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().left(8);
        return QString("%1/%2.%3-%4.%5").arg(file.path(), file.baseName(), reason, mark, file.suffix());
    }

    void keepCopy(const QString& reason, const QByteArray& content)
    {
        const QString path = copyPath(reason, content);
        qor__log_write("WARNING", "The previous report is kept as %s", qUtf8Printable(path));
        mDueCopies.insert(path, content);
        // A job that cannot be written can still be looked at; its report is not replaced before the copy exists.
        writeDueCopies();
    }

    int writeDueCopies()
    {
        for (auto copy = mDueCopies.begin(); copy != mDueCopies.end(); copy = mDueCopies.erase(copy))
            HOST_TRY(writeFile(copy.key(), copy.value()));
        return 0;
    }

    dml_dzr_holder_struc mHolder;
    QString mPath;
    DiskState mRead;                      ///< of the file as this process read or last wrote it
    QMap<QString, QByteArray> mDueCopies; ///< by path
};

} // namespace
} // namespace host

int dml__data_set_dzr_free_cb(int (*callback)(DID))
{
    HOST_SEAM();
    host::callbacks.free = callback;
    return 0;
}

int dml__data_set_dzr_val_cb(int (*callback)(DID))
{
    HOST_SEAM();
    host::callbacks.validate = callback;
    return 0;
}

int dml__data_set_dzr_create_cb(int (*callback)(DID, const char*, RepModel**))
{
    HOST_SEAM();
    host::callbacks.create = callback;
    return 0;
}

int iol__pholan_set_dzr_read_cb(int (*callback)(DID, const char*, DID))
{
    HOST_SEAM();
    host::callbacks.read = callback;
    return 0;
}

int iol__pholan_set_dzr_write_cb(int (*callback)(DID, const char*))
{
    HOST_SEAM();
    host::callbacks.write = callback;
    return 0;
}

int iol__pholan_read(DID stpid, int type, const QString& name, DID* id)
{
    HOST_SEAM();
    host::Step* step = nullptr;
    HOST_TRY(host::findEntity(stpid, &step));
    if (type != DML_ENT_TYPE_DZR || host::Entity::find(type, name, stpid))
        return host::fail(QOR_ERR_ARGUMENT, QString("\"%1\" is not a report that waits to be read.").arg(name));

    auto report = std::make_unique<host::StepReport>(stpid, name);
    HOST_TRY(report->read());
    *id = report->id;
    step->attachments.push_back(std::move(report));
    return 0;
}

int iol__pholan_write_dzr(DID dzrId)
{
    HOST_SEAM();
    host::StepReport* report = nullptr;
    HOST_TRY(host::findEntity(dzrId, &report));
    return report->write();
}

int iol__pholan_keep_dzr(DID dzrId)
{
    HOST_SEAM();
    host::StepReport* report = nullptr;
    HOST_TRY(host::findEntity(dzrId, &report));
    report->keepCurrent();
    return 0;
}

int iol__pholan_save_was_cut_short(DID stpid, bool* cutShort)
{
    HOST_SEAM();
    host::Step* step = nullptr;
    HOST_TRY(host::findEntity(stpid, &step));
    *cutShort = QFileInfo::exists(step->unfinishedSaveMark());
    return 0;
}
