/*
 * Puts a sample job on disk unless the caller names a folder, then reads it into the host, turning
 * a failed status into an exception. Both constructors finish through reopen(), so the first
 * opening and later ones take the same path.
 */
#include "tests/support/sample_job.h"

#include "host/src/editor/editor_access.h"
#include "host/src/lowlevel/failure.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

void require(int status)
{
    if (status != QOR_OK)
        throw std::runtime_error(host::statusMessage(status).toStdString());
}

template <class T>
T& named(const std::vector<std::unique_ptr<T>>& entities, const QString& name)
{
    const auto found = std::ranges::find(entities, name, &T::name);
    if (found == entities.end())
        throw std::runtime_error("The sample has no " + name.toStdString());
    return **found;
}

} // namespace

SampleJob::SampleJob(int results)
    : mFolder(mTemporary.filePath(sample::jobName))
{
    if (results == sample::oneBoard)
        std::filesystem::copy(OVX_SAMPLE_DIR, folder().toStdString(), std::filesystem::copy_options::recursive);
    else
        require(sample::writeSample(folder(), results));
    reopen();
}

SampleJob::SampleJob(const QString& folder)
    : mFolder(folder)
{
    reopen();
}

SampleJob::~SampleJob()
{
    close();
}

host::Checklist& SampleJob::checklist(const QString& name) const
{
    return named(step().checklists, name);
}

host::Layer& SampleJob::layer(const QString& name) const
{
    return named(step().layers, name);
}

void SampleJob::close()
{
    // closeAllEditors() is not limited to this job's editors. The guard keeps a second close(),
    // such as the destructor's after a test's own, from closing those opened since.
    if (mJob)
        host::closeAllEditors();
    mJob.reset();
}

void SampleJob::reopen()
{
    close();
    require(host::readJob(folder(), &mJob));
}
