// The sanitizers find memory that nothing points to. This finds what piles up in lists, caches and parents.

#include "tests/mainwindow/tour.h"

#include <QPixmapCache>
#include <QScopeGuard>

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

TEST_F(Tour, OpeningAndClosingAgainAndAgainLeaksNothing)
{
    const auto holdings = [&] {
        return QMap<QString, qsizetype>{{"widgets", QApplication::allWidgets().size()},
                                        {"windows", QApplication::allWindows().size()},
                                        {"objects", qApp->findChildren<QObject*>().size()},
                                        {"checklists", std::ssize(sampleJob.step().checklists)},
                                        {"open files", QDir("/proc/self/fd").count()}};
    };
    const auto visit = [&] { EXPECT_TRUE(openWindow() && browse() && editChecklist() && generate() && quit()); };

    // That cache is tidied by a timer.
    const auto restoreCache = qScopeGuard([limit = QPixmapCache::cacheLimit()] { QPixmapCache::setCacheLimit(limit); });
    QPixmapCache::setCacheLimit(0);

    visit();
    const auto atFirst = holdings();
    // Qt's caches and the allocator's grow now and then; a leak grows every time.
    qint64 leastGrowth = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 5; ++round) {
        const qint64 before = allocatedBytes();
        visit();
        leastGrowth = std::min(leastGrowth, allocatedBytes() - before);
    }
    EXPECT_EQ(holdings(), atFirst);
    EXPECT_LT(leastGrowth, 2000);
}

} // namespace
