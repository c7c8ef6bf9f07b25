/*
 * Checks two filter inputs by the signals they send to whoever applies the filter. Both must
 * announce the state as it finally stands, once per change, since a repeated signal would repeat
 * the work behind it.
 */
#include "ovx/browser/ovx_entityvaluebox.h"
#include "ovx/browser/ovx_flagfiltermenu.h"
#include "tests/support/support.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

namespace {

using testing::ElementsAre;

TEST(EntityValueBox, AnnouncesEachKeyOnceWithItsCompletionAndRefusesPunctuation)
{
    EntityValueBox box;
    const QSize size = box.sizeHint();
    box.setNames({"GND", QString(200, 'W')});
    // A name of 200 wide letters must not widen the box.
    EXPECT_EQ(box.sizeHint(), size);
    // Cleared before the recording starts, so that the list holds the typed keys alone.
    box.clearEditText();
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));

    QStringList announced;
    QObject::connect(&box, &QComboBox::editTextChanged, [&](const QString& text) { announced << text; });
    QTest::keyClicks(&box, "G*.1");
    QTest::keyClick(&box, Qt::Key_Return);
    // G is completed to GND, the star replaces the selected completion, and the point is refused
    // without a signal. Return neither announces again nor adds an entry.
    EXPECT_THAT(announced, ElementsAre("GND", "G*", "G*1"));
    EXPECT_EQ(box.count(), 2);
}

TEST(FlagFilterMenu, AnnouncesTheFiltersInForceAndItsResetOnce)
{
    FlagFilterMenu menu;
    // The entry is chosen before the box is ticked. Entry 0 filters for the flag being set, entry
    // 1 for it not being set.
    const auto filterBy = [&](const char* name, int entry) {
        const auto* item = menu.findChild<QWidget*>(name);
        item->findChild<QComboBox*>()->setCurrentIndex(entry);
        item->findChild<QCheckBox*>()->click();
    };
    const auto arguments = [](std::initializer_list<FlagFilterOptions> options, const QStringList& texts) {
        QVariantList list;
        for (const FlagFilterOptions option : options)
            list << QVariant::fromValue(option);
        return list << QVariant(texts);
    };
    using enum FlagFilterOptions;

    QSignalSpy changes(&menu, &FlagFilterMenu::flagsChanged);
    filterBy("ignoredFilterItem", 0);
    filterBy("viewedFilterItem", 1);
    EXPECT_EQ(changes.last(), arguments({NotSet, NoFilter, NoFilter, Set}, {"Not viewed", "Ignored"}));

    changes.clear();
    menu.reset();
    // Two filters end here, yet one signal reports it.
    EXPECT_THAT(changes, ElementsAre(arguments({NoFilter, NoFilter, NoFilter, NoFilter}, {})));
}

} // namespace
