#pragma once

#include <QByteArrayList>
#include <QIODevice>

#include <functional>

namespace host {

/// Turns a picture's cell into what the page shows of it.
using PictureCell = std::function<int(QByteArray* cell)>;

/// Lays out the rows of a report: a summary, then a section for each assessment area with a table for each issue.
/// Area, issue and issue severity become headings where they are among the columns. A table leaves out
/// the columns that are empty in all its rows. Cells are HTML already.
///
/// The rows are the lines from the file's position to its end, one cell for each column, separated by tabs. A report
/// may have a million of them, so they are read twice and never held all at once.
int writeResults(const QByteArrayList& columns, QIODevice& rows, QIODevice& page, const PictureCell& picture);

} // namespace host
