#pragma once

#include "host/src/application/application.h"
#include "ovx/mainwindow/ovx_resview.h"
#include "tests/support/sample_job.h"

#include <QModelIndex>
#include <QPointer>

class OvxDashboard;
class QTreeView;

/// The whole program in the test's process: the host, the module and a copy of the sample job, and a user's hands.
/// The operations work on the window opened last. What is asked for and not there throws std::runtime_error.
class WindowFixture {
public:
    explicit WindowFixture(int results = sample::oneBoard);
    /// On a job where it lies, as the launcher opens it.
    explicit WindowFixture(const QString& jobFolder);

    /// Opens the sample's first step as the launcher does. A window that is shown gets the size of a small screen.
    Resview& open(const host::WindowOptions& options = {}) { return open(sampleJob.step(), options); }
    Resview& open(const host::Step& step, const host::WindowOptions& options = {});
    /// The same for an opening that may fail; answers its status.
    int tryOpen(const host::Step& step, const host::WindowOptions& options = {});
    /// Makes the operations work on a window that the test has made itself.
    void adopt(Resview& window) { mWindow = &window; }
    /// Closes and deletes all windows without a question.
    void close();
    /// Closes everything without saving, reads the job again and opens its first step.
    Resview& reopen(const host::WindowOptions& options = {});
    /// Does what the event loop would do before the user's next move, deferred deletions included.
    static void settle();

    Resview& window() const;
    OvxDashboard& dashboard() const;
    /// By object name. Of equally named objects the window's own comes first, then that of the tab on screen.
    template <class T = QWidget>
    T& find(const QString& name) const
    {
        return static_cast<T&>(findObject(name, T::staticMetaObject));
    }
    QAction& action(const QString& name) const { return find<QAction>(name); }

    /// As by its menu entry, so the action must be enabled.
    void trigger(const QString& actionName) const;
    /// Clicks the middle of a widget, or of an action's button on the tool bar.
    void click(const QString& name) const;
    void openTab(const QString& text) const;

    /// The result tree of the tab on screen.
    QTreeView& tree() const;
    /// The first row of that tree, at any depth, whose label starts with the text.
    QModelIndex row(const QString& label) const;
    QModelIndex row(ItemDataType type) const;
    void clickRow(const QString& label) const { clickRow(row(label)); }
    void clickRow(const QModelIndex& index) const;

    SampleJob sampleJob;
    const host::Application application;
    int windowNumber = -1;

private:
    void start();
    QObject& findObject(const QString& name, const QMetaObject& type) const;

    QPointer<Resview> mWindow;
};
