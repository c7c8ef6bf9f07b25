/*
 * Decides whether a name may be used and makes it fit for a message or a command line. A
 * checklist's name is tested once and can then stand unquoted in a command. Other names are tested
 * by isCommandValue and quoted by commandValue, which does not look for control characters itself.
 * The finished line goes out through sendCommand.
 */
#include "ovx/bridge/ovx_names.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_text.h"

#include <algorithm>

namespace ovx {

namespace {

constexpr Texts translated{"ovx_names"};

bool holdsControlCharacter(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

QString checklistNameProblem(const QString& name)
{
    if (name.isEmpty())
        return translated(1, "A checklist name cannot be empty.");
    if (name == "." || name == "..")
        return translated(2, "A checklist cannot be named \"%1\".").arg(name);
    // Its folder would be hidden, and the checklist never listed.
    if (name.startsWith(u'.'))
        return translated(5, "A checklist name cannot begin with a dot.");
    if (holdsControlCharacter(name))
        return translated(3, "A checklist name cannot hold tabs, line breaks or other control characters.");
    // The comma and the equals sign matter because ovx__proxy_run_checklist puts the name into its
    // lines unquoted: a name like "a,mode=b" would add a parameter.
    for (const QChar c : QStringView(u"/\\,;=")) {
        if (name.contains(c))
            return translated(4, "A checklist name cannot hold the character \"%1\".").arg(c);
    }
    return {};
}

QString isolated(const QString& name)
{
    // One such character anywhere is enough to wrap the name; "top-1" has none and comes back
    // unchanged.
    const bool turns = std::ranges::any_of(name, [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            return false;
        }
    });
    constexpr QChar firstStrongIsolate(0x2068);
    constexpr QChar popDirectionalIsolate(0x2069);
    return turns ? firstStrongIsolate + name + popDirectionalIsolate : name;
}

bool isCommandValue(const QString& text)
{
    return !holdsControlCharacter(text);
}

QString commandValue(const QString& text)
{
    if (!text.contains(u',') && !text.startsWith(u'"'))
        return text;
    QString escaped = text;
    // Backslashes are doubled first, otherwise those added before the quotes would be doubled too.
    // The value a,"b becomes "a,\"b" with its outer quotes.
    escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
    return '"' + escaped + '"';
}

int sendCommand(const QString& line, int tooLongStatus, int edtNum)
{
    // Measured in UTF-8 bytes, not in QString's units: "é" counts as two.
    OVX_REQUIRE(line.toUtf8().size() <= QOR_MAX_COMMAND_LENGTH, tooLongStatus);
    return OVX_LOG_IF_FAILED(qor__line_act(line, edtNum));
}

} // namespace ovx
