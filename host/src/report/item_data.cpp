/*
 * Stores the attributes of a report item in one block of bytes: for each, the number of its name,
 * the size of its value and the value as UTF-8. The names sit in one table shared by all items, so
 * the numbers have a meaning only while the program runs. Texts are escaped on the way in and
 * decoded on the way out, while storedValue() and setStored() pass the bytes as they lie in the
 * block.
 */
#include "host/vwr.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

/// A character that XML cannot hold is stored as this one, followed by four hexadecimal digits.
constexpr QChar escapeMark = QChar::ReplacementCharacter;
constexpr int escapeDigits = 4;

/// Before each value in a block: the number of its name and its size.
constexpr qsizetype headerSize = 2 * sizeof(quint32);

// Leaves out the mark itself, so that a mark in an escaped text always begins a code. U+0001 is
// stored as the mark and 0001, the mark as the mark and fffd.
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
        // A proper pair is one character and is kept; a lone half is escaped, as UTF-8 could not
        // hold it.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            result += text.mid(i++, 2);
        else if (standsForItself(text[i]))
            result += text[i];
        else
            result += escapeMark + QString::number(text[i].unicode(), 16).rightJustified(escapeDigits, '0');
    }
    return result;
}

QString unescaped(QString text)
{
    // The search goes on behind the character just put in, so a decoded mark is not taken for the
    // start of another code.
    for (qsizetype i = text.indexOf(escapeMark); i >= 0; i = text.indexOf(escapeMark, i + 1)) {
        bool isCode = false;
        const ushort code = QStringView(text).mid(i + 1, escapeDigits).toUShort(&isCode, 16);
        if (isCode)
            text.replace(i, 1 + escapeDigits, QChar(code));
    }
    return text;
}

/// A large report has the same few names a million times. Each is kept once, and known by its number.
class Names {
public:
    quint32 number(const QString& name)
    {
        const auto found = mNumbers.constFind(name);
        if (found != mNumbers.constEnd())
            return *found;
        mUtf8.push_back(name.toUtf8());
        return mNumbers[name] = quint32(mUtf8.size() - 1);
    }

    /// Without adding one.
    std::optional<quint32> find(const QString& name) const
    {
        const auto found = mNumbers.constFind(name);
        return found == mNumbers.constEnd() ? std::nullopt : std::optional(*found);
    }

    QByteArrayView utf8(quint32 number) const { return mUtf8[number]; }

private:
    QHash<QString, quint32> mNumbers;
    std::deque<QByteArray> mUtf8; ///< by number; a deque, as views of them are handed out
};

Names& names()
{
    static Names table;
    return table;
}

quint32 readNumber(const char* at)
{
    // Copied out rather than read in place, since values of any length lie between the headers and
    // may leave them unaligned.
    quint32 number = 0;
    std::memcpy(&number, at, sizeof(number));
    return number;
}

void appendNumber(QByteArray& block, quint32 number)
{
    block.append(reinterpret_cast<const char*>(&number), sizeof(number));
}

} // namespace

RepAttributes::Entry RepAttributes::entryAt(qsizetype at) const
{
    const char* header = mBlock.constData() + at;
    return {readNumber(header), at + headerSize, qsizetype(readNumber(header + sizeof(quint32)))};
}

qsizetype RepAttributes::find(quint32 name) const
{
    // Steps from header to header: behind the header at 0 a value of 5 bytes starts at 8, and the
    // next header is at 13.
    for (qsizetype at = 0; at < mBlock.size();) {
        const Entry entry = entryAt(at);
        if (entry.name == name)
            return at;
        at = entry.value + entry.size;
    }
    return -1;
}

QByteArrayView RepAttributes::storedName(quint32 name)
{
    return names().utf8(name);
}

QString RepAttributes::decoded(QByteArrayView stored)
{
    // QString::fromUtf8 drops a byte-order mark at the start, which here is a character of the text.
    if (!stored.startsWith("\xef\xbb\xbf"))
        return unescaped(QString::fromUtf8(stored));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return unescaped(utf8(stored));
}

// An absent attribute and an empty one both give an empty text.
QString RepAttributes::attrValueByName(const QString& name) const
{
    return decoded(storedValue(name));
}

// The view points into the block and holds until the next change to it. It is null for an absent
// attribute, but not for an empty value.
QByteArrayView RepAttributes::storedValue(const QString& name) const
{
    const std::optional<quint32> number = names().find(name);
    const qsizetype at = number ? find(*number) : -1;
    if (at < 0)
        return {};
    const Entry entry = entryAt(at);
    return QByteArrayView(mBlock).sliced(entry.value, entry.size);
}

QByteArray RepAttributes::stored(const QString& value)
{
    return escaped(value).toUtf8();
}

void RepAttributes::set(const QString& name, const QString& value)
{
    setStored(name, stored(value));
}

quint32 RepAttributes::nameNumber(const QString& name)
{
    return names().number(name);
}

void RepAttributes::setStored(const QString& name, QByteArrayView stored)
{
    setStored(names().number(name), stored);
}

void RepAttributes::setStored(quint32 number, QByteArrayView stored)
{
    if (const qsizetype at = find(number); at >= 0) {
        const Entry entry = entryAt(at);
        // The value lies behind its header, so the header's place holds while the value grows or
        // shrinks. The size is written afterwards through data(), as the block may have moved.
        mBlock.replace(entry.value, entry.size, stored);
        const auto size = quint32(stored.size());
        std::memcpy(mBlock.data() + at + sizeof(quint32), &size, sizeof(size));
        return;
    }
    appendNumber(mBlock, number);
    appendNumber(mBlock, quint32(stored.size()));
    mBlock.append(stored.data(), stored.size());
}

void RepAttributes::squeeze()
{
    mBlock.squeeze();
}

RepItemData::RepItemData(const QString& tag, const QString& attribute, const QString& value)
    : mTag(tag)
{
    if (!attribute.isEmpty())
        mAttributes.set(attribute, value);
}
