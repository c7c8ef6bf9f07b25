// The launcher's own dealings with the user, in this process.

#include "app/process.h"
#include "tests/support/dialogs.h"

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

} // namespace
