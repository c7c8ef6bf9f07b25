/*
 * Walks through results with the Space key, the navigation buttons and the arrow keys, and checks
 * that the result in hand, the counts in the labels and the marks on the board keep in step.
 * ResultWalk opens the window on the Etch page before a test body runs, and FilteredWalk repeats
 * one walk under several filters. Three lists matter: treeResults() gives what lies below a row,
 * shown() what the dashboard has in hand, which a histogram bar can narrow further, and current()
 * the one result reached. Space goes to the widget with the focus, so the tree must have it before
 * a walk goes on. Walking to a result marks it as viewed, which changes labels and filters alike.
 */
#include "ovx/browser/ovx_ovxdb.h"
#include "tests/mainwindow/browsing.h"

#include <QtWidgets>

namespace {

struct ResultWalk : Browsing {
    ResultWalk()
    {
        open();
        openTab("Etch");
    }

    meas_index_struc* current() const { return dashboard().currentMeasIndex(); }
    MeasKeys shown() const
    {
        MeasKeys keys;
        dashboard().shownMeasurements(&keys);
        return keys;
    }

    /// Every label counts the results below it, and those of them that the job has as viewed.
    void expectTrueLabels() const
    {
        // The flags are read from the job and not from the tree, so the labels are checked against
        // an independent count. Five results with two viewed must read " (5 / 2)".
        const KeySet viewed = areaResults(&JobResult::viewed);
        for (const QModelIndex& row : rows()) {
            const MeasKeys below = treeResults(row);
            const auto count = std::ranges::count_if(
                below, [&](meas_index_struc* key) { return viewed.contains(*toSet({key}).begin()); });
            ASSERT_THAT(row.data().toString(), Holds(QString(" (%1 / %2)").arg(below.size()).arg(count)));
        }
    }

    /// Pixels in a colour of a severity, which only the marks of results have, on the board and the overview.
    int markPixels() const
    {
        int count = 0;
        for (const char* pane : {"boardCanvas", "boardOverview"}) {
            const QImage picture = find(pane).grab().toImage();
            for (int y = 0; y < picture.height(); ++y) {
                // contains() adds 1 or 0. Only exact colours count, so a pixel blended with its
                // surroundings does not.
                for (int x = 0; x < picture.width(); ++x)
                    count += host::severityColours().contains(QColor(picture.pixel(x, y)));
            }
        }
        return count;
    }

    void clickTab(const QString& text) const
    {
        auto* tabs = dashboard().findChild<QTabWidget*>("tabWidget", Qt::FindDirectChildrenOnly);
        QTabBar* bar = tabs->tabBar();
        // An unknown text gives -1, whose rectangle is empty and never in sight, so the loop runs
        // out and the ASSERT below reports it.
        const int index = tabTexts().indexOf(text);
        // With the arrows of the bar until the tab is in sight.
        for (int click = 0; click < tabs->count() && !bar->rect().contains(bar->tabRect(index)); ++click) {
            // True if the tab lies off the start of the bar, as with a top of -40; then the up or
            // left arrow is pressed, otherwise the opposite one. Both directions are tested so
            // that it works for upright and level bars.
            const bool before = bar->tabRect(index).top() < 0 || bar->tabRect(index).left() < 0;
            for (QToolButton* arrow : bar->findChildren<QToolButton*>()) {
                if ((arrow->arrowType() == Qt::UpArrow || arrow->arrowType() == Qt::LeftArrow) == before)
                    QTest::mouseClick(arrow, Qt::LeftButton);
            }
        }
        ASSERT_TRUE(bar->rect().contains(bar->tabRect(index))) << qPrintable(text);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        settle();
    }

    QImage summaryPicture() const
    {
        // This leaves the summary on screen, so a caller has to open its own page again
        // afterwards.
        openTab("Summary");
        return find("etchGraphicsView").grab().toImage();
    }

    /// "n of N" of the details pane.
    QString walkCount() const { return find<QLineEdit>("measurementLineEdit").text().simplified().section(' ', -3); }

    /// How many of First, Previous, Next and Last can be pressed.
    int enabledNavigation() const
    {
        return int(std::ranges::count_if(std::array{"actionFirst", "actionPrev", "actionNext", "actionLast"},
                                         [&](const char* name) { return action(name).isEnabled(); }));
    }

    /// Picks the half of the board without the result as the area filter, as the board tells of a picked area.
    void filterByTheHalfWithout(const meas_index_struc* key)
    {
        const QRect board = step->profile.front().boundingRect();
        QRect half = board;
        // Takes the left half first and moves it to the right edge if the result lies in it. A
        // board from 0 to 100 gives 0 to 49 or 51 to 100, so a result at 20 leads to the right
        // half. The two never overlap.
        half.setWidth(board.width() / 2);
        if (half.contains(jobResult(key).value.location()))
            half.moveRight(board.right());
        window().areaFilterSelected(half.left(), half.top(), half.right(), half.bottom());
        settle();
    }
};

/// A filter that narrows the results of the row in hand while a walk goes through them.
struct NarrowingFilter {
    // Picks the branch in narrow() and also ends the test's name. A name that matches no other
    // branch is handled as the layer filter.
    const char* name;
    /// Keeps some results that the walk has passed, so that a walk which starts again at the first would show.
    bool keepsPassedResults;
};

// GoogleTest finds this through the type of the argument, so it must stay in the same namespace as
// the struct. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const NarrowingFilter& filter, std::ostream* out)
{
    *out << filter.name;
}

struct FilteredWalk : ResultWalk, testing::WithParamInterface<NarrowingFilter> {
    /// A name pattern outlives the window, and would narrow the trees of the tests that follow.
    void TearDown() override
    {
        if (QString(GetParam().name) == "entity")
            click("clearFilterToolButton");
        // Comes last, since the click above still needs the open window.
        ResultWalk::TearDown();
    }

    // Names one net for each feature that has one, so a net can appear twice, and the list is
    // empty if no feature is on a net.
    QStringList netsOf(const meas_index_struc* key) const
    {
        QStringList names;
        for (const host::Element& element : jobResult(key).value.elements) {
            const int net =
                element.kind == host::Element::Feature ? step->feature({element.layer, element.index}).net : -1;
            if (net >= 0)
                names << step->cadNetlist->nets[net].name;
        }
        return names;
    }

    // Both arguments must come from before the filter is set. The entity branch reads the result
    // after the one in hand, so that one must not be the last. The flag branch asks for results
    // not yet viewed, which hides those already walked.
    void narrow(const meas_index_struc* inHand, const MeasKeys& results)
    {
        const QString filter = GetParam().name;
        if (filter == "severity") {
            choose("severityComboBox", 0);
        } else if (filter == "flag") {
            filterByFlag("viewedFilterItem", 1);
        } else if (filter == "area") {
            filterByTheHalfWithout(inHand);
        } else if (filter == "entity") {
            // A net of the result after the one in hand, so that the walk has somewhere to go.
            choose("filterComboBox", "Net");
            choose("filterValueComboBox", netsOf(results.at(results.indexOf(inHand) + 1)).value(0));
        } else {
            // Unchecks a layer of the row's results other than that of the one in hand.
            const QString kept = jobResult(inHand).layer;
            // A layer that none of the row's results is on would hide nothing, so the layer is
            // taken from another result of the same row.
            const auto other = std::ranges::find_if(results, [&](auto* key) { return jobResult(key).layer != kept; });
            ASSERT_NE(other, results.end());
            constexpr int checkColumn = 0;
            clickLayerCell(jobResult(*other).layer, checkColumn);
        }
    }
};

TEST_P(FilteredWalk, SpaceWalksAndCountsTheResultsThatTheRowStillShows)
{
    clickRow("Pad to track");
    const MeasKeys before = shown();
    // The first stroke takes the first result, so after three the third is in hand and all three
    // are viewed.
    for (int stroke = 0; stroke < 3; ++stroke)
        press(Qt::Key_Space);
    meas_index_struc* inHand = current();
    narrow(inHand, before);
    // Setting a filter can move the focus to a box or a button, where Space would do something
    // else.
    tree().setFocus();

    ASSERT_TRUE(tree().currentIndex().data().toString().startsWith("Pad to track"));
    const MeasKeys walked = treeResults(tree().currentIndex());
    ASSERT_FALSE(walked.isEmpty());
    ASSERT_LT(walked.size(), before.size());

    // On from the result in hand, or from where it stood when that one is hidden.
    const auto later = std::find_if(before.begin() + before.indexOf(inHand) + 1, before.end(),
                                    [&](meas_index_struc* key) { return walked.contains(key); });
    ASSERT_NE(later, before.end());
    // If the row held a, b, c, d, e with c in hand and the filter hides b and c, the row now walks
    // a, d, e; the next result is d, at place 1.
    const qsizetype from = walked.indexOf(*later);
    if (GetParam().keepsPassedResults) {
        // With passed results still in the row, place 0 would be the wrong one to go on with, so a
        // walk that started again would be noticed.
        ASSERT_GT(from, 0);
    }
    for (qsizetype place = from; place < walked.size(); ++place) {
        press(Qt::Key_Space);
        ASSERT_EQ(current(), walked[place]) << place;
        // place counts from 0 and the pane from 1, so place 2 of 7 results reads "3 of 7".
        ASSERT_EQ(walkCount(), QString("%1 of %2").arg(place + 1).arg(walked.size()));
    }

    // value() gives an invalid index past the last leaf, which the ASSERT catches. One more stroke
    // then moves on to this leaf, and the count starts again with its size.
    const QModelIndex next = leaves().value(leaves().indexOf(tree().currentIndex()) + 1);
    ASSERT_TRUE(next.isValid());
    press(Qt::Key_Space);
    EXPECT_EQ(current(), treeResults(next).first());
    EXPECT_EQ(walkCount(), QString("1 of %1").arg(treeResults(next).size()));

    // The same results reached by a click read the same.
    clickRow("Pad to track");
    press(Qt::Key_Space);
    EXPECT_EQ(current(), walked.first());
    EXPECT_EQ(walkCount(), QString("1 of %1").arg(walked.size()));
}

// The second value is true only for the filters that must leave passed results in the row. The
// last argument turns the names into test names, so they have to differ and keep to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachFilter, FilteredWalk,
                         testing::Values(NarrowingFilter{"severity", false}, NarrowingFilter{"flag", false},
                                         NarrowingFilter{"area", false}, NarrowingFilter{"entity", true},
                                         NarrowingFilter{"layer", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultWalk, TheNavigationButtonsCanBePressedExactlyWhileThereAreResultsInHand)
{
    EXPECT_EQ(enabledNavigation(), 0);
    clickRow("Pad to track");
    press(Qt::Key_Space);
    EXPECT_EQ(enabledNavigation(), 4);

    click("actionFilterOutAllLayers");
    EXPECT_EQ(enabledNavigation(), 0);
    click("actionFilterIncludeAllLayers");
    // Hiding all results took the current row away, and showing them again does not bring it back.
    // Without a row there is nothing to walk, so Space must do nothing.
    ASSERT_FALSE(tree().currentIndex().isValid());
    EXPECT_THAT(shown(), testing::IsEmpty());
    EXPECT_EQ(enabledNavigation(), 0);
    press(Qt::Key_Space);
    EXPECT_EQ(current(), nullptr);

    // A page that comes back on screen still has the row in hand whose results Space walks.
    clickRow("Pad to track");
    clickTab("Solder");
    EXPECT_EQ(enabledNavigation(), 0);
    clickTab("Etch");
    EXPECT_EQ(enabledNavigation(), 4);
    press(Qt::Key_Space);
    // The page keeps its row but not the result in hand, so the walk begins at the row's first
    // result.
    EXPECT_EQ(current(), treeResults(tree().currentIndex()).first());
}

TEST_F(ResultWalk, SpaceWalksTheWholeTreeAndShiftSpaceWalksBack)
{
    choose("severityComboBox", 0);
    const MeasKeys all = treeResults();
    // Several leaves are needed for the walk to cross from one into the next.
    ASSERT_GT(leaves().size(), 2);

    clickRow(leaves().first());
    // A click on a row takes no result in hand yet; the first stroke does.
    EXPECT_EQ(current(), nullptr);
    for (meas_index_struc* key : all) {
        press(Qt::Key_Space);
        ASSERT_EQ(current(), key);
    }
    press(Qt::Key_Space);
    // At the end the walk stays where it is and does not start over.
    EXPECT_EQ(current(), all.last());
    // Walking marks the results as viewed, and nothing besides the walked ones may be marked.
    EXPECT_EQ(areaResults(&JobResult::viewed), toSet(all));
    expectTrueLabels();

    // The last result is already in hand, so of five results the first step back must reach index
    // 3. qsizetype is signed, which lets the loop end below 0.
    for (qsizetype index = all.size() - 2; index >= 0; --index) {
        press(Qt::Key_Space, Qt::ShiftModifier);
        ASSERT_EQ(current(), all[index]);
    }
    press(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(current(), all.first());
}

TEST_F(ResultWalk, FirstAndLastGoToTheEndsOfTheSelectedNode)
{
    choose("viewComboBox", "Net");
    // Takes the net with the most rows directly below it. More than one is needed, or the ends of
    // the net would also be the ends of a single leaf.
    const QModelIndex net = std::ranges::max(rows(), {}, [&](const QModelIndex& row) { return rows(row).size(); });
    const MeasKeys results = treeResults(net);
    ASSERT_GT(rows(net).size(), 1);

    // With only a node in hand, Next starts at its first result and Previous at its last, just as
    // First and Last do.
    for (const auto& [button, expected] : {std::pair{"actionFirst", results.first()},
                                           {"actionNext", results.first()},
                                           {"actionPrev", results.last()},
                                           {"actionLast", results.last()}}) {
        // Clicked anew each round, as the button before has moved the current row from the net to
        // a leaf.
        clickRow(net);
        click(button);
        EXPECT_EQ(current(), expected) << button;
    }

    // The last round left the leaf of the last result as the current row, so First now means the
    // first of that leaf and no longer of the net.
    const MeasKeys inLeaf = treeResults(tree().currentIndex());
    click("actionFirst");
    EXPECT_EQ(current(), inLeaf.first());
    EXPECT_THAT(find<QLineEdit>("measurementLineEdit").text(), Holds(QString("\t1 of %1").arg(inLeaf.size())));
}

TEST_F(ResultWalk, ArrowKeysPanTheBoardWhileTheTreeHasTheFocus)
{
    clickRow(largestLeaf());
    const QModelIndex selected = tree().currentIndex();
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
        limits_struc before;
        limits_struc after;
        window().displayedArea(&before);
        press(key);
        window().displayedArea(&after);
        // One corner is enough: a pan to the side changes its x and a pan up or down its y.
        EXPECT_NE(QPoint(before.xmin, before.ymin), QPoint(after.xmin, after.ymin));
        // Arrow keys would normally move the current row of a tree view, which must not happen
        // here.
        EXPECT_EQ(tree().currentIndex(), selected);
    }
}

TEST_F(ResultWalk, NextStaysInTheCurrentRowHoweverThatBecameCurrent)
{
    clickRow(largestLeaf());
    choose("viewComboBox", "Padstack");
    clickRow(leaves().first());
    choose("viewComboBox", "Classic");
    // The row became current by returning to the view and not by a click, and Next must still
    // start in it.
    click("actionNext");
    EXPECT_EQ(current(), treeResults(largestLeaf()).first());

    tree().setFocus();
    // Here the keyboard makes the last row current, the third way to reach one.
    press(Qt::Key_End);
    press(Qt::Key_Space);
    EXPECT_EQ(current(), treeResults(leaves().last()).first());

    // After a visit to another page, the board no longer shows that result.
    openTab("Solder");
    openTab("Etch");
    EXPECT_EQ(current(), nullptr);
}

TEST_F(ResultWalk, TheMarksOfAPageLeaveTheBoardAndTheOverviewWithThePage)
{
    ASSERT_EQ(markPixels(), 0);
    // The first round marks a whole category and the second a single result; both kinds of mark
    // have to go.
    for (const bool walked : {false, true}) {
        SCOPED_TRACE(walked ? "a result in hand" : "a category in hand");
        openTab("Netlist");
        choose("viewComboBox", "Classic");
        clickRow(leaves().first());
        if (walked)
            press(Qt::Key_Space);
        ASSERT_GT(markPixels(), 0);

        clickTab("Etch");
        EXPECT_EQ(markPixels(), 0);
        EXPECT_EQ(current(), nullptr);
    }
}

TEST_F(ResultWalk, AResultInHandThatTheFiltersHideLeavesTheBoardAndSpaceGoesOnWithTheShownOnes)
{
    // The first filter hides all results, the second only those in the half of the board around
    // the one in hand.
    for (const char* filter : {"actionFilterOutAllLayers", "area"}) {
        SCOPED_TRACE(filter);
        clickRow("Track to track");
        press(Qt::Key_Space);
        const meas_index_struc* hidden = current();
        ASSERT_NE(hidden, nullptr);
        ASSERT_GT(markPixels(), 0);

        if (QString(filter) == "area") {
            filterByTheHalfWithout(hidden);
        } else {
            click(filter);
        }
        // The marks must go with the filter itself, before any key is pressed.
        EXPECT_EQ(markPixels(), 0);
        EXPECT_EQ(current(), nullptr);

        press(Qt::Key_Space);
        const MeasKeys shownNow = tree().currentIndex().isValid() ? treeResults(tree().currentIndex()) : MeasKeys();
        // value(0) of an empty list is a null pointer, so this also covers the case where no row
        // is left and Space has nothing to take.
        EXPECT_EQ(current(), shownNow.value(0));
        EXPECT_EQ(markPixels() > 0, !shownNow.isEmpty());

        // Takes back this round's filter, so the next one starts with the full tree.
        click(QString(filter) == "area" ? "actionClear_area_filter" : "actionFilterIncludeAllLayers");
    }
}

TEST_F(ResultWalk, AHistogramBarNarrowsTheResultsUntilItIsClickedAgain)
{
    clickRow(largestLeaf());
    const MeasKeys all = shown();
    ASSERT_EQ(all, treeResults(tree().currentIndex()));
    const auto value = [&](const meas_index_struc* key) { return window().getMeasValue(key); };

    clickBar(1);
    const MeasKeys narrowed = shown();
    ASSERT_FALSE(narrowed.isEmpty());
    ASSERT_LT(narrowed.size(), all.size());
    // minmax() compares by value but returns the keys, hence value(low) below. If the bar holds
    // values from 5 to 7, a result of 6 must be among those shown and one of 8 must not.
    const auto [low, high] = std::ranges::minmax(narrowed, {}, value);
    for (meas_index_struc* key : all)
        EXPECT_EQ(narrowed.contains(key), value(key) >= value(low) && value(key) <= value(high));

    clickBar(1);
    EXPECT_EQ(shown(), all);

    clickBar(1);
    click("actionLast");
    // Last has to stop at the end of the narrowed list and not at that of the row.
    EXPECT_EQ(current(), narrowed.last());
}

TEST_F(ResultWalk, UnderAHistogramBarTheCountsFollowTheResultThatWasTagged)
{
    // The result counts under its features too, where a wrong one would show.
    clickRow(largestLeaf());
    trigger("actionToggle_feature_classification");
    clickRow(tree().currentIndex());
    const MeasKeys all = shown();
    // Goes on from bar 0 until the row's first result is no longer the first shown. Tagging by
    // place in the whole row would then hit other results than those under the bar.
    for (int bar = 0; shown().first() == all.first(); ++bar)
        clickBar(bar);
    const MeasKeys tagged = shown();
    trigger("actionSet_as_viewed");
    EXPECT_EQ(areaResults(&JobResult::viewed), toSet(tagged));
    expectTrueLabels();

    // In the Net view it counts under the net of its other feature as well.
    choose("viewComboBox", "Net");
    clickRow(largestLeaf());
    clickBar(1);
    click("actionNext");
    expectTrueLabels();
    // Stepping to the result has already marked it as viewed, so this click takes the mark back.
    click("actionSetViewed");
    EXPECT_FALSE(jobResult(current()).viewed());
    expectTrueLabels();
}

TEST_F(ResultWalk, AfterAnyTaggingAllCountsEqualThoseOfAFreshLoad)
{
    const QImage untagged = summaryPicture();
    openTab("Etch");
    choose("viewComboBox", "Net");
    clickRow(largestLeaf());
    // Marks one result while the Net view is on screen, so the Classic view must pick up a change
    // that it did not make.
    click("actionNext");
    choose("viewComboBox", "Classic");

    // The filter hides what has been tagged, and the tag is then taken back.
    filterByFlag("viewedFilterItem", 1);
    clickRow(largestLeaf());
    clickBar(0);
    trigger("actionSet_as_viewed");
    trigger("actionSet_as_Unviewed");
    clickBar(1);
    trigger("actionSet_as_viewed");
    click("clearFilterToolButton");

    // Some of these are viewed already.
    clickRow(largestLeaf());
    // Results viewed before must not be counted a second time.
    trigger("actionSet_as_viewed");
    // Ends with entry 0, after each view has had its labels compared with the job.
    for (int view = find<QComboBox>("viewComboBox").count() - 1; view >= 0; --view) {
        choose("viewComboBox", view);
        expectTrueLabels();
    }

    const QImage tagged = summaryPicture();
    // The tags must show in the picture, or its agreement with the one after the reload would
    // prove nothing.
    EXPECT_NE(tagged, untagged);
    window().loadAllResults();
    EXPECT_EQ(summaryPicture(), tagged);
}

TEST_F(ResultWalk, TheLayerTableColoursTheLayersOfANodeAndKeepsLockedOnesDisplayed)
{
    const auto* table = find("layerStackupWidget").findChild<QTableWidget*>();
    const auto colourOf = [&](const QString& layer) {
        return table->item(table->findItems(layer, Qt::MatchExactly).at(0)->row(), 0)->background().color();
    };
    const auto displayed = [&] {
        QStringList names;
        window().getDisplayedLayerNames(names);
        return names;
    };
    // Takes the first layer of this kind by comparing the kind member. The result is used
    // unchecked, so the step must have a mask layer.
    const QString mask = (*std::ranges::find(step->layers, LAYER_TYPE_MASK, &host::Layer::kind))->name;

    choose("severityComboBox", 0);
    clickRow(largestLeaf());
    const QString layer = jobResult(shown().first()).layer;
    QList<QColor> colours;
    window().getSeverityColors(shown().first(), &colours);
    EXPECT_EQ(colourOf(layer), colours.at(0));
    // The mask holds none of the results in hand, so its cell must not carry a colour of theirs.
    EXPECT_FALSE(colours.contains(colourOf(mask)));

    constexpr int lockColumn = 1;
    constexpr int nameColumn = 3;
    click("actionFirst");
    // The name column displays the layer and the lock column holds it. First then sets the
    // displayed layers for its result, and only the lock keeps the mask among them.
    clickLayerCell(mask, nameColumn);
    clickLayerCell(mask, lockColumn);
    click("actionFirst");
    EXPECT_THAT(displayed(), testing::IsSupersetOf({layer, mask}));
    clickLayerCell(mask, lockColumn);
    // Unlocking alone does not hide the layer; the next step to a result does, so it has to come
    // before the check.
    click("actionFirst");
    EXPECT_FALSE(displayed().contains(mask));

    clickLayerCell(mask, nameColumn);
    clickLayerCell(mask, lockColumn);
    // The same again, with the button that unlocks all layers in place of the cell.
    click("actionUnlock_all_layers");
    click("actionFirst");
    EXPECT_FALSE(displayed().contains(mask));
}

} // namespace
