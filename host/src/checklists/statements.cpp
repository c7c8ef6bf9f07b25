/*
 * Splits text into lines, each line into words and key=value options, and passes the resulting
 * statements to the caller's handler. The handler removes the options it knows, and one that
 * remains afterwards is an error. Syntax errors and the handler's own complaints both travel as
 * BadStatement to a single catch, which adds source and line number and turns them into a failure
 * status. Writing goes the other way: words are quoted so that the parser reads them back
 * unchanged.
 */
#include "host/src/checklists/statements.h"

#include "host/qor.h"
#include "host/src/lowlevel/failure.h"

#include <QStringDecoder>

#include <algorithm>

namespace host {

namespace {

/// Takes one word, quoted or bare, off the front of the line. A bare key also ends at "=".
QString takeText(QStringView& line, bool isKey)
{
    QString text;
    if (!line.startsWith(u'"')) {
        // Only a key stops at "=", so a=b=c gives the key a the value b=c.
        for (; !line.isEmpty() && !line[0].isSpace() && !(isKey && line[0] == u'='); line = line.mid(1)) {
            if (line[0] == u'"' || line[0].category() == QChar::Other_Control)
                throw BadStatement{"a word holds a quote or a control character"};
            text += line[0];
        }
        return text;
    }
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] == u'"') {
            line = line.mid(i + 1);
            return text;
        }
        // Skipping the character after a backslash keeps \" from closing the word.
        if (line[i] == u'\\' && i + 1 < line.size())
            text += line[++i] == u'n' ? QChar(u'\n') : line[i];
        else
            text += line[i];
    }
    throw BadStatement{"a quote is not closed"};
}

Statement parseLine(QStringView line)
{
    Statement statement;
    // A "#" starts a comment only where a word could begin; in a#b it belongs to the word.
    for (line = line.trimmed(); !line.isEmpty() && line[0] != u'#'; line = line.trimmed()) {
        const QString word = takeText(line, /*isKey=*/true);
        if (!line.startsWith(u'=')) {
            statement.words << word;
            continue;
        }
        if (statement.words.isEmpty() || statement.options.contains(word))
            throw BadStatement{QString("the option \"%1\" is out of place").arg(word)};
        line = line.mid(1);
        // No space is skipped before the value: "k= v" gives k an empty value and leaves v as a
        // word.
        statement.options[word] = takeText(line, /*isKey=*/false);
    }
    return statement;
}

} // namespace

int forEachStatement(const QByteArray& text, const QString& source, const std::function<void(Statement&)>& handler)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(text);
    if (decoder.hasError())
        return fail(QOR_ERR_FORMAT, source + ": not UTF-8 text");

    int number = 0;
    try {
        for (const QStringView line : decoded.tokenize(u'\n')) {
            // Counted before blank and comment lines are skipped, so that the reported number
            // matches the text.
            ++number;
            Statement statement = parseLine(line);
            if (statement.words.isEmpty())
                continue;
            handler(statement);
            if (!statement.options.isEmpty())
                throw BadStatement{QString("unknown option \"%1\"").arg(statement.options.firstKey())};
        }
    } catch (const BadStatement& bad) {
        return fail(QOR_ERR_FORMAT, QString("%1, line %2: %3").arg(source, QString::number(number), bad.reason));
    }
    return 0;
}

QString quoted(const QString& text)
{
    const auto isPlain = [](QChar c) { return c.isLetterOrNumber() || QStringView(u"_-+.;*").contains(c); };
    if (!text.isEmpty() && std::ranges::all_of(text, isPlain))
        return text;
    // Backslashes are doubled first; otherwise those added for quotes and line breaks would be
    // doubled too.
    return u'"' + QString(text).replace("\\", "\\\\").replace("\"", "\\\"").replace("\n", "\\n") + u'"';
}

QStringList listItems(const QString& list)
{
    QStringList items;
    for (const QStringView item : list.tokenize(u';')) {
        if (!item.trimmed().isEmpty())
            items << item.trimmed().toString();
    }
    return items;
}

} // namespace host
