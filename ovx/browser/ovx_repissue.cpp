/*
 * Lets the user pick or type an issue text and a severity, and maintain the list of canned
 * messages behind it. One editable combo box is both the input line and the list: setMessages()
 * fills it for a node, clearMessages() empties it when there is none, and updateButtons() works
 * out from text and list which edits are possible. Adding, updating and deleting all go through
 * editUnderLock(), which locks the messages, reads them again, runs the edit and unlocks. The
 * result viewer does the storing and must be set before an edit is run.
 */
#include "ovx/browser/ovx_repissue.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/bridge/ovx_text.h"
#include "ovx/browser/ovx_res.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_repissue.h"

#include <QCompleter>
#include <QMessageBox>

namespace {

constexpr ovx::Texts translated{"ovx_repissue"};

} // namespace

ReportIssue::ReportIssue(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::ReportIssueClass>())
{
    ui->setupUi(this);
    // The entries have to run from the highest severity to the lowest, because lowerSeverities()
    // takes whatever stands below the current one.
    ui->issueSeverityComboBox->addItem(translated(13, "Critical"), QVariant::fromValue(IssueSeverity::Critical));
    ui->issueSeverityComboBox->addItem(translated(14, "High"), QVariant::fromValue(IssueSeverity::High));
    ui->issueSeverityComboBox->addItem(translated(15, "Medium"), QVariant::fromValue(IssueSeverity::Medium));
    ui->issueSeverityComboBox->addItem(translated(16, "Low"), QVariant::fromValue(IssueSeverity::Low));

    const auto offer = [this](QPushButton* button, QAction* action, void (ReportIssue::*edit)()) {
        ui->issueComboBox->addAction(action);
        connect(action, &QAction::triggered, this, [this, edit] { guarded([&] { (this->*edit)(); }); });
        // Passes on changes only, so it is connected before updateButtons() sets the first state
        // at the end.
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    };
    offer(ui->addPushButton, ui->actionAdd_Message, &ReportIssue::addMessage);
    offer(ui->updatePushButton, ui->actionEdit_Message, &ReportIssue::updateMessage);
    offer(ui->deletePushButton, ui->actionDelete_Message, &ReportIssue::deleteMessage);

    // Completing without regard to case would turn a text back into the message that it is meant to correct.
    ui->issueComboBox->completer()->setCaseSensitivity(Qt::CaseSensitive);
    connect(ui->issueComboBox, &QComboBox::editTextChanged, this, &ReportIssue::updateButtons);
    updateButtons();
}

ReportIssue::~ReportIssue() = default;

void ReportIssue::setOrientation(Qt::Orientation orientation)
{
    const bool ownRow = orientation == Qt::Vertical;
    QHBoxLayout* row = ownRow ? ui->textLayout : ui->horizontalLayout;
    // In the shared row the label and the box follow the delete button: with that at 3 they go to
    // 4 and 5.
    int place = ownRow ? 0 : row->indexOf(ui->deletePushButton) + 1;
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->issueLabel, ui->issueComboBox}) {
        // Removing a widget from a layout that does not hold it does nothing, so the previous
        // orientation need not be known.
        ui->textLayout->removeWidget(widget);
        ui->horizontalLayout->removeWidget(widget);
        row->insertWidget(place++, widget);
    }
    ui->horizontalSpacer->changeSize(10, 20, ownRow ? QSizePolicy::Expanding : QSizePolicy::Preferred);
}

QString ReportIssue::issueText() const
{
    return ui->issueComboBox->currentText();
}

QString ReportIssue::severityText() const
{
    return ui->issueSeverityComboBox->currentText();
}

QStringList ReportIssue::lowerSeverities() const
{
    QStringList texts;
    // With "High" current this gives "Medium" and "Low"; with the last entry current the list is
    // empty.
    for (int entry = ui->issueSeverityComboBox->currentIndex() + 1; entry < ui->issueSeverityComboBox->count(); ++entry)
        texts.append(ui->issueSeverityComboBox->itemText(entry));
    return texts;
}

void ReportIssue::setMessages(const QStringList& messages, IssueLine line)
{
    {
        // Without the blocker, updateButtons() would run on a half-filled list. It is called once
        // below instead.
        const QSignalBlocker filling(ui->issueComboBox);
        const QString text = issueText();
        // A text is the user's own unless a node put it there, as a message of its list.
        const bool offered = text.isEmpty() || entryOf(text) >= 0 || text == mCarriedMessage;
        // With KeepTyped, a text of the user's own stays. One that was offered gives way to the
        // new list, unless that list is empty.
        const bool kept =
            line == IssueLine::Keep || (line == IssueLine::KeepTyped && !(offered && !messages.isEmpty()));
        ui->issueComboBox->clear();
        ui->issueComboBox->addItems(messages);
        // Clearing the entries empties the line only when one of them was current.
        if (kept)
            ui->issueComboBox->setEditText(text);
        else if (messages.isEmpty())
            ui->issueComboBox->clearEditText();
        // Remembers a listed message that was carried to a node whose list may lack it. If "Too
        // thin" is carried to a node without messages, the next node's list does not find it as an
        // entry, but this still marks it as offered, so it can be replaced.
        mCarriedMessage = kept && offered ? text : QString();
    }
    mHasNode = true;
    updateButtons();
}

void ReportIssue::clearMessages()
{
    {
        const QSignalBlocker filling(ui->issueComboBox);
        ui->issueComboBox->clear();
        ui->issueComboBox->clearEditText();
    }
    mCarriedMessage.clear();
    mHasNode = false;
    updateButtons();
}

void ReportIssue::addMessage()
{
    const QString text = issueText().trimmed();
    if (text.isEmpty())
        return;
    editUnderLock([&] {
        // Looked up after the reload, as another user may have added the same message meanwhile;
        // it is then only selected.
        if (entryOf(text) < 0)
            mResultViewer->addCannedMessage(text);
        mResultViewer->reloadCannedMessages();
        ui->issueComboBox->setCurrentIndex(entryOf(text));
        ui->issueComboBox->setEditText(text);
    });
}

void ReportIssue::updateMessage()
{
    const int entry = ui->issueComboBox->currentIndex();
    // Typing changes the line but not the current index, so the entry still gives the message that
    // is being corrected.
    const QString oldText = ui->issueComboBox->itemText(entry);
    const QString newText = issueText().trimmed();
    if (entry < 0 || newText.isEmpty())
        return;
    editUnderLock([&] {
        // The reload may have shown that the message is gone, and then there is nothing to update.
        if (entryOf(oldText) < 0)
            return;
        mResultViewer->updateCannedMessage(oldText, newText);
        mResultViewer->reloadCannedMessages();
        ui->issueComboBox->setCurrentIndex(entryOf(newText));
    });
}

void ReportIssue::deleteMessage()
{
    const QString text = issueText();
    if (entryOf(text) < 0)
        return;
    editUnderLock([&] {
        if (entryOf(text) < 0)
            return;
        mResultViewer->removeCannedMessage(text);
        // What the file holds now, whatever became of the removal.
        mResultViewer->reloadCannedMessages();
    });
}

void ReportIssue::editUnderLock(const std::function<void()>& edit)
{
    OVX_CHECK(L_PTR(mResultViewer), OVX_ERR_POINTER);
    if (!mHasNode)
        return;
    // Kept because reloading may change the line, and a failed edit has to put the text back.
    const QString typed = issueText();
    if (QString holder; !mResultViewer->lockCannedMessages(&holder)) {
        const ArrowCursor cursor;
        QString text = translated(163, "Canned messages are being modified by another user.\nPlease retry soon.");
        if (!holder.isEmpty())
            text += "\n\n" + translated(188, "They are held by %1.").arg(holder);
        QMessageBox::information(this, translated(162, "OVX Canned Messages"), text);
        return;
    }

    try {
        // The list on screen may be older than the lock, so the edit starts from a fresh one.
        mResultViewer->reloadCannedMessages();
        edit();
    } catch (...) {
        // The user hears of the first failure only, and keeps the text for another try.
        ovx::statusOf([&] { return mResultViewer->unlockCannedMessages(), 0; });
        ui->issueComboBox->setEditText(typed);
        throw;
    }
    // Outside the try block, so that a failure here does not lead to a second unlock.
    mResultViewer->unlockCannedMessages();
    updateButtons();
}

void ReportIssue::updateButtons()
{
    const QString text = issueText();
    // A listed text can only be deleted, any other can be added or put in place of an entry, and
    // without a node or a text all three are off.
    const bool editable = mHasNode && !text.isEmpty();
    const bool listed = entryOf(text) >= 0;
    ui->actionAdd_Message->setEnabled(editable && !listed);
    ui->actionEdit_Message->setEnabled(editable && !listed);
    ui->actionDelete_Message->setEnabled(editable && listed);
}

int ReportIssue::entryOf(const QString& text) const
{
    // The whole text must match and case counts, so "short" does not find "Short". Without a match
    // the answer is -1.
    return ui->issueComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}
