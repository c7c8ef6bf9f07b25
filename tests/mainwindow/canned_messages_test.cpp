#include "host/zuf.h"
#include "tests/mainwindow/report_test.h"

#include <QPushButton>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing::ElementsAre;

QString messagesFile()
{
    return zuf__rep_get_share_dir() + "/ovxCannedMessages.xml";
}

QString lockFile()
{
    return zuf__rep_get_share_dir() + "/ovxCannedMessages.lock";
}

/// Waits for the lock.
void addMessage(CannedMessages& user, const RepItemData& group, const QString& text)
{
    while (!user.lock())
        usleep(500);
    user.add(user.addGroup(group), text);
    user.unlock();
}

struct IssuePanel : ReportTest {
    QStringList listed() const
    {
        const auto& box = find<QComboBox>("issueComboBox");
        QStringList texts;
        for (int entry = 0; entry < box.count(); ++entry)
            texts << box.itemText(entry);
        return texts;
    }

    void edit(const char* button, const QString& text) const
    {
        setIssue(text);
        click(button);
    }
};

TEST_F(IssuePanel, MessagesAreAddedChangedAndDeletedPerKindOfNode)
{
    openOnCategory();
    EXPECT_FALSE(find("addPushButton").isEnabled());
    edit("addPushButton", " Too thin ");
    EXPECT_FALSE(find("addPushButton").isEnabled());
    edit("addPushButton", "Too close");
    edit("updatePushButton", "too close to the edge");
    EXPECT_THAT(listed(), ElementsAre("Too thin", "too close to the edge"));
    edit("deletePushButton", "Too thin");

    clickRow(row(ItemDataType::Action));
    EXPECT_THAT(listed(), ElementsAre());
    edit("addPushButton", "For actions");
    reopen({.tab = "Etch"});
    selectCategory();
    EXPECT_THAT(listed(), ElementsAre("too close to the edge"));
    openTab("Solder");
    clickRow(row(ItemDataType::Category));
    EXPECT_THAT(listed(), ElementsAre());
    clickRow(row(ItemDataType::Action));
    EXPECT_THAT(listed(), ElementsAre("For actions"));
}

TEST_F(IssuePanel, AnEditThatFailsIsShownChangesNothingAndLeavesNoLock)
{
    openOnCategory();
    edit("addPushButton", "Kept");
    const QByteArray before = test::readFile(messagesFile());

    test::writeFile(lockFile(), {});
    test::answerBox("being modified by another user");
    edit("addPushButton", "Refused");
    ASSERT_TRUE(QFile::remove(lockFile()));

    for (const char* function : {"loadReport", "saveReport", "qor__fs_create_dir"}) {
        SCOPED_TRACE(function);
        host::failOnce(function, QOR_ERR_WRITE);
        test::answerBox("could not be written");
        edit("addPushButton", "Lost");
        EXPECT_EQ(find<QComboBox>("issueComboBox").currentText(), "Lost");
        EXPECT_FALSE(QFile::exists(lockFile()));
        EXPECT_EQ(test::readFile(messagesFile()), before);
        selectCategory();
        EXPECT_THAT(listed(), ElementsAre("Kept"));
    }
}

TEST_F(IssuePanel, ADamagedFileLetsTheWindowOpenAndIsNotWrittenOver)
{
    test::writeFile(messagesFile(), "<CannedMessages><Level");
    openOnCategory();
    test::answerBox("ovxCannedMessages.xml, line 1");
    edit("addPushButton", "New");
    EXPECT_EQ(test::readFile(messagesFile()), "<CannedMessages><Level");
}

TEST(CannedMessagesFile, TwoProcessesEditingAtOnceLoseNothing)
{
    constexpr int each = 40;
    const RepItemData group = report::levelData("Net", "Net");
    CannedMessages messages;
    const pid_t other = fork();
    for (int number = 0; number < each; ++number)
        addMessage(messages, group, QString("%1 of %2").arg(number).arg(getpid()));
    if (other == 0)
        _exit(0);

    ASSERT_EQ(waitpid(other, nullptr, 0), other);
    messages.load();
    EXPECT_EQ(messages.messages(group).size(), 2 * each);
}

} // namespace
