#pragma once

// The line syntax shared by rule models, the list of offered actions and checklist definitions (docs/erf-format.md).

#include <QMap>
#include <QStringList>

#include <functional>

namespace host {

struct Statement {
    QStringList words; ///< never empty; the first is the keyword
    QMap<QString, QString> options;

    bool is(const char* keyword, int wordCount) const { return words[0] == keyword && words.size() == wordCount; }
};

/// Thrown by a statement handler.
struct BadStatement {
    QString reason;
};

/// Hands over each statement of a text. The handler takes the options it knows out of it; one left over is an error.
/// A failure's cause names the source and the line.
int forEachStatement(const QByteArray& text, const QString& source, const std::function<void(Statement&)>& handler);

/// A text as one word or option value.
QString quoted(const QString& text);
/// The parts of a list joined with ";", trimmed, without empty ones.
QStringList listItems(const QString& list);

} // namespace host
