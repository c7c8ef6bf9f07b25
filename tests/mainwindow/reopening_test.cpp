// The sanitizers find memory that nothing points to. This finds what piles up in lists, caches and parents.

#include "tests/mainwindow/tour.h"

#include "host/src/lowlevel/environment.h"

#include <QPixmapCache>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>

#include <malloc.h>

#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

qint64 allocatedBytes()
{
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

/// Files, folders and sockets, but not the eventfds of Qt's threads.
qsizetype openFiles()
{
    const QFileInfoList entries = QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::NoDotAndDotDot);
    return std::ranges::count_if(entries,
                                 [](const QFileInfo& fd) { return !fd.symLinkTarget().contains("anon_inode"); });
}

/// Starts every thread of Qt's pool and keeps them, so that their number and their memory stay as they are.
void fillThreadPool()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    QSemaphore started;
    QSemaphore release;
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        pool->start([&] {
            started.release();
            release.acquire();
        });
    started.acquire(pool->maxThreadCount());
    release.release(pool->maxThreadCount());
    pool->waitForDone();
}

TEST_F(Tour, OpeningAndClosingAgainAndAgainLeaksNothing)
{
    const auto holdings = [&] {
        return QMap<QString, qsizetype>{{"widgets", QApplication::allWidgets().size()},
                                        {"windows", QApplication::allWindows().size()},
                                        {"objects", qApp->findChildren<QObject*>().size()},
                                        {"checklists", std::ssize(sampleJob.step().checklists)},
                                        {"open files", openFiles()}};
    };
    // The editor adds an action to the library's checklist: that is work kept, not a leak.
    const QString library = host::homeFolder() + "/library";
    const Files libraryFiles = filesBelow(library);
    const auto visit = [&] {
        EXPECT_TRUE(openWindow() && browse() && editChecklist() && generate() && quit());
        restoreFolder(library, libraryFiles);
    };

    // That cache is tidied by a timer.
    const auto restoreCache = qScopeGuard([limit = QPixmapCache::cacheLimit()] { QPixmapCache::setCacheLimit(limit); });
    QPixmapCache::setCacheLimit(0);

    fillThreadPool();
    // Qt's caches fill in the first rounds.
    for (int round = 0; round < 3; ++round)
        visit();
    const auto atFirst = holdings();
    // Qt's caches and the allocator's go on growing for some rounds, longer on a busy machine, and now and then
    // by kilobytes at once; a leak grows every time.
    QList<qint64> growths;
    for (int round = 0; round < 12; ++round) {
        const qint64 before = allocatedBytes();
        visit();
        growths.append(allocatedBytes() - before);
    }
    EXPECT_EQ(holdings(), atFirst);
    EXPECT_LT(std::ranges::min(growths), 2000) << "bytes kept by each round: " << testing::PrintToString(growths);
}

} // namespace
