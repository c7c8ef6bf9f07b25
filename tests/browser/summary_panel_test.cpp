/*
 * Shows the summary panel on the screen and checks its bars, links and descriptions through the
 * rendered pixels and real mouse events. Results are counted into the data item manager, and the
 * panel takes them over on init or refresh. Moving the mouse over a link or a bar fills the
 * description label, and a click emits the area. The child widgets are found by object name, so
 * renaming one in the panel makes a test throw.
 */
#include "host/src/lowlevel/environment.h"
#include "ovx/browser/ovx_aasel.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_diman.h"
#include "tests/browser/panel_test.h"

#include <QGraphicsView>
#include <QLabel>
#include <QSignalSpy>

namespace {

/// Without definitions every category belongs to Other.
struct SummaryPanel : PanelTest<AASelection> {
    AaManager areas;
    DataItemManager items;
};

TEST_F(SummaryPanel, DrawsRedYellowAndViewedPartsAtAnySize)
{
    panel.hide();
    panel.init(&areas, &items);
    EXPECT_THAT(find<QLabel>("otherLabel").text(), Holds(">Other (0.0%)<"));

    const int category = items.addItem(ItemDataType::CategoryInnerName, DataItemManager::anyId, u"action\n:key;\ntext");
    // Six results are red and four yellow, so the colours meet at 60 percent of the bar. The first
    // three reds are viewed, which puts the end of the black mark at 30 percent. The samples below
    // lie 3 percent to either side of these borders.
    for (int i = 0; i < 10; ++i)
        items.countResult(category, /*level=*/i < 6 ? 0 : 1, /*layerId=*/1, /*viewed=*/i < 3);
    panel.refresh();
    EXPECT_THAT(find<QLabel>("otherLabel").text(), Holds(">Other (100.0%)<"));

    panel.show();
    for (const int width : {360, 700}) {
        panel.resize(width, 500);
        QCoreApplication::processEvents();
        const QImage bar = find("otherGraphicsView").grab().toImage();
        const auto at = [&](int percent, int y) { return bar.pixelColor(bar.width() * percent / 100, y); };
        EXPECT_EQ(at(57, 4), QColor(252, 26, 26));
        EXPECT_EQ(at(63, 4), QColor(252, 252, 26));
        // The thin mark may fall on either of the two middle rows, depending on how the height is
        // rounded.
        const auto isMarked = [&](int percent) {
            return at(percent, bar.height() / 2) == Qt::black || at(percent, bar.height() / 2 + 1) == Qt::black;
        };
        EXPECT_TRUE(isMarked(27));
        EXPECT_FALSE(isMarked(33));
    }
}

TEST_F(SummaryPanel, LinksAndBarsDescribeAndSelectTheirArea)
{
    panel.init(&areas, &items);
    panel.hideArea(AssessmentArea::Solder);
    EXPECT_FALSE(find("solderLabel").isVisible() || find("solderGraphicsView").isVisible());
    QCoreApplication::processEvents();

    const QSignalSpy selected(&panel, &AASelection::aaSelected);
    const auto visit = [&](QWidget* widget, const char* description, AssessmentArea::AssessmentAreaType area) {
        const QPoint place(10, widget->height() / 2);
        // The move goes through the window, as a real one does, and must come before the click
        // because the description is checked in between.
        QTest::mouseMove(panel.windowHandle(), widget->mapTo(&panel, place));
        EXPECT_THAT(find<QLabel>("descriptionLabel").text(), Holds(description));
        QTest::mouseClick(widget, Qt::LeftButton, {}, place);
        EXPECT_EQ(selected.value(selected.size() - 1), QVariantList{QVariant::fromValue(area)});
    };
    visit(&find("netlistLabel"), "Netlist - ", AssessmentArea::Netlist);
    visit(find<QGraphicsView>("layercompareGraphicsView").viewport(), "Layer Compare - ", AssessmentArea::LayerCompare);
    visit(&find("otherLabel"), "Other - ", AssessmentArea::Undefined);
}

/// Gives the Other area a description that holds what HTML would read as markup.
struct OwnDescription {
    OwnDescription()
    {
        test::writeFile(host::homeFolder() + "/own.txt",
                        "ovx_aasel:391\t<a href=\"Other - any category not included in one of the above assessment "
                        "areas.\">Other</a>\t<a href=\"Rest &amp; &lt;b&gt;more&lt;/b&gt; &quot;x&quot;\">Rest</a>\n");
        test::setSetting("catalogue", "own.txt");
        host::reloadCatalogue();
    }
    ~OwnDescription() { host::reloadCatalogue(); }
};
// The order of the bases matters: the catalogue has to be loaded before the panel is built with
// its texts, and it is reloaded after the panel is gone.
struct DescribedSummary : OwnDescription, SummaryPanel {};

TEST_F(DescribedSummary, ADescriptionIsShownAsItStandsAndStaysWholeInItsLink)
{
    panel.init(&areas, &items);
    QCoreApplication::processEvents();
    const QString description = R"(Rest & <b>more</b> "x")";
    EXPECT_THAT(find<QLabel>("otherLabel").text(),
                Holds(R"(href="Rest &amp; &lt;b&gt;more&lt;/b&gt; &quot;x&quot;">)"));
    for (QWidget* widget : {&find("otherLabel"), find<QGraphicsView>("otherGraphicsView").viewport()}) {
        // Cleared first, or the text left by the label would let the bar pass without showing
        // anything.
        find<QLabel>("descriptionLabel").clear();
        QTest::mouseMove(panel.windowHandle(), widget->mapTo(&panel, QPoint(10, widget->height() / 2)));
        EXPECT_EQ(find<QLabel>("descriptionLabel").text(), description);
    }
    EXPECT_EQ(find<QLabel>("descriptionLabel").textFormat(), Qt::PlainText);
}

} // namespace
