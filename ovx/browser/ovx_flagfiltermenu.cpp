/*
 * Builds a menu whose lines are widgets, one per flag, and turns their separate changes into one
 * signal that carries the whole state. A change in a line leads to onItemChanged, which asks all
 * four lines anew, so no filter state is cached here. fillFilterData reads the same lines on
 * demand.
 */
#include "ovx/browser/ovx_flagfiltermenu.h"

#include "ovx/bridge/ovx_text.h"
#include "ovx/browser/ovx_flagfilteritem.h"
#include "ovx/browser/ovx_services.h"
#include "ovx/data/ovx_filterdata.h"

#include <QWidgetAction>

namespace {

constexpr ovx::Texts translated{"ovx_flagfiltermenu"};

} // namespace

// Members are initialised in the order of their declaration and createItem appends an action each
// time, so that order is also the order of the lines.
FlagFilterMenu::FlagFilterMenu(QWidget* parent)
    : QMenu(parent)
    , mViewed(createItem("viewedFilterItem", 41, "Viewed", "Not viewed"))
    , mToBeFixed(createItem("toBeFixedFilterItem", 42, "To be fixed", "Not to be fixed"))
    , mReported(createItem("reportedFilterItem", 43, "Reported", "Not reported"))
    , mIgnored(createItem("ignoredFilterItem", 44, "Ignored", "Not ignored"))
{
    setObjectName("FlagFilterMenu");
}

FlagFilterItem* FlagFilterMenu::createItem(const char* name, int textId, const char* setText, const char* notSetText)
{
    auto* item = new FlagFilterItem(this);
    item->setObjectName(name);
    item->addOption(FlagFilterOptions::Set, translated(textId, setText));
    item->addOption(FlagFilterOptions::NotSet, translated(textId, notSetText));
    // Connected only after the options are in, because the first one added to an empty combo box
    // changes its current index and would call onItemChanged while other members are still unset.
    connect(item, &FlagFilterItem::flagFilterChanged, this, &FlagFilterMenu::onItemChanged);

    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(item);
    addAction(action);
    return item;
}

void FlagFilterMenu::init(const WindowServices& mainWindow)
{
    for (QWidgetAction* action : findChildren<QWidgetAction*>()) {
        if (action->defaultWidget() == mReported)
            action->setVisible(mainWindow.isReportingEnabled());
    }
}

void FlagFilterMenu::reset()
{
    for (FlagFilterItem* item : {mViewed, mToBeFixed, mReported, mIgnored}) {
        // Blocked, since a line may signal twice while it resets; the one call after the loop
        // reports the outcome, even if nothing changed.
        const QSignalBlocker quiet(item);
        item->reset();
    }
    onItemChanged();
}

void FlagFilterMenu::fillFilterData(FilterData& filterData) const
{
    filterData.viewedOption = mViewed->option();
    filterData.toBeFixedOption = mToBeFixed->option();
    filterData.reportedOption = mReported->option();
    filterData.ignoredOption = mIgnored->option();
}

void FlagFilterMenu::onItemChanged()
{
    QStringList texts;
    for (const FlagFilterItem* item : {mViewed, mToBeFixed, mReported, mIgnored}) {
        if (item->option() != FlagFilterOptions::NoFilter)
            texts << item->optionText();
    }
    emit flagsChanged(mViewed->option(), mToBeFixed->option(), mReported->option(), mIgnored->option(), texts);
}
