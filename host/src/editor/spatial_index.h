#pragma once

#include <QRect>

#include <span>
#include <vector>

namespace host {

/// Finds the things whose bounds reach into an area.
///
/// Each thing lies in the grid cell of its centre, and a cell knows how far its things reach. So the index is built
/// in linear time, without sorting, whatever the sizes of the things.
class SpatialIndex {
public:
    struct Entry {
        QRect bounds;
        int index = 0;
    };

    explicit SpatialIndex(const std::vector<Entry>& entries);

    /// Null without entries.
    QRect bounds() const { return mBounds; }

    /// Calls visit(index) once for each thing found.
    template <class Visitor>
    void forEachIn(const QRect& area, Visitor visit) const
    {
        for (const Group& row : mRows) {
            for (const Group& cell : row.members(mCells, area)) {
                for (const Entry& entry : cell.members(mEntries, area)) {
                    if (overlap(entry.bounds, area))
                        visit(entry.index);
                }
            }
        }
    }

private:
    static bool overlap(const QRect& a, const QRect& b)
    {
        return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
    }

    /// A stretch of the level below.
    struct Group {
        QRect bounds;
        int first = 0;
        int count = 0;

        /// None when the group does not reach into the area.
        template <class T>
        std::span<const T> members(const std::vector<T>& level, const QRect& area) const
        {
            return std::span(level).subspan(first, overlap(bounds, area) ? count : 0);
        }
    };

    QRect mBounds;
    std::vector<Group> mRows;
    std::vector<Group> mCells;
    std::vector<Entry> mEntries;
};

} // namespace host
