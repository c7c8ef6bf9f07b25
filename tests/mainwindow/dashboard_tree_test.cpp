/*
 * Drives the dashboard's pages through their tabs, boxes, menus and layer table, and compares what
 * the result tree then shows with what the sample job's own data says it should show. The two
 * sides meet as key sets: treeResultSet() reads the tree on screen, and areaResults() picks the
 * expected results by a predicate. Sets say nothing of order or expansion, so expectOrdered() and
 * expandedRows() check those on the rows themselves. The window must be open before a page is
 * used, and the helpers act on the page on screen, so a change of tabs decides what the calls
 * after it mean. The tests count on browse() to leave a page with all severities showing, while
 * openTab() may leave it narrower.
 */
#include "ovx/browser/ovx_ovxdb.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_resviewproxy.h"
#include "tests/mainwindow/browsing.h"

#include <QtWidgets>

namespace {

using testing::IsEmpty;

// Keeps the order of the box, so comparing two lists checks the order of the entries as well as
// their names.
QStringList entries(const QComboBox& box)
{
    QStringList texts;
    for (int index = 0; index < box.count(); ++index)
        texts << box.itemText(index);
    return texts;
}

struct ResultTrees : Browsing {
    // Compares each row with its next sibling only, which is enough because the order is
    // transitive: for A, B, C it checks A with B and B with C. Equal neighbours pass. A failed
    // ASSERT leaves this helper but not the test that called it.
    void expectOrdered(bool alphabetically)
    {
        // displayText() belongs to the proxy and not to Qt's model interface, hence the cast. It
        // is unchecked, so the tree's model has to be this proxy.
        const auto* model = static_cast<const ResViewProxyModel*>(tree().model());
        for (const QModelIndex& row : rows()) {
            // Past the last sibling the index is invalid, which ends the comparison for that
            // parent; rows of different parents are never compared.
            const QModelIndex next = row.siblingAtRow(row.row() + 1);
            if (!next.isValid())
                continue;
            if (alphabetically)
                ASSERT_LE(model->displayText(row).toString(), model->displayText(next).toString());
            else
                ASSERT_GE(row.data(DataModel::SortKeyRole).toString(), next.data(DataModel::SortKeyRole).toString());
        }
    }

    // Names rows by their tooltips and not by model indexes, since indexes do not survive a
    // rebuilt tree. Lists taken before and after a change of views can therefore be compared.
    QStringList expandedRows() const
    {
        QStringList labels;
        const QTreeView& view = tree();
        for (const QModelIndex& row : rows()) {
            if (view.isExpanded(row))
                labels << row.data(DataModel::ToolTipRole).toString();
        }
        return labels;
    }

    // A result is on a net if one of its features is, so a result between two nets is on both.
    // Elements that are not features give -1, as do features without a net, and the test for 0
    // comes before the list of nets is indexed. The lookup goes through step, which must be the
    // step that the window shows.
    bool isOnNet(const JobResult& result, const QString& net) const
    {
        return std::ranges::any_of(result.value.elements, [&](const host::Element& element) {
            const int index =
                element.kind == host::Element::Feature ? step->feature({element.layer, element.index}).net : -1;
            return index >= 0 && step->cadNetlist->nets[index].name == net;
        });
    }
};

// Severity 0 is the one that entry 0 of the severity box leaves on its own; entry 3 lets all of
// them through.
bool isRed(const JobResult& result)
{
    return result.state.severity == 0;
}

TEST_F(ResultTrees, EveryViewOfEveryAreaShowsFiltersAndOrders)
{
    const QStringList parts{"Classic", "Category", "Package", "RefDes", "Component type", "Part number"};
    // The views of each area in the order of its box. The first one is where the page starts,
    // which matters for the order expected below.
    const QList<std::pair<QString, QStringList>> areas{
        {"Etch", {"Classic", "Category", "Padstack", "Net", "RefDes"}},
        {"Solder", {"Classic", "Category", "Padstack", "Net", "Package", "Component type"}},
        {"Mechanical", {"Classic", "Category", "Padstack", "Net"}},
        {"Component Placement", parts},
        {"Quality", {"Classic", "Category", "Padstack", "Package", "RefDes"}},
        {"Process Setup", parts},
        {"Handling", parts},
        {"Netlist", {"Net", "Classic", "Category"}},
        {"Other", {"Classic", "Category"}},
    };
    open();
    for (const auto& [area, views] : areas) {
        browse(area);
        ASSERT_EQ(entries(find<QComboBox>("viewComboBox")), views);
        const KeySet all = areaResults();
        const KeySet red = areaResults(isRed);
        // An area with red results only would look the same before and after the filter for
        // severity 0. The check rules that out for all areas but Netlist.
        EXPECT_TRUE(area == "Netlist" || all.size() > red.size()) << qPrintable(area);

        for (const QString& view : views) {
            SCOPED_TRACE(qPrintable(area + ", " + view));
            // Each view takes over the severity and order that were chosen under the one before.
            choose("viewComboBox", view);
            EXPECT_EQ(treeResultSet(), all);
            // A page starts by weight, so the first view is ordered that way. The later views take
            // over the alphabetical order that the end of the previous round chose.
            expectOrdered(/*alphabetically=*/view != views.first());
            choose("orderComboBox", "by Weight");
            expectOrdered(false);
            choose("severityComboBox", 0);
            EXPECT_EQ(treeResultSet(), red);
            // The order has to outlast a change of severity, so it is checked again on the
            // narrowed tree.
            expectOrdered(false);
            choose("orderComboBox", "Alphabetically");
            // Widened after the order was changed, so the returning rows must be sorted in by the
            // new order. It also leaves severity 3 for the next view, which is compared with all
            // results.
            choose("severityComboBox", 3);
            expectOrdered(true);
        }
    }
}

TEST_F(ResultTrees, RevisionModesTellNewUnsolvedAndSolvedResultsApart)
{
    // The expected results come from step, so it has to point at the revision step before that
    // step is opened.
    step = &sampleJob.revisionStep();
    open(*step);
    for (const char* area : {"Etch", "Layer Compare"}) {
        browse(area);
        EXPECT_EQ(treeResultSet(), areaResults());
        EXPECT_FALSE(areaResults().empty());
    }
    openTab("Etch");
    using enum host::MeasuredValue::Revision;
    // Pairs the name in the box with the value in the data, which differ for one of them:
    // "Unsolved" selects the results marked Old.
    for (const auto& mode : {std::pair{"New", New}, {"Unsolved", Old}, {"Solved", Solved}}) {
        choose("revCmpModeComboBox", mode.first);
        EXPECT_EQ(treeResultSet(), areaResults([&](auto& result) { return result.value.revision == mode.second; }));
        EXPECT_FALSE(treeResults().isEmpty()) << mode.first;
    }
}

TEST_F(ResultTrees, NamesAndFlagsNarrowTheTreeUntilTheFilterIsReset)
{
    open();
    openTab("Etch");
    // Taken before the severity is widened, because the reset at the end is expected to bring back
    // the page's first severity along with the names and flags.
    const KeySet atFirst = treeResultSet();
    choose("severityComboBox", 3);
    choose("filterComboBox", "Net");

    // The brackets belong to the name. Read as a wildcard set, D[0] would match "D0" and miss this
    // net.
    choose("filterValueComboBox", "D[0]");
    EXPECT_EQ(treeResultSet(), areaResults([&](auto& result) { return isOnNet(result, "D[0]"); }));
    auto& value = find<QComboBox>("filterValueComboBox");
    // Selecting the old text makes the typing replace it. The box is expected to drop the hyphen,
    // so "*re-set" arrives as "*reset", where the star covers whatever comes before "reset".
    value.lineEdit()->selectAll();
    QTest::keyClicks(&value, "*re-set");
    EXPECT_EQ(value.currentText(), "*reset");
    const KeySet onNet = areaResults([&](auto& result) { return isOnNet(result, sample::brokenNet); });
    EXPECT_EQ(treeResultSet(), onNet);

    // Each entity type has its own pattern.
    choose("filterComboBox", "RefDes");
    // RefDes has no pattern yet, so all results return; switching back to Net must find its
    // pattern still in force.
    EXPECT_EQ(treeResultSet(), areaResults());
    choose("filterComboBox", "Net");
    ASSERT_EQ(treeResultSet(), onNet);

    clickRow(largestLeaf());
    click("actionNext");
    // Stepping to a result marks it as viewed, so this one is what the flag filters below should
    // leave.
    const KeySet seen = toSet({dashboard().currentMeasIndex()});
    // Entry 1 asks for results without the flag and entry 0 for those with it, as the tooltip
    // spells out. The conditions add up, so a third one that no remaining result meets empties the
    // tree.
    filterByFlag("ignoredFilterItem", 1);
    filterByFlag("viewedFilterItem", 0);
    EXPECT_EQ(treeResultSet(), seen);
    EXPECT_EQ(find("filterFlagsPushButton").toolTip(), "Viewed; Not ignored");
    filterByFlag("toBeFixedFilterItem", 0);
    EXPECT_THAT(treeResults(), IsEmpty());

    click("clearFilterToolButton");
    EXPECT_EQ(treeResultSet(), atFirst);
    EXPECT_EQ(value.currentText(), "");
    EXPECT_EQ(find("filterFlagsPushButton").toolTip(), "");
}

TEST_F(ResultTrees, TheValueBoxListsNamesAsTheResultsBroughtThemWhicheverViewsWereShown)
{
    using enum AssessmentArea::AssessmentAreaType;
    const auto clickTab = [&](const QString& text) {
        // Only a direct child is wanted, so that a tab widget deeper inside a page is not taken
        // for the dashboard's own.
        QTabBar* bar = dashboard().findChild<QTabWidget*>("tabWidget", Qt::FindDirectChildrenOnly)->tabBar();
        int tab = 0;
        while (tab < bar->count() && bar->tabText(tab) != text)
            ++tab;
        // An unknown text leaves tab equal to the count, and the first half of the condition stops
        // there. The second half makes sure that the tab's centre is in sight, since a click
        // outside the bar would reach nothing.
        ASSERT_TRUE(tab < bar->count() && bar->rect().contains(bar->tabRect(tab).center())) << text.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        settle();
        ASSERT_EQ(bar->currentIndex(), tab);
    };
    // The names that the box of the Etch tab lists, after the entity's views of other tabs were shown.
    const auto listed = [&](const QString& entity, const QStringList& shownFirst) {
        for (const QString& area : shownFirst) {
            clickTab(area);
            choose("viewComboBox", entity);
        }
        clickTab("Etch");
        choose("filterComboBox", entity);
        return entries(find<QComboBox>("filterValueComboBox"));
    };
    // Each name where a result first brings it, the first feature's before the second's; a result without one
    // brings "None". The checklists load from the last one to the first.
    const auto broughtByResults = [&](ItemDataType type, const std::set<AssessmentArea::AssessmentAreaType>& areas) {
        const QList<JobResult> results = jobResults();
        QStringList names;
        // Goes through all results once for each checklist, so names are grouped by checklist in
        // loading order and keep the order of the results within it.
        for (auto checklist = step->checklists.crbegin(); checklist != step->checklists.crend(); ++checklist) {
            for (const JobResult& result : results) {
                if (result.key.chkid != (*checklist)->id
                    || !areas.contains(
                        AaManager::instance()->areaTypeOfAction(result.action, ":" + result.category + ";")))
                    continue;
                // The call fills in the location and flags as well, but only the two names are
                // used here.
                QPoint location;
                bool flags[6];
                QStringView first;
                QStringView second;
                window().getMeasFilterInfo(&result.key, location, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4],
                                           &flags[5], type, first, second);
                // An empty view means no name, so "A" and "" give just "A", while two empty ones
                // give "None". The names are copied to strings because a QStringView does not own
                // its text.
                QStringList brought;
                for (const QStringView name : {first, second}) {
                    if (!name.isEmpty())
                        brought << name.toString();
                }
                for (const QString& name : brought.isEmpty() ? QStringList{"None"} : brought) {
                    // Only the first appearance counts, so the list has no duplicates and its
                    // order is part of what is compared.
                    if (!names.contains(name))
                        names << name;
                }
            }
        }
        return names;
    };

    // The areas are those whose tabs offer the entity's view.
    const struct {
        const char* entity;
        ItemDataType type;
        std::set<AssessmentArea::AssessmentAreaType> areas;
        // The tabs visited before Etch differ between the two openings, so a list that depended on
        // the route would fail in one of them.
        QStringList shownFirst;
        QStringList shownFirstOnReopening;
    } cases[] = {
        {"Net", ItemDataType::Net, {Etch, Solder, Mechanical, Netlist}, {"Mechanical", "Etch"}, {"Solder"}},
        {"RefDes",
         ItemDataType::RefDes,
         {Etch, ComponentPlacement, Quality, ProcessSetup, Handling},
         {"Quality", "Etch"},
         {"Component Placement"}},
    };
    open();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.entity);
        const QStringList expected = broughtByResults(each.type, each.areas);
        // A list of one or two names could be in the right order by chance.
        ASSERT_GT(expected.size(), 10);
        EXPECT_EQ(listed(each.entity, each.shownFirst), expected);
    }
    reopen();
    step = &sampleJob.step(); // read anew
    for (const auto& each : cases) {
        SCOPED_TRACE(each.entity);
        // Worked out afresh and not kept from above, since both the window and the step it reads
        // are new by now.
        EXPECT_EQ(listed(each.entity, each.shownFirstOnReopening), broughtByResults(each.type, each.areas));
    }
}

TEST_F(ResultTrees, AfterAReloadEveryTreeAgreesWithItsBar)
{
    open();
    // Etch is visited last, so it is on screen during the reload and Solder is not; both kinds of
    // page are checked afterwards.
    for (const char* area : {"Solder", "Etch"}) {
        browse(area);
        choose("viewComboBox", "Net");
        choose("orderComboBox", "Alphabetically");
    }
    window().loadAllResults();

    for (const char* area : {"Etch", "Solder"}) {
        openTab(area);
        // The reload is expected to take back the widest severity that browse() had set, so the
        // bar is asked which one holds now. Entry 1, for example, must show severities 0 and 1.
        const int severity = find<QComboBox>("severityComboBox").currentIndex();
        EXPECT_LT(severity, 3);
        EXPECT_EQ(treeResultSet(), areaResults([&](auto& result) { return result.state.severity <= severity; }));
        // The Net view and the alphabetical order, unlike the severity, have to survive the
        // reload.
        EXPECT_THAT(rows().first().data(DataModel::ToolTipRole).toString(), Holds("Net: "));
        expectOrdered(true);
    }
}

TEST_F(ResultTrees, TheLayerTableFiltersEveryViewUntilTheTabChanges)
{
    open();
    browse("Etch");
    const QString layer = jobResult(treeResults().first()).layer;
    // A click in column 0 unchecks the layer, so only results of other layers may remain.
    clickLayerCell(layer, 0);
    const KeySet elsewhere = areaResults([&](auto& result) { return result.layer != layer; });
    EXPECT_EQ(treeResultSet(), elsewhere);
    choose("viewComboBox", "Category");
    EXPECT_EQ(treeResultSet(), elsewhere);

    trigger("actionFilterOutAllLayers");
    EXPECT_THAT(treeResults(), IsEmpty());
    // Leaving the tab and returning drops the layer filter, even one that hid all layers.
    openTab("Solder");
    openTab("Etch");
    EXPECT_EQ(treeResultSet(), areaResults());
}

// The window has no severity menu of its own, but a severity it asks for reaches the page on screen.
TEST_F(ResultTrees, ASeverityThatTheWindowAsksForNarrowsOnlyThePageOnScreen)
{
    open();
    // Solder is widened first, so a severity that wrongly reached pages off screen would show
    // there at the end.
    browse("Solder");
    browse("Etch");
    // Emits the window's own signal, which is all the dashboard gets to react to.
    emit window().severityChanged(0);
    EXPECT_EQ(find<QComboBox>("severityComboBox").currentIndex(), 0);
    EXPECT_EQ(treeResultSet(), areaResults(isRed));

    openTab("Solder");
    EXPECT_EQ(treeResultSet(), areaResults());
}

TEST_F(ResultTrees, TheBoardsFilterAreaHoldsOnEveryPageUntilItIsCleared)
{
    open();
    browse("Etch");
    QRect half = step->profile.front().boundingRect();
    // setWidth() keeps the left edge, so this is the left half: a board from 0 with width 100
    // gives 0 to 49. contains() counts the edges in.
    half.setWidth(half.width() / 2);
    const auto inHalf = [&](const JobResult& result) { return half.contains(result.value.location()); };

    window().areaFilterSelected(half.left(), half.top(), half.right(), half.bottom());
    choose("viewComboBox", "Net");
    EXPECT_EQ(treeResultSet(), areaResults(inHalf));
    // Shows that the area does leave something out; otherwise the comparison above would hold
    // without any filter.
    EXPECT_NE(treeResultSet(), areaResults());
    // Solder was not on screen when the area was picked, yet it must obey it.
    browse("Solder");
    EXPECT_EQ(treeResultSet(), areaResults(inHalf));

    click("actionClear_area_filter");
    openTab("Etch");
    EXPECT_EQ(treeResultSet(), areaResults());
}

TEST_F(ResultTrees, EachViewKeepsItsExpansionAndCurrentRow)
{
    open();
    openTab("Etch");
    // At first all rows that are not leaves are expanded.
    EXPECT_EQ(expandedRows().size(), rows().size() - leaves().size());
    choose("severityComboBox", 3);
    clickRow(leaves().first());
    // Makes the expansion differ from the one a fresh tree starts with, so that a tree merely
    // rebuilt would not pass for one restored.
    tree().collapse(leaves().last().parent());
    const QStringList expanded = expandedRows();
    const QString path = dashboard().currentNodePath();
    EXPECT_TRUE(path.contains(QRegularExpression("^Checklist: .+ -> Action: .+ -> Category: .+$"))) << qPrintable(path);

    choose("viewComboBox", "Net");
    // Another view has its own state: as many rows are expanded as there are at the top level, and
    // no row is current yet. Collapsing and expanding all here must not reach the Classic view.
    EXPECT_EQ(expandedRows().size(), tree().model()->rowCount());
    EXPECT_EQ(dashboard().currentNodePath(), "");
    trigger("actionCollapse_All");
    EXPECT_THAT(expandedRows(), IsEmpty());
    trigger("actionExpand_All");
    EXPECT_EQ(expandedRows().size(), tree().model()->rowCount());

    choose("viewComboBox", "Classic");
    // A new severity on top of the change of views makes the tree filter again, and the expansion
    // must outlast that too.
    choose("severityComboBox", 2);
    EXPECT_EQ(expandedRows(), expanded);
    EXPECT_EQ(dashboard().currentNodePath(), path);
}

TEST_F(ResultTrees, AClassifiedCategoryAfterAFlatOneKeepsItsExpansion)
{
    open();
    browse("Etch");
    // Categories list their results flat at first, so the first category of the action has no expander.
    const QModelIndexList all = rows();
    // The action needs at least two categories, so that a flat one comes before the one classified
    // below.
    const auto action = std::ranges::find_if(all, [](const QModelIndex& row) {
        return row.data(DataModel::ItemDataTypeRole).value<ItemDataType>() == ItemDataType::Action
            && row.model()->rowCount(row) > 1;
    });
    ASSERT_NE(action, all.end());
    clickRow(action->model()->index(1, 0, *action));
    trigger("actionToggle_feature_classification");
    // Asked of the tree again after the toggle, which gives the category rows of its own and may
    // have replaced the index used for the click.
    const QModelIndex category = tree().currentIndex();
    ASSERT_TRUE(tree().model()->hasChildren(category));
    tree().expand(category);
    const QStringList expanded = expandedRows();

    // Going to another view and back makes the tree restore its expansion, where the flat category
    // in front must not shift or stop it.
    choose("viewComboBox", "Net");
    choose("viewComboBox", "Classic");
    EXPECT_EQ(expandedRows(), expanded);
    EXPECT_TRUE(tree().isExpanded(tree().currentIndex()));
}

TEST_F(ResultTrees, OnlyACategoryTogglesItsFeatureClassification)
{
    open();
    browse("Etch");
    QMenu* menu = find<QPushButton>("resultPushButton").menu();
    const QAction& toggle = action("actionToggle_feature_classification");
    // popup() returns at once, unlike exec(), and the menu has to be shown for its entries to have
    // a geometry to click. The click goes to the first entry, so the toggle must stay first in
    // this menu.
    const auto clickToggle = [&] {
        menu->popup({});
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
        menu->close();
    };

    // The first row of this view is a checklist and not a category, so the toggle has to be
    // disabled there.
    clickRow(rows().first());
    clickToggle();
    EXPECT_FALSE(toggle.isEnabled());

    clickRow(largestLeaf());
    // Kept as a set because the toggle regroups the results by layer and so may change their
    // order, but must not lose or add one.
    const KeySet results = toSet(treeResults(tree().currentIndex()));
    clickToggle();
    const QModelIndex category = tree().currentIndex();
    EXPECT_FALSE(tree().isExpanded(category));
    EXPECT_THAT(rows(category).at(0).data(DataModel::ToolTipRole).toString(), Holds("Layer: "));
    EXPECT_EQ(toSet(treeResults(category)), results);

    // Toggling back from an expanded category must leave it flat, with no rows below it.
    tree().expand(category);
    clickToggle();
    EXPECT_THAT(rows(tree().currentIndex()), IsEmpty());
}

} // namespace
