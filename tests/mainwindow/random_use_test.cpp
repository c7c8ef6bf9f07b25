// Counts are kept up step by step. After any sequence of steps they must be those that a fresh load arrives at.

#include "ovx/data/ovx_resviewproxy.h"
#include "tests/mainwindow/browsing.h"

#include <QComboBox>
#include <QRandomGenerator>
#include <QTreeView>

namespace {

constexpr std::array tabs{"Etch", "Solder", "Component Placement"};

// The parameter is the seed of the generator below. One seed gives one sequence of numbers, so a
// failing run can be repeated by its parameter.
struct RandomUse : Browsing, testing::WithParamInterface<int> {
    // Takes arrays and containers alike. They must not be empty, since bounded(n) picks from 0 to
    // n - 1 and the result is dereferenced.
    template <class Choices>
    auto oneOf(const Choices& choices)
    {
        return *(std::begin(choices) + random.bounded(int(std::size(choices))));
    }
    // A braced list gives the template nothing to deduce its type from, so it needs this overload.
    // The explicit template argument leads to the template; without it the function would call
    // itself.
    const char* oneOf(std::initializer_list<const char*> names) { return oneOf<decltype(names)>(names); }

    void chooseAny(const char* box) { choose(box, random.bounded(find<QComboBox>(box).count())); }

    void attempt(const char* actionName) const
    {
        if (action(actionName).isEnabled())
            trigger(actionName);
    }

    /// Selects a row, and sometimes a result of it.
    void selectAny()
    {
        // A filter may have left no rows, and oneOf() needs at least one.
        if (const QModelIndexList all = rows(); !all.isEmpty())
            clickRow(oneOf(all));
        if (random.bounded(2))
            attempt(oneOf({"actionFirst", "actionNext", "actionLast"}));
    }

    void takeAStep()
    {
        // The ten steps are equally likely. "actionAdd_to_Report" is in two of them with a chance
        // of one half each, so it comes up in 1/20 + 1/20, a tenth of all steps, where it is
        // enabled.
        const std::function<void()> steps[] = {
            [&] { openTab(oneOf(tabs)); },
            [&] { chooseAny("viewComboBox"); },
            [&] {
                chooseAny(oneOf({"severityComboBox", "orderComboBox"}));
            },
            [&] {
                const char* item = oneOf({"viewedFilterItem", "reportedFilterItem", "ignoredFilterItem"});
                filterByFlag(item, /*entry=*/random.bounded(4) > 0);
            },
            [&] { click("clearFilterToolButton"); },
            [&] {
                attempt(oneOf({"actionSetViewed", "actionTo_be_Fixed", "actionIgnore_Result"}));
            },
            [&] {
                attempt(oneOf({"actionSet_as_viewed", "actionSet_as_Unviewed", "actionSet_as_ignored"}));
            },
            [&] {
                attempt(oneOf({"actionAdd_to_Report", "actionReport_all"}));
            },
            [&] {
                attempt(oneOf({"actionAdd_to_Report", "actionAdd_Measurement_to_Report"}));
            },
            [&] {
                attempt(oneOf({"actionRemove_from_Report", "actionRemove_Measurement_from_Report"}));
            },
        };
        selectAny();
        oneOf(steps)();
    }

    void runOrReload()
    {
        if (random.bounded(2)) {
            trigger(oneOf({"runGloballyAction", "runOnProfileAction"}));
            trigger(oneOf({sample::fabricationChecklist, sample::assemblyChecklist}));
        } else {
            window().reloadChecklists(sample::assemblyChecklist);
            // A step between the two reloads works on a window in which one checklist was loaded
            // afresh and the others were not.
            takeAStep();
            window().reloadAllResults();
        }
    }

    struct Shown {
        QStringList summary;
        QList<QImage> summaryBars;
        QStringList rows;
        QByteArray report;
    };

    Shown shown() const
    {
        Shown state;
        openTab("Summary");
        state.summary = summaryTexts();
        for (const char* bar : {"etchGraphicsView", "solderGraphicsView", "compPlaceGraphicsView"})
            state.summaryBars << find(bar).grab().toImage();
        for (const char* tab : tabs) {
            openTab(tab);
            click("clearFilterToolButton");
            auto& views = find<QComboBox>("viewComboBox");
            // Counting down ends at view 0, so both calls of shown() leave the tabs in the same
            // view, whatever the random steps had chosen.
            for (int view = views.count() - 1; view >= 0; --view) {
                views.setCurrentIndex(view);
                const auto* model = static_cast<const ResViewProxyModel*>(tree().model());
                for (const QModelIndex& each : rows()) {
                    state.rows << QString("%1, %2: %3, %4 reported")
                                      .arg(tab, views.currentText(), each.data().toString())
                                      .arg(model->reportedCount(each));
                }
            }
        }
        // The order of the rows is not compared, as the random steps may have changed it through
        // the order box.
        state.rows.sort();
        state.report = window().report()->toXml();
        return state;
    }

    QRandomGenerator random{quint32(GetParam())};
};

TEST_P(RandomUse, LeavesCountsSummaryAndReportAsAFreshLoadHasThem)
{
    open({.tab = tabs[0]});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A load counts afresh, so most steps come after the last one.
        for (int step = 0; step < 35; ++step) {
            // The reload comes before step 5, so 30 of the 35 steps, 5 to 34, build on counts that
            // were only kept up.
            if (step == 5)
                runOrReload();
            takeAStep();
            ASSERT_EQ(window().report()->itemsByTag("Measurement").size(), tagged(MEAS_TAG_REPORTED)) << step;
        }
        // The state is taken before the save and the reopening. The save has to come between,
        // because the new window reads the report from its file.
        const Shown kept = shown();
        trigger("actionSave_Report");
        reopen();
        const Shown fresh = shown();

        EXPECT_EQ(kept.summary, fresh.summary);
        // Compared inside EXPECT_TRUE, so that a failure does not print the images.
        EXPECT_TRUE(kept.summaryBars == fresh.summaryBars);
        EXPECT_THAT(kept.rows, testing::ContainerEq(fresh.rows));
        EXPECT_EQ(kept.report, fresh.report);
    }
    // If no step had viewed or reported a result, the comparisons above would hold without proving
    // anything.
    EXPECT_GT(tagged(MEAS_TAG_VIEWED), 0);
    EXPECT_GT(tagged(MEAS_TAG_REPORTED), 0);
}

INSTANTIATE_TEST_SUITE_P(Seed, RandomUse, testing::Values(1, 2, 3));

} // namespace
