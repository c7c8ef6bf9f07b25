/*
 * Parses description lines into a two-level map, by action and then by category, and looks texts
 * up in it. Reading adds to what the map already holds, so a later line for the same action and
 * category replaces the earlier text.
 */
#include "ovx/mainwindow/ovx_descriptions.h"

#include "ovx/bridge/ovx_wildcard.h"

#include <QIODevice>
#include <QRegularExpression>

namespace {

constexpr auto versionLine = "category.default.version=8.2.1";
/// The rest of a longer line counts as the next line.
constexpr int maxLineLength = 4998;

QByteArray nextLine(QIODevice& file)
{
    return file.readLine(maxLineLength + 1); // counts a terminating zero
}

} // namespace

void CategoryDescriptions::read(QIODevice& file, bool latin1)
{
    // The action ends at the first dot, the category at the first "=" or space: "drill.size = Too
    // small" gives "drill", "size" and "Too small". The option lets the text keep its line end.
    static const QRegularExpression entry(R"(^([^.]*)\.([^= ]*)[= ]+([^= ].*))",
                                          QRegularExpression::DotMatchesEverythingOption);

    bool inHeader = true;
    QByteArray first = nextLine(file);
    // Some editors put a byte-order mark in front of UTF-8 text.
    if (first.startsWith("\xEF\xBB\xBF"))
        first.remove(0, 3);
    // A blank line still holds its line end, so only the end of the file or a failed read stops
    // the loop.
    for (QByteArray line = first; !line.isEmpty(); line = nextLine(file)) {
        if (inHeader) {
            // The version line itself is skipped too. A file without one adds nothing.
            inHeader = !line.startsWith(versionLine);
            continue;
        }
        const QRegularExpressionMatch match = entry.match(latin1 ? QString::fromLatin1(line) : QString::fromUtf8(line));
        if (match.hasMatch())
            mTexts[match.captured(1)][match.captured(2)] = match.captured(3);
    }
}

CategoryDescriptions::Entry CategoryDescriptions::find(const QString& action, const QString& category) const
{
    const QMap<QString, QString> texts = mTexts.value(action);
    // An exact name wins over patterns. Among patterns, the first match in the map's key order is
    // taken.
    if (category.contains('*') && !texts.contains(category)) {
        for (const auto& [pattern, text] : texts.asKeyValueRange()) {
            if (ovx::wildcardMatches(pattern, category))
                return {pattern, text};
        }
    }
    return {category, texts.value(category)};
}
