// ResultViewer: the canned messages of its current node.

#include "ovx/browser/ovx_repissue.h"
#include "ovx/browser/ovx_reportservices.h"
#include "ovx/browser/ovx_res.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_reportitems.h"

namespace {

/// Each category has messages of its own. All nodes of another type share theirs.
RepItemData cannedMessageGroupData(const QModelIndex& node)
{
    const auto type = node.data(DataModel::ItemDataTypeRole).value<ItemDataType>();
    const QString typeName = DataItemManager::typeName(type);
    if (type != ItemDataType::Category)
        return report::levelData(typeName, typeName);
    const QString categoryKey = node.data(DataModel::CategoryInnerNameRole).toString().section('\n', 1, 1);
    return report::levelData(AaManager::categoryFromKey(categoryKey), typeName);
}

} // namespace

void ResultViewer::showCannedMessages(const QModelIndex& node)
{
    if (mReport && node.isValid())
        mReportIssue->setMessages(mReport->getCannedMessages(cannedMessageGroupData(node)));
}

void ResultViewer::reloadCannedMessages()
{
    showCannedMessages(currentRow());
}

bool ResultViewer::lockCannedMessages(QString* holder)
{
    return mReport->lockCannedMessages(holder);
}

void ResultViewer::unlockCannedMessages()
{
    mReport->unlockCannedMessages();
}

void ResultViewer::addCannedMessage(const QString& text)
{
    if (currentRow().isValid())
        mReport->addCannedMessage(mReport->addCannedMessageGroup(cannedMessageGroupData(currentRow())), text);
}

void ResultViewer::updateCannedMessage(const QString& oldText, const QString& newText)
{
    mReport->updateCannedMessage(currentCannedMessageGroup(), oldText, newText);
}

void ResultViewer::removeCannedMessage(const QString& text)
{
    mReport->removeCannedMessage(currentCannedMessageGroup(), text);
}

RepItem* ResultViewer::currentCannedMessageGroup() const
{
    return currentRow().isValid() ? mReport->findCannedMessageGroup(cannedMessageGroupData(currentRow())) : nullptr;
}
