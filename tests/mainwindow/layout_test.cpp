/*
 * Opens the main window on a sample job and checks where its docks, tabs and panes end up, how
 * large they are and which actions are enabled. The tests change the view mode, dock area or
 * window size, let the layout settle and then measure the live widgets. What should last beyond a
 * window goes through the settings file, so several tests close and reopen the window, or write
 * that file before the first opening. The free functions at the top turn widgets and text into
 * values that can be compared.
 */
#include "ovx/browser/ovx_aares.h"
#include "ovx/browser/ovx_ovxdb.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "tests/mainwindow/browsing.h"

#include <QDockWidget>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>

#include <sys/stat.h>

namespace {

/// The least size that a layout gives the widget when there is room enough.
QSize leastSize(const QWidget& widget)
{
    const QSizePolicy policy = widget.sizePolicy();
    // An explicit minimum overrules the hints. Ignored has to be tested before the shrink flag,
    // because it contains that flag too. With a hint of 120 and a minimum hint of 40, Preferred
    // needs 40 while Fixed and Minimum need 120.
    const auto least = [](QSizePolicy::Policy how, int hint, int minimumHint, int minimum) {
        if (minimum > 0)
            return minimum;
        if (how == QSizePolicy::Ignored)
            return 0;
        return how & QSizePolicy::ShrinkFlag ? minimumHint : std::max(hint, minimumHint);
    };
    const QSize hint = widget.sizeHint();
    const QSize minimumHint = widget.minimumSizeHint();
    // The maximum caps the need: a widget with a hint of 120 and a maximum of 80 is not clipped at
    // 80.
    return QSize(least(policy.horizontalPolicy(), hint.width(), minimumHint.width(), widget.minimumWidth()),
                 least(policy.verticalPolicy(), hint.height(), minimumHint.height(), widget.minimumHeight()))
        .boundedTo(widget.maximumSize());
}

/// Whether a layout or a splitter places the widget.
bool isPlaced(const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    // A splitter sizes its children without a layout, so it is asked about separately. The widget
    // must have a parent, which holds for whatever findChildren returns.
    return qobject_cast<const QSplitter*>(parent) || (parent->layout() && parent->layout()->indexOf(&widget) >= 0);
}

/// What a user cannot read or reach in the page on screen: a widget smaller than it needs, or out of its parent.
QStringList clippedIn(const QWidget& page)
{
    QStringList clipped;
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        // Widgets that their parent positions by hand have no claim to their size hint and would
        // give false alarms.
        if (!widget->isVisible() || !isPlaced(*widget))
            continue;
        const QSize least = leastSize(*widget);
        // The parent's rect and the widget's geometry are both in the parent's coordinates, so
        // they compare directly.
        const QRect room = widget->parentWidget()->rect();
        // The text carries actual and needed size, so a failure names the widget and shows how
        // much it lacks.
        if (widget->width() < least.width() || widget->height() < least.height() || !room.contains(widget->geometry()))
            clipped << QString("%1 %2x%3 < %4x%5")
                           .arg(widget->objectName())
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(least.width())
                           .arg(least.height());
    }
    return clipped;
}

/// What each line that the box shows holds before its first tab, where there is anything.
QStringList labelColumn(const QPlainTextEdit& box)
{
    QStringList labels;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout& layout = *block.layout();
        // Goes by the lines as wrapped on screen, not by paragraphs. A value that the box itself
        // wraps continues at the left edge and would turn up here as a label, while one broken
        // with a leading tab has nothing before the tab and is skipped.
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (const QString label = block.text().mid(line.textStart(), line.textLength()).section('\t', 0, 0);
                !label.trimmed().isEmpty())
                labels << label;
        }
    }
    return labels;
}

/// The details as a pane wide enough for every value shows them: a line that continues a value, tabs and then text
/// without a tab, joins the line above.
QString unwrapped(QString details)
{
    // Makes "Range\t1 <\n\t2\nLayer\ttop" into "Range\t1 < 2\nLayer\ttop". The lookahead leaves
    // the newline in place, so the next line can be joined in turn, and a line with another tab
    // after its text stays as it is.
    static const QRegularExpression continued("\n\t+(?=[^\t\n]+(\n|$))");
    return details.replace(continued, " ");
}

struct Layout : Browsing {
    // Asks the host for the path and ignores whether the file exists, since some tests need the
    // path in order to create it.
    static QString settingsPath()
    {
        QString path;
        bool exists = false;
        qor__pendry_get_dir(QOR_LOCATION_USER, "ovxSettings.ini", &path, &exists);
        return path;
    }

    QDockWidget& resultsDock() const { return find<QDockWidget>("resultsDockWidget"); }
};

TEST_F(Layout, AtFirstUseOnASmallScreenEveryButtonShowsAndTheBoardHasMostRoom)
{
    openOnCategory();

    EXPECT_EQ(window().size(), QSize(1366, 768));
    EXPECT_GT(find("boardViewerWidget").width(), resultsDock().width());
    EXPECT_GT(find("layersDockWidget").height(), find("bviewDockWidget").height());
    EXPECT_EQ(find<QTabWidget>("tabWidget").tabPosition(), QTabWidget::East);
    const auto& toolBar = find<QToolBar>("mainToolBar");
    for (QAction* each : toolBar.actions()) {
        SCOPED_TRACE(each->objectName().toStdString());
        // A tool bar that is too narrow hides the buttons that do not fit, though their actions
        // stay visible. Comparing the two finds such a button.
        EXPECT_EQ(toolBar.widgetForAction(each)->isVisible(), each->isVisible());
        // Every action but a separator must have an icon, and a separator must have none.
        EXPECT_EQ(each->icon().pixmap(16).isNull(), each->isSeparator());
    }
}

TEST_F(Layout, ALongRangeWrapsWithinItsValueColumnAtTheDefaultDockWidth)
{
    openOnCategory();
    click("actionFirst");
    const auto& details = find<QPlainTextEdit>("detailsInfoPlainTextEdit");
    ASSERT_EQ(window().size(), QSize(1366, 768));
    // The list is exact: a piece of the range that slipped under the labels would be one entry
    // more.
    EXPECT_THAT(
        labelColumn(details),
        testing::ElementsAre("Range", "Layer", "Checklist", "Action", "Model", "Flags", "Elements", "Net name"));
    // Cuts out what stands between the two labels and folds breaks and tabs into single spaces, so
    // the wrapped value can be compared with the same value on one line.
    const QString range = details.toPlainText().section("Range", 1).section("Layer", 0, 0).simplified();
    EXPECT_TRUE(range.startsWith("red < ") && range.endsWith(" blue (mil)")) << range.toStdString();

    // Wider, it takes one line again.
    window().resizeDocks({&resultsDock()}, {int(1.5 * resultsDock().width())}, Qt::Horizontal);
    settle();
    // The first line alone now has to hold the whole range.
    EXPECT_EQ(details.toPlainText().section('\n', 0, 0).section('\t', 1).simplified(), range);
}

TEST_F(Layout, EachViewModeShowsItsPanesAndEnablesItsActions)
{
    open();
    find("layersDockWidget").close(); // does not keep the board on screen in the other modes

    // Normal comes last, so the board has to return after two modes without it.
    const struct {
        const char* action;
        const char* title;
        bool board;
        bool overview;
    } modes[] = {
        {"actionReduced_view", "View mode: Reduced", false, true},
        {"actionResults_Only_view", "View mode: Results Only", false, false},
        {"actionNormal_view", "View mode: Normal", true, true},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.action);
        trigger(mode.action);
        EXPECT_EQ(find<QMenu>("menuView_mode").title(), mode.title);
        EXPECT_EQ(find("boardViewerWidget").isVisible(), mode.board);
        EXPECT_EQ(action("actionMeasure").isEnabled(), mode.board);
        EXPECT_EQ(find("bviewDockWidget").isVisible(), mode.overview);
        EXPECT_EQ(action("actionAreaFilter").isEnabled(), mode.overview);
        // The dock takes more than a third of the window exactly when no board needs the room.
        EXPECT_EQ(resultsDock().width() > window().width() / 3, !mode.board);
    }
}

// The area filter can be picked on the overview as well.
TEST_F(Layout, TheToolsThatActOnTheBoardAreGreyedWhileNoBoardIsShown)
{
    open();
    const QStringList boardTools =
        QString("actionFilterOutAllLayers actionFilterIncludeAllLayers actionUnlock_all_layers "
                "actionZoom_In actionZoom_Out actionZoom_by_Area actionHome actionSelect "
                "actionSelectByRectangle actionSelect_connected_features actionSelect_CAD_Net "
                "actionFeature_Info actionFeature_Find actionMeasure actionSnap "
                "actionLeft actionRight actionUp actionDown")
            .split(' ');
    const struct {
        const char* action;
        bool board;
        bool overview;
    } modes[] = {
        {"actionReduced_view", false, true},
        {"actionResults_Only_view", false, false},
        {"actionNormal_view", true, true},
    };
    // Each tool is checked in both directions: greyed on the way out of a mode with the board, and
    // enabled again when the board returns.
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.action);
        trigger(mode.action);
        for (const QString& tool : boardTools)
            EXPECT_EQ(action(tool).isEnabled(), mode.board) << qPrintable(tool);
        for (const char* tool : {"actionAreaFilter", "actionClear_area_filter"})
            EXPECT_EQ(action(tool).isEnabled(), mode.overview) << tool;
    }
}

TEST_F(Layout, TheMpnPackageToggleIsOfferedOnlyWithTheBoard)
{
    // Opens directly in a mode without the board, so the toggle has to come alive at the first
    // change to normal.
    for (const auto mode : {EBoardView::ReducedView, EBoardView::ResultsOnlyView}) {
        SCOPED_TRACE(mode);
        open({.viewMode = mode});
        EXPECT_FALSE(action("actionToggleMPNPkg").isEnabled());
        trigger("actionNormal_view");
        EXPECT_TRUE(action("actionToggleMPNPkg").isEnabled()) << "the sample has parts with a package of their own";
        close();
    }
}

TEST_F(Layout, AViewModeChangesWhatIsVisibleAndKeepsTheResultInHandAndTheWalk)
{
    openOnCategory();
    trigger("actionNext");
    // The pane's width changes with the mode, and a long value may break at other spaces.
    const auto shown = [&] {
        // Position and details are joined into one text, so a change in either shows up in a
        // single comparison.
        return find<QLineEdit>("measurementLineEdit").text() + "\n"
            + unwrapped(find<QPlainTextEdit>("detailsInfoPlainTextEdit").toPlainText());
    };
    const QString result = shown();
    ASSERT_THAT(result, Holds("1 of 32"));

    // Each mode a second time too, when it has a stored layout to restore.
    for (const char* mode : {"actionResults_Only_view", "actionNormal_view", "actionResults_Only_view",
                             "actionReduced_view", "actionNormal_view"}) {
        SCOPED_TRACE(mode);
        trigger(mode);
        EXPECT_TRUE(find("detailsInfoPlainTextEdit").isVisible());
        EXPECT_EQ(shown(), result);
        for (const char* walk : {"actionFirst", "actionPrev", "actionNext", "actionLast",
                                 "actionAdd_Measurement_to_Report", "actionAdd_to_Report"})
            EXPECT_TRUE(action(walk).isEnabled()) << walk;
    }
    trigger("actionResults_Only_view");
    // Moving from 1 to 2 shows that the mode changes neither restarted the walk nor advanced it.
    QTest::keyClick(&window(), Qt::Key_Space); // the walk goes on from the result in hand
    settle();
    EXPECT_THAT(shown(), Holds("2 of 32"));
}

TEST_F(Layout, EachViewModeKeepsItsOwnLayoutAcrossARestart)
{
    // Three different sides, none of them the right one used at first, so a mode that took over
    // the layout of another would be noticed.
    const struct {
        const char* action;
        Qt::DockWidgetArea area;
        QTabWidget::TabPosition tabs;
    } modes[] = {
        {"actionNormal_view", Qt::BottomDockWidgetArea, QTabWidget::South},
        {"actionReduced_view", Qt::LeftDockWidgetArea, QTabWidget::West},
        {"actionResults_Only_view", Qt::TopDockWidgetArea, QTabWidget::North},
    };
    open();
    for (const auto& mode : modes) {
        trigger(mode.action);
        window().addDockWidget(mode.area, &resultsDock());
    }
    // The size is set after the loop, in the last mode, and must come back with the window.
    window().resize(720, 580);
    close();

    tryOpen(sampleJob.step(), {.viewMode = EBoardView::ResultsOnlyView});
    EXPECT_EQ(window().size(), QSize(720, 580));
    // The tabs must follow the side of the dock in each mode: South at the bottom, West at the
    // left and North at the top.
    for (const auto& mode : modes) {
        trigger(mode.action);
        EXPECT_EQ(window().dockWidgetArea(&resultsDock()), mode.area) << mode.action;
        EXPECT_EQ(find<QTabWidget>("tabWidget").tabPosition(), mode.tabs) << mode.action;
    }
}

// The panes of a short between nets ask for more width than the dock has beside the board, which is no reason to
// change the width that the user's layout gives it.
TEST_F(Layout, TheResultsDockIsAsWideAsBeforeAfterAWayThroughResultsOnlyAndAfterARestart)
{
    open();
    click("actionRun_Netlist_Analyzer");
    // Measured beside the board before any result is shown. This is the width that must survive
    // both the mode change and the restart.
    const int width = resultsDock().width();

    trigger("actionResults_Only_view");
    openTab("Netlist");
    clickRow(row("Shorted Nets"));
    trigger("actionNext");
    // Without a pane that asks for more than the dock has, nothing would push the dock wider and
    // the checks below would prove nothing.
    ASSERT_GT(find("tabWidget").sizeHint().width(), width) << "The result shown asks for no more width";
    trigger("actionNormal_view");
    settle();
    EXPECT_EQ(resultsDock().width(), width);

    close();
    open();
    settle();
    EXPECT_EQ(resultsDock().width(), width);
}

TEST_F(Layout, TheResultsDockKeepsItsArrangementWhenTornOffAndLeavesTheBoardRoomWhenTurned)
{
    openOnCategory();
    const int width = resultsDock().width();
    resultsDock().setFloating(true);
    settle();

    EXPECT_EQ(find<QTabWidget>("tabWidget").tabPosition(), QTabWidget::East);
    // Floating must not demand more width than the dock had beside the board, or it could not go
    // back to its old place.
    EXPECT_LE(resultsDock().minimumSizeHint().width(), width);

    // The first round docks the floating pane again and the second moves it while docked.
    for (const Qt::DockWidgetArea area : {Qt::BottomDockWidgetArea, Qt::LeftDockWidgetArea}) {
        window().addDockWidget(area, &resultsDock());
        resultsDock().setFloating(false);
        settle();
        // The bottom dock competes with the board for height and the left one for width, so both
        // are checked each time.
        EXPECT_GT(find("boardViewerWidget").height(), window().height() / 4) << area;
        EXPECT_GT(find("boardViewerWidget").width(), window().width() / 3) << area;
    }
}

TEST_F(Layout, ASilentWindowLeavesTheUsersLayoutAloneAndTakesItWhenShown)
{
    open().addDockWidget(Qt::LeftDockWidgetArea, &resultsDock());
    close();
    // The exact bytes are kept, so that a silent window that rewrote the file even slightly would
    // be caught.
    const QByteArray stored = test::readFile(settingsPath());

    EXPECT_FALSE(open({.silent = true}).isVisible());
    close();
    EXPECT_EQ(test::readFile(settingsPath()), stored);

    // This window is built without being shown, and so takes up the stored layout only when the
    // host asks for it.
    open({.silent = true});
    // Showing a window that is already visible must succeed as well and add nothing twice. The
    // count of three menu entries below would reveal a second set.
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(ovx__proxy_show_ovx(sampleJob.step().id), 0);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().dockWidgetArea(&resultsDock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(find<QMenu>("menuDock_Widgets").actions().size(), 3);
    EXPECT_NO_THROW(window().showLog()) << "The window has its page in the host";
}

TEST_F(Layout, AMalformedSettingsFileIsLoggedAndNotUsed)
{
    // The first line is well formed and asks for the bottom area, which would turn the tabs South.
    // That they do not turn shows that nothing is taken from a file with one bad line.
    test::writeFile(settingsPath(), "resultDockWidgetArea.normal=8\nneither key nor value\n");
    open();

    EXPECT_THAT(test::log(), Holds("ovxSettings.ini' is a malformed INI file."));
    EXPECT_NE(find<QTabWidget>("tabWidget").tabPosition(), QTabWidget::South);
}

TEST_F(Layout, ASettingsFileThatIsNoRegularFileIsLoggedAndNeitherReadNorWritten)
{
    // No window has been opened yet, so the folder may still be lacking.
    QDir().mkpath(QFileInfo(settingsPath()).path());
    // Opening a pipe for reading waits until somebody opens it for writing, so a window that tried
    // to read this one would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(settingsPath()), 0600), 0);
    open();
    close();

    EXPECT_THAT(test::log(),
                testing::AllOf(Holds(settingsPath() + ": it is a named pipe"), Holds("cannot be accessed")));
    // Closing writes the settings too, and a save that put a regular file in place of the pipe
    // would show here.
    EXPECT_FALSE(QFileInfo(settingsPath()).isFile());
}

// The file may hold a dock area that its window state does not put the dock in.
TEST_F(Layout, ThePanesFollowTheDockWhereverTheFileSaysItIs)
{
    // 8 is the bottom area in Qt. With no window state beside it, the dock stays on the right and
    // the tabs must follow the dock, not the number.
    test::writeFile(settingsPath(), "[General]\nresultDockWidgetArea.normal=8\n");
    open();

    EXPECT_EQ(window().dockWidgetArea(&resultsDock()), Qt::RightDockWidgetArea);
    EXPECT_EQ(find<QTabWidget>("tabWidget").tabPosition(), QTabWidget::East);
    close();
    // Closing stores where the dock really was, and 2 is the right area.
    EXPECT_THAT(test::readFile(settingsPath()), Holds("resultDockWidgetArea.normal=2"));
}

// With the revision-compare box, the details of a net, a result or a category and its description.
TEST_F(Layout, NothingIsClippedOnAnyPageWithAnyPaneAtEitherSizeDockedEitherWay)
{
    const auto expectAllShown = [&](const char* pane) {
        // Layout changes are carried out by the event loop, so sizes read before this could be out
        // of date.
        settle();
        SCOPED_TRACE(pane);
        // Looks at the page of the current tab, as the sizes of hidden pages mean nothing.
        EXPECT_THAT(clippedIn(*dashboard().currentAAResultViewer()), testing::IsEmpty());
        const QWidget& bar = find("filterFrame");
        // The bounds allow one row of controls: less would squash them, and more would mean that
        // the bar wrapped or took room from the panes.
        EXPECT_GE(bar.height(), 30);
        EXPECT_LE(bar.height(), 60);
        for (const QWidget* control : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible()) {
                // A control may be narrower than its hint where its own maximum says so. With a
                // hint of 200 and a maximum of 150, 150 is enough.
                EXPECT_GE(control->width(), std::min(control->sizeHint().width(), control->maximumWidth()))
                    << "its entries are cut: " << qPrintable(control->objectName());
            }
        }
    };
    for (const host::Step* step : {&sampleJob.step(), &sampleJob.revisionStep()}) {
        open(*step);
        click("actionRun_Netlist_Analyzer");
        trigger("actionToggleCategoryDescription");
        // Two steps, two sizes and two dock areas make eight rounds over the tabs. The window
        // stays open for the four of each step, so later rounds also test the change from one
        // arrangement to the next.
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            window().resize(size);
            for (const Qt::DockWidgetArea area : {Qt::RightDockWidgetArea, Qt::BottomDockWidgetArea}) {
                window().addDockWidget(area, &resultsDock());
                // Leaves out the first tab and takes the rest by their text, so a new tab is
                // covered without a change here.
                for (const QString& tab : tabTexts().mid(1)) {
                    SCOPED_TRACE(QString("%1 of %2 at %3x%4 docked at %5")
                                     .arg(tab, step->name)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(area)
                                     .toStdString());
                    openTab(tab);
                    expectAllShown("tree");
                    clickRow(row(ItemDataType::Category));
                    expectAllShown("category");
                    // The analyzer finds faults on the first step only.
                    const bool faults = tab == "Netlist" && step == &sampleJob.step();
                    // Selecting a row with faults gives the step to the next result something to
                    // go to. Without faults the netlist tab has none, and the result pane is
                    // skipped there.
                    if (faults)
                        clickRow(row("Shorted Nets"));
                    if (tab != "Netlist" || faults) {
                        trigger("actionNext");
                        expectAllShown("result");
                    }
                    if (tab == "Netlist") {
                        // The pane for a net is checked on both steps, as it does not depend on
                        // faults.
                        clickRow(row(ItemDataType::Net));
                        expectAllShown("net");
                    }
                }
            }
        }
        close();
    }
}

} // namespace
