/*
 * Drives the program as a user would: it opens windows through the host, finds objects by name,
 * sends them clicks and lets the events run out. Opening records the window in mWindow, and
 * lookups start from there. The user actions end in settle(), so a test sees their effects when
 * the call returns.
 */
#include "tests/support/window_fixture.h"

#include "host/src/lowlevel/failure.h"
#include "ovx/browser/ovx_aares.h"
#include "ovx/browser/ovx_ovxdb.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_datamodel.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "ovx/mainwindow/ovx_registry.h"

#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace {

constexpr host::Module linkedModule{
    .init = ovx__proxy_init,
    .open_ovx = ovx__proxy_open_ovx,
    .open_ovx_chked = ovx__proxy_open_ovx_chked,
    .open_erf_viewer = ovx__proxy_open_erf_viewer,
    .ovx_reload_checklists = ovx__proxy_ovx_reload_checklists,
    .generate_ovx_report = ovx__proxy_generate_ovx_report,
    .step_name2ovx_num = ovx__proxy_step_name2ovx_num,
};

constexpr QSize smallScreen(1366, 768);

void require(bool condition, const QString& problem)
{
    if (!condition)
        throw std::runtime_error(problem.toStdString());
}

void requireSuccess(int status)
{
    require(status == 0, host::statusMessage(status));
}

QModelIndex firstMatch(const QAbstractItemModel& model, int role, const QVariant& value, Qt::MatchFlags how)
{
    const QModelIndexList found = model.match(model.index(0, 0), role, value, 1, how | Qt::MatchRecursive);
    require(!found.isEmpty(), "The tree has no row " + value.toString());
    return found.first();
}

} // namespace

// sampleJob is declared before application, so it is built first and destroyed last, and the steps
// outlast the host that shows them.
WindowFixture::WindowFixture(int results)
    : sampleJob(results)
    , application(linkedModule)
{
    start();
}

WindowFixture::WindowFixture(const QString& jobFolder)
    : sampleJob(jobFolder)
    , application(linkedModule)
{
    start();
}

void WindowFixture::start()
{
    // The area definitions outlive every window of the process. A test starts without them, as a new process does.
    *AaManager::instance() = AaManager();
    requireSuccess(application.start());
}

int WindowFixture::tryOpen(const host::Step& step, const host::WindowOptions& options)
{
    const int status = application.openWindow(step, options, &windowNumber);
    // Looked up whatever the status, so mWindow follows the step asked for and not the window
    // opened before.
    mWindow = InstanceRegistry::instance().windowOf(step.id);
    settle();
    return status;
}

Resview& WindowFixture::open(const host::Step& step, const host::WindowOptions& options)
{
    requireSuccess(tryOpen(step, options));
    if (window().isVisible()) {
        window().showNormal();
        window().resize(smallScreen);
        window().activateWindow();
        settle();
    }
    return window();
}

void WindowFixture::close()
{
    host::Application::closeWindows();
}

Resview& WindowFixture::reopen(const host::WindowOptions& options)
{
    // The windows have to go before the job whose steps they show. References to the old steps are
    // dead after this, so open() asks sampleJob for the new one.
    close();
    sampleJob.reopen();
    return open(options);
}

void WindowFixture::settle()
{
    // The first round may call deleteLater(). processEvents() leaves such deletions to an event
    // loop, so they are sent by hand, and the last round handles the events they cause.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

Resview& WindowFixture::window() const
{
    require(mWindow, "No window is open");
    return *mWindow;
}

OvxDashboard& WindowFixture::dashboard() const
{
    return *window().findChild<OvxDashboard*>();
}

QObject& WindowFixture::findObject(const QString& name, const QMetaObject& type) const
{
    // An object may appear twice in the list, which does no harm because only the first match
    // counts. The cast drops objects of another type and thereby makes the static_cast in find()
    // valid.
    QObjectList found = window().findChildren<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (const QObject* page = dashboard().currentAAResultViewer())
        found += page->findChildren<QObject*>(name);
    found += window().findChildren<QObject*>(name);
    found.removeIf([&](const QObject* each) { return !type.cast(each); });
    require(!found.isEmpty(), QString("The window has no %1 named %2").arg(type.className(), name));
    return *found.first();
}

void WindowFixture::trigger(const QString& actionName) const
{
    QAction& chosen = action(actionName);
    require(chosen.isEnabled(), actionName + " is disabled");
    // From within an event, as a click is. Outside one, Qt lets any dialog delete what was to be deleted later.
    QMetaObject::invokeMethod(&chosen, &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(&chosen, QEvent::MetaCall);
    settle();
}

void WindowFixture::click(const QString& name) const
{
    QObject& target = find<QObject>(name);
    auto* asAction = qobject_cast<QAction*>(&target);
    // An action has no place on screen of its own, so the click goes to its tool bar button; an
    // action without one ends in the check below.
    QWidget* widget =
        asAction ? find<QToolBar>("mainToolBar").widgetForAction(asAction) : qobject_cast<QWidget*>(&target);
    require(widget && widget->isVisible(), name + " is not on screen");
    QTest::mouseClick(widget, Qt::LeftButton);
    settle();
}

void WindowFixture::openTab(const QString& text) const
{
    dashboard().selectTab(text);
    const auto* tabs = dashboard().findChild<QTabWidget*>("tabWidget", Qt::FindDirectChildrenOnly);
    require(tabs->tabText(tabs->currentIndex()) == text, "There is no tab " + text);
    settle();
}

QTreeView& WindowFixture::tree() const
{
    // Without this check find() would fall back on the whole window and could return the tree of a
    // hidden tab.
    require(dashboard().currentAAResultViewer(), "The tab on screen has no tree");
    return find<QTreeView>("resultTreeView");
}

QModelIndex WindowFixture::row(const QString& label) const
{
    return firstMatch(*tree().model(), Qt::DisplayRole, label, Qt::MatchStartsWith);
}

QModelIndex WindowFixture::row(ItemDataType type) const
{
    return firstMatch(*tree().model(), DataModel::ItemDataTypeRole, QVariant::fromValue(type), Qt::MatchExactly);
}

void WindowFixture::clickRow(const QModelIndex& index) const
{
    QTreeView& view = tree();
    // Scrolling comes first, as visualRect() depends on it. The intersection keeps the click on
    // the visible part: a row 900 pixels wide in a viewport of 300 is clicked at x = 149, not 449.
    view.scrollTo(index);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, (view.visualRect(index) & view.viewport()->rect()).center());
    settle();
}
