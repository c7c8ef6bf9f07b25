/*
 * Opens result windows for the steps of a sample job and checks the status, window number, title
 * and count of main windows that follow. Requests go through the fixture's open() and tryOpen() or
 * straight to the ovx__proxy_ calls, and the registry ties a step's id to its window. The
 * fixture's windowNumber holds the number of the latest opening, or -1 when no window came.
 * Failures are staged before the request: a file is removed, a host call is made to fail, or the
 * answer to a box is prepared. The checks then look for leftovers, such as a window still counted
 * or an editor still there.
 */
#include "host/src/dialogs/pages.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "ovx/mainwindow/ovx_registry.h"
#include "tests/mainwindow/window_test.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

extern "C" int cHostWindowOfStep(int stpid);

namespace {

using Opening = WindowTest;

TEST_F(Opening, AHostWrittenInCFindsTheWindowOfAStep)
{
    // A step without a window gives -1. Numbers follow the order of opening, not of the steps: the
    // revision step is opened first and gets 0, so the other gets 1.
    EXPECT_EQ(cHostWindowOfStep(sampleJob.step().id), -1);
    open(sampleJob.revisionStep());
    open();
    EXPECT_EQ(cHostWindowOfStep(sampleJob.step().id), 1);
    EXPECT_EQ(cHostWindowOfStep(sampleJob.revisionStep().id), 0);
}

TEST_F(Opening, TwoStepsGetAWindowEachAndASecondRequestShowsTheFirst)
{
    const Resview& first = open({.tab = "solder"});
    EXPECT_EQ(first.windowTitle(), "Ovexium [Job: sample; Step: rev_a] - Customized by <built-in folder>/aaOvx.xmlz");
    EXPECT_TRUE(find("solderTab").isVisible());
    EXPECT_THAT(open(sampleJob.revisionStep()).windowTitle(),
                Holds("Ovexium <Revision Compare> [Job: sample; Step: rev_b] - "));
    EXPECT_EQ(windowNumber, 1);

    // Hiding keeps the window and its number. The next request for the step must therefore return
    // the same object, checked by its address, with number 0, and the count of main windows stays
    // at 2.
    EXPECT_EQ(ovx__proxy_hide_ovx(sampleJob.step().id), 0);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(&open(), &first);
    EXPECT_EQ(windowNumber, 0);
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(host::mainWindowCount(), 2);

    for (const auto& [step, expected] : {std::pair{"rev_b", 1}, {"rev_a", 0}, {"other", -1}}) {
        // 99 is none of the expected numbers, so it shows up if the call writes nothing. An
        // unknown name is no error: the status is 0 and the number -1.
        int number = 99;
        EXPECT_EQ(ovx__proxy_step_name2ovx_num(sampleJob.job().id, step, &number), 0);
        EXPECT_EQ(number, expected) << step;
    }

    ovx__proxy_close_ovx(1, OVX_CLOSE_WITH_EDITOR, nullptr);
    settle();
    EXPECT_TRUE(QFile::exists(ovx::resourcePath("Save.png"))) << "The other window still needs its icons";
}

TEST_F(Opening, TheTitleNamesOnlyTheLatestCustomizationWhateverTheStepIsCalled)
{
    // The "%2" in the name would be taken for a placeholder if the title were put together by one
    // arg() after another, and the folder or file name would land inside the step's name.
    sampleJob.step().name = "bus[0]%2";
    open().setCustomizationTitle(QOR_LOCATION_USER, {}, "aaOvx.xmlz");
    window().setCustomizationTitle(QOR_LOCATION_DESIGN_CENTER, "north", "aaOvx.xmlz");
    window().setCustomizationTitle(4, {}, "other");
    EXPECT_EQ(window().windowTitle(),
              "Ovexium [Job: sample; Step: bus[0]%2] - Customized by <north folder>/aaOvx.xmlz");
}

TEST_F(Opening, RequestsForWhatIsNotThereGiveTheirStatus)
{
    const DID step = sampleJob.step().id;
    int answer = 0;
    // No window is open up to the last of these calls. A null pointer gives OVX_ERR_POINTER and a
    // request that needs a window OVX_ERR_REQUEST, but closing what is not open, and reloading
    // with -1 as the number, count as done and give 0.
    EXPECT_EQ(ovx__proxy_open_ovx(step, nullptr, false, 0, false, ""), OVX_ERR_POINTER);
    EXPECT_EQ(ovx__proxy_stpid2ovx_num(step, nullptr), OVX_ERR_POINTER);
    EXPECT_EQ(ovx__proxy_step_name2ovx_num(sampleJob.job().id, nullptr, &answer), OVX_ERR_POINTER);
    EXPECT_EQ(ovx__proxy_show_ovx(step), OVX_ERR_REQUEST);
    EXPECT_EQ(ovx__proxy_can_close_ovx(0, &answer), OVX_ERR_REQUEST);
    EXPECT_EQ(ovx__proxy_ovx_reload_checklists(50, ""), OVX_ERR_REQUEST);
    EXPECT_EQ(ovx__proxy_ovx_reload_checklists(-1, ""), 0);
    EXPECT_EQ(ovx__proxy_close_ovx(0, OVX_CLOSE_WITH_EDITOR, nullptr), 0);
    EXPECT_EQ(ovx__proxy_close_ovx_from_edt(step), 0);

    open({.viewMode = 5, .modal = true});
    EXPECT_EQ(ovx__proxy_close_ovx(windowNumber, 2, nullptr), OVX_ERR_REQUEST);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(action("actionNormal_view").isChecked());
}

TEST_F(Opening, AFullRegistryRefusesBeforeTheEditorIsTouched)
{
    Resview& other = open(sampleJob.revisionStep());
    InstanceRegistry& registry = InstanceRegistry::instance();
    QList<int> standIns;
    // The loop takes 49 places, for the ids 1 to 49. With the window opened above, that fills the
    // 50 places numbered 0 to 49.
    for (DID unusedStep = 1; unusedStep < 50; ++unusedStep)
        standIns << registry.take(unusedStep, &other);
    // No window closes them, and they point at one that is deleted when the test ends.
    const auto releaseStandIns = qScopeGuard([&] {
        for (const int number : standIns)
            registry.release(number);
    });

    EXPECT_EQ(tryOpen(sampleJob.step()), OVX_ERR_REQUEST);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(host::mainWindowCount(), 1);

    // takeLast() also drops the number from the list. If it stayed there, the guard would release
    // place 49 a second time, when it belongs to the window opened next.
    registry.release(standIns.takeLast());
    open();
    EXPECT_EQ(windowNumber, 49);
}

TEST_F(Opening, NoWindowComesForInvalidReferenceDataOrAHostWithoutWindows)
{
    sampleJob.revisionStep().reference->valid = false;
    test::answerBox("Invalid reference data");
    EXPECT_EQ(tryOpen(sampleJob.revisionStep()), 0);
    EXPECT_EQ(windowNumber, -1);

    // This setting is the host's and would outlast the test. The check in between is an EXPECT, so
    // a failure there still reaches the line that puts it back.
    host::setWindowsOff(true);
    EXPECT_EQ(tryOpen(sampleJob.step()), 0);
    host::setWindowsOff(false);
    EXPECT_EQ(host::mainWindowCount(), 0);
}

TEST_F(Opening, WithoutAreaFileNothingIsLeftBehind)
{
    test::useOwnInstallation();
    QString path;
    bool exists = false;
    qor__pendry_get_dir(QOR_LOCATION_BUILT_IN, "aaOvx.xmlz", &path, &exists);
    ASSERT_TRUE(QFile::remove(path));

    EXPECT_EQ(tryOpen(sampleJob.step()), OVX_ERR_NO_AREA_FILE);
    EXPECT_EQ(windowNumber, -1);
    EXPECT_EQ(host::mainWindowCount(), 0);
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(Opening, MissingSettingsDescriptionsAndIconsAreLoggedAndDoNotStopIt)
{
    const QString installation = test::useOwnInstallation();
    bool latin1 = true;
    ASSERT_TRUE(QFile::remove(qor__nls_categories_desc_path(&latin1)));
    for (const char* file : {"main_win_settings/ovxSettings.ini", "ovx_resview_qrc.rcc", "vwr_baseview_qrc.rcc"})
        ASSERT_TRUE(QFile::remove(installation + "/all/" + file));

    openOnCategory();

    EXPECT_TRUE(window().isVisible());
    for (const char* line : {"Unable to load result viewer resource file", "Unable to load viewer resource file",
                             "Cannot open file at path: ", "ovxSettings.ini' not found."})
        EXPECT_THAT(test::log(), Holds(line));
}

TEST_F(Opening, CancellingTheLoadClosesWithoutAQuestionAndIsNoError)
{
    // tryOpen() returns only after the load, so the click has to be queued before it. The timer
    // fires once the load runs an event loop, when its dialog is the active modal widget.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>()->click(); });

    EXPECT_EQ(tryOpen(sampleJob.step()), 0);
    EXPECT_EQ(windowNumber, -1);
    EXPECT_EQ(host::mainWindowCount(), 0);
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(Opening, ForTheChecklistEditorThereAreNoResultsAndNothingToRun)
{
    int number = -1;
    ASSERT_EQ(ovx__proxy_open_ovx_chked(sampleJob.step().id, &number, "", false, 0), 0);
    // The window is there already, so this request brings the fixture to it and makes no second
    // one. Below, row() and action() throw for what they do not find, which is how absence is
    // checked.
    open();
    openTab("Etch");

    EXPECT_THROW(row(ItemDataType::Category), std::runtime_error);
    EXPECT_THROW(action(sample::fabricationChecklist), std::runtime_error);
}

struct OpeningASmallJob : testing::Test, WindowFixture {
    OpeningASmallJob()
        : WindowFixture(/*results=*/50)
    {
    }
};

TEST_F(OpeningASmallJob, WhicheverHostCallFailsTheWindowIsRegisteredOrGone)
{
    test::tolerateDialogs();
    // One undisturbed round tells which host functions opening and closing call. Each of them then
    // fails once in a round of its own. The check for a known name keeps an empty list from
    // passing as success.
    host::resetSeam();
    open();
    close();
    const QStringList functions = host::calledFunctions();
    ASSERT_THAT(functions, testing::Contains("dml__ovx_get_chklists"));

    for (const QString& function : functions) {
        SCOPED_TRACE(function.toStdString());
        host::failOnce(function, QOR_ERR_UNAVAILABLE);
        const int status = tryOpen(sampleJob.step());
        const bool registered = InstanceRegistry::instance().windowOf(sampleJob.step().id);
        EXPECT_EQ(host::mainWindowCount(), int(registered));
        EXPECT_EQ(windowNumber != -1, registered);
        // With a registered window both 0 and the error will do, as the failure may be one that
        // the window can live without. With no window only the error passes, so a failed opening
        // cannot look like a success.
        EXPECT_THAT(status, testing::AnyOf(registered ? 0 : QOR_ERR_UNAVAILABLE, QOR_ERR_UNAVAILABLE));
        close();
        // A failure that was not used up in this round would otherwise strike in the next one,
        // under another function's name.
        host::resetSeam();
    }
}

} // namespace
