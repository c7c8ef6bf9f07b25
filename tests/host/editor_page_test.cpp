/*
 * Drives the editor page and two other window services, deferred destruction and the help and log
 * windows, with real Qt event loops. The EditorPage tests start while the board view still holds
 * the drawing area, and deactivate it before they show the page. Much of what is checked arrives
 * through the event loop, hence the waits before many expectations.
 */
#include "tests/host/board_fixture.h"

#include "host/gui.h"
#include "host/src/dialogs/pages.h"
#include "host/src/editor/editor_access.h"
#include "tests/support/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>

namespace {

class EditorPage : public SmallBoard {
protected:
    EditorPage()
    {
        int number = -1;
        edt__gpage_get_page_num(edtNum, &number);
        page = host::pageWidget(number);
        host::setLastMainWindowHandler([this] { ++ends; });
    }

    // Both callbacks outlive the fixture unless they are reset, and the first one captures this.
    ~EditorPage() override
    {
        host::setLastMainWindowHandler({});
        edt__gpage_set_open_ovx_cb(nullptr);
    }

    // Also checks that a refusal comes with a message and a grant without one.
    bool accessGranted() const
    {
        bool granted = false;
        QString message;
        EXPECT_EQ(edt__gdisp_try_get_main_da_access(edtNum, &granted, &message), 0);
        EXPECT_EQ(message.isEmpty(), granted);
        return granted;
    }

    const int edtNum = window->edtNum;
    // Turns null by itself if the page is deleted.
    QPointer<QWidget> page;
    int ends = 0;
};

TEST_F(EditorPage, TakesOverFromTheBoardViewAndEndsTheHostWhenClosed)
{
    EXPECT_FALSE(accessGranted());
    EXPECT_EQ(host::mainWindowCount(), 0);
    view().deactivate();
    EXPECT_TRUE(accessGranted());

    const QRect area(mil(100, 100), mil(300, 200));
    const limits_struc limits{area.left(), area.top(), area.right(), area.bottom()};
    ASSERT_EQ(edt__gpage_show(edtNum), 0);
    ASSERT_EQ(edt__gdisp_zoom_area(edtNum, &limits), 0);
    EXPECT_TRUE(host::visibleArea(edtNum).contains(area));
    // Together with the containment this shows that the area fills the page's width, not merely
    // that it lies somewhere in view.
    EXPECT_NEAR(host::visibleArea(edtNum).width(), area.width(), 2);

    edt__gpage_hide(edtNum);
    edt__gpage_show(edtNum);
    // Lets pending events run: a page hidden and shown again at once must not count as the last
    // window gone.
    QTest::qWait(1);
    EXPECT_EQ(ends, 0);
    page->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ends == 1; }));
}

TEST_F(EditorPage, ComesBackWhenTheModuleRefusesToOpen)
{
    view().deactivate();
    edt__gpage_show(edtNum);
    edt__gpage_set_open_ovx_cb([](DID step, int*, bool, int, bool, const char*) {
        int edtNum = -1;
        edt__gpage_show_stp(step, /*hidden=*/true, &edtNum);
        // Runs the event loop in the middle of the opening, where an end of the host would be
        // counted in ends.
        QTest::qWait(1);
        return gui__page_ok_msg_box(-1, "Invalid reference data");
    });
    // Set up before the trigger, because the box appears while the trigger is being handled.
    test::answerBox("Invalid reference data");
    page->findChild<QAction*>("actionOpenOvexium")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::boxTexts().size() == 1; }));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(ends, 0);
}

TEST(DeferredDestruction, WaitsForEveryLoopThatTheSlotRuns)
{
    const auto runLoop = [](const std::function<void()>& inside) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, inside);
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const QPointer window = new QWidget;
    runLoop([&] {
        runLoop([&] { gui__qt_destroy(window); });
        // This loop starts after the one that asked for the destruction has ended. The window must
        // survive it, since the outer slot is still running.
        runLoop([] {});
        EXPECT_TRUE(window);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window; }));
}

TEST(DeferredDestruction, WaitsForADialogBeforeTheOutermostLoopHasStarted)
{
    const QPointer window = new QWidget;
    // No event loop runs yet, so a plain deleteLater() would take effect as soon as the dialog's
    // loop starts.
    gui__qt_destroy(window);
    test::answerDialog([](QDialog& dialog) {
        QTest::qWait(20);
        dialog.accept();
    });
    QDialog().exec();
    EXPECT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window; }));
}

TEST(TextWindows, ShowTheGuideOfATopicAndTheEndOfTheLog)
{
    // Closes each window it reads, and skips hidden ones, so the next call finds just the text
    // shown since.
    const auto shownText = [] {
        QString text;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (const auto* browser = window->findChild<QTextBrowser*>(); browser && window->isVisible()) {
                text += browser->toPlainText();
                window->close();
            }
        }
        return text;
    };
    EXPECT_EQ(gui__util_help_show("Ovexium"), 0);
    EXPECT_THAT(shownText(), Holds("risk bar"));
    EXPECT_EQ(gui__util_help_show("Checklist Editor - fabrication"), 0);
    EXPECT_THAT(shownText(), Holds("rule model"));
    // The refused topic also leaves a line in the log, which the log window below has to show.
    EXPECT_EQ(gui__util_help_show("../host.cfg"), QOR_ERR_NOT_FOUND);
    EXPECT_EQ(host::showLogWindow(-1), 0);
    EXPECT_THAT(shownText(), Holds("no help on \"../host.cfg\""));
}

} // namespace
