#pragma once

// The lines of a job's text files: a keyword and its words. docs/job-format.md has the rules.

#include <QFile>

#include <array>
#include <string_view>
#include <unordered_map>

namespace host {

/// Numbers by the words that name them, found without making a string of the word.
struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>()(word); }
};
using WordNumbers = std::unordered_map<std::string, int, WordHash, std::equal_to<>>;

/// A word's text as the file has it. A byte-order mark in front is the first character of the word.
QString wordText(std::string_view word);

/// What makes a file unusable. Thrown while it is read, and turned into a status by whoever began the reading.
struct ReadFailure {
    int status;
    QString cause;
};

/// Reads a file from its first line, "KIND 1", to its last, "end", holding only a piece of it at a time.
/// Every operation throws ReadFailure, with the file and the line in its cause.
class RecordReader {
public:
    RecordReader(const QString& path, std::string_view kind);

    /// Moves to the next line, which is an error while words of this one are left. False at the line "end".
    bool next();
    std::string_view keyword() const { return mKeyword; }
    bool hasWord() const { return !mRest.empty(); }

    // These take the line's next word. `what` names it in a message.

    /// Valid until the next word is taken.
    std::string_view word(const char* what);
    QString text(const char* what);
    /// A text that may become part of a path.
    QString plainName(const char* what);
    int number(const char* what, int minimum, int maximum);
    /// An index into something of that size.
    int index(const char* what, std::size_t size);

    /// The place of the word in a list.
    template <std::size_t Count>
    int choice(const char* what, const std::array<std::string_view, Count>& choices)
    {
        return choice(what, choices.data(), choices.data() + Count);
    }

    [[noreturn]] void refuse(const QString& reason) const;
    [[noreturn]] void refuseKeyword() const;

private:
    bool nextFilledLine();
    bool nextLine();
    void skipBlanks();
    std::string_view quotedWord();
    int choice(const char* what, const std::string_view* first, const std::string_view* last);

    QString mPath;
    QFile mFile;
    QByteArray mBuffer;
    qsizetype mPosition = 0; ///< of the next line in the buffer
    int mLine = 0;
    bool mLacksLineBreak = false;
    std::string mKeyword;
    std::string_view mRest; ///< of the line, without blanks in front
    std::string mUnquoted;
};

/// Collects the lines of a file that RecordReader reads.
class RecordWriter {
public:
    explicit RecordWriter(std::string_view kind);

    /// Begins a line.
    template <class... Words>
    void line(std::string_view keyword, const Words&... words)
    {
        mContent.append('\n').append(keyword.data(), qsizetype(keyword.size()));
        add(words...);
    }

    /// Continues the line.
    template <class... Words>
    void add(const Words&... words)
    {
        (addWord(words), ...);
    }

    /// Ends the file and replaces the one at the path in one step.
    int save(const QString& path);

private:
    void addWord(int number);
    void addWord(QPoint point);
    void addWord(std::string_view word);
    void addWord(const char* word) { addWord(std::string_view(word)); }
    void addWord(const QString& text);

    QByteArray mContent;
};

} // namespace host
