/*
 * Reads and writes text files whose lines are a keyword and its words. Reading pulls the file into
 * a buffer piece by piece and works on views into it: next() moves to a line that is neither blank
 * nor a comment, and the calls that take words shorten what is left of that line, which must be
 * nothing before next() is called again. Bad content ends in refuse(), which throws with the path
 * and the line. Writing collects the whole file in memory and adds the closing line when it is
 * saved.
 */
#include "host/src/job/records.h"

#include "host/qor.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"

#include <QPoint>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>

namespace host {

namespace {

constexpr int formatVersion = 1;
constexpr qint64 pieceSize = 1 << 20;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr auto cutShort = "the file is cut short: its last line must be \"end\"";

// A carriage return counts as blank, so lines that end in CR LF leave no extra word behind.
constexpr bool isBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\r';
}

/// Reads a whole number in decimal at the start of the text, as std::from_chars would, only quicker. Answers how many
/// characters it took, and 0 where there is no number or one too large, which it leaves to std::from_chars.
std::size_t readDecimal(std::string_view text, int& value)
{
    const std::size_t firstDigit = !text.empty() && text.front() == '-' ? 1 : 0;
    // One more than the largest int, so that -2147483648 passes; 2147483648 without the sign is
    // turned away after the loop. Stopping as soon as the magnitude exceeds this also keeps the
    // qint64 from overflowing on a long run of digits.
    constexpr qint64 largest = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 magnitude = 0;
    std::size_t at = firstDigit;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > largest)
            return 0;
    }
    const qint64 read = firstDigit ? -magnitude : magnitude;
    if (at == firstDigit || read > std::numeric_limits<int>::max())
        return 0;
    value = int(read);
    return at;
}

/// A word of the file as a message may show it.
QString shown(std::string_view word)
{
    constexpr std::size_t longest = 60;
    return '"' + wordText(word.substr(0, longest)) + '"';
}

} // namespace

QString wordText(std::string_view word)
{
    const QByteArrayView bytes(word.data(), qsizetype(word.size()));
    // QString::fromUtf8 would drop the mark, and a name that begins with it would read as another name.
    if (!word.starts_with(byteOrderMark))
        return QString::fromUtf8(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(bytes);
}

RecordReader::RecordReader(const QString& path, std::string_view kind)
    : mPath(path)
{
    if (const int status = openToRead(path, &mFile))
        throw ReadFailure{status, lastFailureCause()};
    if (!nextFilledLine() || mKeyword != kind)
        refuse(QString("the file must begin with %1").arg(shown(kind)));
    number("the format version", formatVersion, formatVersion);
}

bool RecordReader::next()
{
    if (hasWord())
        refuse(QString("%1 is one word too many").arg(shown(word("a word"))));
    if (!nextFilledLine())
        refuse(cutShort);
    if (mKeyword != "end")
        return true;
    // Blank lines and comments may still follow, as nextFilledLine() passes over them.
    if (hasWord() || nextFilledLine())
        refuse("nothing may follow \"end\"");
    return false;
}

bool RecordReader::nextFilledLine()
{
    while (nextLine()) {
        skipBlanks();
        if (hasWord() && mRest.front() != '#') {
            mKeyword = word("a keyword");
            return true;
        }
    }
    return false;
}

bool RecordReader::nextLine()
{
    qsizetype end = mBuffer.indexOf('\n', mPosition);
    while (end < 0) {
        const QByteArray piece = mFile.read(pieceSize);
        if (mFile.error() != QFile::NoError)
            throw ReadFailure{QOR_ERR_READ, QString("%1: %2").arg(mPath, mFile.errorString())};
        // Drops the lines already handed out, so the buffer does not grow with the file. Views
        // into the previous line end here, so its words must be used or copied before moving on.
        mBuffer.remove(0, std::exchange(mPosition, 0));
        if (piece.isEmpty() && mBuffer.isEmpty())
            return false;
        // An empty piece means the end of the file. A last line without a line break is given one
        // and marked: "end" is still accepted that way, while a fault in any other such line is
        // reported as a file cut short.
        mLacksLineBreak = piece.isEmpty();
        mBuffer += mLacksLineBreak ? QByteArray("\n") : piece;
        end = mBuffer.indexOf('\n');
    }
    mRest = std::string_view(mBuffer.constData() + mPosition, end - mPosition);
    mPosition = end + 1;
    // Some editors put a byte-order mark in front of UTF-8 text.
    if (++mLine == 1 && mRest.starts_with(byteOrderMark))
        mRest.remove_prefix(byteOrderMark.size());
    return true;
}

void RecordReader::skipBlanks()
{
    std::size_t blanks = 0;
    while (blanks < mRest.size() && isBlank(mRest[blanks]))
        ++blanks;
    mRest.remove_prefix(blanks);
}

std::string_view RecordReader::word(const char* what)
{
    if (!hasWord())
        refuse(QString("%1 is missing").arg(what));
    std::string_view found;
    if (mRest.front() == '"') {
        found = quotedWord();
    } else {
        std::size_t length = 1;
        while (length < mRest.size() && !isBlank(mRest[length]))
            ++length;
        found = mRest.substr(0, length);
        mRest.remove_prefix(length);
    }
    skipBlanks();
    return found;
}

std::string_view RecordReader::quotedWord()
{
    mUnquoted.clear();
    for (std::size_t at = 1; at < mRest.size(); ++at) {
        char character = mRest[at];
        if (character == '"') {
            mRest.remove_prefix(at + 1);
            return mUnquoted;
        }
        // A backslash gives the next character as it stands, except that n means a line break. At
        // the very end of the line it escapes nothing, and the closing mark is then missing.
        if (character == '\\' && ++at < mRest.size())
            character = mRest[at] == 'n' ? '\n' : mRest[at];
        mUnquoted += character;
    }
    refuse("a closing quotation mark is missing");
}

QString RecordReader::text(const char* what)
{
    return wordText(word(what));
}

QString RecordReader::plainName(const char* what)
{
    const QString name = text(what);
    const auto isForbidden = [](QChar c) { return c == '/' || c == '\\' || c.category() == QChar::Other_Control; };
    // A name such as ".." or one with a slash would lead to another folder once it is part of a
    // path.
    if (name.isEmpty() || name == "." || name == ".." || std::ranges::any_of(name, isForbidden))
        refuse(QString("%1 must be a plain name, not \"%2\"").arg(what, name));
    return name;
}

int RecordReader::number(const char* what, int minimum, int maximum)
{
    // Most numbers are read straight from the line. Anything unusual takes the way of a word, which explains itself.
    if (hasWord() && mRest.front() != '"') {
        int value = 0;
        const std::size_t length = readDecimal(mRest, value);
        // The number must end where the word ends. For "12x" the length is 2 but no blank follows,
        // so nothing is taken here, and word() below reads the same text again to refuse it.
        if (length > 0 && (length == mRest.size() || isBlank(mRest[length])) && value >= minimum && value <= maximum) {
            mRest.remove_prefix(length);
            skipBlanks();
            return value;
        }
    }
    const std::string_view digits = word(what);
    const char* end = digits.data() + digits.size();
    int value = 0;
    const auto result = std::from_chars(digits.data(), end, value);
    if (result.ec == std::errc() && result.ptr == end && value >= minimum && value <= maximum)
        return value;
    const QString wanted = minimum == maximum ? QString::number(minimum)
                                              : QString("a whole number from %1 to %2").arg(minimum).arg(maximum);
    refuse(QString("%1 must be %2, not %3").arg(what, wanted, shown(digits)));
}

int RecordReader::index(const char* what, std::size_t size)
{
    const int found = number(what, 0, std::numeric_limits<int>::max());
    // With size 3 the indexes 0 to 2 pass; with size 0 none does.
    if (std::size_t(found) >= size)
        refuse(QString("%1 %2 does not exist: there are %3, counted from 0").arg(what).arg(found).arg(size));
    return found;
}

int RecordReader::choice(const char* what, const std::string_view* first, const std::string_view* last)
{
    const std::string_view given = word(what);
    if (const auto found = std::find(first, last, given); found != last)
        return int(found - first);
    QStringList choices;
    std::transform(first, last, std::back_inserter(choices), shown);
    refuse(QString("%1 must be one of %2, not %3").arg(what, choices.join(", "), shown(given)));
}

void RecordReader::refuse(const QString& reason) const
{
    const QString line = QString::number(std::max(mLine, 1));
    // Whatever is wrong with half a line, that the rest is missing is what the user needs to know.
    const bool isHalfLine = mLacksLineBreak && mKeyword != "end";
    throw ReadFailure{QOR_ERR_FORMAT, QString("%1, line %2: %3").arg(mPath, line, isHalfLine ? cutShort : reason)};
}

void RecordReader::refuseKeyword() const
{
    refuse(QString("%1 is no keyword that may stand here").arg(shown(mKeyword)));
}

RecordWriter::RecordWriter(std::string_view kind)
    : mContent(kind.data(), qsizetype(kind.size()))
{
    addWord(formatVersion);
}

int RecordWriter::save(const QString& path)
{
    // Lines begin with their line break instead of ending with it, so the last one is closed here.
    // The ending goes into the collected content itself, so a writer is saved once.
    return writeFile(path, mContent.append("\nend\n"));
}

void RecordWriter::addWord(int number)
{
    // The longest int, -2147483648, takes 11 characters, and std::to_chars adds no terminating
    // zero.
    char digits[12];
    addWord(std::string_view(digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr));
}

void RecordWriter::addWord(QPoint point)
{
    add(point.x(), point.y());
}

// Written as it is, so this is for words that need no quotation marks.
void RecordWriter::addWord(std::string_view word)
{
    mContent.append(' ').append(word.data(), qsizetype(word.size()));
}

void RecordWriter::addWord(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // An empty text is quoted as well, or its word would vanish from the line. Backslashes are
    // doubled before the other replacements add their own, so a b\c becomes "a b\\c". Without
    // quotation marks a backslash stays single, as word() then takes it literally.
    if (bytes.isEmpty() || std::ranges::any_of(bytes, [](char c) { return isBlank(c) || c == '\n' || c == '"'; }))
        bytes = '"' + bytes.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n") + '"';
    mContent.append(' ').append(bytes);
}

} // namespace host
