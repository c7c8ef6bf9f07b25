/*
 * Closes the results window through its own actions, through the host's proxy calls and by closing
 * the editor, then checks what is left behind. Answers to message boxes are set up before the step
 * that raises them, because that step waits for its box. Closings that interrupt other work run
 * through inEventLoop(), and expectAllGone() then confirms that window, editor and step number are
 * gone. The last test follows tags that outlive their window up to the host's offer to save the
 * job.
 */
#include "host/src/dialogs/pages.h"
#include "host/src/editor/editor_page.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "tests/mainwindow/window_test.h"

#include <QTest>
#include <QTimer>

namespace {

struct Closing : WindowTest {
    // Needs an open editor: editor() is dereferenced here and is null once everything has closed.
    void closeFromEditor() const { edt__data_close(editor()->number); }

    /// Runs the action under an event loop, as in the program, and lets the host delete what it has put off.
    static void inEventLoop(const std::function<void()>& action)
    {
        QEventLoop loop;
        // The timer fires only after exec() has started, so the action runs inside the loop.
        // Capturing by reference is fine because exec() does not return before quit().
        QTimer::singleShot(0, [&] {
            action();
            loop.quit();
        });
        loop.exec();
    }

    void expectAllGone() const
    {
        EXPECT_TRUE(QTest::qWaitFor([] {
            settle();
            return host::mainWindowCount() == 0;
        }));
        EXPECT_EQ(editor(), nullptr);
        // Starts at 0 so that the -1 expected below must have been written by the call.
        int number = 0;
        ovx__proxy_stpid2ovx_num(sampleJob.step().id, &number);
        EXPECT_EQ(number, -1);
    }
};

TEST_F(Closing, EachQuestionCanBeCancelled)
{
    open();
    test::answerBox("Close the OVX?", QMessageBox::Cancel);
    trigger("actionQuit");
    test::answerBox("This action will close the OVX. Proceed?", QMessageBox::Cancel);
    trigger("actionSync");

    for (const auto button : {QMessageBox::Cancel, QMessageBox::Ok}) {
        // Starts at -1, so both 0 (Cancel) and 1 (Ok) prove that an answer was written. The call
        // itself returns 0 either way and only asks: the window is still visible afterwards.
        int canClose = -1;
        test::answerBox("This action will close the OVX. Proceed?", button);
        EXPECT_EQ(ovx__proxy_can_close_ovx(windowNumber, &canClose), 0);
        EXPECT_EQ(canClose, button == QMessageBox::Ok);
    }
    EXPECT_TRUE(window().isVisible());
}

TEST_F(Closing, EveryPathTakesTheEditorAlongAndLeavesTheStepReadyToOpenAgain)
{
    const std::function<void()> paths[] = {
        [&] {
            test::answerBox("Close the OVX?");
            window().close();
        },
        [&] { EXPECT_EQ(ovx__proxy_close_ovx(windowNumber, OVX_CLOSE_WITH_EDITOR, nullptr), 0); },
        [&] { closeFromEditor(); },
    };
    for (const auto& path : paths) {
        openOnCategory();
        trigger("actionNext");
        trigger("actionFeature_Info");
        inEventLoop(path);
        expectAllGone();
    }
}

TEST_F(Closing, AWindowOpenBeforeTheHostStartsTheModuleAgainIsStillFoundAndCloses)
{
    const Resview& first = open();
    ASSERT_EQ(application.start(), 0);
    // Starting the module again must not lose the link from step to window, so the lookup still
    // gives the old number and open() returns the same object.
    int number = -1;
    ASSERT_EQ(ovx__proxy_stpid2ovx_num(sampleJob.step().id, &number), 0);
    EXPECT_EQ(number, windowNumber);
    EXPECT_EQ(&open(), &first) << "no second window for the step";
    EXPECT_EQ(host::mainWindowCount(), 1);

    inEventLoop([&] {
        test::answerBox("Close the OVX?");
        trigger("actionQuit");
    });
    expectAllGone();
}

TEST_F(Closing, SynchronizeHandsTheEditorBackAsItWasOnTheAreaDisplayed)
{
    int edtNum = -1;
    edt__gpage_show_stp(sampleJob.step().id, /*hidden=*/false, &edtNum);
    // Set before the window opens, so that the test sees the window switch it off and the
    // synchronizing switch it on again.
    editor()->opaque = true;
    // A QPointer turns null when its object is destroyed, which is how the test later sees that
    // the window has gone.
    const QPointer<Resview> opened = &open();
    EXPECT_FALSE(editor()->opaque);
    EXPECT_FALSE(editor()->page->isVisible());
    for (const char* name : {"actionZoom_In", "actionZoom_In", "actionLeft", "actionSelect"})
        trigger(name);
    // Taken before synchronizing, as the moved and zoomed view is what the editor must show
    // afterwards.
    const QRectF displayed = editor()->visibleArea();

    test::answerBox("Proceed?");
    trigger("actionSync");

    EXPECT_EQ(opened, nullptr);
    EXPECT_TRUE(editor()->page->isVisible());
    EXPECT_TRUE(editor()->opaque);
    EXPECT_EQ(editor()->mouseState(), EBoardView::ZoomArea);
    // Dividing a QPoint rounds to the nearest integer, so centres at 1210 and 1240 both give 12
    // and count as equal.
    EXPECT_EQ(editor()->area().toRect().center() / 100, displayed.toRect().center() / 100);
    EXPECT_NEAR(editor()->area().width(), displayed.width(), 2);
}

TEST_F(Closing, TheHostMayCloseTheWindowUnderAnyOfItsDialogs)
{
    for (const char* name : {"actionQuit", "actionSync", "actionAbout", sample::productionChecklist}) {
        SCOPED_TRACE(name);
        open();
        // The window is destroyed while the dialog's own call is still running, so the code after
        // that call must cope with its window being gone.
        test::answerDialog([&](QDialog&) {
            closeFromEditor();
            settle();
        });
        inEventLoop([&] { action(name).trigger(); });
        expectAllGone();
    }
}

TEST_F(Closing, TheHostMayCloseTheWindowWhileItLoads)
{
    const auto closeDuring = [&](const std::function<void()>& load) {
        inEventLoop([&] {
            // Queued before load() begins, so it fires as soon as the loading processes events, in
            // the middle of the work.
            QTimer::singleShot(0, [&] { closeFromEditor(); });
            load();
        });
        expectAllGone();
    };
    closeDuring([&] { EXPECT_EQ(application.openWindow(sampleJob.step(), {}, &windowNumber), 0); });
    // Opening reports success although the window was closed meanwhile; the number is what tells
    // the caller that there is none.
    EXPECT_EQ(windowNumber, -1);

    open();
    closeDuring([&] { action(sample::productionChecklist).trigger(); });
}

TEST_F(Closing, SettingsThatCannotBeStoredDoNotKeepTheWindowOpen)
{
    open();
    host::failOnce("qor__unix_check_existance", QOR_ERR_READ);
    closeFromEditor();
    // Shows that the prepared failure was really met while closing; otherwise the test would prove
    // nothing.
    EXPECT_FALSE(host::failurePending());
    expectAllGone();
}

TEST_F(Closing, UnsavedTagsAreOfferedForSavingUntilSavedOrGivenUp)
{
    openOnCategory();
    close();
    // No answer is set up, because a window closed without tagging gives no reason to ask.
    host::offerToSave(sampleJob.job());

    const auto tagAndClose = [&] {
        openOnCategory();
        trigger("actionFirst");
        trigger("actionTo_be_Fixed");
        close();
    };
    tagAndClose();
    test::answerBox("not saved", QMessageBox::Discard);
    host::offerToSave(sampleJob.job());
    sampleJob.reopen();
    EXPECT_EQ(tagged(MEAS_TAG_TO_BE_FIXED), 0);

    tagAndClose();
    host::failOnce("saveJob", QOR_ERR_WRITE);
    // The answers are used in this order: the first Save fails, the error is told, and the
    // question returns. The second Save succeeds because the failure was set for one time only, so
    // the reopened job holds one tag.
    test::answerBox("not saved", QMessageBox::Save);
    test::answerBox("could not be written");
    test::answerBox("not saved", QMessageBox::Save);
    host::offerToSave(sampleJob.job());
    sampleJob.reopen();
    EXPECT_EQ(tagged(MEAS_TAG_TO_BE_FIXED), 1);
}

} // namespace
