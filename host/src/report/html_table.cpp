#include "host/src/report/html_table.h"

#include <array>

namespace host {
namespace {

constexpr std::array headingColumns{"Assessment-Area", "Issue", "Issue-Severity"};
constexpr std::array severityNames{"Red", "Yellow", "Green", "Blue"};
const QStringList issueSeverities{"Critical", "High", "Medium", "Low"};
const QStringList numberColumns{"Measurement", "LocationX", "LocationY"};
/// A table with more columns than this is set in smaller type.
constexpr int maxRoomyColumns = 14;
/// HTML lets a cell span no more rows than this.
constexpr int maxRowSpan = 65534;

/// Neighbouring rows that share their headings.
struct Issue {
    QString area;
    QString text;
    QString severity;
    QList<QStringList> rows;

    QString title() const { return text.isEmpty() ? "Results" : text; }
};

QList<Issue> groupByIssue(const QStringList& columns, const QList<QStringList>& rows)
{
    QList<Issue> issues;
    std::array<QString, headingColumns.size()> previous;
    for (const QStringList& row : rows) {
        decltype(previous) headings;
        for (size_t i = 0; i < headings.size(); ++i)
            headings[i] = row.value(columns.indexOf(headingColumns[i]));
        if (issues.isEmpty() || headings != previous)
            issues.append({headings[0], headings[1], headings[2], {}});
        issues.last().rows.append(row);
        previous = headings;
    }
    return issues;
}

QString badge(const QString& severity)
{
    if (severity.isEmpty())
        return {};
    return QString("<span class=\"badge rank%1\">%2</span>").arg(issueSeverities.indexOf(severity)).arg(severity);
}

QString countText(qsizetype count)
{
    return QString(count == 1 ? "%1 result" : "%1 results").arg(count);
}

QString summary(const QList<Issue>& issues)
{
    QString html = "<h2>Summary</h2>\n<table class=\"summary\">\n<thead><tr><th>Assessment area</th><th>Issue</th>"
                   "<th>Severity</th><th class=\"number\">Results</th></tr></thead>\n";
    for (qsizetype i = 0; i < issues.size(); ++i) {
        const Issue& issue = issues[i];
        html +=
            QString("<tr><td>%1</td><td><a href=\"#issue%2\">%3</a></td><td>%4</td><td class=\"number\">%5</td></tr>\n")
                .arg(issue.area, QString::number(i + 1), issue.title(), badge(issue.severity),
                     QString::number(issue.rows.size()));
    }
    return html + "</table>\n";
}

QString alignment(const QString& column)
{
    return numberColumns.contains(column) ? " class=\"number\"" : "";
}

/// Neighbouring results share a group's picture and a category's range, so one cell spans their rows.
QString sharedCell(const QList<QStringList>& rows, qsizetype row, qsizetype column, const char* attributes)
{
    const QString content = rows[row].value(column);
    if (row % maxRowSpan != 0 && rows[row - 1].value(column) == content)
        return {};
    qsizetype end = row + 1;
    while (end < rows.size() && end % maxRowSpan != 0 && rows[end].value(column) == content)
        ++end;
    return QString("<td %1 rowspan=\"%2\">%3</td>").arg(attributes, QString::number(end - row), content);
}

QString textCell(const QString& column, QString text)
{
    bool isNumber = false;
    if (const uint level = text.toUInt(&isNumber); column == "Severity" && isNumber && level < severityNames.size())
        text = QString("<span class=\"level level%1\">%2</span>").arg(level).arg(severityNames[level]);
    return "<td" + alignment(column) + '>' + text + "</td>";
}

QString table(const QStringList& columns, const QList<QStringList>& rows)
{
    QList<qsizetype> shown;
    QString head;
    for (qsizetype column = 0; column < columns.size(); ++column) {
        const bool isFilled = std::ranges::any_of(rows, [&](const auto& row) { return !row.value(column).isEmpty(); });
        if (isFilled && std::ranges::find(headingColumns, columns[column]) == headingColumns.end()) {
            shown.append(column);
            head += "<th" + alignment(columns[column]) + '>' + columns[column] + "</th>";
        }
    }
    if (shown.isEmpty())
        return {};

    QString html = QString("<div class=\"scroll\"><table class=\"results%1\">\n<thead><tr>%2</tr></thead>\n")
                       .arg(shown.size() > maxRoomyColumns ? " dense" : "", head);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        html += "<tr>";
        for (const qsizetype column : shown) {
            const QString cell = rows[row].value(column);
            if (cell.startsWith("<img"))
                html += sharedCell(rows, row, column, R"(class="picture" tabindex="-1")");
            else if (columns[column] == "Range")
                html += sharedCell(rows, row, column, R"(class="range")");
            else
                html += textCell(columns[column], cell);
        }
        html += "</tr>\n";
    }
    return html + "</table></div>\n";
}

} // namespace

QString htmlOfResults(const QStringList& columns, const QList<QStringList>& rows)
{
    if (columns.isEmpty())
        return {};
    if (rows.isEmpty())
        return "<p class=\"empty\">No results have been reported.</p>\n";

    const QList<Issue> issues = groupByIssue(columns, rows);
    QString html = columns.contains("Issue") ? summary(issues) : QString();
    for (qsizetype i = 0; i < issues.size(); ++i) {
        const Issue& issue = issues[i];
        if (!issue.area.isEmpty() && (i == 0 || issues[i - 1].area != issue.area))
            html += "<h2>" + issue.area + "</h2>\n";
        html += QString("<h3 id=\"issue%1\">%2 %3 <small>%4</small></h3>\n")
                    .arg(QString::number(i + 1), badge(issue.severity), issue.title(), countText(issue.rows.size()));
        html += table(columns, issue.rows);
    }
    return html;
}

} // namespace host
