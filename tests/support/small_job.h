#pragma once

#include "host/src/job/job.h"

/// A job small enough to know by heart, with rule models of its own and an empty library. It is on disk and open.
///
/// Its steps "pcb" and "panel" have the layers top, l2 and bottom inside a triangular profile. Both hold these values,
/// in mil, for the actions "spacing" (parameter pp_layer) and "silk" (pp_side); none for "plain" (neither):
///
///     category      pad_to_pad                 stub_length
///     layer         top          l2   bottom   top
///     value         2  4  7  9   3    5        50
///     at x, y       100, 100 to 400, 400 on the diagonal; 500, 100; 900, 900 (outside the profile); 100, 500
class SmallJob {
public:
    SmallJob();
    ~SmallJob();

    host::Job& job() const { return *mJob; }
    host::Step& step(int index = 0) const { return *mJob->steps.at(index); }
    /// One of the first step; throws when it is not there.
    host::Checklist& checklist(const QString& name) const;
    /// Adds a checklist with these actions to the first step.
    host::Checklist& add(const QString& name, const QStringList& actions) const;
    /// The number of the first step's editor, which is opened on demand.
    int editor() const;
    /// Closes the job without saving, and reads it again.
    void reopen();

    static QString modelPath(const QString& name);

private:
    std::unique_ptr<host::Job> mJob;
};

/// One letter for each value of the action: R, Y, G or B, and "-" for one that the last run left out.
QString grades(const host::Checklist& checklist, int actionIndex = 0);
/// One hexadecimal digit for each value.
QString tags(const host::Checklist& checklist, int actionIndex = 0);
