/*
 * Checks that message boxes show an arrow over a wait cursor and that guarded turns exceptions
 * into such boxes. The answer is prepared before the box opens.
 */
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/data/ovx_errors.h"
#include "tests/support/dialogs.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QTest>

TEST(ErrorDisplay, ShowsAnArrowOverTheBoxAndClosesOnReturn)
{
    const WaitCursor wait;
    test::answerDialog([](QDialog& box) {
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    showMessage("");
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST(ErrorDisplay, AGuardedSlotShowsWhateverItThrows)
{
    test::answerBox("aaOvx.xmlz");
    guarded([] {
        const WaitCursor wait;
        throw InternalException(OVX_ERR_NO_AREA_FILE);
    });
    test::answerBox(InternalException::getDefaultMsg());
    guarded([] { throw std::bad_alloc(); });
    // Unwinding out of the first slot destroyed its WaitCursor, so no override is left.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
