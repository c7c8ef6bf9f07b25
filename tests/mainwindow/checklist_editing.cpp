/*
 * Drives the checklist editor as a user would, through mouse and key events sent to its widgets,
 * and reads back what its tree and tables show. A test sets dcName first, since it selects both
 * the stored design center and the folder of the definition files, and then opens the editor with
 * openEditor or edit. answerName and answerFile only prepare an answer, so they come before the
 * command that opens the dialog. Values are read from the models of the views, not from the files.
 */
#include "tests/mainwindow/checklist_editing.h"

#include "host/src/lowlevel/environment.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

namespace {

QPoint cellCenter(const QAbstractItemView& view, int row, int column)
{
    return view.visualRect(view.model()->index(row, column)).center();
}

// Selects all and deletes before typing, so the old content is replaced and not extended.
void enterText(QWidget* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void clickEntry(QMenu& menu, QAction* entry)
{
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
}

} // namespace

void ChecklistEditing::openEditor()
{
    test::setSetting("design_center", dcName);
    open({.tab = "Etch"});
    trigger("actionChecklist_Editor");
    activateEditor();
}

void ChecklistEditing::activateEditor() const
{
    chked().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chked()));
}

void ChecklistEditing::edit(const QByteArray& definition)
{
    // Stored before the editor opens, so that the tree can list the checklist that is clicked
    // next.
    test::writeFile(definitionFile("trial"), definition);
    openEditor();
    clickChecklist("trial");
}

void ChecklistEditing::menu(const QString& actionName) const
{
    auto* entry = chked().findChild<QAction*>(actionName, Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(entry) << actionName.toStdString();
    // The last object the action was added to must be a QMenu. It is popped up first because the
    // click needs the entry's geometry in an open menu.
    auto* owner = qobject_cast<QMenu*>(entry->associatedObjects().last());
    owner->popup({});
    clickEntry(*owner, entry);
    settle();
    // An entry such as actionExit may have closed the editor, and then there is no window to wait
    // for.
    if (chked().isVisible())
        activateEditor();
}

void ChecklistEditing::clickContextEntry(QAbstractItemView& view, const QString& text)
{
    // Queued before the event is sent: a menu that runs its own event loop holds up sendEvent, and
    // the timer fires inside that loop. The text is captured by value for the same delay.
    QTimer::singleShot(0, [text] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup);
        const QList<QAction*> entries = popup->actions();
        clickEntry(*popup, *std::ranges::find(entries, text, &QAction::text));
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, {5, 5}, view.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view.viewport(), &request);
    settle();
}

void ChecklistEditing::answerName(const QString& name)
{
    test::answerDialog([name](QDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        enterText(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

void ChecklistEditing::answerFile(const QString& path)
{
    test::answerDialog([path](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Browse for ERF file...");
        // Qt's own file dialog gives its name field this object name; a native dialog would have
        // no such child.
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
        dialog.accept();
    });
}

void ChecklistEditing::clickChecklist(const QString& name, Qt::MouseButton button) const
{
    QTreeWidget& view = checklistTree();
    // Checklists sit below a top-level item, hence the recursive search. The first match counts,
    // and no match gives null.
    const QTreeWidgetItem* item = view.findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_TRUE(item) << name.toStdString();
    QTest::mouseClick(view.viewport(), button, {}, view.visualItemRect(item).center());
    settle();
}

void ChecklistEditing::clickCell(QAbstractItemView& view, int row, int column)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCenter(view, row, column));
    settle();
}

void ChecklistEditing::doubleClickCell(int row, int column) const
{
    clickCell(table(), row, column);
    QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, cellCenter(table(), row, column));
    settle();
}

QStringList ChecklistEditing::chooseInCell(int row, int column, const QString& text) const
{
    doubleClickCell(row, column);
    auto* combo = qobject_cast<QComboBox*>(table().indexWidget(table().model()->index(row, column)));
    // Thrown because ASSERT_TRUE works only in functions that return void.
    if (!combo)
        throw std::runtime_error("The cell has no combo box");
    EXPECT_EQ(combo->currentText(), table().item(row, column)->text());
    // Read before the pick, as a choice may close the cell's editor together with its combo box.
    const QStringList offered = ChecklistEditing::column(*combo->view(), 0);
    pick(combo, text);
    return offered;
}

void ChecklistEditing::dragRow(int from, int to) const
{
    // The offscreen platform carries no drags, so this sends what a platform would.
    clickCell(table(), from, 0);
    const std::unique_ptr<QMimeData> data(table().model()->mimeData({table().currentIndex()}));
    // With -1 the drop lands 9 pixels inside the lower left corner: in a viewport 200 high, at (9,
    // 190). The rows must end above that point.
    const QPoint target = to < 0 ? table().viewport()->rect().bottomLeft() + QPoint(9, -9) : cellCenter(table(), to, 0);
    QDragEnterEvent enter(target, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QDropEvent drop(target, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(table().viewport(), &enter);
    QApplication::sendEvent(table().viewport(), &drop);
    // A row dropped on itself has to be refused.
    EXPECT_EQ(drop.isAccepted(), from != to);
    settle();
}

QWidget* ChecklistEditing::editParameter(const QString& label) const
{
    const int row = int(column(erfTable(), 0).indexOf(label));
    // Column 0 holds the label and column 2 the value, whose editor opens on a single click.
    clickCell(erfTable(), row, 2);
    QWidget* field = erfTable().indexWidget(erfTable().model()->index(row, 2));
    if (!field)
        throw std::runtime_error("No editor opens for " + label.toStdString());
    return field;
}

// Without Return the text stays in the open field, which lets a test see what leaving it
// unfinished does.
void ChecklistEditing::typeParameter(const QString& label, const QString& text, bool pressReturn) const
{
    QWidget* field = editParameter(label);
    enterText(field, text);
    if (pressReturn)
        QTest::keyClick(field, Qt::Key_Return);
    settle();
}

// The widget must be a QComboBox, as the cast is unchecked. The entry is made current before the
// click because the popup's current entry is the one taken on release.
void ChecklistEditing::pick(QWidget* comboBox, const QString& text)
{
    auto* box = static_cast<QComboBox*>(comboBox);
    box->showPopup();
    box->view()->setCurrentIndex(box->model()->index(box->findText(text), 0));
    clickCell(*box->view(), box->findText(text), 0);
}

QStringList ChecklistEditing::column(const QAbstractItemView& view, int column, int role)
{
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        texts << view.model()->index(row, column).data(role).toString();
    return texts;
}

QStringList ChecklistEditing::checklistNames() const
{
    QStringList names;
    const QTreeWidgetItem* top = checklistTree().topLevelItem(0);
    for (int i = 0; i < top->childCount(); ++i)
        names << top->child(i)->text(0);
    return names;
}

QStringList ChecklistEditing::actionRows() const
{
    QStringList texts;
    for (int row = 0; row < table().rowCount(); ++row)
        texts << table().item(row, 0)->text() + '/' + table().item(row, 1)->text();
    return texts;
}

// Finds the label's row in column 0 and reads column 2 there. An unknown label gives index -1, for
// which value() returns the fallback text.
QString ChecklistEditing::parameter(const QString& label) const
{
    return column(erfTable(), 2).value(column(erfTable(), 0).indexOf(label), "no such parameter");
}

// With dcName "north", "trial" lies in design_centers/north/checklib/trial/actions/1/def/hdr_p
// below the home folder.
QString ChecklistEditing::definitionFile(const QString& name) const
{
    const QString place = dcName.isEmpty() ? "/library/checklists/" : "/design_centers/" + dcName + "/checklib/";
    return host::homeFolder() + place + name + "/actions/1/def/hdr_p";
}

// The step owns the copies, so the pointers last only until it drops them. The netlist checklist
// is temporary too and is left out.
QList<host::Checklist*> ChecklistEditing::workingCopies() const
{
    QList<host::Checklist*> copies;
    for (const auto& checklist : sampleJob.step().checklists) {
        if (checklist->temporary && checklist->name != netlistChecklistName)
            copies << checklist.get();
    }
    return copies;
}
