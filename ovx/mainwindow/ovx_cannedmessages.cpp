#include "ovx/mainwindow/ovx_cannedmessages.h"

#include "host/zuf.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_reportitems.h"

#include <QFile>
#include <QScopeGuard>

namespace {

const QString mainTag = QStringLiteral("CannedMessages");
const QString messageTag = QStringLiteral("Msg");
const QString textAttribute = QStringLiteral("Issue");

bool exists(const QString& path)
{
    bool found = false;
    OVX_THROW_IF_FAILED(qor__unix_check_existance(path, &found));
    return found;
}

} // namespace

QString CannedMessages::cannedMessagesPath()
{
    return zuf__rep_get_share_dir() + "/ovxCannedMessages.xml";
}

QString CannedMessages::cannedMessagesLockPath()
{
    return zuf__rep_get_share_dir() + "/ovxCannedMessages.lock";
}

void CannedMessages::load()
{
    auto model = std::make_unique<RepModel>(mainTag);
    if (exists(cannedMessagesPath()))
        OVX_THROW_IF_FAILED(model->loadReport(cannedMessagesPath()));
    OVX_CHECK(L_PTR(model->findRepItem(mainTag)), OVX_ERR_MISSING);
    mModel = std::move(model);
}

void CannedMessages::save()
{
    if (const int status = OVX_LOG_IF_FAILED(mModel->saveReport(cannedMessagesPath()))) {
        const InternalException failure(status);
        load();
        throw failure;
    }
}

QStringList CannedMessages::messages(const RepItemData& groupData) const
{
    QStringList texts;
    if (const RepItem* group = findGroup(groupData))
        group->attributeList(messageTag, textAttribute, texts);
    return texts;
}

RepItem* CannedMessages::findGroup(const RepItemData& groupData) const
{
    return mModel ? mModel->findRepItem(groupData, report::name) : nullptr;
}

bool CannedMessages::lock()
{
    int handle = -1;
    const int status = qor__fs_create_dir(cannedMessagesLockPath(), /*mode=*/0755, &handle);
    if (status == QOR_ERR_EXISTS) {
        ovx::log("NONE", "The canned messages are locked by " + cannedMessagesLockPath());
        return false;
    }
    OVX_THROW_IF_FAILED(status);
    OVX_LOG_IF_FAILED(qor__unix_close(handle));

    auto release = qScopeGuard([] { QFile::remove(cannedMessagesLockPath()); });
    load();
    release.dismiss();
    return true;
}

void CannedMessages::unlock()
{
    const bool file_exists = QFile::remove(cannedMessagesLockPath());
    OVX_CHECK(file_exists, OVX_ERR_CHECK);
}

RepItem* CannedMessages::addGroup(const RepItemData& groupData)
{
    OVX_CHECK(L_PTR(mModel.get()), OVX_ERR_MISSING);
    // A group without messages is not worth a save: it goes into the file with its first.
    return mModel->findOrAddRepItem(mModel->findRepItem(mainTag), groupData, report::name);
}

void CannedMessages::add(RepItem* group, const QString& text)
{
    mModel->findOrAddRepItem(group, {messageTag, textAttribute, text}, textAttribute);
    save();
}

void CannedMessages::update(RepItem* group, const QString& oldText, const QString& newText)
{
    if (!group)
        return;
    mModel->updateRepItem(group, messageTag, textAttribute, oldText, newText);
    save();
}

void CannedMessages::remove(RepItem* group, const QString& text)
{
    if (!group || text.isEmpty())
        return;
    mModel->removeFromReport(group, messageTag, textAttribute, text);
    save();
}
