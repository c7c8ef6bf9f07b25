// Turns the intermediate file into one page that needs nothing beside it: style and pictures are inside.

#include "host/iol.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/src/report/html_table.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

namespace {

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
%7</body>
</html>
)";

constexpr int maxLogoHeight = 160;

/// The HTML of the two logos.
struct {
    QString own;
    QString customer;
} logos;

/// All of it is HTML.
struct Intermediate {
    QString title;
    QString text;
    QStringList columns;
    QList<QStringList> rows;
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
    logo.scaledToHeight(std::min(logo.height(), maxLogoHeight), Qt::SmoothTransformation).save(&png, "PNG");
    return pictureTag("png", png.data());
}

std::optional<Intermediate> parse(const QString& content)
{
    const QString titleMark = "<title>\t";
    const QString textMark = "\n<text>";
    const QString columnsMark = "\n</text>\n<tab_title>";
    const qsizetype text = content.indexOf(textMark);
    const qsizetype columns = content.indexOf(columnsMark);
    if (!content.startsWith(titleMark) || text < 0 || columns < text)
        return {};

    Intermediate parts;
    parts.title = content.first(text).sliced(titleMark.size());
    parts.text = content.first(columns).sliced(text + textMark.size());
    const QStringList lines = content.sliced(columns + columnsMark.size()).split('\n');
    parts.columns = lines.first().split('\t', Qt::SkipEmptyParts);
    for (qsizetype line = 1; line + 1 < lines.size(); ++line)
        parts.rows.append(lines[line].split('\t'));
    return parts;
}

/// The header text, with each board view as a figure so that the two stand side by side.
QString withFigures(QString text)
{
    static const QRegularExpression boardView("<H2>(.*)</H2>\n<a href=[^>]*>(<img[^>]*>)</a>");
    return text.remove("<left/>").replace(boardView, "<figure><h2>\\1</h2>\\2</figure>");
}

int embedPictures(const QString& dir, QString* html)
{
    static const QRegularExpression picture("<img src = \"([^\"]*)\">");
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
    logos.own = logoTag(logoPath.isEmpty() ? qor__pendry_get_epath() + "/all/pixmaps/Daskell.jpg" : logoPath);
    logos.customer = logoTag(customerLogoPath);
    return 0;
}

int iol__html_create_report(const QString& intermediatePath, const QString& dir)
{
    HOST_SEAM();
    QByteArray content;
    HOST_TRY(host::readFile(intermediatePath, &content));
    const std::optional<Intermediate> parts = parse(QString::fromUtf8(content));
    if (!parts)
        return host::fail(QOR_ERR_FORMAT, intermediatePath + " is not the intermediate file of a report.");
    QByteArray style;
    HOST_TRY(host::readFile(qor__pendry_get_epath() + "/all/report.css", &style));

    QString html =
        QString(page).arg(QString(parts->title).replace("<br>", " "), style, logos.own, parts->title, logos.customer,
                          withFigures(parts->text), host::htmlOfResults(parts->columns, parts->rows));
    HOST_TRY(embedPictures(dir, &html));
    return host::writeFile(dir + "/report.html", html.toUtf8());
}
