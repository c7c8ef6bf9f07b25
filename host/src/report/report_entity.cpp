// A step's report as an entity. The module supplies its model and reads and writes its file through callbacks; the
// host sees to it that no earlier content of that file is lost.

#include "host/iol.h"
#include "host/src/job/job.h"
#include "host/src/lowlevel/disk_state.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/vwr.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <cerrno>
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
/// megabytes, so the old file is kept by a second name for it rather than by a copy, where the system allows.
class PreviousReport {
public:
    explicit PreviousReport(const QString& path)
        : mPath(path)
        , mKept(path + ".previous")
    {
    }
    ~PreviousReport() { QFile::remove(mKept); }
    Q_DISABLE_COPY_MOVE(PreviousReport)

    int keep()
    {
        HOST_TRY(refuseLinks(mKept));
        HOST_TRY(refuseLinks(mPath + ".bak"));
        HOST_TRY(backUpLeftOver());
        QFile::remove(mKept);
        if (!QFileInfo::exists(mPath))
            return 0;
        mExists = true;
        if (link(QFile::encodeName(mPath), QFile::encodeName(mKept)) == 0)
            return 0;
        return readFile(mPath, &mContent.emplace());
    }

    /// When the file now holds something else, the kept one becomes its backup.
    int backUpIfReplaced()
    {
        if (!mExists)
            return 0;
        bool same = false;
        HOST_TRY(isUnchanged(&same));
        if (same)
            return 0;
        if (!mContent && rename(QFile::encodeName(mKept), QFile::encodeName(mPath + ".bak")) == 0)
            return 0;
        if (!mContent)
            HOST_TRY(readFile(mKept, &mContent.emplace()));
        return writeFile(mPath + ".bak", *mContent);
    }

private:
    /// A save killed between writing the file and naming the backup leaves the backup under its second name.
    int backUpLeftOver() const
    {
        if (!QFileInfo::exists(mKept))
            return 0;
        bool same = false;
        HOST_TRY(isUnchanged(&same));
        if (same || rename(QFile::encodeName(mKept), QFile::encodeName(mPath + ".bak")) == 0)
            return 0;
        return fail(QOR_ERR_WRITE, QString("Cannot keep %1 as the backup: %2").arg(mKept, qt_error_string(errno)));
    }

    int isUnchanged(bool* same) const
    {
        const qint64 size = mContent ? mContent->size() : QFileInfo(mKept).size();
        *same = false;
        if (!QFileInfo::exists(mPath) || QFileInfo(mPath).size() != size)
            return 0;
        QByteArray now, before;
        HOST_TRY(readFile(mPath, &now));
        if (!mContent)
            HOST_TRY(readFile(mKept, &before));
        *same = now == (mContent ? *mContent : before);
        return 0;
    }

    const QString mPath;
    const QString mKept;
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
        // Before the content, so that whatever is written after this is seen at the save.
        mRead = DiskState::of(mPath);
        // A file that the system withholds may be sound, so it is never offered to the module as a damaged one.
        std::optional<QByteArray> stored;
        HOST_TRY(readIfPresent(mPath, &stored));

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
        HOST_TRY(writeDueCopies());
        HOST_TRY(refuseIfSavedElsewhere());
        PreviousReport previous(mPath);
        HOST_TRY(previous.keep());
        HOST_TRY(callbacks.write(id, mPath.toUtf8()));
        HOST_TRY(previous.backUpIfReplaced());
        mRead = DiskState::of(mPath);
        changed = false;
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
        return fail(QOR_ERR_SAVED_ELSEWHERE,
                    QString("The report %1 was saved by another process after it was read here, so it is not "
                            "overwritten. The report as it is here is kept as %2. Open the job again to see what the "
                            "other process saved, and take from the copy what it lacks.")
                        .arg(mPath, copy));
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
