// Does one of a user's operations on a job, through the window as a click would, and says what the user was told.
// scripts/attack.sh runs it, traced and with the job's files replaced, to see what each operation does to them.
//
//   ovx-attack-driver OPERATION JOB [REPORT_FOLDER]
//   ovx-attack-driver digest PATH...
//
// OVX_HOME names the home folder. Every message box is answered as a willing user would (Yes, else Ok), and its text
// goes to the standard output as one line "box: TEXT", and so does the reason why the operation could not be done,
// such as a row that is not there. The status is 0 when no box warned or failed, 1 when one did
// (a question does not)
// or the job could not be opened, 2 for a wrong call.

#include "host/src/job/job_lock.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "host/vwr.h"
#include "ovx/browser/ovx_ovxdb.h"
#include "ovx/data/ovx_aafile.h"
#include "ovx/data/ovx_options.h"
#include "tests/support/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <map>

namespace {

constexpr auto libraryChecklist = "outer_layers";
constexpr auto earlierMessage = "Earlier message";

/// Answers the dialogs of one operation, and remembers whether the user was warned.
class User : public QObject {
public:
    QString reportFolder;
    QString newName = "renamed";
    const char* customizeLevel = "actionIn_User_Folder";
    bool warned = false;

    User() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
        if (dialog && dialog->isModal() && !qobject_cast<QProgressDialog*>(dialog))
            QTimer::singleShot(0, dialog, [this, dialog] { answer(*dialog); });
        return false;
    }

private:
    void answer(QDialog& dialog)
    {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            std::printf("box: %s\n", qUtf8Printable(box->text().simplified()));
            // A question is no warning, whatever its icon.
            const bool question = box->buttons().size() > 1;
            warned |= !question && (box->icon() == QMessageBox::Warning || box->icon() == QMessageBox::Critical);
            agree(*box);
        } else if (qobject_cast<OptionsDialog*>(&dialog)) {
            changeAWeight(dialog);
        } else if (dynamic_cast<ReportHeaderDialogue*>(&dialog)) {
            dialog.findChild<QLineEdit*>("folder")->setText(reportFolder);
            dialog.accept();
        } else if (auto* field = dialog.findChild<QLineEdit*>()) {
            field->setText(newName);
            QTest::keyClick(field, Qt::Key_Return);
        }
        if (dialog.isVisible()) {
            std::printf("box: unanswered %s\n", qUtf8Printable(dialog.windowTitle()));
            warned = true;
            dialog.reject();
        }
    }

    static void agree(QMessageBox& box)
    {
        const QList<QAbstractButton*> buttons = box.buttons();
        const auto yes = std::ranges::find_if(buttons, [&](QAbstractButton* button) {
            const QMessageBox::ButtonRole role = box.buttonRole(button);
            return role == QMessageBox::YesRole || role == QMessageBox::AcceptRole;
        });
        (yes != buttons.end() ? *yes : buttons.first())->click();
    }

    void changeAWeight(QDialog& options) const
    {
        QAbstractItemModel& weights = *options.findChild<QTreeView*>("weightsTreeView")->model();
        const QModelIndex area = weights.index(0, 0, weights.index(0, 0));
        weights.setData(weights.index(0, 1, area), weights.index(0, 1, area).data().toInt() == 13 ? 14 : 13);
        options.findChild<QAction*>(customizeLevel)->trigger();
        options.close();
    }
};

/// The user's hands on the window of the job's first step.
struct Hands {
    WindowFixture& window;
    User& user;

    void openOnCategory() const
    {
        window.open({.tab = "Etch"});
        window.clickRow("Track to track");
    }

    void setIssue(const QString& text) const
    {
        window.find<QComboBox>("issueComboBox").setEditText(text);
        window.find<QComboBox>("issueSeverityComboBox").setCurrentText("Critical");
    }

    /// Adds the result after the first few to the report, or removes it when it is there already, so that a run that
    /// was cut short and is repeated changes the report too.
    void fileInReport(const QString& issue, int skipped) const
    {
        openOnCategory();
        window.trigger("actionFirst");
        for (int next = 0; next < skipped; ++next)
            window.trigger("actionNext");
        setIssue(issue);
        const bool reported = !window.action("actionAdd_Measurement_to_Report").isEnabled();
        window.trigger(reported ? "actionRemove_Measurement_from_Report" : "actionAdd_Measurement_to_Report");
    }

    void cannedMessage(const char* button, const QString& text) const
    {
        openOnCategory();
        auto& issues = window.find<QComboBox>("issueComboBox");
        issues.setCurrentIndex(issues.findText(earlierMessage));
        setIssue(text);
        window.click(button);
    }

    /// Opens the library checklist in the editor, and does the editor's actions in turn.
    void editChecklist(std::initializer_list<const char*> actions) const
    {
        window.open({.tab = "Etch"});
        window.trigger("actionChecklist_Editor");
        auto* editor = window.window().findChild<QMainWindow*>("ChecklistEditor");
        auto* list = editor->findChild<QWidget*>("checklistTreeWidget")->findChild<QTreeWidget*>();
        list->setCurrentItem(list->findItems(libraryChecklist, Qt::MatchRecursive).value(0));
        trigger(*editor, "actionOpen");
        for (const char* name : actions)
            trigger(*editor, name);
    }

    static void trigger(QMainWindow& editor, const char* name)
    {
        if (auto* entry = editor.findChild<QAction*>(name, Qt::FindDirectChildrenOnly); entry && entry->isEnabled())
            entry->trigger();
        WindowFixture::settle();
    }

    void customize(const char* level) const
    {
        user.customizeLevel = level;
        window.open({.tab = "Etch"});
        window.trigger("actionOptions");
    }
};

/// Everything that the operations find saved already: a report in the job and in the report folder, a canned
/// message, an area file at both levels, a checklist of the library and the settings.
void prepare(const Hands& hands)
{
    hands.fileInReport("Earlier work", 0);
    hands.window.trigger("actionSave_Report");
    hands.setIssue(earlierMessage);
    hands.window.click("addPushButton");
    hands.window.trigger("actionGenerate_Report");
    hands.window.close();
    hands.customize("actionIn_User_Folder");
    hands.window.close();
    hands.customize("actionIn_Design_Center_Folder");
    hands.window.close();
    hands.editChecklist({"actionAdd_Action", "actionSave", "actionExit"});
    hands.window.trigger("actionQuit");
}

const std::map<QString, std::function<void(const Hands&)>> operations{
    {"prepare", prepare},
    {"save",
     [](const Hands& hands) {
         hands.fileInReport("Saved again", 1);
         hands.window.trigger("actionSave_Report");
     }},
    {"generate",
     [](const Hands& hands) {
         hands.window.open({.tab = "Etch"});
         hands.window.trigger("actionGenerate_Report");
     }},
    {"reset",
     [](const Hands& hands) {
         hands.window.open({.tab = "Etch"});
         hands.window.trigger("actionReset_Report");
     }},
    {"customize-user", [](const Hands& hands) { hands.customize("actionIn_User_Folder"); }},
    {"customize-dc", [](const Hands& hands) { hands.customize("actionIn_Design_Center_Folder"); }},
    {"checklist-save",
     [](const Hands& hands) {
         hands.editChecklist({"actionAdd_Action", "actionSave"});
     }},
    {"checklist-rename", [](const Hands& hands) { hands.editChecklist({"actionRename"}); }},
    {"checklist-delete", [](const Hands& hands) { hands.editChecklist({"actionDelete"}); }},
    {"canned-add", [](const Hands& hands) { hands.cannedMessage("addPushButton", "Added message"); }},
    {"canned-edit", [](const Hands& hands) { hands.cannedMessage("updatePushButton", "Changed message"); }},
    {"canned-delete", [](const Hands& hands) { hands.cannedMessage("deletePushButton", earlierMessage); }},
    {"quit",
     [](const Hands& hands) {
         hands.window.open({.tab = "Etch"});
         hands.window.trigger("actionQuit");
     }},
};

/// What a user would find at the path, the same for the same content however it was written: "absent", "damaged"
/// for a file that the program could not read whole, or a hash of what it holds. An area file is sealed anew on each
/// save, so its content counts as it reads; XML and HTML must parse. A folder is the hash of its names and files.
QByteArray digest(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return "absent";
    if (info.isSymLink())
        return "link";
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (info.isDir()) {
        const QDir folder(path);
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            hash.addData(name.toUtf8() + ' ' + digest(folder.filePath(name)) + '\n');
        return "folder:" + hash.result().toHex();
    }
    if (!info.isFile())
        return "special";
    if (info.size() > host::largestFile)
        return "large";
    QByteArray content;
    QFile file(path);
    if (path.endsWith(".xmlz") || path.endsWith(".xmlz.bak")) {
        if (!aafile::read(path, &content))
            return "damaged";
    } else if (file.open(QIODevice::ReadOnly)) {
        content = file.readAll();
    } else {
        return "damaged";
    }
    const bool markup = QRegularExpression(R"(\.(xml|xmlz|html)(\.bak)?$)").match(path).hasMatch();
    if (markup && !QDomDocument().setContent(content))
        return "damaged";
    hash.addData(content);
    return hash.result().toHex();
}

int refuse(const QString& problem)
{
    std::printf("box: %s\n", qUtf8Printable(problem));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList arguments = QApplication::arguments();
    if (arguments.value(1) == "digest") {
        for (const QString& path : arguments.mid(2))
            std::printf("%s %s\n", digest(path).constData(), qUtf8Printable(path));
        return 0;
    }
    const auto operation = operations.find(arguments.value(1));
    if (arguments.size() < 3 || operation == operations.end()) {
        std::fprintf(stderr, "usage: ovx-attack-driver OPERATION JOB [REPORT_FOLDER]\n");
        return 2;
    }

    // As the launcher does, before the job is read.
    std::unique_ptr<host::JobLock> lock;
    if (const int status = host::JobLock::take(arguments[2], &lock))
        return refuse(host::statusMessage(status));
    User user;
    user.reportFolder = arguments.value(3);
    try {
        WindowFixture window(arguments[2]);
        host::warnOfDamagedChecklists(window.sampleJob.step());
        operation->second(Hands{window, user});
        window.close();
    } catch (const std::exception& failure) {
        return refuse(failure.what());
    }
    return user.warned ? 1 : 0;
}
