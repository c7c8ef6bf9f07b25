// The settings file, and the view modes whose layouts it keeps.

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_resview.h"
#include "ovx/mainwindow/ovx_settingswriter.h"
#include "ui_ovx_resview.h"

#include <QActionGroup>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTimer>

namespace {

constexpr auto settingsFileName = "ovxSettings.ini";
constexpr qint64 largestSettingsFile = 16 << 20; ///< a few layouts take a few KiB
constexpr auto geometryKey = "geometry";
constexpr auto stateKey = "ovxState";
constexpr auto dockAreaKey = "resultDockWidgetArea";

constexpr int layersDockWidth = 250;
constexpr int resultsDockWidth = 420;
constexpr int overviewDockHeight = 240;

QString keyOf(const char* key, EBoardView::ViewMode mode)
{
    static constexpr std::array words{"normal", "reduced", "results_only"};
    return QString("%1.%2").arg(key, words.at(mode));
}

bool isAtSide(Qt::DockWidgetArea area)
{
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

/// Qt shrinks a window that is maximised on screen when it is given a maximised geometry, so that one is left alone.
void applyGeometry(QWidget& window, const QByteArray& geometry)
{
    QWidget stored;
    stored.restoreGeometry(geometry);
    if (!(window.isVisible() && window.isMaximized() && stored.isMaximized()))
        window.restoreGeometry(geometry);
}

} // namespace

QString Resview::settingsFilePath()
{
    QString path;
    bool exists = false;
    const int status = qor__pendry_get_dir(QOR_LOCATION_USER, settingsFileName, &path, &exists);
    if (!OVX_VERIFY(status == 0))
        return {};

    if (!exists) {
        const QString installed = qor__pendry_get_epath() + "/all/main_win_settings/" + settingsFileName;
        if (OVX_LOG_IF_FAILED(qor__unix_check_existance(installed, &exists)) == 0 && OVX_VERIFY(exists))
            OVX_LOG_IF_FAILED(qor__fs_copy_file(installed, path));
    }
    return path;
}

std::unique_ptr<QSettings> Resview::settingsForReading()
{
    return openSettingsFile(settingsFilePath(), translated(796, "Settings"));
}

std::unique_ptr<SettingsWriter> Resview::settingsForWriting()
{
    const QString path = settingsFilePath();
    const QString label = translated(785, "Settings");
    return openSettingsFile(path, label) ? SettingsWriter::open(path, label) : nullptr;
}

std::unique_ptr<QSettings> Resview::openSettingsFile(const QString& path, const QString& label)
{
    const auto refuse = [&](int id, const char* text) {
        ovx::log("WARNING", translated(id, text).arg(label, path));
        return nullptr;
    };

    bool exists = false;
    OVX_THROW_IF_FAILED(qor__unix_check_existance(path, &exists));
    if (!exists)
        return refuse(3316, "%1 file '%2' not found.\nDefault settings are used.");

    // QSettings would read a pipe or a device without end: the host reads only a regular file of a bounded size.
    QByteArray content;
    if (qor__fs_read_small(path, largestSettingsFile, &content) != 0)
        return refuse(3331, "%1 file '%2' cannot be accessed.\nDefault settings are used.");
    ovx::log("NONE", translated(3310, "%1 from file '%2' are used.").arg(label, path));
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->allKeys(); // lines are parsed, and faults noticed, only when a key is asked for
    if (settings->status() == QSettings::AccessError)
        return refuse(3331, "%1 file '%2' cannot be accessed.\nDefault settings are used.");
    if (settings->status() == QSettings::FormatError)
        return refuse(3335, "%1 file '%2' is a malformed INI file.\nDefault settings are used.");
    return settings;
}

bool Resview::restoreSettings()
{
    const auto settings = settingsForReading();
    if (!settings)
        return false;
    mResultDockArea = Qt::DockWidgetArea(settings->value(keyOf(dockAreaKey, mViewMode), Qt::TopDockWidgetArea).toInt());
    placeResultsDock(mResultDockArea);
    // The geometry comes first, or the docks would be squeezed into the size that the window has now.
    applyGeometry(*this, settings->value(keyOf(geometryKey, mViewMode)).toByteArray());
    const bool restored = [&] {
        const QScopedValueRollback restoring(mRestoringState, true);
        return restoreState(settings->value(keyOf(stateKey, mViewMode)).toByteArray());
    }();
    // Where the dock really is wins over the area stored beside the state, which need not agree with it.
    if (!ui->resultsDockWidget->isFloating())
        mResultDockArea = dockWidgetArea(ui->resultsDockWidget);
    return restored;
}

void Resview::saveSettings()
{
    const auto settings = settingsForWriting();
    if (!settings)
        return;
    QSettings& values = *settings->get();
    values.setValue(keyOf(geometryKey, mViewMode), saveGeometry());
    values.setValue(keyOf(stateKey, mViewMode), saveState());
    values.setValue(keyOf(dockAreaKey, mViewMode), int(mResultDockArea));
}

void Resview::applyDefaultDockSizes()
{
    resizeDocks({ui->layersDockWidget, ui->bviewDockWidget, ui->resultsDockWidget},
                {layersDockWidth, layersDockWidth, resultsDockWidthAtSide()}, Qt::Horizontal);
    resizeDocks({ui->layersDockWidget, ui->bviewDockWidget}, {height() - overviewDockHeight, overviewDockHeight},
                Qt::Vertical);
}

int Resview::resultsDockWidthAtSide() const
{
    // The pages that have not been on screen yet have not passed on the size of their filled boxes.
    for (QWidget* widget : ui->resultsDockWidget->findChildren<QWidget*>())
        widget->updateGeometry();
    return std::max(resultsDockWidth, ui->resultsDockWidget->sizeHint().width());
}

void Resview::buildDockMenu()
{
    for (const QDockWidget* dock : {ui->layersDockWidget, ui->bviewDockWidget, ui->resultsDockWidget})
        ui->menuDock_Widgets->addAction(dock->toggleViewAction());
}

void Resview::placeResultsDock(Qt::DockWidgetArea area)
{
    const PaintingOff painting(*ui->resultsDockWidget);
    ui->resultViewerWidget->setDockArea(area);
}

void Resview::on_resultsDockWidget_dockLocationChanged(Qt::DockWidgetArea area)
{
    // A dock that is torn off keeps its shape, so its panes keep their arrangement.
    if (area == Qt::NoDockWidgetArea)
        return;
    guarded([&] {
        placeResultsDock(area);
        const bool turned = isAtSide(std::exchange(mResultDockArea, area)) != isAtSide(area);
        // Qt tells of the dock's place again while it restores a window state, which brings the sizes that the user
        // left the docks with.
        if (mViewMode != EBoardView::NormalView || mRestoringState)
            return;
        // Qt is about to give the dock its former length as its depth, which leaves the board a mere strip. Beside
        // the other docks at a side it would get their width, in which the filter boxes cannot be read whole.
        QTimer::singleShot(0, this, [this, area, turned] {
            if (isAtSide(area) && (turned || ui->resultsDockWidget->width() < resultsDockWidthAtSide()))
                resizeDocks({ui->resultsDockWidget}, {resultsDockWidthAtSide()}, Qt::Horizontal);
            else if (turned)
                resizeDocks({ui->resultsDockWidget}, {height() / 2}, Qt::Vertical);
        });
    });
}

// View modes

void Resview::on_viewModeActionGroup_triggered(QAction* action)
{
    guarded([&] { setViewMode(action->data().value<EBoardView::ViewMode>()); });
}

void Resview::setViewMode(EBoardView::ViewMode mode)
{
    if (mode == mViewMode)
        return;
    saveSettings();
    initViewMode(mode);
}

void Resview::initViewMode(EBoardView::ViewMode mode)
{
    mViewMode = mode;
    for (QAction* action : mViewModeActionGroup->actions()) {
        if (action->data().value<EBoardView::ViewMode>() == mode) {
            action->setChecked(true);
            ui->menuView_mode->setTitle(translated(1502, "View mode: %1").arg(action->text()));
        }
    }
    showLayout(mode);
    enableViewModeActions(mode);
    if (!restoreSettings())
        applyDefaultDockSizes();
    placeResultsDock(mResultDockArea);
}

void Resview::showLayout(EBoardView::ViewMode mode)
{
    // The board's parent goes with it, so that the docks get its room.
    ui->centralWidget->setVisible(mode == EBoardView::NormalView);
    ui->layersDockWidget->setVisible(mode == EBoardView::NormalView);
    ui->bviewDockWidget->setVisible(mode != EBoardView::ResultsOnlyView);
}

void Resview::enableViewModeActions(EBoardView::ViewMode mode)
{
    for (QAction* action :
         {ui->actionFilterOutAllLayers, ui->actionFilterIncludeAllLayers, ui->actionUnlock_all_layers,
          ui->actionZoom_In, ui->actionZoom_Out, ui->actionZoom_by_Area, ui->actionHome, ui->actionSelect,
          ui->actionFeature_Info, ui->actionFeature_Find, mMeasureAction, ui->actionToggleMPNPkg, ui->actionLeft,
          ui->actionRight, ui->actionUp, ui->actionDown,
          // these act on the board too, and the overview offers nothing in their place
          ui->actionSelectByRectangle, ui->actionSelect_connected_features, ui->actionSelect_CAD_Net, ui->actionSnap})
        action->setEnabled(mode == EBoardView::NormalView);
    ui->actionToggleMPNPkg->setEnabled(mode == EBoardView::NormalView && mMPNPkgOffered);
    for (QAction* action : {ui->actionAreaFilter, ui->actionClear_area_filter})
        action->setEnabled(mode != EBoardView::ResultsOnlyView);
}
