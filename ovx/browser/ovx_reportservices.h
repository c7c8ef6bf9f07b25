#pragma once

#include "host/vwr.h"
#include "ovx/browser/ovx_services.h"

class QAction;

/// The step's report and the shared canned messages, as the result browser needs them of the main window.
/// Items belong to their model. A null parent stands for the report's body.
class ReportServices {
public:
    virtual void getReportActions(QAction** reportCurrent, QAction** reportGroup) = 0;

    virtual RepItem* findOrAddReportItem(RepItem* parent, const RepItemData& data) = 0;
    /// A new item goes before the first sibling whose sortAttribute is one of lowerValues.
    virtual RepItem* findOrAddReportItemSorted(RepItem* parent, const RepItemData& data, const QString& sortAttribute,
                                               const QStringList& lowerValues) = 0;
    /// Files a result and flags it as reported. One that is in the report already stays where it is.
    virtual RepItem* addToReport(RepItem* parent, const RepItemData& data, const meas_index_struc* measIndex,
                                 bool* changed) = 0;
    /// Gives the item pictures of the board and the navigator as they are now.
    virtual void addReportImages(RepItem* item) = 0;
    /// Searches the whole report.
    virtual RepItem* findReportItem(const RepItemData& data) const = 0;
    virtual RepItem* reportItemParent(const RepItem* item) const = 0;
    /// Takes the results out wherever they were filed, with the levels that this leaves empty. Those that lose their
    /// flag are appended to changed.
    virtual void removeGroupFromReport(const MeasKeys& measurements, MeasKeys* changed) = 0;

    virtual QStringList getCannedMessages(const RepItemData& groupData) const = 0;
    /// False while another user has the lock; the holder then says who that is, or is empty when the lock does not
    /// say. Taking it reads the messages again, which ends the life of their items.
    virtual bool lockCannedMessages(QString* holder) = 0;
    virtual void unlockCannedMessages() = 0;
    // These are for the holder of the lock. Each change is saved at once, or undone and thrown.
    virtual RepItem* findCannedMessageGroup(const RepItemData& groupData) const = 0;
    virtual RepItem* addCannedMessageGroup(const RepItemData& groupData) = 0;
    virtual void addCannedMessage(RepItem* group, const QString& text) = 0;
    virtual void updateCannedMessage(RepItem* group, const QString& oldText, const QString& newText) = 0;
    virtual void removeCannedMessage(RepItem* group, const QString& text) = 0;

protected:
    ~ReportServices() = default;
};
