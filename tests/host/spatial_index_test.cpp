/*
 * Compares the results of the index with a plain search through all entries, for none, one and
 * 3000 random rectangles.
 */
#include "host/src/editor/spatial_index.h"

#include <QRandomGenerator>

#include <gmock/gmock.h>

TEST(SpatialIndex, FindsWhatLookingAtEverythingFinds)
{
    // The fixed seed repeats the same rectangles in each run.
    QRandomGenerator random(1);
    const auto anyRect = [&] {
        // One in twenty may be up to 8000 long, so large and small ones mix.
        const int longest = random.bounded(20) == 0 ? 8000 : 100;
        return QRect(random.bounded(-5000, 5000), random.bounded(-5000, 5000), random.bounded(1, longest),
                     random.bounded(1, longest));
    };
    for (int count : {0, 1, 3000}) {
        std::vector<host::SpatialIndex::Entry> entries;
        while (std::ssize(entries) < count)
            entries.push_back({anyRect(), int(entries.size())});
        const host::SpatialIndex index(entries);

        for (int query = 0; query < 200; ++query) {
            const QRect area = anyRect();
            std::vector<int> expected;
            for (const auto& entry : entries) {
                if (entry.bounds.intersects(area))
                    expected.push_back(entry.index);
            }
            std::vector<int> found;
            index.forEachIn(area, [&](int each) { found.push_back(each); });
            // The order of the calls is left open, but an index reported twice would still fail.
            std::ranges::sort(found);
            EXPECT_EQ(found, expected);
        }
    }
}
