#pragma once

#include <QString>

#include <memory>

namespace host {

/// Keeps other processes, of this user or of others sharing the folder, from opening a job while it is open here.
///
/// The lock is the system's, on a file in the job's folder that says who holds it and since when. The system lets go
/// of it when the process ends, however it ends, so a lock left by a process that is gone is simply taken over.
class JobLock {
public:
    /// Fails with QOR_ERR_IN_USE, saying who has the job open and since when, and changes nothing then. A folder that
    /// is no job's is not locked: reading it says why. Nor is one where no lock can be made: *unprotected then tells
    /// the user why, which is logged as well; otherwise it is empty.
    static int take(const QString& jobFolder, std::unique_ptr<JobLock>* lock, QString* unprotected = nullptr);
    ~JobLock();
    Q_DISABLE_COPY_MOVE(JobLock)

    static constexpr auto fileName = "job.lock";

private:
    JobLock(const QString& path, int handle);

    QString mPath;
    int mHandle;
};

} // namespace host
