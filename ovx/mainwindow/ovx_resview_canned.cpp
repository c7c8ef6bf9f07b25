// The window's access to the shared canned messages.

#include "ovx/bridge/ovx_check.h"
#include "ovx/mainwindow/ovx_resview.h"

void Resview::loadCannedMessages()
{
    try {
        mCannedMessages.load();
    } catch (const InternalException& e) {
        // One damaged file must not keep every user from opening a window. Whoever edits a message is told.
        ovx::log("WARNING", QString("There are no canned messages. %1").arg(e.getMessage()));
    }
}

QStringList Resview::getCannedMessages(const RepItemData& groupData) const
{
    return mCannedMessages.messages(groupData);
}

bool Resview::lockCannedMessages(QString* holder)
{
    return mCannedMessages.lock(holder);
}

void Resview::unlockCannedMessages()
{
    mCannedMessages.unlock();
}

RepItem* Resview::findCannedMessageGroup(const RepItemData& groupData) const
{
    return mCannedMessages.findGroup(groupData);
}

RepItem* Resview::addCannedMessageGroup(const RepItemData& groupData)
{
    return mCannedMessages.addGroup(groupData);
}

void Resview::addCannedMessage(RepItem* group, const QString& text)
{
    mCannedMessages.add(group, text);
}

void Resview::updateCannedMessage(RepItem* group, const QString& oldText, const QString& newText)
{
    mCannedMessages.update(group, oldText, newText);
}

void Resview::removeCannedMessage(RepItem* group, const QString& text)
{
    mCannedMessages.remove(group, text);
}
