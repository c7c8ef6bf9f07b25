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
    for (const QChar c : QStringView(u"/\\,;=")) {
        if (name.contains(c))
            return translated(4, "A checklist name cannot hold the character \"%1\".").arg(c);
    }
    return {};
}

bool isCommandValue(const QString& text)
{
    return !text.contains(u',') && !holdsControlCharacter(text);
}

int sendCommand(const QString& line, int tooLongStatus, int edtNum)
{
    OVX_REQUIRE(line.toUtf8().size() <= QOR_MAX_COMMAND_LENGTH, tooLongStatus);
    return OVX_LOG_IF_FAILED(qor__line_act(line, edtNum));
}

} // namespace ovx
