#pragma once

#include "host/src/job/job.h"
#include "tools/sample/sample.h"

#include <QTemporaryDir>

/// A test's own copy of the sample job, open in the host. One at a time: the copies have the same checklist ids.
/// A job that cannot be made or read throws std::runtime_error with the cause, which fails the test.
class SampleJob {
public:
    /// With a number of results the job is generated, which takes longer than copying the usual one.
    explicit SampleJob(int results = sample::oneBoard);
    /// Opens a job where it lies, and leaves it there.
    explicit SampleJob(const QString& folder);
    ~SampleJob();

    QString folder() const { return mFolder; }
    host::Job& job() const { return *mJob; }
    /// The first step, sample::boardStep.
    host::Step& step() const { return *mJob->steps.at(0); }
    /// The second step, sample::revisionStep.
    host::Step& revisionStep() const { return *mJob->steps.at(1); }

    // Parts of the first step. One that is not there throws.

    host::Checklist& checklist(const QString& name) const;
    host::Layer& layer(const QString& name) const;

    /// Closes every editor and then the job, without saving.
    void close();
    /// Closes the job and reads it again. Its checklists keep their ids; the job, steps and layers get new ones.
    void reopen();

private:
    QTemporaryDir mTemporary;
    QString mFolder;
    std::unique_ptr<host::Job> mJob;
};
