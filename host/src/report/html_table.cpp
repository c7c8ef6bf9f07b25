/*
 * Lays out a report's rows as HTML, reading them twice from the same place. The first pass,
 * surveyIssues(), groups neighbouring rows with equal headings and notes each group's row count,
 * filled columns and spans, since HTML wants a rowspan ahead of the rows it covers. After a
 * rewind, TableWriter reads the rows again and writes the summary and the tables from those notes.
 * Both passes have to judge cells with the same functions, spansRows(), continuesAbove() and
 * isShown(), because the writer takes the spans one after the other without checking their column.
 */
#include "host/src/report/html_table.h"

#include "host/qor.h"
#include "host/src/lowlevel/failure.h"

#include <algorithm>
#include <array>
#include <vector>

namespace host {
namespace {

// surveyIssues() relies on this order: area, issue, severity.
constexpr std::array headingColumns{"Assessment-Area", "Issue", "Issue-Severity"};
// The number in a Severity cell is the index, so 1 reads Yellow.
constexpr std::array severityNames{"Red", "Yellow", "Green", "Blue"};
const QByteArrayList issueSeverities{"Critical", "High", "Medium", "Low"};
const QByteArrayList numberColumns{"Measurement", "LocationX", "LocationY"};
/// A table with more columns than this is set in smaller type.
constexpr int maxRoomyColumns = 14;
/// HTML lets a cell span no more rows than this.
constexpr int maxRowSpan = 65534;
/// The page is written in pieces of about this size.
constexpr qsizetype pieceSize = 1 << 20;

using Cells = QList<QByteArrayView>;

/// A cell that spans rows.
struct Span {
    // 32 bits are enough, as maxRowSpan limits the rows, and they keep a span at eight bytes.
    qint32 column;
    qint32 rows;
};

/// Neighbouring rows that share their headings. A report may have as many issues as results, so an issue keeps
/// little beside its texts.
struct Issue {
    QByteArray area;
    QByteArray text;
    QByteArray severity;
    qsizetype rows = 0;
    std::vector<bool> filled; ///< by column
    /// The cells of its table that span rows, in the order in which the table meets them.
    std::vector<Span> spans;

    QByteArray title() const { return text.isEmpty() ? "Results" : text; }
};

/// The lines of the rows, each cut into cells.
class RowReader {
public:
    // The rows begin where the file stands now, so whatever precedes them has to be read before.
    explicit RowReader(QIODevice& file)
        : mFile(file)
        , mStart(file.pos())
    {
    }

    // The cells of the line read last then pass for the row above the first one. continuesAbove()
    // does not look at them, as rows are counted from 0 in each issue.
    void rewind() { mFile.seek(mStart); }

    /// A last line without its line end is no row.
    bool next()
    {
        // Moving the line hands over its buffer, so the cells, which are views of it, stay valid
        // as the previous ones.
        mPreviousLine = std::exchange(mLine, mFile.readLine());
        mPreviousCells = std::exchange(mCells, {});
        if (!mLine.endsWith('\n'))
            return false;
        mLine.chop(1);
        for (qsizetype start = 0;;) {
            const qsizetype tab = mLine.indexOf('\t', start);
            mCells.append(QByteArrayView(mLine).sliced(start, (tab < 0 ? mLine.size() : tab) - start));
            if (tab < 0)
                return true;
            start = tab + 1;
        }
    }

    // value() gives an empty cell for an index outside the row, which covers both a short row and
    // the -1 of a column that the report lacks.
    QByteArrayView cell(qsizetype column) const { return mCells.value(column); }
    QByteArrayView previousCell(qsizetype column) const { return mPreviousCells.value(column); }

private:
    QIODevice& mFile;
    const qint64 mStart;
    QByteArray mLine;
    QByteArray mPreviousLine; ///< which the previous cells are views of
    Cells mCells;
    Cells mPreviousCells;
};

bool spansRows(const QByteArray& column, QByteArrayView cell)
{
    // Neighbouring results share a group's picture and a category's range.
    return cell.startsWith("<img") || column == "Range";
}

/// Whether the cell is the same as the one above it, and so lies under the one that spans both.
bool continuesAbove(const RowReader& rows, qsizetype column, qsizetype rowInIssue)
{
    // The remainder is 0 in an issue's first row, which has nothing of its own above it, and again
    // in row 65534, where a new span has to begin.
    return rowInIssue % maxRowSpan != 0 && rows.previousCell(column) == rows.cell(column);
}

bool isHeading(const QByteArray& column)
{
    return std::ranges::any_of(headingColumns, [&](const char* heading) { return column == heading; });
}

/// Whether the issue's table has the column.
bool isShown(const Issue& issue, const QByteArrayList& columns, qsizetype column)
{
    return issue.filled[column] && !isHeading(columns[column]);
}

/// The issues, with all that their tables need to know beforehand.
std::vector<Issue> surveyIssues(const QByteArrayList& columns, RowReader& rows)
{
    std::array<qsizetype, headingColumns.size()> headingIndex{};
    // A heading that is not among the columns gets -1, reads as empty in every row, and so splits
    // nothing.
    for (size_t i = 0; i < headingColumns.size(); ++i)
        headingIndex[i] = columns.indexOf(headingColumns[i]);

    std::vector<Issue> issues;
    std::vector<qsizetype> spanning(columns.size()); ///< by column, one past the span now being followed, or 0
    const auto endIssue = [&] {
        Issue& issue = issues.back();
        // Only at the end of an issue is it known which columns stay empty. The writer skips those
        // and the headings, so their spans must go, or it would take a wrong one.
        std::erase_if(issue.spans, [&](const Span& span) { return !isShown(issue, columns, span.column); });
        issue.spans.shrink_to_fit();
        std::ranges::fill(spanning, 0);
    };

    qsizetype rowInIssue = 0;
    while (rows.next()) {
        std::array<QByteArrayView, headingColumns.size()> headings;
        for (size_t i = 0; i < headings.size(); ++i)
            headings[i] = rows.cell(headingIndex[i]);
        // Only the last issue is compared, so headings that come back after others start a new
        // issue: A, B, A makes three.
        const bool isNewIssue = issues.empty() || headings[0] != issues.back().area || headings[1] != issues.back().text
            || headings[2] != issues.back().severity;
        if (isNewIssue) {
            if (!issues.empty())
                endIssue();
            // Neighbouring issues of one area share its text.
            QByteArray area =
                !issues.empty() && headings[0] == issues.back().area ? issues.back().area : headings[0].toByteArray();
            issues.push_back({std::move(area),
                              headings[1].toByteArray(),
                              headings[2].toByteArray(),
                              0,
                              std::vector<bool>(columns.size()),
                              {}});
            rowInIssue = 0;
        }
        Issue& issue = issues.back();
        for (qsizetype column = 0; column < columns.size(); ++column) {
            const QByteArrayView cell = rows.cell(column);
            if (!cell.isEmpty())
                issue.filled[column] = true;
            if (continuesAbove(rows, column, rowInIssue)) {
                if (spanning[column] > 0)
                    ++issue.spans[spanning[column] - 1].rows;
                continue;
            }
            spanning[column] = 0;
            if (spansRows(columns[column], cell)) {
                // Spans are added row by row and, within a row, by column, the order in which the
                // writer asks for them. A Range column reading 5, 5, 7 leaves spans of 2 and 1
                // rows.
                issue.spans.push_back({qint32(column), 1});
                spanning[column] = qsizetype(issue.spans.size());
            }
        }
        ++issue.rows;
        ++rowInIssue;
    }
    if (!issues.empty())
        endIssue();
    return issues;
}

QByteArray badge(const QByteArray& severity)
{
    if (severity.isEmpty())
        return {};
    // The place in the list becomes the class, "rank0" for Critical. A severity outside the list
    // gets "rank-1".
    return "<span class=\"badge rank" + QByteArray::number(issueSeverities.indexOf(severity)) + "\">" + severity
        + "</span>";
}

QByteArray countText(qsizetype count)
{
    return QByteArray::number(count) + (count == 1 ? " result" : " results");
}

QByteArray summary(const std::vector<Issue>& issues)
{
    QByteArray html = "<h2>Summary</h2>\n<table class=\"summary\">\n<thead><tr><th>Assessment area</th><th>Issue</th>"
                      "<th>Severity</th><th class=\"number\">Results</th></tr></thead>\n";
    for (size_t i = 0; i < issues.size(); ++i) {
        const Issue& issue = issues[i];
        // write() gives the same number, counted from 1, to the heading that the link leads to.
        html += "<tr><td>" + issue.area + "</td><td><a href=\"#issue" + QByteArray::number(qsizetype(i + 1)) + "\">"
            + issue.title() + "</a></td><td>" + badge(issue.severity) + "</td><td class=\"number\">"
            + QByteArray::number(issue.rows) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

const char* alignment(const QByteArray& column)
{
    return numberColumns.contains(column) ? " class=\"number\"" : "";
}

void appendTextCell(QByteArray& html, const QByteArray& column, QByteArrayView text)
{
    html.append("<td").append(alignment(column)).append('>');
    // toUInt() gives 0 for text that is no number, so without this flag an empty cell would read
    // Red. Such text, and numbers from 4 up, are written as they stand.
    bool isNumber = false;
    if (column != "Severity") {
        html.append(text);
    } else if (const uint level = text.toByteArray().toUInt(&isNumber); isNumber && level < severityNames.size()) {
        html.append("<span class=\"level level").append(QByteArray::number(level)).append("\">");
        html.append(severityNames[level]).append("</span>");
    } else {
        html.append(text);
    }
    html.append("</td>");
}

// Makes the second pass. It holds references to columns, reader, page and picture, which have to
// outlive it, and the reader must be back at its first row.
class TableWriter {
public:
    TableWriter(const QByteArrayList& columns, RowReader& rows, QIODevice& page, const PictureCell& picture)
        : mColumns(columns)
        , mRows(rows)
        , mPage(page)
        , mPicture(picture)
    {
    }

    int write(std::vector<Issue>& issues)
    {
        // Without an Issue column every entry of the summary would be called "Results".
        if (mColumns.contains("Issue"))
            mHtml += summary(issues);
        for (size_t i = 0; i < issues.size(); ++i) {
            Issue& issue = issues[i];
            if (!issue.area.isEmpty() && (i == 0 || issues[i - 1].area != issue.area))
                mHtml += "<h2>" + issue.area + "</h2>\n";
            mHtml += "<h3 id=\"issue" + QByteArray::number(qsizetype(i + 1)) + "\">" + badge(issue.severity) + ' '
                + issue.title() + " <small>" + countText(issue.rows) + "</small></h3>\n";
            HOST_TRY(writeTable(issue));
        }
        return flush();
    }

private:
    int writeTable(Issue& issue)
    {
        QList<qsizetype> shown;
        QByteArray head;
        mNextSpan = 0;
        for (qsizetype column = 0; column < mColumns.size(); ++column) {
            if (isShown(issue, mColumns, column)) {
                shown.append(column);
                head += QByteArray("<th") + alignment(mColumns[column]) + '>' + mColumns[column] + "</th>";
            }
        }
        if (!shown.isEmpty()) {
            mHtml += QByteArray("<div class=\"scroll\"><table class=\"results")
                + (shown.size() > maxRoomyColumns ? " dense" : "") + "\">\n<thead><tr>" + head + "</tr></thead>\n";
        }
        for (qsizetype row = 0; row < issue.rows; ++row) {
            // Read even when nothing is shown: the row has to be passed for the next issue to
            // start at its own first row.
            mRows.next();
            if (shown.isEmpty())
                continue;
            mHtml += "<tr>";
            for (const qsizetype column : shown)
                HOST_TRY(appendCell(issue, column, row));
            mHtml += "</tr>\n";
            // Checked after each row, so that even a table of a million rows does not gather in
            // memory.
            if (mHtml.size() >= pieceSize)
                HOST_TRY(flush());
        }
        if (!shown.isEmpty())
            mHtml += "</table></div>\n";
        return 0;
    }

    int appendCell(const Issue& issue, qsizetype column, qsizetype row)
    {
        const QByteArray& name = mColumns[column];
        const QByteArrayView cell = mRows.cell(column);
        if (!spansRows(name, cell)) {
            appendTextCell(mHtml, name, cell);
            return 0;
        }
        // The cell above reaches down over this place; another cell here would push the rest of
        // the row to the right.
        if (row > 0 && continuesAbove(mRows, column, row))
            return 0;
        // Taken only where a span starts, as the survey recorded it. For 5, 5, 7 the first row
        // takes the 2, the second row returns above, and the third takes the 1.
        const qsizetype span = issue.spans[mNextSpan++].rows;
        QByteArray content = cell.toByteArray();
        // Asked before mPicture gets the content and may replace it. That call is made once for
        // each span, so neighbouring rows that share a picture put it into the page once.
        const bool isPicture = content.startsWith("<img");
        if (isPicture)
            HOST_TRY(mPicture(&content));
        mHtml += QByteArray("<td ") + (isPicture ? R"(class="picture" tabindex="-1")" : R"(class="range")")
            + " rowspan=\"" + QByteArray::number(span) + "\">" + content + "</td>";
        return 0;
    }

    int flush()
    {
        if (mPage.write(mHtml) != mHtml.size())
            return fail(QOR_ERR_WRITE, "Cannot write the page of the report: " + mPage.errorString());
        mHtml.clear();
        return 0;
    }

    const QByteArrayList& mColumns;
    RowReader& mRows;
    QIODevice& mPage;
    const PictureCell& mPicture;
    QByteArray mHtml;
    size_t mNextSpan = 0; ///< of the issue being written
};

} // namespace

int writeResults(const QByteArrayList& columns, QIODevice& rows, QIODevice& page, const PictureCell& picture)
{
    if (columns.isEmpty())
        return 0;
    RowReader reader(rows);
    std::vector<Issue> issues = surveyIssues(columns, reader);
    if (issues.empty()) {
        const QByteArray empty = "<p class=\"empty\">No results have been reported.</p>\n";
        return page.write(empty) == empty.size() ? 0 : fail(QOR_ERR_WRITE, page.errorString());
    }
    reader.rewind();
    return TableWriter(columns, reader, page, picture).write(issues);
}

} // namespace host
