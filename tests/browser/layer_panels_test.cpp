/*
 * Checks three panels around the board view: the list of layers, the switch between layer and
 * distribution mode, and the frame that hosts the board. Most of it drives the layer list by
 * clicks on table cells and reads the outcome from signals, from calls on the mocked window, or
 * from the colours and picture names kept in the cells. The same table serves as board stackup or
 * as the list of layers a net involves, with different meanings for its columns and clicks. The
 * cell numbers in a test therefore hold for the mode it has set up.
 */
#include "host/src/lowlevel/failure.h"
#include "host/utility.h"
#include "ovx/browser/ovx_bnav.h"
#include "ovx/browser/ovx_bview.h"
#include "ovx/browser/ovx_itemwithicons.h"
#include "ovx/browser/ovx_lyrs.h"
#include "ovx/data/ovx_flagcounts.h"
#include "tests/browser/panel_test.h"

#include <QHeaderView>
#include <QLayout>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

using testing::ElementsAre;
using testing::SetArgPointee;

struct Stackup : PanelTest<LayerStackup> {
    Stackup() { panel.setResview(&window); }

    void click(int row, int column)
    {
        // Clicks the centre of the cell, in viewport coordinates. The cell must have an item.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(table.item(row, column)).center());
    }
    QString picture(int row, int column, ItemWithIcons::Role role) const
    {
        // Keeps what follows the last slash, so a picture is compared by its name and not by its
        // folder. A name without a slash stays whole.
        return table.item(row, column)->data(role).toString().section('/', -1);
    }
    QColor colour(int row, int column) const { return table.item(row, column)->background().color(); }

    // The second field is the id of the reference layer, or -1 for none, so of these three only
    // layer 11 has one.
    const QList<layerInfo> layers{
        {10, -1, "comp_+_top", LAYER_TYPE_COMPONENT, 0, LAYER_SIDE_TOP, false, Qt::white},
        {11, 21, "top", LAYER_TYPE_COPPER, 0, LAYER_SIDE_TOP, false, Qt::white},
        {12, -1, "bonds", LAYER_TYPE_DOCUMENT, LAYER_SUBTYPE_WIRE_BOND, LAYER_SIDE_BOTTOM, true, Qt::white}};
    QTableWidget& table = find<QTableWidget>("layerStackupTableWidget");
    QSignalSpy toggled{&panel, &LayerStackup::layerToggled};
    QSignalSpy filtered{&panel, &LayerStackup::layerFilterChanged};
};

TEST_F(Stackup, ClicksFilterLockAndToggle)
{
    panel.setLayers(layers);
    panel.setAllChecked(true);
    // All rows were checked, so this click unchecks the first and the filter keeps the other two.
    click(0, 0);
    EXPECT_THAT(filtered.last()[0].value<QList<int>>(), ElementsAre(11, 12));

    // A reference layer follows its own layer in the list, and locking that row removes both.
    EXPECT_THAT(panel.unlockedLayerIds(), ElementsAre(10, 11, 21, 12));
    click(1, 1);
    EXPECT_THAT(panel.unlockedLayerIds(), ElementsAre(10, 12));
    panel.unlockAll();
    EXPECT_EQ(panel.unlockedLayerIds().size(), 4);

    // The clicks on row 1 must between them set the work layer exactly once, toggle the reference
    // layer 21 and toggle layer 11 twice.
    EXPECT_CALL(window, setWorkLayer(11));
    click(0, 2); // has no reference layer
    for (const int column : {2, 3, 4, 5})
        click(1, column);
    EXPECT_THAT(QList<QVariantList>(toggled), ElementsAre(QVariantList{21}, QVariantList{11}, QVariantList{11}));
}

TEST_F(Stackup, WithoutReferenceColumnShowsColoursAndMarks)
{
    panel.setShowReferenceColumn(false);
    panel.setLayers(layers);
    // With the column hidden, reference layer 21 is no longer reported.
    EXPECT_THAT(panel.unlockedLayerIds(), ElementsAre(10, 11, 12));
    EXPECT_EQ(picture(0, 3, ItemWithIcons::LeftPictureRole), "CompTop.png");
    EXPECT_EQ(picture(2, 3, ItemWithIcons::LeftPictureRole), "edt_wb_bot_def.png");
    EXPECT_EQ(table.item(0, 3)->text(), "");

    ON_CALL(window, getWorkLayer).WillByDefault(SetArgPointee<0>(11));
    ON_CALL(window, getSnapLayer).WillByDefault(SetArgPointee<0>(10));
    // The colours are read as 0xRRGGBB: the first is red, the second blue.
    const lyr_disp_info_struc displayed[] = {{10, 0xff0000}, {11, 0x0000ff}};
    panel.refreshLayers(displayed, 2);
    EXPECT_EQ(colour(0, 2), Qt::red);
    EXPECT_EQ(picture(0, 3, ItemWithIcons::RightPictureRole), "edt_lyr_snap");
    const QRect workCell = table.visualItemRect(table.item(1, 2));
    const QImage painted = table.viewport()->grab(workCell).toImage();
    // The corner shows the layer's colour and the centre the mark over it, so the cell has to be
    // painted to tell them apart.
    EXPECT_EQ(painted.pixelColor(1, 1), Qt::blue);
    EXPECT_NE(painted.pixelColor(painted.rect().center()), Qt::blue) << "the work layer's mark";

    // No layer is displayed now: the first row looks like the third, which never was. The mark
    // goes too, although the window still names 11 as work layer.
    panel.refreshLayers(nullptr, 0);
    EXPECT_EQ(colour(0, 2), colour(2, 2));
    EXPECT_EQ(picture(1, 2, ItemWithIcons::CentrePictureRole), "");
}

TEST_F(Stackup, ShowsEachLayersWorstSeverityAndHowMuchIsViewed)
{
    panel.setLayers(layers);
    CategoryFlagsInfo statistics;
    // One of five viewed is 20 percent, which still gets the picture for 0. On layer 11, three of
    // four give 75.
    for (int i = 0; i < 5; ++i)
        statistics.count(10, 0, /*viewed=*/i == 0);
    for (int i = 0; i < 4; ++i)
        statistics.count(11, 1, /*viewed=*/i != 0);
    const QList<QColor> colours{Qt::red, Qt::yellow, Qt::green, Qt::blue, Qt::black};

    // With 1 as the last argument, severities 0 and 1 are coloured while 4 leaves its row plain.
    // Layer 99 has no row and is passed over.
    panel.showLayerSeverities({{10, 0}, {11, 1}, {12, 4}, {99, 0}}, colours, &statistics, 1);
    EXPECT_THAT(QList({colour(0, 0), colour(1, 0), colour(2, 0)}),
                ElementsAre(Qt::red, Qt::yellow, QPalette().base().color()));
    EXPECT_EQ(picture(0, 5, ItemWithIcons::LeftPictureRole), "View0.png");
    EXPECT_EQ(picture(1, 5, ItemWithIcons::LeftPictureRole), "View75.png");

    panel.setAllChecked(false);
    EXPECT_EQ(colour(0, 0), QPalette().base().color());
    EXPECT_EQ(picture(1, 5, ItemWithIcons::LeftPictureRole), "");
}

TEST_F(Stackup, FitsASideDockAndKeepsLongNamesInTheToolTip)
{
    QList<layerInfo> named = layers;
    named[1].name = QString(60, 'w');
    panel.setShowReferenceColumn(false);
    panel.setLayers(named);
    EXPECT_EQ(table.item(1, 3)->toolTip(), named[1].name);
    EXPECT_LE(table.horizontalHeader()->length(), 250);

    const int width = table.columnWidth(3);
    // The column does not take a width set from outside.
    table.setColumnWidth(3, 30);
    EXPECT_EQ(table.columnWidth(3), width);

    // The failure strikes while the list is being replaced. The exception must leave the three old
    // rows in place.
    host::failOnce("qor__cfg_get", QOR_ERR_CONFIG);
    EXPECT_THROW(panel.setLayers({}), InternalException);
    EXPECT_EQ(table.rowCount(), 3);
}

TEST_F(Stackup, AsInvolvedLayersListsOnlyThoseOfTheNet)
{
    panel.setNetLayers(layers);
    // An empty list does not clear the rows, which the checks below still find.
    panel.setNetLayers({});
    // Layer 10 is not named, so its row is hidden. The flag picks the picture: 1 gives the plain
    // check, 0 the changed one.
    panel.showNetLayers({{.lyrid = 11, .flag = 1}, {.lyrid = 12}}, /*onlyThese=*/true);
    EXPECT_TRUE(table.isRowHidden(0));
    EXPECT_EQ(picture(1, 0, ItemWithIcons::LeftPictureRole), "Check.png");
    EXPECT_EQ(picture(2, 0, ItemWithIcons::LeftPictureRole), "CheckChanged.png");
    EXPECT_TRUE(panel.isLayerChanged(11));

    EXPECT_CALL(window, setWorkLayer).Times(0);
    click(1, 1);
    click(1, 2);
    EXPECT_THAT(QList<QVariantList>(toggled), ElementsAre(QVariantList{11}));

    // Passing false shows the hidden rows again, and the empty list drops the marks.
    panel.showNetLayers({}, /*onlyThese=*/false);
    EXPECT_FALSE(table.isRowHidden(1));
    EXPECT_FALSE(panel.isLayerChanged(11));
}

using Navigator = PanelTest<BoardNavigator>;

TEST_F(Navigator, LockKeepsTheModeAgainstUserAndWindow)
{
    panel.setResview(&window);
    // Clicks near the left edge, where a radio button has its indicator. The centre of a wide one
    // can lie beyond its label, where a click does nothing.
    const auto click = [&](const char* name) { QTest::mouseClick(&find(name), Qt::LeftButton, {}, {8, 8}); };
    // The second argument is true for the user's click and false for the two calls that pass false
    // themselves. The requests refused under the lock must not reach the window.
    const testing::InSequence inOrder;
    EXPECT_CALL(window, setDistributionMode(false, true));
    EXPECT_CALL(window, setDistributionMode(false, false));
    EXPECT_CALL(window, setDistributionMode(true, false));

    click("showLayerRadioButton");
    click("lockToolButton");
    click("showDistributionRadioButton");
    EXPECT_FALSE(panel.showDistribution(false));
    EXPECT_TRUE(find<QRadioButton>("showLayerRadioButton").isChecked());
    EXPECT_FALSE(panel.isDistributionMode());
    // Asking for the mode already in force succeeds under the lock and is still passed on.
    EXPECT_TRUE(panel.showLayer(false));

    click("lockToolButton");
    EXPECT_TRUE(panel.showDistribution(false));
    EXPECT_TRUE(panel.isDistributionMode());
}

using Frame = PanelTest<BoardView>;

TEST_F(Frame, GivesAllItsRoomToTheHostsChild)
{
    auto* child = new QWidget;
    // The layout gives the child a parent, which deletes it later. Margins or spacing left in the
    // frame would make its geometry smaller than the room inside the panel.
    panel.boardWidget()->layout()->addWidget(child);
    child->show();
    EXPECT_EQ(child->geometry(), panel.contentsRect());
}

} // namespace
