/*
 * Loads a small check model into the viewer and works it as a user would, by clicks and keys on
 * its tables, editors and filter popups. SetUp writes the model, adds an action for it to a
 * temporary checklist and loads it; a test may change the action's stored parameters and load
 * again. Edits are observed through paramValueChanged, which the fixture collects as "name=value"
 * in order, so a test can tell both a wrong value and a signal too many. Refused input opens a
 * message box, whose answer has to be arranged beforehand.
 */
#include "host/src/lowlevel/environment.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/checklists/ovx_checkboxlist.h"
#include "ovx/checklists/ovx_erfrangeheader.h"
#include "ovx/checklists/ovx_erfview.h"
#include "tests/support/dialogs.h"
#include "tests/support/sample_job.h"
#include "tests/support/support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// The tests count on these details. There is one parameter for each kind of editor. The range
// names A, a and AB tell case and whole cells apart, and the classes "x (1+1)" and "x (11)" hold
// characters that have a meaning in a regular expression. Range three has no class and serves as
// the blank.
const char* const model = R"erf(
parameter tools set value=A;C choices=A;B;C label=Tools
parameter count integer value=3 min=1 max=20 label=Count
parameter weight real value=1 min=0.25 max=4 label=Weight
parameter finish choice value=Gold choices=Gold;Silver;Tin label=Finish
parameter supplier suggestion value=Any choices=Any;Volume label=Supplier
parameter note text value="" label=Note
variable gap 254um
range one red name=A class1="x (1+1)"
range two yellow name=B class1=OK
range three green name=AB
range four ascending 100um 200um 300um name=a class1="x (11)"
)erf";

class ErfViewer : public testing::Test {
protected:
    void SetUp() override
    {
        test::writeFile(host::homeFolder() + "/models/actions.txt", "action check title=Check models=trial\n");
        test::writeFile(host::homeFolder() + "/models/check/trial.erf", model);
        checklist = &host::addChecklist(job.step(), "trial", /*temporary=*/true);
        ASSERT_EQ(host::addAction(*checklist, "check"), 0);
        QObject::connect(&viewer, &ERFViewer::paramValueChanged,
                         [this](const QString& name, const QString& value) { changes << name + '=' + value; });
        load();
        viewer.show();
        viewer.activateWindow();
        // Key clicks and popups need an active window, so the tests must not start before it is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    }

    void load() { viewer.load(ERFViewer::noStep, checklist->id, 0, "trial"); }
    QTableView& table(const char* name) const { return *viewer.findChild<QTableView*>(name); }

    QStringList column(const char* name, int column) const
    {
        const QAbstractItemModel* rows = table(name).model();
        QStringList texts;
        for (int row = 0; row < rows->rowCount(); ++row)
            texts << rows->index(row, column).data().toString();
        return texts;
    }

    static void clickItem(QAbstractItemView& view, const QModelIndex& index)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
        QCoreApplication::processEvents();
    }

    /// Clicks a parameter's cell, and answers the editor that opens.
    QWidget* edit(const QString& label, int cell = 2)
    {
        QTableView& params = table("paramsTableView");
        // Column 0 holds the labels, column 1 the default values and column 2 the current ones,
        // which is why cell 2 is the usual target. The answer is null where the click opens no
        // editor.
        const QModelIndex index = params.model()->index(int(column("paramsTableView", 0).indexOf(label)), cell);
        clickItem(params, index);
        return params.indexWidget(index);
    }

    static void type(QWidget* editor, const QString& text)
    {
        ASSERT_TRUE(editor);
        // Selects the old text, so that the typed one replaces it instead of being added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    /// The same, for a text that is refused with that message.
    static void typeRefused(QWidget* editor, const QString& text, const QString& reason)
    {
        test::answerBox(reason);
        type(editor, text);
        // After the box the next click would otherwise make a double click with the last one.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    }

    /// Opens the popup and clicks the items.
    static void pick(QWidget* widget, const QStringList& texts)
    {
        auto* box = qobject_cast<QComboBox*>(widget);
        ASSERT_TRUE(box);
        box->showPopup();
        for (const QString& text : texts) {
            const QModelIndex item = box->model()->index(box->findText(text), 0);
            box->view()->setCurrentIndex(item);
            clickItem(*box->view(), item);
        }
    }

    CheckBoxList* filter(int column) const
    {
        // The ranges are on the third tab, and their header can be clicked only while that tab is
        // in front.
        viewer.findChild<QTabWidget*>()->setCurrentIndex(2);
        return viewer.findChild<ERFRangeHeaderView*>()->filterAt(column);
    }

    static void press(CheckBoxList* list, const QString& button)
    {
        for (QPushButton* each : list->view()->findChildren<QPushButton*>()) {
            if (each->text() == button && each->isVisible())
                return QTest::mouseClick(each, Qt::LeftButton);
        }
        FAIL() << "No button " << button.toStdString();
    }

    QStringList shownNames() const
    {
        QStringList names = column("rangesTableView", 1);
        // Sorted by character code, capitals first, so that the expected lists do not depend on
        // the order of the rows.
        names.sort();
        return names;
    }

    SampleJob job;
    host::Checklist* checklist = nullptr;
    ERFViewer viewer;
    QStringList changes;
};

TEST_F(ErfViewer, EachDataTypeIsEditedInItsOwnWay)
{
    // In this locale 2,5 would be a valid number and the point a group separator. Both the refusal
    // of "2,5" and the value 2.1259 show that the locale is not consulted.
    QLocale::setDefault(QLocale::German);
    EXPECT_EQ(edit("Count", /*cell=*/1), nullptr);

    auto* tools = qobject_cast<QComboBox*>(edit("Tools"));
    // The value starts as A;C. The click on A takes it out and the one on B adds it, which gives
    // B;C. Nothing is reported until Escape closes the popup, and then as a single change.
    pick(tools, {"A", "B"});
    EXPECT_TRUE(changes.isEmpty()) << "the popup stays open";
    QTest::keyClick(tools->view(), Qt::Key_Escape);
    // A number is written with a point in any locale, and is taken whole or not at all.
    typeRefused(edit("Weight"), "2,5", "\"2,5\" is not a number. Write one from 0.25 to 4 with a point");
    typeRefused(edit("Count"), "1x2", "\"1x2\" is not a whole number from 1 to 20.");
    type(edit("Weight"), "2.1259");
    pick(edit("Finish"), {"Tin"});
    type(edit("Supplier"), "Own shop");
    type(edit("Note"), "50% more");
    type(edit("Supplier"), "Volume");
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(changes,
              QStringList({"tools=B;C", "weight=2.1259", "finish=Tin", "supplier=Own shop", "note=50% more",
                           "supplier=Volume"}));
    // The defaults stay as the model has them; edits appear in the next column alone.
    EXPECT_EQ(column("paramsTableView", 1), QStringList({"A;C", "3", "1", "Gold", "Any", ""}));
    EXPECT_EQ(column("paramsTableView", 2), QStringList({"B;C", "3", "2.1259", "Tin", "Volume", "50% more"}));
    EXPECT_EQ(column("varsTableView", 0), QStringList{"gap"});
}

TEST_F(ErfViewer, PassingThroughCellsOrLeavingANumberOutOfRangeChangesNothing)
{
    // Neither Z nor Lead is among the choices of the model. Merely opening and leaving their
    // editors must not replace them with a valid choice, which would show up as a change.
    checklist->actions[0].parameters = {{"tools", "A;Z"}, {"finish", "Lead"}};
    load();
    for (const QString& label : column("paramsTableView", 0))
        ASSERT_TRUE(edit(label)) << label.toStdString();
    typeRefused(edit("Count"), "25", "\"25\" is out of range: the number must be from 1 to 20.");
    edit("Note");
    EXPECT_EQ(changes, QStringList());
}

TEST_F(ErfViewer, RangeFiltersSelectWholeCellsOfOneColumnAtATime)
{
    pick(filter(1), {"A", "B"});
    press(filter(1), "&Cancel");
    EXPECT_EQ(shownNames().size(), 4);
    // Cancel has filtered nothing but kept the ticks, so opening the popup again and pressing OK
    // applies A and B. The match ignores case, which lets "a" through, and takes whole cells,
    // which keeps AB out.
    pick(filter(1), {});
    press(filter(1), "&OK");
    EXPECT_EQ(shownNames(), QStringList({"A", "B", "a"}));
    EXPECT_EQ(filter(1)->checkedTexts(), QStringList());

    pick(filter(3), {"x (1+1)", "OK"});
    press(filter(3), "&OK");
    EXPECT_EQ(shownNames(), QStringList({"A", "B"}));
    // AB was hidden by the filter on the names. That it appears now shows that a filter on another
    // column replaces the earlier one. This entry works at once, without OK.
    pick(filter(3), {"(Blanks)"});
    EXPECT_EQ(shownNames(), QStringList{"AB"});
    pick(filter(3), {"(Non Blanks)"});
    EXPECT_EQ(shownNames(), QStringList({"A", "B", "a"}));

    load();
    EXPECT_EQ(shownNames().size(), 4);
    EXPECT_FALSE(table("rangesTableView").model()->index(0, 6).data(Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(ErfViewer, FiltersStayBelowTheirColumns)
{
    filter(0);
    QTableView& ranges = table("rangesTableView");
    ranges.setColumnWidth(1, 600);
    QTest::qWait(10);
    ranges.horizontalScrollBar()->setValue(300);
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(filter(column)->x(), ranges.columnViewportPosition(column));
        EXPECT_EQ(filter(column)->width(), ranges.columnWidth(column));
    }
    // Makes sure that the view really was scrolled; otherwise the positions above would prove
    // little.
    EXPECT_LT(filter(0)->x(), 0);
}

TEST_F(ErfViewer, AModelThatCannotBeReadLeavesItEmpty)
{
    test::answerBox("missing");
    // The load is expected to fail with an exception, which statusOf turns into a status. The
    // model loaded by SetUp must be gone afterwards, so that the tables do not show rows of
    // another model.
    const int status = ovx::statusOf([&] {
        viewer.load(ERFViewer::noStep, checklist->id, 0, "missing");
        return 0;
    });
    EXPECT_EQ(status, OVX_ERR_POINTER);
    for (const char* name : {"paramsTableView", "varsTableView", "rangesTableView"})
        EXPECT_EQ(table(name).model()->rowCount(), 0);
    EXPECT_EQ(filter(1)->count(), 4) << "the values of the model before are gone too";
}

} // namespace
