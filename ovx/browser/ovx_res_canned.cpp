// ResultViewer: the canned messages of its current node.

#include "ovx/browser/ovx_repissue.h"
#include "ovx/browser/ovx_reportservices.h"
#include "ovx/browser/ovx_res.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_reportitems.h"

namespace {

/// Each category has messages of its own. All nodes of another type share theirs. Answers the name and the type.
std::pair<QString, QString> cannedMessageGroup(const QModelIndex& node)
{
    const auto type = node.data(DataModel::ItemDataTypeRole).value<ItemDataType>();
    const QString typeName = DataItemManager::typeName(type);
    if (type != ItemDataType::Category)
        return {typeName, typeName};
    const QString categoryKey = node.data(DataModel::CategoryInnerNameRole).toString().section('\n', 1, 1);
    return {AaManager::categoryFromKey(categoryKey), typeName};
}

RepItemData cannedMessageGroupData(const QModelIndex& node)
{
    const auto [name, type] = cannedMessageGroup(node);
    return report::levelData(name, type);
}

} // namespace

// The text in the panel is the issue that the next filing takes, so it outlasts a change of node wherever results can
// be filed. Where they cannot, it would only be taken along unseen, and the line keeps nothing of the node before.
void ResultViewer::showCannedMessages(const QModelIndex& node, IssueLine line)
{
    if (!mReport || !node.isValid())
        return;
    mReportIssue->setMessages(mReport->getCannedMessages(cannedMessageGroupData(node)),
                              canFileAt(node) ? line : IssueLine::Offer);
    mCannedMessageGroup = cannedMessageGroup(node);
}

// The panel offers what the current row's group holds, and nothing without a current row. A row that becomes current
// without a click, by the walk or by a refresh, leaves the text in the line as it was.
void ResultViewer::followCurrentRow()
{
    if (!mReport)
        return;
    const QModelIndex row = currentRow();
    const auto group = row.isValid() ? std::optional(cannedMessageGroup(row)) : std::nullopt;
    if (std::exchange(mCannedMessageGroup, group) == group)
        return;
    if (group)
        showCannedMessages(row, IssueLine::Keep);
    else
        mReportIssue->clearMessages();
}

// Each edit of the list sets the line itself.
void ResultViewer::reloadCannedMessages()
{
    showCannedMessages(currentRow(), IssueLine::Offer);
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
