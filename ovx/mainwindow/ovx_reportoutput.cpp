/*
 * Writes a step's report into a folder, as a copy of its XML file or as an HTML page. mayWrite()
 * comes first and settles whether existing output may be replaced; then one of the two write
 * methods runs. The page is made in stages: an intermediate text file with the header, pictures
 * and results, the host's conversion of it, and a small JSON file that lets the next mayWrite()
 * recognise the page. A problem that stops the report goes through fail(), which logs it, shows a
 * box if there is a window, and throws; lesser ones are only logged.
 */
#include "ovx/mainwindow/ovx_reportoutput.h"

#include "host/gui.h"
#include "host/iol.h"
#include "host/qor.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_names.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/bridge/ovx_text.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

constexpr ovx::Texts translated{"ovx_resview"};

constexpr auto pageName = "report.html";
/// Beside the page: what it was made from.
constexpr auto pageSourceName = "ovx_report_source.json";
/// Far more than the names and the path that it holds.
constexpr qint64 pageSourceLimit = 8 * 1024;

QString boxTitle(int id)
{
    return translated(id, "Generate OVX Report");
}

QString fileErrorText(const QFileDevice& file)
{
    static const QMap<QFileDevice::FileError, const char*> texts{
        {QFileDevice::ReadError, "An error occurred when reading from file %1."},
        {QFileDevice::WriteError, "An error occurred when writing to file %1."},
        {QFileDevice::FatalError, "A fatal error occurred; file %1."},
        {QFileDevice::ResourceError, "A resource error occurred; file %1."},
        {QFileDevice::OpenError, "File %1 could not be opened."},
        {QFileDevice::AbortError, "The operation was aborted; file %1."},
        {QFileDevice::TimeOutError, "A timeout occurred; file %1."},
        {QFileDevice::RemoveError, "File %1 could not be removed."},
        {QFileDevice::RenameError, "File %1 could not be renamed."},
        {QFileDevice::PositionError, "The position in file %1 could not be changed."},
        {QFileDevice::ResizeError, "File %1 could not be resized."},
        {QFileDevice::PermissionsError, "File %1 could not be accessed (permissions error)."},
        {QFileDevice::CopyError, "File %1 could not be copied."},
    };
    // An error code that is not in the table gets the general text, so the answer is never empty.
    return QString(texts.value(file.error(), "An unspecified error occurred; file %1.")).arg(file.fileName());
}

/// The folder is the user's, but anyone may have put a link in it, to where the user would not want anything written.
QString linkProblem(const QString& path)
{
    return QFileInfo(path).isSymLink() ? QString("%1 is a symbolic link.").arg(QDir::toNativeSeparators(path))
                                       : QString();
}

/// Replaces the file only when all of the content is on disk. Answers what went wrong, or nothing.
QString replaceFile(const QString& path, const QByteArray& content)
{
    // A link is refused before anything is written, with the same kind of answer as a failed
    // write.
    if (const QString link = linkProblem(path); !link.isEmpty())
        return link;
    const int status = qor__fs_write_file(path, content);
    return status == 0 ? QString() : QString::fromUtf8(InternalException(status).getMessage());
}

QString copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    const QByteArray content = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    // The error state decides, not the content: an empty source is copied as an empty file, while
    // a failed open or read leaves the target untouched.
    return source.error() == QFileDevice::NoError ? replaceFile(to, content) : fileErrorText(source);
}

} // namespace

ReportOutput::ReportOutput(const RepModel& model, const ReportHeaderDialogue& header, const QString& folder,
                           QWidget* window)
    : mModel(model)
    , mHeader(header)
    , mFolder(folder)
    , mWindow(window)
{
}

QString ReportOutput::today()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat);
}

QString ReportOutput::outputPath(const QString& fileName) const
{
    return QDir(mFolder).filePath(fileName);
}

void ReportOutput::prepareFolder() const
{
    const QString dir = mFolder;
    // mkpath() also succeeds for a folder that exists already, so only a path that cannot be made
    // ends here.
    if (!QDir().mkpath(dir)) {
        fail(3476,
             translated(3472, "Unable to create path '%1'.\nPlease check write permissions and path validity.")
                 .arg(dir));
    }
    if (!QFileInfo(dir).isWritable())
        fail(3492, translated(3488, "Unable to write to folder '%1'.\nPlease check write permissions.").arg(dir));
}

// The entity's file is copied when it is on disk; otherwise the XML comes from the model in
// memory. The file name is that of the entity's file in both cases.
QString ReportOutput::writeXmlReport(DID reportId) const
{
    QString source;
    bool exists = false;
    OVX_THROW_IF_FAILED(iol__pholan_id2path(reportId, &source));
    OVX_THROW_IF_FAILED(qor__unix_check_existance(source, &exists));
    prepareFolder();

    const QString target = xmlTarget(source);
    if (const QString link = linkProblem(target); !link.isEmpty())
        fail(3770, link);
    if (const QString problem = exists ? copyFile(source, target) : replaceFile(target, mModel.toXml());
        !problem.isEmpty())
        fail(3770, problem);
    return target;
}

// Takes only the file name from the entity's path: for /jobs/a/rep.xml and the folder /out the
// target is /out/rep.xml. mayWrite() and writeXmlReport() share this, so the file asked about is
// the file written.
QString ReportOutput::xmlTarget(const QString& reportFile) const
{
    return outputPath(QFileInfo(reportFile).fileName());
}

// Each format other than XML is judged by the HTML page. False comes only from a user's No in a
// box; other refusals throw.
bool ReportOutput::mayWrite(DID reportId, const QString& job, const QString& step) const
{
    if (mHeader.reportFormat() != ReportHeaderDialogue::Xml)
        return mayReplacePage(reportId, job, step);
    QString source;
    OVX_THROW_IF_FAILED(iol__pholan_id2path(reportId, &source));
    const QString target = xmlTarget(source);
    if (const QString link = linkProblem(target); !link.isEmpty())
        fail(3770, link);
    const QString question = translated(3735, "File exists; replace it?");
    // The question is reached only when the target exists, as the left side ends the test
    // otherwise.
    return !QFileInfo::exists(target) || mayReplace(3735, question, QString("%1: %2").arg(target, question));
}

bool ReportOutput::mayReplace(int titleId, const QString& question, const QString& unattendedText) const
{
    // A user who answers No knows that there is no new report. Whoever started a silent window has answered before,
    // and is told of a No.
    if (!mWindow) {
        // Without a window a No does not come back as false: it is logged and thrown. Callers see
        // false only where a user was asked.
        if (!gui__x_unattended_replace())
            fail(titleId, unattendedText + " No.");
        ovx::log("WARNING", unattendedText + " Yes.");
        return true;
    }
    const ArrowCursor cursor;
    QMessageBox box(QMessageBox::Question, boxTitle(titleId), question, QMessageBox::Yes | QMessageBox::No, mWindow);
    // The question can hold job names and paths. By default Qt guesses the format, and a name that
    // looks like markup would be rendered instead of shown.
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

ReportOutput::Source ReportOutput::sourceOf(DID reportId, const QString& job, const QString& step)
{
    QString reportFile;
    OVX_THROW_IF_FAILED(iol__pholan_id2path(reportId, &reportFile));
    const QFileInfo info(reportFile);
    // Empty while the report file does not exist, so the absolute path stands in. Where the file
    // exists, two paths that reach it through different links compare as equal.
    const QString canonical = info.canonicalFilePath();
    return {job, step, canonical.isEmpty() ? info.absoluteFilePath() : canonical};
}

bool ReportOutput::mayReplacePage(DID reportId, const QString& job, const QString& step) const
{
    // A link is no page of ours; writing refuses it.
    if (const QFileInfo page(outputPath(pageName)); page.isSymLink() || !page.isFile())
        return true;
    // Only the report file's path is compared below. Job and step serve the wording of the
    // question, since two jobs can have the same names.
    const std::optional<Source> theirs = pageSource();
    // A page of the same step of the same job is replaced unasked.
    if (theirs && theirs->reportFile == sourceOf(reportId, job, step).reportFile)
        return true;
    const QString dir = mFolder;
    const QString question = theirs
        ? translated(3736, "%1 holds the report of job %2, step %3, from %4.\nReplace it?")
              .arg(dir, ovx::isolated(theirs->job), ovx::isolated(theirs->step), theirs->reportFile)
        : translated(3737, "%1 holds a report of an unknown job and step.\nReplace it?").arg(dir);
    // The box shows two lines; the unattended text has the line break replaced by a space, so that
    // it stays one line in the log.
    return mayReplace(3736, question, QString(question).replace('\n', ' '));
}

std::optional<ReportOutput::Source> ReportOutput::pageSource() const
{
    // Anyone may have put anything under its name; what is not a small file of ours is no source that we know.
    QByteArray content;
    const int status = qor__fs_read_small(outputPath(pageSourceName), pageSourceLimit, &content);
    // A missing, oversized or malformed file ends as an empty object, whose keys read as empty
    // strings. The empty reportFile then makes the answer nullopt, and the user is asked about an
    // unknown job and step.
    const QJsonObject kept = status == 0 ? QJsonDocument::fromJson(content).object() : QJsonObject();
    const Source source{kept["job"].toString(), kept["step"].toString(), kept["reportFile"].toString()};
    return source.reportFile.isEmpty() ? std::nullopt : std::optional(source);
}

void ReportOutput::keepPageSource(const Source& source) const
{
    // A failure here is only logged, as the page itself is already written.
    const QJsonObject kept{{"job", source.job}, {"step", source.step}, {"reportFile", source.reportFile}};
    // Without it the next generation into the folder asks, whichever job it is for.
    if (const QString problem = replaceFile(outputPath(pageSourceName), QJsonDocument(kept).toJson());
        !problem.isEmpty())
        ovx::log("WARNING", problem);
}

QString ReportOutput::writeHtmlReport(DID reportId, const QString& job, const QString& step) const
{
    prepareFolder();
    const QString intermediate = outputPath("ovx_report_intm");
    // The headings are set before the page is created from the intermediate file below.
    failIfNonZero(iol__html_set_report_headings({}, mHeader.customerLogoPath()));
    writeIntermediateFile(intermediate, job, step);
    failIfNonZero(iol__html_create_report(intermediate, mFolder));
    // Reached only when the page was created, as the steps before throw on failure. The kept
    // source thus changes after the page does, not before.
    keepPageSource(sourceOf(reportId, job, step));

    const QString page = outputPath(pageName);
    // A browser that does not start is logged and no more: the report exists, and its path is
    // still answered.
    if (mWindow && mHeader.openInWebBrowser())
        OVX_LOG_IF_FAILED(gui__util_run_browser(page));
    return page;
}

void ReportOutput::writeIntermediateFile(const QString& path, const QString& job, const QString& step) const
{
    if (const QString link = linkProblem(path); !link.isEmpty())
        fail(3508, link);
    // QFile::remove() does not delete a folder, so one lying under this name gets a message of its
    // own.
    if (QFileInfo(path).isDir())
        fail(3508, QString("%1 is a folder, not a file of the report.").arg(QDir::toNativeSeparators(path)));
    // Made afresh, never written where another file lies: that one may have a second name outside the folder.
    QFile::remove(path);
    int handle = -1;
    QFile file;
    const bool created = qor__fs_create_dir(path, /*mode=*/0666, &handle) == 0;
    // From a successful open on, the QFile closes the handle when it goes out of scope.
    if (!created || !file.open(handle, QIODevice::WriteOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        // The QFile did not take the handle over, so it is closed here, before fail() throws. If
        // the creation itself failed there is none to close.
        if (created)
            qor__unix_close(handle);
        fail(3508,
             translated(3504, "Unable to open file for writing: '%1'.\nPlease check write permissions.").arg(path));
    }
    // QFile buffers what is written, so a full disk may show only on flushing. Passing true
    // therefore still checks something: that the buffer reached the file.
    const auto checkWritten = [&](bool complete) {
        if (!complete || !file.flush()) {
            fail(3689,
                 translated(3685, "Error while writing to file: '%1'.\nPlease check disk space and write permissions.")
                     .arg(path));
        }
    };

    const QStringList columns = mHeader.reportColumns();
    const QString titleLine = "<title>\t" + iol__html_text(mHeader.title()) + '\n';
    // Columns A and B give the tag, then A, a tab, B and a line end. Without columns the tag
    // stands alone, with no line end after it.
    const QString columnLine = "<tab_title>" + (columns.isEmpty() ? QString() : columns.join('\t') + '\n');
    const QByteArray head = (titleLine + headerText(job, step) + columnLine).toUtf8();
    // The head goes straight to the handle, past the QFile's buffer. This keeps the order only
    // because nothing has been written through the QFile yet; a write through it earlier would
    // have to be flushed first.
    checkWritten(qor__unix_write(handle, head) == 0);
    failIfNonZero(mModel.saveReportInFlatText(mFolder, file, columns));
    checkWritten(true);
}

QString ReportOutput::headerText(const QString& job, const QString& step) const
{
    // All three values go into one arg() call, which replaces the places in a single pass. A job
    // named a%2 keeps its name; with chained calls the step would be put into it. Names and free
    // texts pass through iol__html_text() before they join the markup.
    QString text = QString("<text><p style=\"font-size: 120%;\">")
        + QString("<span style=\"float:left;\"><strong>Job: </strong>%1  <strong>Step: </strong>%2</span>"
                  "<span style=\"float:right;\">%3</span>\n<br><left/>\n")
              .arg(iol__html_text(ovx::isolated(job)), iol__html_text(ovx::isolated(step)), iol__html_text(today()));
    if (!mHeader.description().isEmpty())
        text += "<strong>Description\n</strong>" + iol__html_text(mHeader.description()) + "\n<br>\n";
    if (!mHeader.jobDescription().isEmpty())
        text += "<strong>Job Description\n</strong>" + iol__html_text(mHeader.jobDescription()) + '\n';
    text += "</p>\n";
    // Building the text changes the folder as well: this deletes earlier pictures and saves new
    // ones.
    appendBoardViewImages(text);
    return text + "\n</text>\n";
}

void ReportOutput::removeEarlierBoardViews() const
{
    // With two sides the pattern allows the index 0 or 1. boardView1_1700000000.jpg matches and is
    // removed; boardView_old.jpg passes the wildcard below but not this pattern, and stays. The
    // single character class serves up to ten sides.
    static const QRegularExpression ours(QString("^boardView[0-%1]_[0-9]+\\.jpg$").arg(boardSides.size() - 1));
    const QDir dir(mFolder);
    for (const QString& name : dir.entryList({"boardView*.jpg"}, QDir::Files)) {
        if (ours.match(name).hasMatch() && !QFile::remove(dir.filePath(name)))
            ovx::log("WARNING", "Cannot remove the earlier picture " + dir.filePath(name));
    }
}

void ReportOutput::appendBoardViewImages(QString& text) const
{
    // Has to come before the loop, as the pictures saved there have names that match the same
    // pattern.
    removeEarlierBoardViews();
    for (size_t index = 0; index < boardSides.size(); ++index) {
        const BoardSide& side = boardSides[index];
        // Null when the dialog leaves the side out or the model has no picture for it; the header
        // then has no section for that side.
        const RepItem* item = (mHeader.*side.isShown)() ? mModel.findRepItem(side.tag) : nullptr;
        if (!item)
            continue;
        // The index keeps the two sides apart, as both are usually saved within the same second.
        const QString name = QString("boardView%1_%2.jpg").arg(index).arg(QDateTime::currentSecsSinceEpoch());
        // The model holds the picture as base64 text in the item's attribute. A picture that
        // cannot be saved costs only its own section, not the report.
        const QString problem =
            replaceFile(outputPath(name), QByteArray::fromBase64(item->attribute("image").toLatin1()));
        if (problem.isEmpty())
            text += QString("<H2>%1</H2>\n<a href=\"%2\"><img src = \"%2\"></a>\n").arg(side.heading, name);
        else
            ovx::log("WARNING", problem);
    }
}

void ReportOutput::failIfNonZero(int status) const
{
    if (OVX_LOG_IF_FAILED(status))
        fail(3689, InternalException(status).getMessage());
}

// Does not return, and callers rely on that by going on without a check of their own. The
// exception carries OVX_ERR_NO_REPORT whatever the cause was; the cause itself is in the log and
// the box.
void ReportOutput::fail(int titleId, const QString& message) const
{
    ovx::log("ERROR", message);
    if (mWindow) {
        const ArrowCursor cursor;
        QMessageBox box(QMessageBox::Warning, boxTitle(titleId), message, QMessageBox::Ok, mWindow);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    throw InternalException(OVX_ERR_NO_REPORT);
}
