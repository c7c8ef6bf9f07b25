/*
 * Builds the grid by counting: one pass counts the entries of each cell, a running sum gives each
 * cell its stretch of mEntries, and a last pass fills the stretches. Cells and rows gather the
 * bounds of what they hold, so a search can skip them whole.
 */
#include "host/src/editor/spatial_index.h"

#include <cmath>

namespace host {

namespace {

constexpr double entriesPerCell = 32;

} // namespace

SpatialIndex::SpatialIndex(const std::vector<Entry>& entries)
    : mEntries(entries.size())
{
    for (const Entry& entry : entries)
        mBounds |= entry.bounds;

    const int side = 1 + int(std::sqrt(double(entries.size()) / entriesPerCell));
    // The 2.0 keeps the divisor positive: without entries right is left - 1, and the sum is 1.
    const double columnsPerUnit = side / (2.0 + mBounds.right() - mBounds.left());
    const double rowsPerUnit = side / (2.0 + mBounds.bottom() - mBounds.top());
    mCells.resize(size_t(side) * side);
    const auto cellOf = [&](const Entry& entry) -> Group& {
        const QPointF offset = QPointF(entry.bounds.center()) - mBounds.topLeft();
        return mCells[std::clamp(int(offset.y() * rowsPerUnit), 0, side - 1) * side
                      + std::clamp(int(offset.x() * columnsPerUnit), 0, side - 1)];
    };

    for (const Entry& entry : entries)
        ++cellOf(entry).count;
    int next = 0;
    for (Group& cell : mCells) {
        cell.first = next;
        // The count goes back to zero because the next loop uses it as the fill position. Counts
        // 2, 0, 3 give the starts 0, 2, 2.
        next += std::exchange(cell.count, 0);
    }
    for (const Entry& entry : entries) {
        Group& cell = cellOf(entry);
        mEntries[cell.first + cell.count++] = entry;
        cell.bounds |= entry.bounds;
    }

    for (int row = 0; row < side; ++row) {
        Group& group = mRows.emplace_back(Group{{}, row * side, side});
        for (const Group& cell : std::span(mCells).subspan(group.first, side))
            group.bounds |= cell.bounds;
    }
}

} // namespace host
