/*
 * Tests the messages that the report panel offers for an issue, the file that stores them and the
 * lock file that guards it. The IssuePanel tests work through the window, while the
 * CannedMessagesFile tests call CannedMessages directly and let it compete with forked processes.
 * OtherHolder and Contenders run those processes and learn through a pipe, from a single byte,
 * whether the lock was taken, so the parent goes on only when the outcome is known.
 * host::failOnce() and host::beforeEachCall() put a failure or a rival at a chosen host call.
 */
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/failure.h"
#include "host/zuf.h"
#include "tests/mainwindow/report_test.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

namespace {

using testing::ElementsAre;

QString messagesFile()
{
    return zuf__rep_get_share_dir() + "/ovxCannedMessages.xml";
}

// The tests also create, age and remove this file by hand to stage a lock left in a certain state.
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

/// Another process that takes the lock, and then dies with it or holds it until the end of the test.
class OtherHolder {
public:
    // When the constructor returns, the child has the lock or has already died with it, so a test
    // can rely on the lock file at once.
    explicit OtherHolder(bool dies)
    {
        // This pipe brings the child's answer to the parent; mRelease carries the word to let go
        // the other way.
        int locked[2];
        EXPECT_EQ(pipe(locked), 0);
        EXPECT_EQ(pipe(mRelease), 0);
        mPid = fork();
        if (mPid == 0) {
            test::endChild([&] {
                CannedMessages messages;
                const char taken = messages.lock() ? 'y' : 'n';
                EXPECT_EQ(write(locked[1], &taken, 1), 1);
                // SIGKILL cannot be caught, so neither unlock() nor a destructor runs and the lock
                // file stays behind. The answer is written before it, or the parent would have
                // nothing to read.
                if (dies)
                    raise(SIGKILL);
                char any = 0;
                // Blocks until release() writes its byte. The child keeps its own copy of the
                // write end open, so closing the parent's end would not wake it.
                EXPECT_EQ(read(mRelease[0], &any, 1), 1);
                messages.unlock();
                return 0;
            });
        }
        char taken = 0;
        EXPECT_EQ(read(locked[0], &taken, 1), 1);
        EXPECT_EQ(taken, 'y');
        close(locked[0]);
        close(locked[1]);
        // A killed child keeps its process number until it is waited for. Only after this does the
        // number in the lock belong to no process.
        if (dies) {
            EXPECT_EQ(waitpid(mPid, nullptr, 0), mPid);
        }
    }

    // The read end is closed after release(), so that the byte still has a reader when the child
    // died long ago. For such a child the second waitpid() simply finds nothing.
    ~OtherHolder()
    {
        release();
        close(mRelease[0]);
        close(mRelease[1]);
    }

    /// Makes the holder unlock and end, if it has not already.
    void release()
    {
        // A test may release early and the destructor calls this again; the flag lets only the
        // first call through.
        if (std::exchange(mReleased, true))
            return;
        const char any = 'x';
        EXPECT_EQ(write(mRelease[1], &any, 1), 1);
        // Waiting for the end of the child means that its unlock() is over when this returns.
        waitpid(mPid, nullptr, 0);
    }

    pid_t pid() const { return mPid; }

private:
    pid_t mPid = 0;
    int mRelease[2] = {-1, -1};
    bool mReleased = false;
};

/// Other processes that each try to take the lock once, and keep it until the end when they get it.
class Contenders {
public:
    // One pipe serves all the children. Nothing is ever written to it: closing its write end is
    // the signal, which reaches every holder at once as the end of the file.
    Contenders() { EXPECT_EQ(pipe(mRelease), 0); }

    // The write end has to be closed before the wait, since a child that holds the lock reads
    // until then and would never end.
    ~Contenders()
    {
        close(mRelease[1]);
        for (const pid_t pid : mPids)
            waitpid(pid, nullptr, 0);
        close(mRelease[0]);
    }

    // Returns only after the child has answered, so when called from a host call hook, the whole
    // try falls before that host call.
    void tryNow()
    {
        int answer[2];
        EXPECT_EQ(pipe(answer), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            test::endChild([&] {
                // The child inherits a copy of the write end. While any copy is open, the read
                // below does not see the end of the file.
                close(mRelease[1]);
                // The child also inherits the hook that called tryNow(). Left in place, it would
                // run for the host calls of the child's own lock() and fork further children.
                host::resetSeam();
                CannedMessages messages;
                const char taken = messages.lock() ? 'y' : 'n';
                EXPECT_EQ(write(answer[1], &taken, 1), 1);
                char any = 0;
                // A child that was refused ends at once; one that got the lock waits here for the
                // destructor, and its read returns 0 bytes.
                if (taken == 'y') {
                    EXPECT_EQ(read(mRelease[0], &any, 1), 0);
                }
                return 0;
            });
        }
        char taken = 0;
        EXPECT_EQ(read(answer[0], &taken, 1), 1);
        close(answer[0]);
        close(answer[1]);
        mPids << pid;
        mHolders += taken == 'y' ? 1 : 0;
    }

    int holders() const { return mHolders; }

private:
    int mRelease[2] = {-1, -1};
    QList<pid_t> mPids;
    int mHolders = 0;
};

struct IssuePanel : ReportTest {
    QStringList listed() const
    {
        const auto& box = find<QComboBox>("issueComboBox");
        QStringList texts;
        for (int entry = 0; entry < box.count(); ++entry)
            texts << box.itemText(entry);
        return texts;
    }

    // The text goes in before the click, because it decides whether the buttons are enabled.
    void edit(const char* button, const QString& text) const
    {
        setIssue(text);
        click(button);
    }
};

// The spaces around " Too thin " are dropped when it is stored. A category's messages show neither
// on another category of the same action nor under another tab, whereas those of an action are
// found again on the action under the Solder tab. Reopening the window in between shows that they
// come from the file.
TEST_F(IssuePanel, MessagesAreAddedChangedAndDeletedPerKindOfNode)
{
    openOnCategory();
    EXPECT_FALSE(find("addPushButton").isEnabled());
    edit("addPushButton", " Too thin ");
    EXPECT_FALSE(find("addPushButton").isEnabled());
    EXPECT_FALSE(find("updatePushButton").isEnabled()) << "the text is listed already";
    edit("addPushButton", "Too close");
    edit("updatePushButton", "too close to the edge");
    EXPECT_THAT(listed(), ElementsAre("Too thin", "too close to the edge"));
    edit("deletePushButton", "Too thin");
    clickRow("Via to copper"); // of the same action
    EXPECT_THAT(listed(), ElementsAre());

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

TEST_F(IssuePanel, FollowsTheTreesCurrentRowAndIsEmptyAndDisabledWithoutOne)
{
    openOnCategory();
    edit("addPushButton", "Too close");
    edit("addPushButton", "Too thin");
    // Kept to show that nothing clicked or typed without a current row reaches the file.
    const QByteArray stored = test::readFile(messagesFile());

    trigger(sample::assemblyChecklist); // loads the results again, and the tree has no current row
    ASSERT_FALSE(tree().currentIndex().isValid());
    EXPECT_THAT(listed(), ElementsAre());
    EXPECT_EQ(find<QComboBox>("issueComboBox").currentText(), "");
    for (const char* text : {"Too thin", "Something new"}) {
        setIssue(text);
        for (const char* button : {"addPushButton", "updatePushButton", "deletePushButton"})
            EXPECT_FALSE(find(button).isEnabled()) << button << " with " << text;
    }
    EXPECT_EQ(test::readFile(messagesFile()), stored);

    // The walk moves the current row down into a category of the action; the issue typed stays.
    selectCategory();
    EXPECT_THAT(listed(), ElementsAre("Too close", "Too thin"));
    clickRow(row(ItemDataType::Action));
    setIssue("Typed for the report");
    trigger("actionFirst");
    const QModelIndex walkedTo = tree().currentIndex();
    // If the walk had stayed on the action row, the comparison below would prove nothing.
    ASSERT_NE(walkedTo, row(ItemDataType::Action));
    const QStringList walked = listed();
    EXPECT_EQ(find<QComboBox>("issueComboBox").currentText(), "Typed for the report");
    // Clicking the row that the walk reached must list the same messages as the walk did.
    clickRow(walkedTo);
    EXPECT_EQ(listed(), walked);
}

// What the user typed is the issue that the next filing takes, whichever row was clicked on the way, as long as
// results can be filed there. A message that one node offered gives way to the messages of the node clicked next.
TEST_F(IssuePanel, ATypedIssueStaysThroughAClickOnAnyRowWhereResultsCanBeFiled)
{
    openOnCategory();
    auto& box = find<QComboBox>("issueComboBox");
    // Types key by key, as a user would, instead of setting the text through setIssue().
    const auto typeThenClick = [&](const QModelIndex& row) {
        box.lineEdit()->clear();
        QTest::keyClicks(box.lineEdit(), "Too thin");
        clickRow(row);
        return box.currentText();
    };
    EXPECT_EQ(typeThenClick(category()), "Too thin") << "another category";
    trigger("actionAdd_to_Report");
    EXPECT_THAT(issues(), ElementsAre("Too thin/Critical"));
    EXPECT_EQ(typeThenClick(category()), "Too thin") << "the category clicked to file it";
    const QModelIndex layer = firstLayerOf("Track to track");
    EXPECT_EQ(typeThenClick(layer), "Too thin") << "a layer";
    EXPECT_EQ(typeThenClick(row(ItemDataType::Features)), "Too thin") << "features";
    EXPECT_EQ(typeThenClick(row(ItemDataType::Measurement)), "Too thin") << "a result";

    clickRow(category());
    edit("addPushButton", "Too close");
    clickRow("Track to track");
    EXPECT_EQ(box.currentText(), "Too close") << "a node without messages offers none in its place";
    edit("addPushButton", "Too narrow");
    // Here "Too narrow" was offered by the node and not typed, so the category's own message
    // replaces it.
    clickRow(category());
    EXPECT_EQ(box.currentText(), "Too close");
    EXPECT_EQ(typeThenClick(row("Track to track")), "Too thin") << "a node with messages";
    EXPECT_THAT(listed(), ElementsAre("Too narrow"));
    // Filing the same issue a second time still leaves one entry in the report.
    trigger("actionAdd_to_Report");
    EXPECT_THAT(issues(), ElementsAre("Too thin/Critical"));
}

// Nothing can be filed on an action or checklist row, and its messages are shown with nothing else of the row before.
TEST_F(IssuePanel, AnActionOrChecklistRowLeavesNoTextOfTheCategoryBeforeAndGreysTheButtons)
{
    // The round without a message has to come first, because a message added in the other one
    // would still be in the file after the window is reopened.
    for (const bool withMessage : {false, true}) {
        SCOPED_TRACE(withMessage ? "the category has a message" : "the category has none");
        openOnCategory();
        if (withMessage)
            edit("addPushButton", "Too close");
        auto& box = find<QComboBox>("issueComboBox");
        box.lineEdit()->clear();
        QTest::keyClicks(box.lineEdit(), "Too thin");
        // The buttons must be live beforehand, or finding them grey after the click would say
        // nothing about the click.
        ASSERT_TRUE(find("updatePushButton").isEnabled());

        clickRow(row(ItemDataType::Action));
        EXPECT_THAT(listed(), ElementsAre());
        EXPECT_EQ(box.currentText(), "");
        for (const char* button : {"addPushButton", "updatePushButton", "deletePushButton"})
            EXPECT_FALSE(find(button).isEnabled()) << button;

        // The same for the checklist row, reached from the keyboard.
        selectCategory();
        box.lineEdit()->clear();
        QTest::keyClicks(box.lineEdit(), "Too thin");
        QTest::keyClick(&tree(), Qt::Key_Home);
        ASSERT_EQ(tree().currentIndex(), row(ItemDataType::Checklist));
        EXPECT_EQ(box.currentText(), "");
        close();
    }
}

// Covers a lock held by another and then a failure at each of four functions in turn. After each
// failure the file must be unchanged byte for byte, the lock gone and the typed text still in the
// box.
TEST_F(IssuePanel, AnEditThatFailsIsShownChangesNothingAndLeavesNoLock)
{
    openOnCategory();
    edit("addPushButton", "Kept");
    const QByteArray before = test::readFile(messagesFile());

    // An empty lock file that is new counts as one just being made, so the edit is refused. The
    // test removes it itself, as nobody else owns it.
    test::writeFile(lockFile(), {});
    test::answerBox("being modified by another user");
    edit("addPushButton", "Refused");
    ASSERT_TRUE(QFile::remove(lockFile()));

    for (const char* function : {"loadReport", "saveReport", "qor__fs_create_dir", "qor__unix_write"}) {
        SCOPED_TRACE(function);
        host::failOnce(function, QOR_ERR_WRITE);
        test::answerBox("could not be written");
        edit("addPushButton", "Lost");
        EXPECT_EQ(find<QComboBox>("issueComboBox").currentText(), "Lost");
        EXPECT_FALSE(QFile::exists(lockFile()));
        EXPECT_EQ(test::readFile(messagesFile()), before);
        // Selecting the category again shows that the lost message did not stay in the list
        // either.
        selectCategory();
        EXPECT_THAT(listed(), ElementsAre("Kept"));
    }
}

// Three kinds of abandoned lock are taken over without a message box: one whose process was
// killed, an old one without an owner, and one whose process number now belongs to another
// process.
TEST_F(IssuePanel, ALockWhoseProcessIsGoneIsTakenOver)
{
    openOnCategory();
    {
        const OtherHolder killed(/*dies=*/true);
    }
    ASSERT_TRUE(QFile::exists(lockFile()));
    edit("addPushButton", "After a crash");

    // A lock that does not say whose it is was cut short as it was made, unless it is being made now.
    test::writeFile(lockFile(), {});
    QFile lock(lockFile());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    // Moving the time back by 120 seconds is all that sets this lock apart from the empty one that
    // is refused as being made.
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    lock.close();
    edit("addPushButton", "After an older crash");

    // The number of a process that is gone may have been given to another since.
    const QString machine = QSysInfo::machineHostName();
    // The parent process does run, on this very machine, so only the start time of 1 shows that it
    // is not the one that took the lock.
    test::writeFile(lockFile(),
                    QString("user=someone\nmachine=%1\nprocess=%2\nstarted=1\nsince=2026-01-01T00:00:00Z\n")
                        .arg(machine)
                        .arg(getppid())
                        .toUtf8());
    edit("addPushButton", "After a crash long ago");

    EXPECT_THAT(listed(), ElementsAre("After a crash", "After an older crash", "After a crash long ago"));
    EXPECT_FALSE(QFile::exists(lockFile()));
    EXPECT_THAT(test::boxTexts(), testing::IsEmpty());
}

// Opening a named pipe to read can block until a writer comes, so the edit must find out what
// stands there without waiting on it. The box names the path and the kind of thing, and neither a
// pipe nor a folder may be replaced by a lock file.
TEST_F(IssuePanel, WhatStandsAtTheLockButAFileIsNamedAndLeftAlone)
{
    openOnCategory();
    const std::pair<const char*, std::function<void()>> plants[] = {
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(lockFile()), 0644), 0); }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(lockFile())); }},
    };
    for (const auto& [what, plant] : plants) {
        SCOPED_TRACE(what);
        plant();
        test::answerBox(lockFile() + ": it is " + what);
        edit("addPushButton", "Refused");
        EXPECT_THAT(listed(), ElementsAre());
        EXPECT_FALSE(QFileInfo(lockFile()).isFile());
        // QFile::remove() clears the pipe and rmdir() the folder, which leaves the path free for
        // the next round.
        ASSERT_TRUE(QFile::remove(lockFile()) || QDir().rmdir(lockFile()));
    }
}

TEST_F(IssuePanel, ALockHeldByAProcessThatRunsSaysWhoseItIs)
{
    openOnCategory();
    // Lives to the end of the test, so the lock is held throughout the refused edit.
    const OtherHolder other(/*dies=*/false);
    const QByteArray lock = test::readFile(lockFile());
    EXPECT_THAT(QString(lock), Holds(QString("process=%1\n").arg(other.pid())));
    test::answerBox("being modified by another user");
    edit("addPushButton", "Refused");
    EXPECT_THAT(
        test::boxTexts().value(0),
        Holds(QString("They are held by %1 on %2 since ").arg(qor__proc_self().user, QSysInfo::machineHostName())));
    EXPECT_THAT(test::boxTexts().value(0), Holds(QString("(process %1).").arg(other.pid())));
    // A refused try must leave the holder's lock exactly as it was.
    EXPECT_EQ(test::readFile(lockFile()), lock);
    EXPECT_THAT(listed(), ElementsAre());
}

// The file breaks off in the middle of a tag. The window opens all the same, but the edit is
// refused with the place of the error, and the damaged bytes stay as they are.
TEST_F(IssuePanel, ADamagedFileLetsTheWindowOpenAndIsNotWrittenOver)
{
    test::writeFile(messagesFile(), "<CannedMessages><Level");
    openOnCategory();
    test::answerBox("ovxCannedMessages.xml, line 1");
    edit("addPushButton", "New");
    EXPECT_EQ(test::readFile(messagesFile()), "<CannedMessages><Level");
}

// Both processes start from the same object, copied by the fork before anything is added. An edit
// that did not take in what the other had stored meanwhile would wipe it out, and fewer than 2 *
// 40 = 80 messages would be left.
TEST(CannedMessagesFile, TwoProcessesEditingAtOnceLoseNothing)
{
    constexpr int each = 40;
    const RepItemData group = report::levelData("Net", "Net");
    CannedMessages messages;
    const pid_t other = fork();
    const auto addAll = [&] {
        // The process number in the text makes all 80 messages different, so none can pass for a
        // duplicate of another.
        for (int number = 0; number < each; ++number)
            addMessage(messages, group, QString("%1 of %2").arg(number).arg(getpid()));
    };
    if (other == 0) {
        test::endChild([&] {
            addAll();
            return 0;
        });
    }
    EXPECT_NO_THROW(addAll());

    // The other process must have ended before the file is loaded, or its last messages might
    // still be on their way.
    int ended = -1;
    ASSERT_EQ(waitpid(other, &ended, 0), other);
    EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << "the other process failed: " << ended;
    messages.load();
    EXPECT_EQ(messages.messages(group).size(), 2 * each);
}

// Either outcome of lock() is accepted, since it depends on the moment of release; what must not
// happen is an exception. Each round moves the release one host call further.
TEST(CannedMessagesFile, ALockLetGoWhileItIsLookedAtIsTakenOrWaitedFor)
{
    // The holder unlocks at each host call of the try in turn, the first one on, so that it does so at every moment
    // between finding the lock there and reading whose it is.
    for (int at = 0;; ++at) {
        SCOPED_TRACE(testing::Message() << "the holder lets go at host call " << at);
        OtherHolder other(/*dies=*/false);
        int calls = 0;
        host::beforeEachCall([&] {
            // release() returns only when the holder has ended, so the lock is already gone when
            // this host call goes ahead.
            if (calls++ == at)
                other.release();
        });
        CannedMessages messages;
        bool taken = false;
        EXPECT_NO_THROW(taken = messages.lock());
        host::resetSeam();
        if (taken)
            messages.unlock();
        // The try ended before reaching the chosen call, so all its moments have been covered. If
        // lock() makes 5 host calls, the rounds 0 to 4 release during it and round 5 ends the
        // loop.
        if (calls <= at)
            break;
    }
}

// However many processes try, exactly one may hold the lock at the end of each round. In the last
// round no other has tried, so this process must have got it by itself.
TEST(CannedMessagesFile, ALockWhoseProcessIsGoneGoesToOneProcessOnly)
{
    // Another process tries at each host call of the take-over from the first one on, so that one of them comes
    // at every moment in which the lock may be seen stale by both.
    for (int first = 0;; ++first) {
        SCOPED_TRACE(testing::Message() << "others try from host call " << first);
        // A winner of the round before may have left its lock, and OtherHolder expects to get it
        // at the first try.
        QFile::remove(lockFile());
        {
            const OtherHolder killed(/*dies=*/true);
        }
        int calls = 0;
        bool taken = false;
        {
            Contenders others;
            host::beforeEachCall([&] {
                // With three host calls and first at 1, rivals try before the calls numbered 1 and
                // 2. The holders among them keep the lock until others is destroyed, so two
                // winners would both be counted.
                if (calls++ >= first)
                    others.tryNow();
            });
            CannedMessages messages;
            taken = messages.lock();
            // The hook refers to others and calls, so it is taken out while both still exist.
            host::resetSeam();
            EXPECT_EQ(others.holders() + (taken ? 1 : 0), 1);
        }
        if (calls <= first)
            break;
    }
}

// Runs the take-over twice under conditions that keep the stale lock file from being locked first.
// It must succeed anyway and leave both lines in the log.
TEST(CannedMessagesFile, AStaleLockIsTakenOverWhereItCannotBeLockedAndTheLogSaysSo)
{
    const auto expectTakenOver = [](const std::function<bool()>& lock) {
        QFile::remove(lockFile());
        {
            const OtherHolder killed(/*dies=*/true);
        }
        // Only what the log gains after this point is searched, so the lines of the first case
        // cannot satisfy the second.
        const QString logBefore = test::log();
        EXPECT_TRUE(lock());
        EXPECT_THAT(test::log().mid(logBefore.size()), Holds("cannot be locked for its take-over"));
        EXPECT_THAT(test::log().mid(logBefore.size()), Holds("Took over the canned messages' lock"));
    };
    {
        SCOPED_TRACE("a share that locks no file");
        expectTakenOver([] {
            host::failOnce("qor__fs_lock_file", QOR_ERR_WRITE);
            CannedMessages messages;
            const bool taken = messages.lock();
            if (taken)
                messages.unlock();
            return taken;
        });
    }
    {
        // The other user's lock is not to be written by this one, who may still move it in the shared folder.
        SCOPED_TRACE("another user's lock");
        // Each hex digit holds the rights of one class of user. The other user needs full rights
        // in the folder to move the lock there, and has to be able to write the log, which is
        // checked afterwards.
        QFile(zuf__rep_get_share_dir()).setPermissions(QFileDevice::Permissions(0x7777));
        QFile(host::logPath()).setPermissions(QFileDevice::Permissions(0x6666));
        expectTakenOver([] {
            // The answer comes back from the unprivileged run as bytes, so the outcome of lock()
            // is passed as a letter.
            const QByteArray taken = test::asUnprivileged([] {
                qor__log_disable_stdout();
                CannedMessages messages;
                return QByteArray(messages.lock() ? "y" : "n");
            });
            return taken == "y";
        });
    }
}

} // namespace
