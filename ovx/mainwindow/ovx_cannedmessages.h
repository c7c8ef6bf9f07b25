#pragma once

#include "host/vwr.h"

/// Ready-made issue texts in groups, kept in one file that all users share.
///
/// Whoever edits holds a lock file meanwhile, which says who that is, and starts from the file as it is then. A change
/// is saved at once; one that cannot be saved is undone and thrown.
class CannedMessages {
public:
    /// Without a file there are no messages. A file that cannot be read is thrown, and is never written over.
    void load();

    QStringList messages(const RepItemData& groupData) const;
    RepItem* findGroup(const RepItemData& groupData) const;

    /// False while someone else has the lock; the holder is then who that is, or empty when the lock does not say.
    /// A lock whose process is gone is taken over. A failure leaves no lock behind.
    bool lock(QString* holder = nullptr);
    void unlock();

    RepItem* addGroup(const RepItemData& groupData);
    void add(RepItem* group, const QString& text);
    // These do nothing for a null group.
    void update(RepItem* group, const QString& oldText, const QString& newText);
    void remove(RepItem* group, const QString& text);

private:
    static QString cannedMessagesPath();
    static QString cannedMessagesLockPath();
    void save();

    std::unique_ptr<RepModel> mModel; ///< null until the file has been read
};
