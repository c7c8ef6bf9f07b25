#pragma once

#include "host/vwr.h"

#include <array>
#include <optional>

/// Writes a step's report into the folder, and in the format, that the header dialog names.
///
/// When nothing can be written the log and the user are told once, and OVX_ERR_NO_REPORT is thrown.
class ReportOutput {
public:
    struct BoardSide {
        const char* tag; ///< of its item in the report's header
        const char* heading;
        bool (ReportHeaderDialogue::*isShown)() const;
    };
    static constexpr std::array<BoardSide, 2> boardSides{{
        {"TopView", "Top View", &ReportHeaderDialogue::showTopSide},
        {"BottomView", "Bottom View", &ReportHeaderDialogue::showBottomSide},
    }};

    /// Writes into the folder. Boxes open over the window. Without one nobody is asked or told, and no browser is
    /// started.
    ReportOutput(const RepModel& model, const ReportHeaderDialogue& header, const QString& folder, QWidget* window);

    /// Asked before anything is changed for the report, in the job or in the folder: false when the folder holds what
    /// the format would replace, and the answer is not to replace it. The XML file is replaced unasked only where
    /// there is none; the page, where it is that of the same step. A question may outlast the model.
    bool mayWrite(DID reportId, const QString& job, const QString& step) const;
    // Both answer the file written. The first copies the entity's file.
    QString writeXmlReport(DID reportId) const;
    QString writeHtmlReport(DID reportId, const QString& job, const QString& step) const;

    static QString today();

private:
    /// What a page was made from: the names that it shows, and the step's report file, which tells apart jobs of the
    /// same name. A file of its own beside the page keeps it.
    struct Source {
        QString job;
        QString step;
        QString reportFile;
    };

    QString outputPath(const QString& fileName) const;
    QString xmlTarget(const QString& reportFile) const;
    bool mayReplacePage(DID reportId, const QString& job, const QString& step) const;
    void prepareFolder() const;
    /// Asks the user; without a window the host answers, and a No is told as a failure.
    bool mayReplace(int titleId, const QString& question, const QString& unattendedText) const;
    static Source sourceOf(DID reportId, const QString& job, const QString& step);
    std::optional<Source> pageSource() const;
    void keepPageSource(const Source& source) const;

    void writeIntermediateFile(const QString& path, const QString& job, const QString& step) const;
    QString headerText(const QString& job, const QString& step) const;
    /// Saves the pictures of the board, and adds the lines that show them.
    void appendBoardViewImages(QString& text) const;
    /// The page holds its pictures, so those saved for an earlier one are of no more use.
    void removeEarlierBoardViews() const;

    void failIfNonZero(int status) const;
    [[noreturn]] void fail(int titleId, const QString& message) const;

    const RepModel& mModel;
    const ReportHeaderDialogue& mHeader;
    const QString mFolder;
    QWidget* const mWindow;
};
