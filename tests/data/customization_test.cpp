/*
 * Checks the editing of assessment areas and category weights, first in the tree model and then in
 * the options dialog that shows it. Both fixtures share one base, which loads a fixed set of
 * definitions into the AaManager singleton and stores it in a scratch file. The model works on the
 * manager's document, so its edits are checked by saving, reloading and asking the manager for
 * area and weight. The dialog tests drive the real widgets, queue answers for the message boxes
 * ahead of time, and compare the files saved at user, design center and system level.
 */
#include "host/qor.h"
#include "host/src/lowlevel/failure.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_dommodel.h"
#include "ovx/data/ovx_options.h"
#include "tests/support/dialogs.h"
#include "tests/support/support.h"

#include <QAbstractItemModelTester>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace {

using Area = AssessmentArea;
using testing::Not;

// A regular action covers all categories it does not exclude, and a partial one only those it
// lists. "drill" and "mask" each occur in both forms, so moves between Etch and Mechanical meet an
// action of the same name. "Ring" and "ring" differ in case on purpose of the exclusion rules
// tested below.
const char* const definitions = R"(<aaOVXRoot>
 <!-- edited by hand -->
 <AssessmentAreas>
  <Etch>
   <!-- the main check -->
   <RegularAction name="copper" weight="60">
    <WeightOverwrite><Category name="sliver" weight="90"/></WeightOverwrite>
   </RegularAction>
   <PartialAction name="drill"><Categories><Category name="ring" weight="70"/></Categories></PartialAction>
   <PartialAction name="mask"><Categories><Category name="web_gap"/></Categories></PartialAction>
  </Etch>
  <Solder/>
  <Mechanical>
   <RegularAction name="drill" weight="20">
    <ExcludedCategories><Category name="Ring"/><Category name="slot"/></ExcludedCategories>
    <WeightOverwrite weight="45"><Category name="hole"/></WeightOverwrite>
   </RegularAction>
   <RegularAction name="mask"><ExcludedCategories><Category name="web*"/></ExcludedCategories></RegularAction>
  </Mechanical>
  <Basic/>
 </AssessmentAreas>
 <ExcludedChecklists/>
</aaOVXRoot>)";

/// The row at the end of a path of labels.
QModelIndex rowAt(const QAbstractItemModel& model, const QString& path)
{
    // The search starts at the root, as a default index is the invisible parent of the top rows. A
    // label without a match gives an invalid index, which ends the walk and is returned.
    QModelIndex row;
    for (const QString& label : path.split('/')) {
        row = model.match(model.index(0, 0, row), Qt::DisplayRole, label, 1, Qt::MatchExactly).value(0);
        if (!row.isValid())
            break;
    }
    return row;
}

class Customization : public testing::Test {
protected:
    void SetUp() override
    {
        // The manager is shared by all tests in the process, so each one starts by replacing the
        // document. Saving and reloading makes the scratch file the one that later calls to save
        // and reload use.
        areas.document()->setContent(QString(definitions));
        ASSERT_TRUE(areas.saveAs(startFile) && areas.reload());
    }

    /// Where a category belongs and what it weighs there.
    std::pair<int, int> placeOf(const QString& action, const QString& category)
    {
        // The weight can only be asked for within an area, so the area is looked up first.
        const auto area = areas.areaTypeOfAction(action, category);
        return {area, areas.weight(area, action, category)};
    }

    AaManager& areas = *AaManager::instance();
    const QString startFile = test::scratchPath("aaOvx.xmlz");
};

class CategoryWeights : public Customization {
protected:
    void SetUp() override
    {
        Customization::SetUp();
        // Copies of a QDomDocument share one tree, so edits in the model show up in the manager's
        // document.
        model = new CatWeightDomModel(*areas.document(), &owner);
        // Checks the model's indexes and signals during every edit and reports violations as
        // warnings.
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Warning, &owner);
    }

    QModelIndex at(const QString& path) { return rowAt(*model, "Assessment Areas/" + path); }
    // The model hands over ownership of the mime data, so it is wrapped at once.
    std::unique_ptr<QMimeData> drag(const QString& path)
    {
        return std::unique_ptr<QMimeData>(model->mimeData({at(path)}));
    }
    // Row and column -1 are Qt's way of saying that the drop is directly on the item and not
    // between two rows.
    bool drop(const QMimeData& data, const QModelIndex& onto)
    {
        return model->dropMimeData(&data, Qt::CopyAction, -1, -1, onto);
    }

    // Goes through the file, so the checks that follow judge what was written and read back.
    // Indexes obtained before this call are no longer valid after it.
    void moveAndApply(const QString& from, const QString& onto)
    {
        ASSERT_TRUE(drop(*drag(from), at(onto)));
        ASSERT_TRUE(areas.save() && areas.reload());
        model->setDocument(*areas.document());
    }

    QObject owner;
    CatWeightDomModel* model = nullptr;
};

TEST_F(CategoryWeights, OnlySoundEditsReachTheDocumentAndCommentsStay)
{
    EXPECT_EQ(model->rowCount(at("Etch")), 3);
    const QModelIndex weight = at("Etch/mask/Categories/web_gap").siblingAtColumn(1);
    // A weight is a whole number of at most 100 and not below 0.
    for (const char* refused : {"", "heavy", "101", "-1", "7.5"})
        EXPECT_FALSE(model->setData(weight, refused)) << refused;
    EXPECT_FALSE(model->setData(at("Etch/copper"), " "));
    // A leading zero is accepted, and the weight reads back as 75.
    EXPECT_TRUE(model->setData(weight, "075"));

    ASSERT_TRUE(areas.save() && areas.reload());
    EXPECT_EQ(placeOf("mask", "web_gap"), std::pair(int(Area::Etch), 75));
    EXPECT_THAT(areas.document()->toString(), Holds("<!-- the main check -->"));
}

TEST_F(CategoryWeights, AMovedActionTakesItsWeightAlongAndStaysAUserAction)
{
    QModelIndex added;
    // The index given lies deep inside "drill", yet the new action is placed beside it in the same
    // area.
    model->addUserAction(at("Etch/drill/Categories"), added);
    ASSERT_TRUE(model->setData(added, "mine"));
    moveAndApply("Etch/mine", "Solder");
    // A drop onto an action goes to the area that holds it, so "copper" lands in Solder.
    moveAndApply("Etch/copper", "Solder/mine");

    // "spacing" is listed nowhere, so the answer is the action's own weight, 60, carried along
    // from Etch.
    EXPECT_EQ(placeOf("copper", "spacing"), std::pair(int(Area::Solder), 60));
    EXPECT_TRUE(model->isUserAction(at("Solder/mine")));
    // "copper" is not a user action, so this call does nothing. Only "mine" is removed, which
    // leaves one row.
    model->removeUserAction(at("Solder/copper"));
    model->removeUserAction(at("Solder/mine"));
    EXPECT_EQ(model->rowCount(at("Solder")), 1);
}

TEST_F(CategoryWeights, ARegularActionDroppedOntoAPartialOneOfItsNameTakesItsPlaceAndKeepsItsCategories)
{
    moveAndApply("Mechanical/drill", "Etch");
    // The three weights come from three places: 20 from the action, 45 from its overwrite entry
    // for "hole", and 70 for "ring" from the partial action it replaces.
    EXPECT_EQ(placeOf("drill", "via"), std::pair(int(Area::Etch), 20));
    EXPECT_EQ(placeOf("drill", "hole"), std::pair(int(Area::Etch), 45));
    EXPECT_EQ(placeOf("drill", "ring"), std::pair(int(Area::Etch), 70)) << "the partial action held it";
    // The exclusion of "Ring" had to be lifted to keep that category, but "slot" stays excluded
    // and has no area.
    EXPECT_EQ(placeOf("drill", "slot").first, Area::Undefined);
    EXPECT_FALSE(at("Mechanical/drill").isValid());
    EXPECT_FALSE(at("Etch/drill/Categories").isValid()) << "the partial action is gone";
    EXPECT_TRUE(at("Etch/drill/ExcludedCategories/slot").isValid());
}

TEST_F(CategoryWeights, APartialActionsPatternLiftsTheExclusionsThatItCovers)
{
    // The pattern "*_ring" covers both "*_RING" and "inner_ring", regardless of case, so those
    // exclusions go while "slot" remains.
    areas.document()->setContent(QString(R"(<aaOVXRoot><AssessmentAreas>
     <Etch><PartialAction name="drill" weight="35"><Categories><Category name="*_ring"/></Categories></PartialAction></Etch>
     <Mechanical><RegularAction name="drill"><ExcludedCategories>
      <Category name="*_RING"/><Category name="inner_ring"/><Category name="slot"/>
     </ExcludedCategories></RegularAction></Mechanical>
    </AssessmentAreas></aaOVXRoot>)"));
    ASSERT_TRUE(areas.save() && areas.reload());
    model->setDocument(*areas.document());

    moveAndApply("Mechanical/drill", "Etch");
    for (const char* category : {"inner_ring", "outer_ring"})
        EXPECT_EQ(placeOf("drill", category), std::pair(int(Area::Etch), 35)) << category;
    EXPECT_EQ(placeOf("drill", "slot").first, Area::Undefined);
    // No weight is given for the regular action here, and 50 is the value in that case.
    EXPECT_EQ(placeOf("drill", "via"), std::pair(int(Area::Etch), 50));
}

TEST_F(CategoryWeights, ACategoryDroppedWhereItWasExcludedEndsUpIncluded)
{
    // The regular action in Mechanical excludes "Ring", so the drop must remove the exclusion and
    // bring the weight of 70 along.
    moveAndApply("Etch/drill/Categories/ring", "Mechanical");
    EXPECT_EQ(placeOf("drill", "ring"), std::pair(int(Area::Mechanical), 70));
    EXPECT_EQ(placeOf("drill", "slot").first, Area::Undefined);
    EXPECT_FALSE(at("Etch/drill").isValid()) << "an emptied partial action goes";
}

TEST_F(CategoryWeights, ARegularActionOutlivesItsLastListedCategory)
{
    // "copper" stays in Etch as a regular action for its unlisted categories, and Solder gets a
    // partial action for "sliver" alone.
    moveAndApply("Etch/copper/WeightOverwrite/sliver", "Solder");
    EXPECT_EQ(placeOf("copper", "sliver"), std::pair(int(Area::Solder), 90));
    EXPECT_EQ(placeOf("copper", "spacing"), std::pair(int(Area::Etch), 60));

    moveAndApply("Solder/copper/Categories/sliver", "Etch");
    EXPECT_EQ(placeOf("copper", "sliver"), std::pair(int(Area::Etch), 90));
    // The partial action goes once its only category has moved back.
    EXPECT_EQ(model->rowCount(at("Solder")), 0);
}

TEST_F(CategoryWeights, DropsThatCannotBeHonouredChangeNothing)
{
    // The row is removed after the drag data is made, so the data refers to something that no
    // longer exists.
    const auto stale = drag("Etch/drill/Categories/ring");
    model->removeRow(0, at("Etch/drill/Categories"));
    // A second model on the same document has the same labels, but its drag data belongs to
    // another instance.
    CatWeightDomModel other(*areas.document(), nullptr);
    const std::unique_ptr<QMimeData> foreign(other.mimeData({rowAt(other, "Assessment Areas/Etch/copper")}));
    // Builds drag data in the model's own format from any fields, so that incomplete or invented
    // rows can be tried.
    const auto payload = [&](const QStringList& fields) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        for (const QString& field : fields)
            stream << field;
        auto data = std::make_unique<QMimeData>();
        data->setData(model->mimeTypes().first(), bytes);
        return data;
    };
    // Even the id of a row that exists is not enough for the data to be accepted.
    const QString address = QString::number(at("Etch/copper").internalId());
    // Taken after the row was removed, so the comparison at the end covers only the drops.
    const QString before = areas.document()->toString();

    EXPECT_FALSE(drop(*stale, at("Solder")));
    EXPECT_FALSE(drop(*foreign, at("Solder")));
    EXPECT_FALSE(drop(*payload({"0", "0", address, "copper", "60"}), at("Solder")));
    EXPECT_FALSE(drop(*payload({"0", "0", "4096", "copper", "60"}), at("Solder")));
    EXPECT_FALSE(drop(*payload({"0", "0"}), at("Solder")));
    EXPECT_FALSE(drop(*drag("Etch/copper"), at("Etch/mask")));
    EXPECT_FALSE(drop(*drag("Etch/copper"), rowAt(*model, "Excluded Checklists")));
    EXPECT_FALSE(drop(*drag("Etch/mask/Categories/web_gap"), at("Mechanical"))) << "a pattern excludes it there";
    EXPECT_FALSE(drop(*drag("Mechanical/mask"), at("Etch"))) << "its pattern excludes more than web_gap";
    EXPECT_EQ(areas.document()->toString(), before);
}

// The fixture is also the service object that the dialog calls back, and it records those calls
// for the tests.
class CustomizationDialog : public Customization, public CustomizationServices {
protected:
    void refreshWeights() override { ++refreshes; }
    void setCustomizationTitle(int level, const QString&, const QString&) override { titleLevels << level; }

    void open()
    {
        test::registerIcons();
        // Assigning a new dialog destroys the previous one, so the tree has to be looked up again
        // each time.
        dialog = std::make_unique<OptionsDialog>(*this, nullptr);
        dialog->setWindowModality(Qt::NonModal); // so that the test can drive it from outside
        dialog->show();
        tree = dialog->findChild<QTreeView*>("weightsTreeView");
    }

    void typeIntoEditor(const QString& text)
    {
        auto* editor = qobject_cast<QLineEdit*>(dialog->focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's item delegate commits on Return through a queued call, so the text is not in the
        // model until events are processed.
        QCoreApplication::processEvents();
    }

    void setCopperWeight(const QString& weight)
    {
        const QPoint cell =
            tree->visualRect(rowAt(*tree->model(), "Assessment Areas/Etch/copper").siblingAtColumn(1)).center();
        // The click makes the cell current and the double click opens its editor, which then has
        // the focus.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cell);
        typeIntoEditor(weight);
    }

    QAction* action(const char* name) { return dialog->findChild<QAction*>(name); }
    QPushButton* button(QDialogButtonBox::StandardButton which)
    {
        return dialog->findChild<QDialogButtonBox*>()->button(which);
    }

    static QString fileAt(int location)
    {
        // The path is returned whether or not the file exists.
        QString path;
        bool exists = false;
        qor__pendry_get_dir(location, AaManager::fileName, &path, &exists);
        return path;
    }

    static int savedCopperWeight(int location)
    {
        // A separate manager reads the file, so the shared one and its document stay untouched. -2
        // marks a file that could not be loaded.
        AaManager saved;
        return saved.load(fileAt(location)) ? saved.weight(Area::Etch, "copper", "spacing") : -2;
    }

    std::unique_ptr<OptionsDialog> dialog;
    QTreeView* tree = nullptr;
    int refreshes = 0;
    QList<int> titleLevels;
};

TEST_F(CustomizationDialog, SavesAtEachLevelAndEditsAfterASaveReachTheNext)
{
    // The setting has to come before the dialog opens, as the menu entry shows the center's name.
    test::setSetting("design_center", "north");
    open();
    EXPECT_FALSE(rowAt(*tree->model(), "Assessment Areas/Basic").isValid());
    EXPECT_EQ(action("actionIn_Design_Center_Folder")->text(), "In north Folder");
    setCopperWeight("11");
    action("actionIn_User_Folder")->trigger();
    // The entry is off once the current definitions are saved there, and the next edit makes it
    // usable again.
    EXPECT_FALSE(action("actionIn_User_Folder")->isEnabled());

    setCopperWeight("22");
    action("actionIn_Design_Center_Folder")->trigger();
    action("actionIn_System_Folder")->trigger();
    // The answer is queued first, because the trigger does not return until the message box is
    // closed.
    test::answerBox("Replace it?", QMessageBox::No);
    action("actionIn_User_Folder")->trigger();

    // The user file keeps 11 because replacing it was declined, while the other two levels
    // received the later edit.
    EXPECT_EQ(savedCopperWeight(QOR_LOCATION_USER), 11);
    EXPECT_EQ(savedCopperWeight(QOR_LOCATION_DESIGN_CENTER), 22);
    EXPECT_EQ(savedCopperWeight(QOR_LOCATION_SYSTEM), 22);
    // Three saves went through, each reporting its level once; the declined one reports nothing.
    EXPECT_EQ(titleLevels, QList<int>({16, 8, 2}));
    EXPECT_EQ(refreshes, 3);

    // The last edit has been saved, so Escape closes the dialog without a question.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(CustomizationDialog, EveryWayOutAsksBeforeItDropsEdits)
{
    // Each way looks up the dialog when it is called, as a new one is opened in every round.
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); },
        [&] { QTest::mouseClick(button(QDialogButtonBox::Close), Qt::LeftButton); },
        [&] { dialog->close(); },
    };
    for (const auto& leave : ways) {
        open();
        setCopperWeight("13");
        test::answerBox("All changes will be lost", QMessageBox::No);
        leave();
        EXPECT_TRUE(dialog->isVisible());
        // The quotes make the search match the whole attribute value and not part of a longer
        // number.
        EXPECT_THAT(areas.document()->toString(), Holds("\"13\""));

        test::answerBox("All changes will be lost", QMessageBox::Yes);
        leave();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        // Leaving with Yes puts the stored definitions back into the shared document, so the next
        // round starts from the old weight.
        EXPECT_THAT(areas.document()->toString(), Not(Holds("\"13\"")));
    }
}

TEST_F(CustomizationDialog, AFailedSaveKeepsTheEditsAndTheOldFile)
{
    open();
    EXPECT_EQ(button(QDialogButtonBox::Save)->menu()->actions().size(), 2) << "no design center is current";
    // This first save puts a good file with the weight 60 in place, which the failed save below
    // must not harm.
    action("actionIn_User_Folder")->trigger();
    setCopperWeight("13");

    host::failOnce("qor__crypt_encrypt_buffer", QOR_ERR_ENCRYPTION);
    // The boxes are answered in the order they appear: first the question, then the error.
    test::answerBox("Replace it?", QMessageBox::Yes);
    test::answerBox("Cannot save aaOvx.xmlz in folder");
    action("actionIn_User_Folder")->trigger();
    EXPECT_EQ(savedCopperWeight(QOR_LOCATION_USER), 60);

    // A folder in the file's place cannot be written over, whoever runs the program.
    ASSERT_TRUE(QDir().mkpath(fileAt(QOR_LOCATION_SYSTEM) + "/kept"));
    test::answerBox("Replace it?", QMessageBox::Yes);
    test::answerBox("Cannot save aaOvx.xmlz in folder");
    action("actionIn_System_Folder")->trigger();
    // The folder and its contents must survive, so the failed save may not clear the way by
    // deleting what is there.
    EXPECT_TRUE(QFileInfo::exists(fileAt(QOR_LOCATION_SYSTEM) + "/kept"));

    // The edits are still in the dialog after two failures, so this save writes 13.
    test::answerBox("Replace it?", QMessageBox::Yes);
    action("actionIn_User_Folder")->trigger();
    EXPECT_EQ(savedCopperWeight(QOR_LOCATION_USER), 13);
}

TEST_F(CustomizationDialog, ANewActionLeftUnnamedIsGoneOnceTheDialogCloses)
{
    open();
    // The current row decides which area the new action is added to.
    tree->setCurrentIndex(rowAt(*tree->model(), "Assessment Areas/Solder"));
    action("actionAdd_User_Action")->trigger();
    ASSERT_TRUE(rowAt(*tree->model(), "Assessment Areas/Solder/Type User Action Name").isValid());
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape); // leaves the name as it is
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());

    // The shared document is opened again, which shows that the placeholder row was removed from
    // it and not just from the view.
    open();
    EXPECT_EQ(tree->model()->rowCount(rowAt(*tree->model(), "Assessment Areas/Solder")), 0);
}

TEST_F(CustomizationDialog, AddsAndDeletesExcludedChecklists)
{
    open();
    dialog->findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* list = dialog->findChild<QTreeView*>("excludedChecklistTreeView");
    for (const char* name : {"old", "draft"}) {
        action("actionChecklistAdd")->trigger();
        typeIntoEditor(name);
    }
    // The heading is tried first, where deleting must do nothing; then "old" is removed.
    for (const char* path : {"Excluded Checklists", "Excluded Checklists/old"}) {
        QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                          list->visualRect(rowAt(*list->model(), path)).center());
        action("actionChecklistDelete")->trigger();
    }
    action("actionIn_User_Folder")->trigger();
    EXPECT_EQ(*areas.excludedChecklists(), QStringList{"draft"});
}

TEST_F(CustomizationDialog, OpensWithoutDefinitions)
{
    *areas.document() = QDomDocument();
    open();
    // Triggers every action except the saves, none of which may fail on an empty document.
    for (QAction* entry : dialog->findChildren<QAction*>()) {
        if (!entry->objectName().startsWith("actionIn_"))
            entry->trigger();
    }
    EXPECT_EQ(tree->model()->rowCount(), 0);
    EXPECT_TRUE(dialog->close());
}

TEST_F(CustomizationDialog, DefinitionsThatCouldNotBeReadAreNeverSavedOverAGoodFile)
{
    ASSERT_TRUE(areas.saveAs(fileAt(QOR_LOCATION_SYSTEM)));
    const QByteArray good = test::readFile(fileAt(QOR_LOCATION_SYSTEM));
    // The failed load is what marks the definitions as unusable; the good file at system level is
    // left as the one at risk.
    test::writeFile(startFile, "damaged");
    *areas.document() = QDomDocument();
    EXPECT_FALSE(areas.load(startFile));
    open();
    test::answerBox("There are no assessment areas to save, as " + startFile + " could not be read.");
    action("actionIn_System_Folder")->trigger();
    EXPECT_EQ(test::readFile(fileAt(QOR_LOCATION_SYSTEM)), good);
    // The manager itself refuses as well, so the protection does not depend on the dialog.
    EXPECT_FALSE(areas.saveAs(fileAt(QOR_LOCATION_SYSTEM)));
    EXPECT_EQ(test::readFile(fileAt(QOR_LOCATION_SYSTEM)), good);
    EXPECT_THAT(titleLevels, testing::IsEmpty());
}

TEST_F(CustomizationDialog, ASaveThatCannotBeReadBackIsAFailure)
{
    open();
    setCopperWeight("13");
    // Writing works and only the check that reads the file back fails, which has a message of its
    // own.
    host::failOnce("qor__crypt_decrypt_buffer", QOR_ERR_ENCRYPTION);
    test::answerBox("aaOvx.xmlz was written in folder");
    action("actionIn_System_Folder")->trigger();
    EXPECT_THAT(titleLevels, testing::IsEmpty());
    EXPECT_EQ(refreshes, 0);
    // The save does not count: the entry stays enabled, and closing the dialog still asks about
    // the edits.
    EXPECT_TRUE(action("actionIn_System_Folder")->isEnabled());

    test::answerBox("All changes will be lost", QMessageBox::Yes);
    dialog->close();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(CustomizationDialog, DroppingEditsOfAFileThatCanNoLongerBeReadSaysSoAndLeavesNone)
{
    const QString before = areas.document()->toString();
    open();
    setCopperWeight("13");
    // The file is damaged while the dialog is open, so the edits cannot be dropped by reading it
    // again.
    test::writeFile(startFile, "damaged since");
    test::answerBox("All changes will be lost", QMessageBox::Yes);
    test::answerBox(startFile + " can no longer be read");
    dialog->close();
    // The document must still return to its state before the dialog opened, and the unreadable
    // file stays as it is.
    EXPECT_EQ(areas.document()->toString(), before);
    EXPECT_EQ(test::readFile(startFile), "damaged since");
}

} // namespace
