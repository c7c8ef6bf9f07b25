// The file of a report model: an element for each item, with the item's attributes as its own.

#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/vwr.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

/// A report is a dozen levels deep. Items are deleted and written by recursion, so a file must not nest without end.
constexpr int maxDepth = 100;

/// A character that XML cannot hold is written as this one, followed by four hexadecimal digits.
constexpr QChar escapeMark = QChar::ReplacementCharacter;
constexpr int escapeDigits = 4;

bool standsForItself(QChar c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= ' ' && c < escapeMark && !c.isSurrogate());
}

QString escaped(const QString& text)
{
    if (std::ranges::all_of(text, standsForItself))
        return text;
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            result += text.mid(i++, 2);
        else if (standsForItself(text[i]))
            result += text[i];
        else
            result += escapeMark + QString::number(text[i].unicode(), 16).rightJustified(escapeDigits, '0');
    }
    return result;
}

QString unescaped(QStringView text)
{
    QString result = text.toString();
    for (qsizetype i = result.indexOf(escapeMark); i >= 0; i = result.indexOf(escapeMark, i + 1)) {
        bool isCode = false;
        const ushort code = QStringView(result).mid(i + 1, escapeDigits).toUShort(&isCode, 16);
        if (isCode)
            result.replace(i, 1 + escapeDigits, QChar(code));
    }
    return result;
}

void writeItem(QXmlStreamWriter& xml, const RepItem& item)
{
    xml.writeStartElement(item.data()->tag());
    for (const auto& [name, value] : item.data()->attributes()->all())
        xml.writeAttribute(name, escaped(value));
    for (const auto& child : item.children())
        writeItem(xml, *child);
    xml.writeEndElement();
}

RepItemData readElement(const QXmlStreamReader& xml)
{
    RepItemData data(xml.qualifiedName().toString(), {}, {});
    for (const QXmlStreamAttribute& attribute : xml.attributes())
        data.addAttribute(attribute.qualifiedName().toString(), unescaped(attribute.value()));
    return data;
}

} // namespace

int RepModel::loadReport(const QString& path)
{
    reset();
    HOST_SEAM();
    QByteArray content;
    HOST_TRY(host::readFile(path, &content));

    QXmlStreamReader xml(content);
    xml.setNamespaceProcessing(false);
    QList<RepItem*> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            open.removeLast();
        } else if (!xml.isStartElement()) {
            continue;
        } else if (open.size() == maxDepth) {
            xml.raiseError("The items are nested too deeply.");
        } else if (open.isEmpty()) {
            mMain->mData = readElement(xml);
            open.append(mMain.get());
        } else {
            open.append(add(open.last(), readElement(xml)));
        }
    }
    if (!xml.hasError())
        return 0;
    reset();
    return host::fail(QOR_ERR_FORMAT,
                      QString("%1, line %2: %3").arg(path, QString::number(xml.lineNumber()), xml.errorString()));
}

int RepModel::saveReport(const QString& path) const
{
    HOST_SEAM();
    return host::writeFile(path, toXml());
}

QByteArray RepModel::toXml() const
{
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    writeItem(xml, *mMain);
    xml.writeEndDocument();
    return content;
}
