/*
 * Writes rule models into the home folder, builds two steps in memory with the same fixed values,
 * and saves the job. Tests then add checklists to the first step and compare outcomes through
 * grades() and tags(), which turn result states into short strings. The positions in those strings
 * follow the order in measuredValues(), so a change there shifts what tests expect.
 */
#include "tests/support/small_job.h"

#include "host/src/editor/editor_access.h"
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/failure.h"
#include "tests/support/support.h"

namespace {

constexpr int mil = QOR_PIXELS_PER_MIL;

constexpr auto offeredActions = R"(
action spacing title="Spacing checks" models=standard;strict
action silk title="Silk checks" models=standard
action plain title=Plain models=standard
)";

// pad_to_pad takes its first limit from the parameter least, 4mil by default, where strictSpacing
// has a fixed one.
constexpr auto standardSpacing = R"(
parameter pp_layer layers value=* label=Layers
parameter least length value=4mil min=1mil max=20mil label="Least spacing"
parameter note text value=""
range pad_to_pad ascending least 6mil 8mil
range stub_length descending 100mil 50mil
)";

constexpr auto strictSpacing = R"(
parameter pp_layer layers value=*
range pad_to_pad ascending 8mil
range stub_length off
)";

constexpr auto standardSilk = R"(
parameter pp_side set choices=Top;Bottom value=Top;Bottom
range pad_to_pad yellow
)";

void need(int status)
{
    if (status != 0)
        throw std::runtime_error(host::statusMessage(status).toStdString());
}

std::shared_ptr<host::MeasuredAction> measuredValues(const QString& action)
{
    auto measured = std::make_shared<host::MeasuredAction>();
    measured->name = action;
    // Each triple holds a layer's index, its first value and its number of values: {1, 4, 1} gives
    // l2 the one value at index 4, which is 3 mil. Values added or moved below need matching
    // triples.
    measured->categories = {{"pad_to_pad", "Pad to pad", "spacing", {{0, 0, 4}, {1, 4, 1}, {2, 5, 1}}},
                            {"stub_length", "Stub length", "length", {{0, 6, 1}}}};
    const std::array<int, 3> values[] = {{2, 100, 100}, {4, 200, 200}, {7, 300, 300}, {9, 400, 400},
                                         {3, 500, 100}, {5, 900, 900}, {50, 100, 500}};
    for (const auto& [value, x, y] : values)
        measured->values.push_back({value * mil, QPoint(x, y) * mil, QPoint(x, y) * mil, {}});
    return measured;
}

void fill(host::Step& step)
{
    // The slanted edge runs where x + y is 1000 mil, so 500, 100 with a sum of 600 lies inside and
    // 900, 900 with 1800 outside.
    step.profile = {QPolygon({{0, 0}, {1000 * mil, 0}, {0, 1000 * mil}})};
    for (const auto& [name, side] :
         {std::pair{"top", LAYER_SIDE_TOP}, {"l2", LAYER_SIDE_NONE}, {"bottom", LAYER_SIDE_BOTTOM}})
        step.layers.emplace_back(std::make_unique<host::Layer>(step.id, name))->side = side;
    for (const char* action : {"spacing", "silk"})
        step.measured[action] = measuredValues(action);
}

} // namespace

SmallJob::SmallJob()
    : mJob(std::make_unique<host::Job>("small", test::scratchPath("small")))
{
    test::writeFile(modelPath("actions.txt"), offeredActions);
    test::writeFile(modelPath("spacing/standard.erf"), standardSpacing);
    test::writeFile(modelPath("spacing/strict.erf"), strictSpacing);
    test::writeFile(modelPath("silk/standard.erf"), standardSilk);
    test::writeFile(modelPath("plain/standard.erf"), "variable process ordinary");
    host::homeSubFolder("library/checklists");

    for (const char* name : {"pcb", "panel"})
        fill(host::addStep(*mJob, name));
    need(host::writeJob(*mJob));
}

SmallJob::~SmallJob()
{
    // Runs before mJob is destroyed, so editors close while their steps still exist.
    host::closeAllEditors();
}

host::Checklist& SmallJob::checklist(const QString& name) const
{
    host::Checklist* found = host::findChecklist(step(), name);
    if (!found)
        throw std::runtime_error("no checklist " + name.toStdString());
    return *found;
}

host::Checklist& SmallJob::add(const QString& name, const QStringList& actions) const
{
    host::Checklist& added = host::addChecklist(step(), name);
    for (const QString& action : actions)
        need(host::addAction(added, action));
    return added;
}

int SmallJob::editor() const
{
    int edtNum = -1;
    need(edt__gpage_show_stp(step().id, /*hidden=*/true, &edtNum));
    return edtNum;
}

void SmallJob::reopen()
{
    // Copied first, because the name goes with the job that reset() deletes.
    const QString folder = mJob->folder;
    host::closeAllEditors();
    mJob.reset();
    need(host::readJob(folder, &mJob));
}

QString SmallJob::modelPath(const QString& name)
{
    return host::homeFolder() + "/models/" + name;
}

QString grades(const host::Checklist& checklist, int actionIndex)
{
    QString letters;
    // Severity runs from -1 to 3, and adding 1 makes it an index: -1 gives -, 0 gives R and 3
    // gives B.
    for (const host::ResultState& state : checklist.actions.at(actionIndex).results.states)
        letters += QLatin1Char("-RYGB"[state.severity + 1]);
    return letters;
}

QString tags(const host::Checklist& checklist, int actionIndex)
{
    QString digits;
    // Base 16 keeps the string aligned with the values as long as tags stays below 16: 10 adds a,
    // but 16 would add two characters.
    for (const host::ResultState& state : checklist.actions.at(actionIndex).results.states)
        digits += QString::number(state.tags, 16);
    return digits;
}
