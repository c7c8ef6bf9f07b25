// Turns the intermediate file into one page that needs nothing beside it: style and pictures are inside.

#include "host/iol.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/src/report/html_table.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

namespace {

// One arg() call fills all six places. It does not look for places in what it has put in, so a %1
// in the title or the style stays as it is.
constexpr auto page = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>%1</title>
<style>
%2</style>
</head>
<body>
<header>%3<h1>%4</h1>%5</header>
<section class="about">%6</section>
)";
constexpr auto pageEnd = "</body>\n</html>\n";

constexpr int maxLogoHeight = 160;

/// The HTML of the two logos.
struct {
    // Both stay empty until iol__html_set_report_headings() has run, so that has to come before
    // iol__html_create_report() for the page to show logos. They are kept for later reports too.
    QString own;
    QString customer;
} logos;

/// The part before the rows. All of it is HTML.
struct Head {
    QString title;
    QString text;
    QByteArrayList columns;
};

QString pictureTag(const char* format, const QByteArray& file)
{
    return QString("<img alt=\"\" src=\"data:image/%1;base64,%2\">").arg(format, file.toBase64());
}

/// A report is still of use without its logo.
QString logoTag(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QImage logo(path);
    if (logo.isNull()) {
        qor__log_write("WARNING", "The logo %s cannot be read, and is left out.", qUtf8Printable(path));
        return {};
    }
    QBuffer png;
    // Only shrinks: a logo 400 pixels high becomes 160, one of 90 stays at 90.
    logo.scaledToHeight(std::min(logo.height(), maxLogoHeight), Qt::SmoothTransformation).save(&png, "PNG");
    return pictureTag("png", png.data());
}

/// Reads the file up to its rows, which it leaves to be read.
std::optional<Head> readHead(QIODevice& file)
{
    const QString titleMark = "<title>\t";
    const QString textMark = "\n<text>";
    const QByteArray columnsMark = "<tab_title>";
    QByteArray head;
    QByteArray line;
    do {
        if (file.atEnd())
            return {};
        // Each turn moves the previous line into head and reads the next, so the line with the
        // columns stays out of head. The loop ends only where that line directly follows the
        // closing mark, as the text may itself hold a line that begins like the columns. The file
        // is left at the first row.
        head += std::exchange(line, file.readLine());
    } while (!line.startsWith(columnsMark) || !head.endsWith("\n</text>\n"));

    const QString content = QString::fromUtf8(head);
    const qsizetype text = content.indexOf(textMark);
    const qsizetype columns = content.indexOf("\n</text>\n");
    // The title runs to the first text mark, and the text from there to the first closing mark. A
    // mark missing or out of order means another kind of file.
    if (!content.startsWith(titleMark) || text < 0 || columns < text)
        return {};
    Head parts;
    parts.title = content.first(text).sliced(titleMark.size());
    parts.text = content.first(columns).sliced(text + textMark.size());
    line = line.sliced(columnsMark.size());
    // Without columns the line has no end, and no rows follow.
    if (line.endsWith('\n'))
        line.chop(1);
    for (const QByteArray& column : line.split('\t')) {
        if (!column.isEmpty())
            parts.columns.append(column);
    }
    return parts;
}

/// The header text, with each board view as a figure so that the two stand side by side.
QString withFigures(QString text)
{
    // The dot does not match a line end, so a heading is paired only with the picture right below
    // it. The link around the picture is dropped.
    static const QRegularExpression boardView("<H2>(.*)</H2>\n<a href=[^>]*>(<img[^>]*>)</a>");
    return text.remove("<left/>").replace(boardView, "<figure><h2>\\1</h2>\\2</figure>");
}

int embedPictures(const QString& dir, QString* html)
{
    // Tags made by pictureTag() begin differently and do not match, so the logos already in the
    // page are left alone.
    static const QRegularExpression picture("<img src = \"([^\"]*)\">");
    // The new text is built apart from the old, because the matches hold positions in the old one.
    // The caller's text is replaced after the last picture.
    QString embedded;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : picture.globalMatch(*html)) {
        QByteArray jpeg;
        HOST_TRY(host::readFile(dir + '/' + match.captured(1), &jpeg));
        embedded += html->sliced(done, match.capturedStart() - done) + pictureTag("jpeg", jpeg);
        done = match.capturedEnd();
    }
    *html = embedded + html->sliced(done);
    return 0;
}

} // namespace

int iol__html_set_report_headings(const QString& logoPath, const QString& customerLogoPath)
{
    HOST_SEAM();
    // An empty path means the built-in logo here, but no logo at all for the customer.
    logos.own = logoTag(logoPath.isEmpty() ? qor__pendry_get_epath() + "/all/pixmaps/Daskell.jpg" : logoPath);
    logos.customer = logoTag(customerLogoPath);
    return 0;
}

int iol__html_create_report(const QString& intermediatePath, const QString& dir)
{
    HOST_SEAM();
    QFile intermediate(intermediatePath);
    if (!intermediate.open(QIODevice::ReadOnly))
        return host::fail(QOR_ERR_READ,
                          QString("Cannot read %1: %2").arg(intermediatePath, intermediate.errorString()));
    const std::optional<Head> head = readHead(intermediate);
    if (!head)
        return host::fail(QOR_ERR_FORMAT, intermediatePath + " is not the intermediate file of a report.");
    QByteArray style;
    HOST_TRY(host::readFile(qor__pendry_get_epath() + "/all/report.css", &style));

    // A page's title cannot hold tags, so line breaks in it become spaces; the heading keeps them.
    QString top = QString(page).arg(QString(head->title).replace("<br>", " "), style, logos.own, head->title,
                                    logos.customer, withFigures(head->text));
    HOST_TRY(embedPictures(dir, &top));
    const host::PictureCell picture = [&](QByteArray* cell) {
        QString html = QString::fromUtf8(*cell);
        HOST_TRY(embedPictures(dir, &html));
        *cell = html.toUtf8();
        return 0;
    };
    const host::LinkFreeFolder linkFree(dir);
    return host::writeFileBy(dir + "/report.html", [&](QIODevice& file) {
        const QByteArray start = top.toUtf8();
        if (file.write(start) != start.size())
            return host::fail(QOR_ERR_WRITE, file.errorString());
        HOST_TRY(host::writeResults(head->columns, intermediate, file, picture));
        const qint64 end = file.write(pageEnd);
        // A failed read looks to the row reader like the end of the rows, so only the file's own
        // state tells a cut report from a whole one.
        if (intermediate.error() != QFile::NoError)
            return host::fail(QOR_ERR_READ,
                              QString("Cannot read %1: %2").arg(intermediatePath, intermediate.errorString()));
        return end < 0 ? host::fail(QOR_ERR_WRITE, file.errorString()) : 0;
    });
}
