/*
 * Drives the pane that shows a category with its histogram, or a single measurement, against a
 * mocked window. showCategory makes the pane ask the window for values, thresholds and colours,
 * which the mock answers from the fixture's fields. Bars clicked in the view come back as
 * histogramFilterChanged, which a spy records, and tag actions come back as calls on the window.
 * Unit and measurement changes enter through the signals in window.sent. A test sets values,
 * direction or colours before showCategory, because they are read at that call.
 */
#include "ovx/browser/ovx_hist.h"
#include "ovx/browser/ovx_resdetail.h"
#include "tests/browser/panel_test.h"
#include "tests/support/dialogs.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

namespace {

using testing::ElementsAre;
using testing::SetArgPointee;

// Measurements are handed over in pixels, so test values in mil are multiplied by this.
constexpr double mil = QOR_PIXELS_PER_MIL;

struct Details : PanelTest<ResultDetails> {
    // The answers are in place before init, so they hold for whatever it asks. The lambdas capture
    // this and read the fields at each call, which lets a test change them afterwards.
    Details()
    {
        ON_CALL(window, isReportingEnabled).WillByDefault(testing::Return(true));
        ON_CALL(window, getSeverityColors).WillByDefault([this](auto, QList<QColor>* out) { *out = colours; });
        ON_CALL(window, getRangeType).WillByDefault(SetArgPointee<1>(ERF_RANGE_ASCENDING));
        ON_CALL(window, getMeasurementHistogramInfo)
            .WillByDefault([this](auto&, auto& outValues, auto, auto& title, auto& thresholds, int* outDirection,
                                  auto& outColours) {
                outValues = values;
                title = "spacing";
                thresholds = {int(4 * mil)};
                *outDirection = direction;
                outColours = colours;
            });
        panel.init(&window, nullptr, QOR_UNITS_MIL, /*netlistMode=*/false);
    }

    void showCategory(const QString& picture = {})
    {
        panel.showCategory("Pads (3)", "Pad to pad", "Too near", picture, {&key, &key, &key}, true);
        QCoreApplication::processEvents();
    }
    // Relies on the scene holding one item that draws the whole histogram, which stays there with
    // no bars after a clear. An item of another type makes the cast throw.
    HistogramBars& bars() const { return dynamic_cast<HistogramBars&>(*view.items().first()); }
    // The result depends on the scroll position, so scroll before asking for a place.
    QPoint placeOf(int bar) const { return view.mapFromScene(bars().barRect(bar).center()); }
    // A graphics view receives its mouse events through its viewport, not on the view itself.
    void clickBar(int bar) const { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, placeOf(bar)); }
    QStringList labels() const
    {
        QStringList texts;
        for (int bar = 0; bar < bars().count(); ++bar)
            texts.append(bars().bar(bar).upperText + ": " + bars().bar(bar).lowerText);
        return texts;
    }

    // At the first resolution of 1 mil, 2 and 2.5 share a bar and 5 has its own.
    QList<double> values{5 * mil, 2.5 * mil, 2 * mil};
    int direction = 1;
    QList<QColor> colours{Qt::red, Qt::yellow, Qt::green, Qt::blue};
    meas_index_struc key;
    QGraphicsView& view = find<QGraphicsView>("histogramGraphicsView");
    QSignalSpy filtered{panel.histogram(), &Histogram::histogramFilterChanged};
};

TEST_F(Details, HistogramFollowsResolutionAndUnitsUntilCleared)
{
    showCategory();
    EXPECT_EQ(find<QLabel>("histogramLabel").text(), "Number of spacing measurements");
    // A bar shows its count above, and below it the least and greatest value it holds rather than
    // the limits of its interval.
    EXPECT_THAT(labels(), ElementsAre("2: 2 -\n2.5", "1: 5 -\n5"));
    EXPECT_EQ(view.viewport()->grab().toImage().pixelColor(placeOf(0)), Qt::red);

    auto& resolution = find<QDoubleSpinBox>("histResolutionDoubleSpinBox");
    // Five steps down make the resolution fine enough to part 2 from 2.5, so two bars become
    // three.
    for (int step = 0; step < 5; ++step)
        QTest::keyClick(&resolution, Qt::Key_Down);
    EXPECT_EQ(bars().count(), 3);

    emit window.sent.unitsChanged(QOR_UNITS_MICRON);
    // 254 micron is 10 mil, the upper end of the box's range. That is wider than the whole spread
    // of values, yet two bars remain, and the 4 mil threshold lies between them. Their labels are
    // converted: 2.5 mil times 25.4 is 63.5.
    EXPECT_EQ(resolution.value(), 254);
    EXPECT_THAT(labels(), ElementsAre("2: 50.8 -\n63.5", "1: 127 -\n127"));
    EXPECT_EQ(view.contextMenuPolicy(), Qt::ActionsContextMenu);

    panel.clear();
    // A change of units after the clear must not bring the old bars back.
    emit window.sent.unitsChanged(QOR_UNITS_MIL);
    EXPECT_EQ(bars().count(), 0);
    EXPECT_EQ(view.contextMenuPolicy(), Qt::NoContextMenu) << "it would tag the results shown before";
}

/// Made while the program runs in a locale with a decimal comma.
struct InGerman {
    InGerman() { QLocale::setDefault(QLocale::German); }
    ~InGerman() { QLocale::setDefault(QLocale::c()); }
};
// The order of the bases matters: the locale is set before Details builds the pane, and reset
// after the pane is gone.
struct GermanDetails : InGerman, Details {};

TEST_F(GermanDetails, ATypedResolutionIsWrittenWithAPointAndTakenWholeOrRefused)
{
    showCategory();
    auto& resolution = find<QDoubleSpinBox>("histResolutionDoubleSpinBox");
    // Selecting everything first makes the typed text replace the old. Return commits it, and the
    // events are processed so that the outcome is complete before it is checked.
    const auto typeIn = [&](const QString& text) {
        resolution.setFocus();
        resolution.selectAll();
        QTest::keyClicks(&resolution, text);
        QTest::keyClick(&resolution, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    EXPECT_EQ(resolution.text(), "1.00");

    typeIn("0.5");
    EXPECT_EQ(resolution.value(), 0.5);
    EXPECT_EQ(resolution.text(), "0.50");
    EXPECT_EQ(bars().count(), 3);
    // A decimal comma is refused even in this locale, and digits beyond the second decimal are
    // refused rather than rounded away.
    const struct {
        const char* typed;
        const char* told;
    } refusals[] = {
        {"1,5", "\"1,5\" is not a number. Write one from 0.10 to 10.00 with a point before its decimals, as in 1.50."},
        {"x", "\"x\" is not a number."},
        {"25", "\"25\" is out of range: the number must be from 0.10 to 10.00."},
        {"0.05", "\"0.05\" is out of range: the number must be from 0.10 to 10.00."},
        {"1.255", "\"1.255\" has more decimals than the 2 that the box keeps."},
    };
    for (const auto& [refused, told] : refusals) {
        // The answer is arranged before the typing that brings up the box.
        test::answerBox(told);
        typeIn(refused);
        // Leaving the box must not take the refused text either: the value stays at the last
        // accepted 0.5.
        resolution.clearFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(resolution.value(), 0.5) << refused;
    }
    EXPECT_EQ(resolution.text(), "0.50");
    EXPECT_EQ(bars().count(), 3);

    emit window.sent.unitsChanged(QOR_UNITS_MICRON);
    // 0.5 was valid in mil but lies below the least resolution in micron, so the box returns to
    // 254.
    test::answerBox("\"0.5\" is out of range: the number must be from 1.00 to 254.00.");
    typeIn("0.5");
    resolution.clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(resolution.text(), "254.00");
}

TEST_F(Details, ClickOnABarNarrowsAndASecondClickWidens)
{
    // A direction of -1 runs the bars from great to small, so bar 1 holds 2 to 2.5 and bar 0 holds
    // 5.
    direction = -1;
    showCategory();
    clickBar(1);
    clickBar(0);
    clickBar(0);
    // This click meets no bar and sends nothing. The last range recorded, 1 to 0, comes from the
    // second click on bar 0: a lower end above the upper one means no filter.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, {300, 20});
    EXPECT_THAT(QList<QVariantList>(filtered),
                ElementsAre(QVariantList{2 * mil, 2.5 * mil}, QVariantList{5 * mil, 5 * mil}, QVariantList{1.0, 0.0}));
}

// Where the menu opens on the press, it would otherwise tag the whole category.
TEST_F(Details, RightButtonSelectsTheBarBeforeItsMenuOpens)
{
    showCategory();
    clickBar(0);
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, placeOf(0));
    // The bar was already selected by the left click. The right press announces the same range
    // again instead of widening as a second left click would.
    EXPECT_EQ(filtered.size(), 2);
    EXPECT_EQ(filtered.last(), (QVariantList{2 * mil, 2.5 * mil}));

    EXPECT_CALL(window, setIgnoredTag(true));
    // Queued beforehand, because sendEvent below does not return until the menu has closed. The
    // third action is the one that sets the ignored tag.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[2]).center());
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, placeOf(0), view.viewport()->mapToGlobal(placeOf(0)));
    QCoreApplication::sendEvent(view.viewport(), &request);
    // Qt would take the button for held down in the tests that follow.
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, placeOf(0));
}

TEST_F(Details, InitAtEveryLoadConnectsOnce)
{
    // The fixture has called init once already. Connections or actions made twice would show as
    // too many actions here, or as a second call where one is expected.
    panel.init(&window, nullptr, QOR_UNITS_MIL, false);
    EXPECT_EQ(view.actions().size(), 10);
    for (const bool on : {true, false}) {
        EXPECT_CALL(window, setViewedTag(on));
        EXPECT_CALL(window, setToBeFixedTag(on));
        EXPECT_CALL(window, setIgnoredTag(on));
        EXPECT_CALL(window, setReportedTag(on));
    }
    for (QAction* action : view.actions())
        action->trigger();

    // Of the four signals below, the middle two count: the first comes in category view and the
    // last while the pane is hidden.
    EXPECT_CALL(window, refreshCurrentMeasurement).Times(2);
    emit window.sent.measurementChanged(); // not in category view
    panel.setCategoryMode(false);
    emit window.sent.measurementChanged();
    emit window.sent.unitsChanged(QOR_UNITS_MICRON);
    panel.hide();
    emit window.sent.measurementChanged();
}

TEST_F(Details, TheLastOfVeryManyBarsCanBeSeenAndClicked)
{
    values.resize(300000);
    // Values 2 mil apart at a resolution of 1 mil give each its own bar.
    std::ranges::generate(values, [next = 0]() mutable { return 2 * mil * next++; });
    showCategory();
    ASSERT_EQ(bars().count(), 300000);
    // One item paints the bars, so their number does not add to the scene.
    EXPECT_EQ(view.items().size(), 1);

    // Without scrolling, the place of the last bar would lie outside the viewport.
    view.horizontalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
    clickBar(299999);
    EXPECT_THAT(QList<QVariantList>(filtered), ElementsAre(QVariantList{values.last(), values.last()}));
}

TEST_F(Details, BadHistogramDataShowsWhatItCan)
{
    colours.clear();
    showCategory();
    // With no severity colours to choose from, a bar still gets a usable one.
    EXPECT_TRUE(bars().bar(1).colour.isValid());

    // Neither 1 nor -1, so a check fails and is logged, and the bars shown before are gone.
    direction = 0;
    showCategory();
    EXPECT_EQ(bars().count(), 0);
    EXPECT_THAT(test::log(), Holds("(this->mErfRangeDirection == -1)"));
}

TEST_F(Details, MeasurementViewReplacesTheHistogram)
{
    showCategory();
    panel.setCategoryMode(false);
    meas_text_info_struc record;
    record.value = "2 mil";
    record.layer = "top";
    record.severity = 1;
    panel.showMeasurement(&record, 2, 3, {});
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(find<QLineEdit>("measurementLineEdit").text().simplified(), "Measured 2 mil 2 of 3");
    EXPECT_THAT(find<QPlainTextEdit>("detailsInfoPlainTextEdit").toPlainText(), Holds("Layer\ttop"));

    const QImage scale = find("measurementGraphicsView").grab().toImage();
    // Severity 1 is the second colour, yellow. Black is not among the severity colours; at 63 it
    // is the mark drawn on the scale.
    EXPECT_THAT(QList({scale.pixelColor(21, 11), scale.pixelColor(50, 11), scale.pixelColor(63, 11),
                       scale.pixelColor(105, 11)}),
                ElementsAre(Qt::red, Qt::yellow, Qt::black, Qt::green));

    // Four colours allow severities 0 to 3, so 4 is the first one past the end.
    record.severity = 4;
    panel.showMeasurement(&record, 2, 3, {});
    EXPECT_THAT(test::log(), Holds("(severity < this->mSeverityColors.count())"));

    panel.clear();
    panel.setCategoryMode(true);
    EXPECT_TRUE(view.isVisible() && find("categoryNameLineEdit").isVisible());
    EXPECT_FALSE(find("detailsInfoPlainTextEdit").isVisible());
}

TEST_F(Details, OnlyALargePictureIsScaled)
{
    // The width names the file, so the sizes do not overwrite each other. A size of 0 by 0 gives a
    // null image that cannot be saved, so the pane is then asked for a picture that does not
    // exist.
    const auto shownSize = [&](const QSize& size) {
        const QString path = test::scratchPath(QString("%1.png").arg(size.width()));
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.save(path);
        showCategory(path);
        return find<QGraphicsView>("detailsCategoryGraphicsView").scene()->itemsBoundingRect().size();
    };
    EXPECT_EQ(shownSize({248, 100}), QSizeF(124, 50));
    EXPECT_EQ(shownSize({40, 30}), QSizeF(40, 30));
    EXPECT_EQ(shownSize({0, 0}), QSizeF(0, 0));
}

} // namespace
