// The report's header, the generation of its output, and the menu entries that lead there.

#include "ovx/mainwindow/ovx_resview.h"

#include "host/iol.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_names.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "ovx/mainwindow/ovx_reportoutput.h"
#include "ovx/mainwindow/ovx_settingswriter.h"
#include "ui_ovx_resview.h"

#include <QMessageBox>
#include <QSettings>

namespace {

// Builds the report's header and writes the report as XML or HTML. The menu action asks for the
// header's settings and sends a command with the job and step to the host, while generateReport
// does the writing: it asks whether the output may be written, rebuilds the header, saves, and
// writes the file. Both use one header dialogue, created on first need by
// ensureReportHeaderDialogue, and it must exist before parameters are restored or the folder is
// read. Any box shown on the way may outlast the window's closing, so the report is checked again
// after such steps.
const QStringList reportColumnNames =
    QString("Assessment-Area Severity Issue-Severity Checklist Action Model Range Category Issue Measurement Layer "
            "LocationX LocationY Feature1 Feature2 Component1 Component2 Net1 Net2 PartNum1 PartNum2 qMPN1 qMPN2 "
            "Ignored To-be-fixed Viewed Image Overview")
        .split(' ');

} // namespace

void Resview::on_actionReset_Report_triggered()
{
    guarded([&] {
        const ArrowCursor cursor;
        QMessageBox box(QMessageBox::NoIcon, translated(3202, "Reset OVX Report"),
                        translated(3202, "OVX report will be reset."), QMessageBox::Ok | QMessageBox::Cancel, this);
        // The window can be closed while the box runs its own event loop, so even an Ok counts
        // only if the window is still open.
        if (box.exec() == QMessageBox::Ok && !isClosed())
            resetReport();
    });
}

void Resview::on_actionGenerate_Report_triggered()
{
    guarded([&] {
        ensureReportHeaderDialogue();
        if (mReportHeaderDialogue->exec() != QDialog::Accepted || isClosed())
            return;
        QString job, step;
        OVX_THROW_IF_FAILED(mDataManager->jobAndStepNames(job, step));
        // The names become part of a comma-separated command, so names that cannot stand as
        // command values are refused before anything is sent.
        OVX_CHECK(ovx::isCommandValue(job) && ovx::isCommandValue(step), OVX_ERR_REQUEST);
        const int status = ovx::sendCommand(
            QString("ovx_generate_report,job=%1,step=%2").arg(ovx::commandValue(job), ovx::commandValue(step)),
            OVX_ERR_REQUEST);
        // This status means that there is no report and the user has been told, so it is not
        // raised as a second error. Other failures are.
        const bool userKnows = status == OVX_ERR_NO_REPORT;
        if (!userKnows)
            OVX_THROW_IF_FAILED(status);
    });
}

void Resview::ensureReportHeaderDialogue()
{
    // The dialogue keeps its settings between uses; just its mark for changes is cleared.
    if (mReportHeaderDialogue)
        return mReportHeaderDialogue->setHeaderChanged(false);

    // Removes the minimize, maximize and help buttons from the window's own flags and keeps the
    // rest.
    const Qt::WindowFlags unwanted = Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint;
    mReportHeaderDialogue = new ReportHeaderDialogue(this, (windowFlags() & ~unwanted) | Qt::Dialog);
    mReportHeaderDialogue->setWindowModality(Qt::WindowModal);
    // The columns go in first, so that the saved settings are restored into a dialogue that
    // already has its list.
    mReportHeaderDialogue->initReportColumnsList(reportColumnNames);
    if (const auto settings = settingsForReading())
        mReportHeaderDialogue->restoreReportHeaderSettings(settings.get());
}

void Resview::generateReport(const QString& parametersFile, const QString& outputDir)
{
    OVX_CHECK(L_PTR(this->mReport), OVX_ERR_MISSING);
    const WaitCursor cursor;
    ensureReportHeaderDialogue();
    restoreReportParameters(parametersFile);
    // Asked before anything changes, the report, the job or the settings, so that a No leaves them all as they were.
    QString job, step;
    OVX_THROW_IF_FAILED(mDataManager->jobAndStepNames(job, step));
    // An empty outputDir stands for the dialogue's folder. The question is put for the folder that
    // will really be written to, and a No returns without an error.
    if (!reportOutput(outputDir.isEmpty() ? mReportHeaderDialogue->reportDirName() : outputDir)
             .mayWrite(mReportId, job, step))
        return;
    // The question may have run an event loop, so the report is checked again before its header is
    // changed.
    OVX_CHECK(L_PTR(this->mReport), OVX_ERR_MISSING);
    updateReportHeader();
    // Set only after the consent, because writeReport takes its folder from the dialogue.
    if (!outputDir.isEmpty())
        mReportHeaderDialogue->setReportDirName(outputDir);
    writeReport();
}

ReportOutput Resview::reportOutput(const QString& folder)
{
    // A question may have opened a box under which the window was closed.
    OVX_CHECK(L_PTR(this->mReport), OVX_ERR_MISSING);
    return ReportOutput(*mReport, *mReportHeaderDialogue, folder, mSilent ? nullptr : this);
}

void Resview::restoreReportParameters(const QString& parametersFile)
{
    // Without a file, the dialogue's present settings stand.
    if (parametersFile.isEmpty())
        return;
    if (const auto parameters = openSettingsFile(parametersFile, translated(3284, "Report parameters")))
        mReportHeaderDialogue->restoreReportHeaderSettings(parameters.get());
}

void Resview::updateReportHeader()
{
    const ReportHeaderDialogue& header = *mReportHeaderDialogue;
    QString job, step;
    // Fetched before the old header is emptied, so a failure here leaves that header whole.
    OVX_THROW_IF_FAILED(mDataManager->jobAndStepNames(job, step));

    // The header item stays and its children are rebuilt, so that generating again does not add a
    // second title, date or job.
    mReport->removeAllChildren(mReportHeaderItem);
    mReport->addRepItem(mReportHeaderItem, "Title", "text", header.title());
    mReport->addRepItem(mReportHeaderItem, "Description", "text", header.description());
    mReport->addRepItem(mReportHeaderItem, "Date", "date", ReportOutput::today());
    RepItem* jobItem = mReport->addRepItem(mReportHeaderItem, "Job", "jobName", job);
    jobItem->addAttribute("stepName", step);
    jobItem->addAttribute("description", header.jobDescription());
    addBoardViewImages();
    mReport->addRepItem(mReportHeaderItem, "DaskellLogo", "image",
                        QImage(qor__pendry_get_epath() + "/all/pixmaps/Daskell.jpg"));
    const QString customerLogo = header.customerLogoPath();
    // The item is added even when no logo is chosen, then with a null image.
    mReport->addRepItem(mReportHeaderItem, "CustomerLogo", "image",
                        customerLogo.isEmpty() ? QImage() : QImage(customerLogo));
}

void Resview::addBoardViewImages()
{
    // With neither side wanted, the board view is spared the drawing.
    if (!mReportHeaderDialogue->showTopSide() && !mReportHeaderDialogue->showBottomSide())
        return;
    std::array<QImage, ReportOutput::boardSides.size()> images;
    // Both sides are drawn in one call, even if one is wanted. The places in images must follow
    // the order of boardSides, since the loop pairs them by index.
    mBoardViewer->addCompLayerImages(ui->boardViewerWidget->boardWidget(), images[0], images[1]);
    for (size_t index = 0; index < images.size(); ++index) {
        const ReportOutput::BoardSide& side = ReportOutput::boardSides[index];
        // isShown is a pointer to one of the dialogue's methods, so each side asks its own
        // setting. A side that gave no picture is left out.
        if ((mReportHeaderDialogue->*side.isShown)() && !images[index].isNull())
            mReport->addRepItem(mReportHeaderItem, side.tag, "image", images[index]);
    }
}

void Resview::writeReport()
{
    // A changed report is saved only with the job, which holds the flags that go with it.
    bool changed = false;
    OVX_THROW_IF_FAILED(dml__data_change_check(mReportId, &changed));
    if (changed) {
        saveJob();
    } else {
        // An unchanged report is written by itself, without saving the job.
        OVX_THROW_IF_FAILED(ovx__proxy_dzr_val(mReportId));
        OVX_THROW_IF_FAILED(iol__pholan_write_dzr(mReportId));
    }

    QString job, step;
    OVX_THROW_IF_FAILED(mDataManager->jobAndStepNames(job, step));
    // Saving may have opened a box under which the window was closed.
    const ReportOutput output = reportOutput(mReportHeaderDialogue->reportDirName());
    // Any format other than Xml is written as HTML.
    const bool isXml = mReportHeaderDialogue->reportFormat() == ReportHeaderDialogue::Xml;
    const QString file = isXml ? output.writeXmlReport(mReportId) : output.writeHtmlReport(mReportId, job, step);
    // Only a report that was written makes its header the one to start from next time.
    if (const auto settings = settingsForWriting())
        mReportHeaderDialogue->saveReportHeaderSettings(settings->get());
    const QString news = translated(3285, "The report was written to %1").arg(file);
    // Logged as well, because showStatusMessage says nothing while the window is busy.
    ovx::log("NONE", news);
    showStatusMessage(news);
}
