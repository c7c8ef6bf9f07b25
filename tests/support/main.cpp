/*
 * Runs all tests in one offscreen application, with a listener that builds and removes the
 * surroundings of each test. Qt warnings count as test failures while the tests run.
 */
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/failure.h"
#include "tests/support/dialogs.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace {

void failOnWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform says so whenever a window is raised, grabs the keyboard and the like.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith("This plugin does not support"))
        ADD_FAILURE() << "Qt warns: " << message.toStdString();
}

/// Gives each test surroundings of its own.
class Surroundings : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        // emplace() makes a new scratch folder for every test. The environment is set before the
        // catalogue is reloaded, and the dialog watcher comes last.
        const QString home = mScratch.emplace().filePath("home");
        QDir().mkpath(home);
        qputenv("OVX_HOME", home.toUtf8());
        qunsetenv("OVX_INSTALLATION");
        host::reloadCatalogue();
        host::resetSeam();
        mDialogs.emplace();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        // Objects given to deleteLater() may still be waiting, as no event loop runs between
        // tests. They go while the test's home folder still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "An override cursor was left";
        mDialogs.reset();
        mScratch.reset();
    }

    std::optional<QTemporaryDir> mScratch;
    std::optional<test::DialogWatcher> mDialogs;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt and its libraries keep caches and settings of their own.
    const QTemporaryDir home;
    // Set before the application is created, because Qt reads the platform and locale at that
    // point.
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");

    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    // The listener list takes ownership, so the object is not deleted here.
    testing::UnitTest::GetInstance()->listeners().Append(new Surroundings);
    const QtMessageHandler usual = qInstallMessageHandler(failOnWarning);
    const int result = RUN_ALL_TESTS();
    // Put back before the application is destroyed, when no test is left to blame for a warning.
    qInstallMessageHandler(usual);
    return result;
}
