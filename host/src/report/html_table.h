#pragma once

#include <QStringList>

namespace host {

/// Lays out the rows of a report: a summary, then a section for each assessment area with a table for each issue.
/// Area, issue and issue severity become headings where they are among the columns. A table leaves out
/// the columns that are empty in all its rows. Cells are HTML already.
QString htmlOfResults(const QStringList& columns, const QList<QStringList>& rows);

} // namespace host
