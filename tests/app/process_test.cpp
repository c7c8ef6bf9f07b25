// The launcher's own dealings with the user, in this process.

#include "app/process.h"
#include "tests/support/dialogs.h"

#include <QMainWindow>
#include <QTest>

namespace {

TEST(Failure, OfAJobIsShownInABoxThatWaitsForTheUser)
{
    const QString reason = "A file is damaged.\n\njob.txt, line 1: the file must begin with \"ovexium-job\"";
    test::answerBox(reason);
    EXPECT_EQ(reportFailureInBox(reason), EXIT_FAILURE);
    EXPECT_THAT(test::boxTexts(), testing::ElementsAre(reason));
    // These tests run offscreen, where the launcher keeps to the terminal.
    EXPECT_FALSE(hasScreen());
}

TEST(Warning, StandsInABoxOverTheWindowThatDoesNotWait)
{
    QMainWindow window;
    window.show();
    const QString warning = "The job is not protected against a second opening.";
    test::answerBox(warning);
    warnOverWindow(warning);

    // Returned with the box still open, over the window.
    const auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), warning);
    EXPECT_TRUE(QTest::qWaitFor([] { return test::boxTexts().size() == 1; }));
}

} // namespace
