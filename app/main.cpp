// The launcher: it plays the host for one job, and has the module show one of its steps.

#include "app/options.h"
#include "app/process.h"
#include "app/unattended.h"
#include "host/src/dialogs/pages.h"
#include "host/src/editor/editor_access.h"
#include "host/src/job/job.h"
#include "host/src/job/job_lock.h"
#include "host/src/lowlevel/failure.h"

#include <QDir>
#include <QTimer>

namespace {

/// *opened stays false when the user has cancelled, or been told why there is no window.
int openWindows(const host::Application& application, const host::Step& step, const Options& options, bool* opened)
{
    if (options.erf) {
        HOST_TRY(application.openErfViewer(step, *options.erf));
        *opened = true;
        if (!options.window.checklist)
            return 0;
    }
    host::warnOfDamagedChecklists(step);
    int number = -1;
    HOST_TRY(application.openWindow(step, options.window, &number));
    *opened |= number >= 0;
    return 0;
}

/// A main window counts while it is hidden too.
void endWithLastWindow()
{
    if (host::mainWindowCount() == 0 && std::ranges::none_of(QApplication::topLevelWidgets(), &QWidget::isVisible))
        QApplication::exit();
}

/// Runs until no window is left, and answers the status of the opening. A warning is shown over the window once it is
/// open.
int showStep(const host::Application& application, const host::Step& step, const Options& options,
             const QString& warning)
{
    QApplication::setQuitOnLastWindowClosed(false);
    host::setLastMainWindowHandler(endWithLastWindow);
    const QObject whileRunning;
    onTerminationRequest([] {
        host::closeAllEditors();
        QApplication::exit();
    });

    int status = 0;
    // From within the event loop, so that the loading too can be ended by leaving it.
    QTimer::singleShot(0, [&] {
        bool opened = false;
        status = openWindows(application, step, options, &opened);
        if (status != 0 || !opened)
            return QApplication::exit();
        if (!warning.isEmpty())
            warnOverWindow(warning);
        qor__log_enable_stdout();
        QObject::connect(qApp, &QApplication::lastWindowClosed, &whileRunning, endWithLastWindow, Qt::QueuedConnection);
    });
    QApplication::exec();
    host::setLastMainWindowHandler({});
    // What is left is a stand-alone viewer at most, which deletes itself.
    host::closeAllEditors();
    QApplication::closeAllWindows();
    return status;
}

/// *jobOpened stays false when the job or its step cannot be read.
int run(const Options& options, bool* jobOpened)
{
    // Before the job is read, so that what is read is not what another process is about to replace.
    std::unique_ptr<host::JobLock> lock;
    QString unprotected;
    HOST_TRY(host::JobLock::take(options.job, &lock, &unprotected));
    std::unique_ptr<host::Job> job;
    HOST_TRY(host::readJob(options.job, &job));
    host::Step* step = nullptr;
    HOST_TRY(host::findStep(*job, options.step, &step));
    *jobOpened = true;

    host::Module module;
    HOST_TRY(host::loadModule(QDir::cleanPath(QApplication::applicationDirPath() + "/../lib/libovx.so"), &module));
    const host::Application application(module);
    HOST_TRY(application.start());
    if (!options.reportFolder.isEmpty()) {
        const Unattended unattended;
        qor__log_enable_stdout();
        return application.generateReport(*step, options.reportParameters, options.reportFolder, options.replaceReport);
    }
    HOST_TRY(showStep(application, *step, options, unprotected));

    host::Application::closeWindows();
    return host::offerToSave(*job);
}

} // namespace

int main(int argc, char** argv)
{
    QString problem;
    const std::optional<Options> options = parseOptions(argc, argv, &problem);
    if (!options)
        return reportFailure(problem);

    if (!options->reportFolder.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto application = connectToDisplay(argc, argv);
    // Until the window is open, a failure is told once and in one line.
    qor__log_disable_stdout();
    bool jobOpened = false;
    const int status = run(*options, &jobOpened);
    if (status == 0)
        return EXIT_SUCCESS;
    // Whoever starts it from a desktop may never see the terminal.
    const bool toScreen = !jobOpened && options->reportFolder.isEmpty() && hasScreen();
    return toScreen ? reportFailureInBox(host::statusMessage(status)) : reportFailure(host::statusMessage(status));
}
