#pragma once

#include "tests/mainwindow/report_test.h"
#include "tests/support/folder_files.h"

#include <QSet>

/// A user's way through the whole program, on a job that already holds tags and a report. The user says yes to every
/// question, and leaves out what is not on offer.
struct Tour : ReportTest {
    struct Stage {
        const char* name;
        bool (Tour::*take)(); ///< answers whether it reached its aim, and can be taken again when it did not
    };
    static const QList<Stage> stages;
    static constexpr auto earlierIssue = "Earlier work";

    Tour();

    bool start();
    bool openWindow();
    bool browse();
    bool tag();
    bool fileInReport();
    bool addCannedMessage();
    bool save();
    bool generate();
    bool customize();
    bool editChecklist();
    bool runChecklist();
    bool copyAndRun();
    bool analyzeNetlists();
    bool quit();

    /// Closes the job, and puts its folder and the home folder back as they were before the tour.
    void rewind();
    /// Whatever has happened, nothing is left switched off, raised or locked.
    void expectAtRest() const;
    /// One entry for each tag on each result of the stored checklists.
    QSet<QString> tags(int wanted = ~0) const;
    /// Saves the job and reads it again. Its report must then hold just the results that are flagged as reported.
    void expectSavedWorkAgrees();
    /// The message boxes so far, and what the host would say about the statuses that it got.
    QStringList messages() const { return test::boxTexts() + mStatusMessages; }
    bool succeeded(int status);

    Files jobFiles;
    Files homeFiles;

private:
    void answerDialogs();
    bool selectFirstCategory(const QString& tab) const;
    bool attempt(const QString& actionName) const;

    QStringList mStatusMessages;
};
