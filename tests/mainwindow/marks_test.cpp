/*
 * Grabs the board and the overview as pictures and counts pixels in severity colours, and counts
 * the marked rows of the layer stack-up, to check which results stay marked as the selection
 * changes. The first test runs a table of user paths, each in a window of its own: it sets up
 * marks, proves that some are there, makes the change and expects them gone. The second compares
 * the number of drawn results under Show All as bars of the histogram are clicked.
 */
#include "host/src/editor/results.h"
#include "tests/mainwindow/browsing.h"

#include <QTableWidget>
#include <QTreeView>

namespace {

struct Marks : Browsing {
    /// Pixels in the colour of a severity, which only marks of results have.
    int markPixels(const QString& pane, const QRect& part = {}) const
    {
        // RGB32 holds four bytes a pixel with the alpha byte at 255, just as QColor::rgb() gives
        // it, so whole pixels can be compared.
        QImage picture = find(pane).grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!part.isNull())
            picture = picture.copy(part);
        const std::span pixels(reinterpret_cast<const QRgb*>(picture.constBits()), picture.sizeInBytes() / 4);
        int count = 0;
        for (const QColor& colour : host::severityColours())
            count += int(std::ranges::count(pixels, colour.rgb()));
        return count;
    }

    /// Layers that the stack-up colours by a severity, or gives a viewed circle.
    int markedLayers() const
    {
        const auto& table = *find("layerStackupWidget").findChild<QTableWidget*>();
        const QColor base = QPalette().base().color();
        int count = 0;
        for (int row = 0; row < table.rowCount(); ++row) {
            const QBrush check = table.item(row, 0)->background();
            const QVariant viewed = table.item(row, table.columnCount() - 1)->data(Qt::UserRole + 100);
            // A row adds one at most, even when it has both a coloured check cell and a viewed
            // circle.
            count += (check.style() != Qt::NoBrush && check.color() != base) || !viewed.toString().isEmpty();
        }
        return count;
    }

    QRect rightHalf(const QString& pane) const
    {
        const QRect whole = find(pane).rect();
        // Only the left edge moves: a width of 800 gives a part from 412 to the right border. The
        // 12 pixels keep out marks that reach a little over the middle.
        return whole.adjusted(whole.width() / 2 + 12, 0, 0, 0);
    }

    /// The user picks the left half of what the board shows.
    void filterLeftHalf() const
    {
        click("actionAreaFilter");
        QWidget& canvas = find("boardCanvas");
        // The drag runs from (2, 2) to two pixels above the lower border, so both ends stay inside
        // the canvas.
        const QPoint corner(canvas.width() / 2, canvas.height() - 2);
        QTest::mousePress(&canvas, Qt::LeftButton, {}, {2, 2});
        QTest::mouseMove(&canvas, corner);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, corner);
        settle();
    }

    void saveCustomization() const
    {
        // The answer must be in place before the trigger below opens the dialog. A failed
        // ASSERT_TRUE leaves only this lambda, not the test.
        test::answerDialog([](QDialog& dialog) {
            QAbstractItemModel& weights = *dialog.findChild<QTreeView*>("weightsTreeView")->model();
            ASSERT_TRUE(weights.setData(weights.index(0, 1), "40"));
            dialog.findChild<QAction*>("actionIn_User_Folder")->trigger();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        trigger("actionOptions");
    }
};

TEST_F(Marks, TheBoardTheOverviewAndTheStackupShowOnlyTheSelection)
{
    const auto resultInHand = [&] {
        openOnCategory();
        click("actionFirst");
    };
    const auto categoryInHand = [&] { openOnCategory(); };
    const auto everyResultShown = [&] {
        openOnCategory();
        click("actionShow_All");
    };
    const struct {
        const char* path;
        std::function<void()> before;
        std::function<void()> change;
        /// Some results stay in hand, on the left half of the board, and the layers they lie on.
        bool leftHalfStays = false;
    } paths[] = {
        {"a click on an action row", resultInHand, [&] { clickRow(row(ItemDataType::Action)); }},
        {"a click on a checklist row", resultInHand, [&] { clickRow(row(ItemDataType::Checklist)); }},
        {"a click on a net",
         [&] {
             open({.tab = "Netlist"});
             click("actionRun_Netlist_Analyzer");
             clickRow(leaves().first());
             click("actionFirst");
         },
         [&] { clickRow(row(ItemDataType::Net)); }},
        {"another page", resultInHand, [&] { openTab("Solder"); }},
        {"the summary", resultInHand, [&] { openTab("Summary"); }},
        {"Run Checklist", categoryInHand, [&] { trigger(sample::fabricationChecklist); }},
        {"Run Netlist Analyzer", categoryInHand, [&] { click("actionRun_Netlist_Analyzer"); }},
        {"an area filter under Show All", everyResultShown, [&] { filterLeftHalf(); }, true},
        // Last, because it leaves a customization for the next windows.
        {"the reload when Customize closes", categoryInHand, [&] { saveCustomization(); }},
    };
    for (const auto& each : paths) {
        SCOPED_TRACE(each.path);
        each.before();
        // Taken after the window is set up, because it depends on the canvas size. The null
        // rectangle makes markPixels count the whole picture.
        const QRect boardPart = each.leftHalfStays ? rightHalf("boardCanvas") : QRect();
        // Without this the zeros expected below would also hold for a window that never showed a
        // mark.
        ASSERT_GT(markPixels("boardCanvas", boardPart) + markPixels("boardOverview") + markedLayers(), 0);

        each.change();
        EXPECT_EQ(markPixels("boardCanvas", boardPart), 0);
        EXPECT_EQ(markPixels("boardOverview"), 0);
        // Results kept in the left half still mark the layers they lie on.
        if (!each.leftHalfStays) {
            EXPECT_EQ(markedLayers(), 0);
        }

        // Shows that the result itself was let go, not just its marks: Ignore finds nothing to tag
        // and must not stay pressed.
        click("actionIgnore_Result");
        EXPECT_FALSE(action("actionIgnore_Result").isChecked()) << "without a result in hand";
        EXPECT_EQ(tagged(MEAS_TAG_IGNORED), 0);
        close();
    }
}

TEST_F(Marks, ShowAllDrawsEveryResultOfTheRowWhateverTheHistogramNarrowedItTo)
{
    openOnCategory();
    const std::size_t whole = treeResults(row("Track to track")).size();
    clickBar(0);
    click("actionShow_All");
    EXPECT_EQ(editor()->allResults.size(), whole) << "pressed with a range";

    // A range chosen while it is pressed narrows what it draws, as it narrows the walk.
    clickBar(1);
    // Strictly between none and all, so the bar is proved to take a real part of the row.
    const std::size_t inBar = editor()->allResults.size();
    EXPECT_GT(inBar, 0U);
    EXPECT_LT(inBar, whole);
    click("actionShow_All");
    EXPECT_TRUE(editor()->allResults.empty());
}

} // namespace
