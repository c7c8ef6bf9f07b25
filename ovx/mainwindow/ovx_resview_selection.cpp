// Showing and tagging the results that the user has in hand.

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_resview.h"
#include "ui_ovx_resview.h"

#include <QFile>

/// The marks themselves follow with showSelection.
void Resview::resultsSelected(const MeasKeys& results, bool nodeSelected)
{
    guarded([&] {
        // A node can stand for many results, while the share list needs a single one.
        // displayFirstMeasurement enables the action again.
        if (nodeSelected)
            ui->actionShareList->setEnabled(false);
        // A navigator that agrees to show the distribution calls setDistributionMode itself.
        if (nodeSelected && !results.isEmpty())
            ui->boardNavigatorWidget->showDistribution(/*userSwitch=*/false);
    });
}

/// The one place that draws what the page on screen has in hand: the result's mark on the board and the overview,
/// the distribution on the overview, the marks of Show All, and the layers' colours and viewed circles in the
/// stack-up. Whatever changes the selection calls this, rather than taking off the board what it knows to be stale.
void Resview::showSelection()
{
    guarded([&] {
        const Selection selection = ui->resultViewerWidget->selection();
        // With nothing in hand the single result's mark goes, but the Show All marks are left for
        // showResultMarks, which compares them with what is wanted and redraws only on a
        // difference.
        if (!selection.inHand) {
            mBoardViewer->clearBoard(/*showAllToo=*/false);
            ui->actionShareList->setEnabled(false);
        }
        updateTagActions(selection.inHand);
        showLayerMarks(selection);
        showResultMarks(selection);
    });
}

void Resview::showLayerMarks(const Selection& selection)
{
    QList<QColor> colours;
    // Colours belong to an action, so those of the first result's action serve the whole
    // selection. Without results the list stays empty.
    if (!selection.results.isEmpty())
        getSeverityColors(selection.results.first(), &colours);
    ui->layerStackupWidget->showLayerSeverities(selection.layerSeverities, colours, selection.statistics,
                                                selection.severityIndex);
}

void Resview::showResultMarks(const Selection& selection)
{
    // Show All covers the whole row if the selection names one, and otherwise just the selected
    // results.
    const MeasKeys& all = selection.wholeRow ? *selection.wholeRow : selection.results;
    const ResultMarks wanted{selection.results, ui->actionShow_All->isChecked() ? all : MeasKeys()};
    // Each list goes to the board only if it differs from the last one drawn, or if nothing is on
    // record. Switching Show All on for the same five results leaves the distribution alone and
    // sends only the second list.
    if (!mResultMarks || wanted.distribution != mResultMarks->distribution)
        mBoardViewer->setDistributionInfo(wanted.distribution);
    if (!mResultMarks || wanted.showAll != mResultMarks->showAll)
        mBoardViewer->showAllMeas(wanted.showAll);
    // Recorded after both calls, so if one of them throws, the next call tries again.
    mResultMarks = wanted;
}

void Resview::enableNavigation(bool enabled)
{
    for (QAction* action : {ui->actionFirst, ui->actionPrev, ui->actionNext, ui->actionLast, ui->actionShow_All})
        action->setEnabled(enabled);
}

void Resview::disableResultActions()
{
    enableNavigation(false);
    // This releases the tag buttons but does not disable them.
    updateTagActions(nullptr);
    ui->actionShow_All->setChecked(false);
    ui->actionShareList->setEnabled(false);
}

void Resview::resetResultActions()
{
    disableResultActions();
    ui->layerStackupWidget->setAllChecked(true);
    ui->resultViewerWidget->reapplyOrder();
    // The call above released the tag buttons, although a result may still be current. This comes
    // last so that they show the tags of whatever is current after the reordering.
    updateTagActions(ui->resultViewerWidget->currentMeasIndex());
}

// The details pane

void Resview::readCategoryDescriptions()
{
    bool latin1 = true;
    QFile file(QString::fromUtf8(qor__nls_categories_desc_path(&latin1)));
    // A file that cannot be opened is only logged; the window works on without these texts.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        mCategoryDescriptions.read(file, latin1);
    else
        ovx::log("ERROR", "Cannot open file at path: " + file.fileName());
}

QString Resview::categoryIconPath(const QString& action, const QString& category)
{
    // Asterisks are dropped from the category, on a copy because remove() changes the string in
    // place: action "Drill" with category "Via*" leads to Categories/Drill/Via.png.
    return QString("%1/erfem/resources/icons/Categories/%2/%3.png")
        .arg(qor__pendry_get_epath(), action, QString(category).remove('*'));
}

void Resview::showCategoryDetails(const QString& categoryKey, const QString& title, const MeasKeys& results,
                                  bool updateHistogram)
{
    QString description;
    QString note;
    QString picture;
    // The action's name, the host's key of the category, and a note on the action.
    if (const QStringList parts = categoryKey.split('\n'); parts.size() == 3) {
        const auto entry = mCategoryDescriptions.find(parts[0], AaManager::categoryFromKey(parts[1]));
        description = entry.text;
        // The category is taken from the entry that was found, not from the key, so that picture
        // and text belong together.
        picture = categoryIconPath(parts[0], entry.category);
        note = parts[2];
    }
    // Covers both a key without exactly three parts and a category without a text: the pane then
    // shows the title's category instead.
    if (description.isEmpty())
        description = AaManager::categoryFromKey(title);
    ui->resultViewerWidget->showCategory(title, note, description, picture, results, updateHistogram);
}

void Resview::updateCategoryDescription()
{
    ui->resultViewerWidget->showCategoryDescription(ui->actionToggleCategoryDescription->isChecked());
}

void Resview::showNetDetails(const QString& net)
{
    updateTagActions(ui->resultViewerWidget->currentMeasIndex());
    ui->resultViewerWidget->showNet(net);
}

void Resview::clearResultDetails()
{
    ui->actionShareList->setEnabled(false);
    updateTagActions(ui->resultViewerWidget->currentMeasIndex());
    ui->resultViewerWidget->clearDetails();
}

// The board

void Resview::displayFirstMeasurement(const MeasKeys& results, EBoardView::ZoomMode zoomMode)
{
    // The list must not be empty, because first() needs an element. Both callers test for that.
    mBoardViewer->displayOneMeasurment(results.first(), zoomMode, /*keepShowAll=*/ui->actionShow_All->isChecked());
    // A navigator that agrees to show the layer calls setDistributionMode itself.
    ui->boardNavigatorWidget->showLayer(/*userSwitch=*/false);
    ui->actionShareList->setEnabled(true);
}

void Resview::displayMeasurement(const MeasKeys& results)
{
    if (results.isEmpty())
        return;
    displayFirstMeasurement(results, mZoomMode);
    // Must precede the test below, which reads the viewed button: until this call the button still
    // shows the state of the previous result.
    updateTagActions(results.first());
    // trigger() acts like a click, so the tag is really set, whereas setChecked() would only
    // change the button. Since a click toggles, a result that is already viewed must be skipped or
    // it would lose its tag.
    if (!ui->actionSetViewed->isChecked())
        ui->actionSetViewed->trigger();
}

void Resview::redisplayMeasurement(const MeasKeys& results)
{
    // Draws the same result again without marking it as viewed and without touching the tag
    // buttons.
    if (!results.isEmpty())
        displayFirstMeasurement(results, EBoardView::Redisplay);
}

void Resview::refreshCurrentMeasurement()
{
    guarded([&] { ui->resultViewerWidget->redisplayMeasurement(); });
}

void Resview::openSharelistItem(const meas_index_struc* measurement)
{
    OVX_CHECK(L_PTR(measurement), OVX_ERR_POINTER);
    mBoardViewer->openSharelistItem(measurement);
}

// Tags

/// Without a result no button stays pressed.
void Resview::updateTagActions(const meas_index_struc* key)
{
    bool viewed = false;
    bool toBeFixed = false;
    bool ignored = false;
    if (key)
        mBoardViewer->getMeasTags(key, &viewed, &toBeFixed, &ignored);
    // setChecked() does not emit triggered, so showing a result's tags does not pass for a click
    // that sets them.
    ui->actionSetViewed->setChecked(viewed);
    ui->actionTo_be_Fixed->setChecked(toBeFixed);
    ui->actionIgnore_Result->setChecked(ignored);
}

void Resview::setTag(TagSetter setter, const MeasKeys& results, bool on)
{
    MeasKeys changed;
    for (meas_index_struc* key : results) {
        // The setter reports whether the tag changed. If one of three results is already viewed,
        // two are collected and the viewed count moves by two, not three.
        if (std::invoke(setter, mBoardViewer, key, on))
            changed << key;
    }
    // Viewed is the only tag here with a count to keep up to date.
    if (setter == &EBoardView::setViewedTag && !changed.isEmpty())
        ui->resultViewerWidget->updateViewedCount(changed, on);
}

void Resview::tagCurrentResult(TagSetter setter, bool on)
{
    meas_index_struc* current = ui->resultViewerWidget->currentMeasIndex();
    // The button has already toggled itself by the click. With no result to tag, it has to be
    // released again.
    if (!current)
        return updateTagActions(nullptr);
    setTag(setter, {current}, on);
    emit measurementChanged();
}

void Resview::tagShownResults(TagSetter setter, bool on)
{
    MeasKeys shown;
    if (!ui->resultViewerWidget->shownMeasurements(&shown))
        return;
    setTag(setter, shown, on);
    updateTagActions(ui->resultViewerWidget->currentMeasIndex());
    // Tags can be filter criteria, so results may leave or join the list after this change. The
    // details stay as they are.
    ui->resultViewerWidget->refilter(/*clearDetails=*/false);
    emit measurementChanged();
}

void Resview::setViewedTag(bool on)
{
    tagShownResults(&EBoardView::setViewedTag, on);
}

void Resview::setToBeFixedTag(bool on)
{
    tagShownResults(&EBoardView::setToBeFixedTag, on);
}

void Resview::setIgnoredTag(bool on)
{
    tagShownResults(&EBoardView::setIgnoredTag, on);
}

void Resview::setReportedTag(bool on)
{
    // Reporting is more than a tag, since an item has to enter or leave the report too. It
    // therefore goes through the result viewer and not through tagShownResults; addToReport and
    // removeGroupFromReport change tag and item together.
    if (on)
        ui->resultViewerWidget->reportShownMeasurements();
    else
        ui->resultViewerWidget->unreportShownMeasurements();
}
