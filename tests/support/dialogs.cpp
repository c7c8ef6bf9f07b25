/*
 * Answers modal dialogs from a queue while the test that opened them is blocked. The watcher sees
 * a dialog being shown and schedules answer(), which runs in the dialog's own event loop, uses up
 * one queued answer and closes whatever is left open. All of this shares one script, which the
 * watcher's destructor checks and empties for the next test.
 */
#include "tests/support/dialogs.h"

#include "tests/support/support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

namespace test {

namespace {

struct Script {
    QList<std::function<void(QDialog&)>> answers;
    QStringList boxTexts;
    bool tolerant = false;
} script;

QString describe(const QDialog& dialog)
{
    const auto* box = qobject_cast<const QMessageBox*>(&dialog);
    return box ? box->text() : dialog.windowTitle();
}

void dismiss(QDialog& dialog)
{
    // Closing may delete the dialog, so it is looked at again only through the guarded pointer.
    const QPointer<QDialog> alive(&dialog);
    QTest::keyPress(&dialog, Qt::Key_Escape);
    // Escape has no effect on a message box without a button for it, so such a box is closed
    // directly.
    if (alive && alive->isVisible())
        alive->done(QDialog::Rejected);
}

void answer(QDialog& dialog)
{
    if (qobject_cast<QMessageBox*>(&dialog))
        script.boxTexts << describe(dialog);
    if (script.answers.isEmpty()) {
        EXPECT_TRUE(script.tolerant) << "Unexpected dialog: " << describe(dialog).toStdString();
        dismiss(dialog);
        return;
    }
    const QPointer<QDialog> alive(&dialog);
    // Taken off the queue before it runs, so the answer can queue others for dialogs that it opens
    // itself.
    script.answers.takeFirst()(dialog);
    if (alive && alive->isVisible()) {
        EXPECT_TRUE(script.tolerant) << "The answer left this dialog open: " << describe(dialog).toStdString();
        alive->done(QDialog::Rejected);
    }
}

} // namespace

void answerDialog(std::function<void(QDialog&)> answer)
{
    script.answers << std::move(answer);
}

void answerBox(const QString& text, QMessageBox::StandardButton button)
{
    answerDialog([=](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        // A failed assertion leaves just this function; the dialog is still open then, and
        // answer() closes it.
        ASSERT_TRUE(box) << "Not a message box: " << describe(dialog).toStdString();
        EXPECT_THAT(box->text(), Holds(text));
        ASSERT_TRUE(box->button(button)) << "No such button under: " << box->text().toStdString();
        box->button(button)->click();
    });
}

void tolerateDialogs()
{
    script.tolerant = true;
}

QStringList boxTexts()
{
    return script.boxTexts;
}

DialogWatcher::DialogWatcher()
{
    qApp->installEventFilter(this);
}

DialogWatcher::~DialogWatcher()
{
    EXPECT_TRUE(script.tolerant || script.answers.isEmpty()) << script.answers.size() << " dialogs never came";
    script = {};
}

bool DialogWatcher::eventFilter(QObject* watched, QEvent* event)
{
    auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
    // Spontaneous events come from the window system and not from opening the dialog. The zero
    // timer waits until the dialog's event loop runs, and is dropped if the dialog is deleted
    // first.
    if (dialog && dialog->isModal() && !event->spontaneous() && !qobject_cast<QProgressDialog*>(dialog))
        QTimer::singleShot(0, dialog, [dialog] { answer(*dialog); });
    return false;
}

} // namespace test
