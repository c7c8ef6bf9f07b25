/*
 * Keeps two radio buttons, the lock and the board's display mode in step. Calls from code go
 * through switchMode, which asks the lock first; clicks arrive through the toggled slots, when the
 * button has already changed. mSlotsActive keeps changes made by code from being taken for clicks.
 * setResview must come before the first switch.
 */
#include "ovx/browser/ovx_bnav.h"

#include "ovx/browser/ovx_services.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_bnav.h"

#include <QScopedValueRollback>

namespace {

constexpr ovx::Texts translated{"ovx_bnav"};

} // namespace

BoardNavigator::BoardNavigator(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::boardNavigatorClass>())
{
    ui->setupUi(this);
}

BoardNavigator::~BoardNavigator() = default;

QFrame* BoardNavigator::navigatorFrame() const
{
    return ui->boardNavigatorFrame;
}

bool BoardNavigator::showDistribution(bool userSwitch)
{
    return switchMode(/*distribution=*/true, userSwitch);
}

bool BoardNavigator::showLayer(bool userSwitch)
{
    return switchMode(/*distribution=*/false, userSwitch);
}

bool BoardNavigator::isDistributionMode() const
{
    return ui->showDistributionRadioButton->isChecked();
}

bool BoardNavigator::switchMode(bool distribution, bool userSwitch)
{
    // The lock only stops a change: asking again for the mode in force still reaches the board and
    // answers true.
    if (distribution != isDistributionMode() && ui->lockToolButton->isChecked())
        return false;
    mResview->setDistributionMode(distribution, userSwitch);
    checkSilently(distribution);
    return true;
}

void BoardNavigator::checkSilently(bool distribution)
{
    // setChecked calls the slots before it returns, so they need to be off only for this block.
    const QScopedValueRollback silence(mSlotsActive, false);
    (distribution ? ui->showDistributionRadioButton : ui->showLayerRadioButton)->setChecked(true);
}

void BoardNavigator::modeChosen(bool distribution)
{
    guarded([&] {
        if (!mSlotsActive)
            return;
        // The button has already moved, so switchMode would see no change and let it pass. The
        // lock is therefore tested here, and the other button is checked again.
        if (ui->lockToolButton->isChecked())
            checkSilently(!distribution);
        else
            switchMode(distribution, /*userSwitch=*/true);
    });
}

void BoardNavigator::on_showLayerRadioButton_toggled(bool checked)
{
    // A switch toggles both buttons; only the one that comes on counts.
    if (checked)
        modeChosen(/*distribution=*/false);
}

void BoardNavigator::on_showDistributionRadioButton_toggled(bool checked)
{
    if (checked)
        modeChosen(/*distribution=*/true);
}

void BoardNavigator::on_lockToolButton_clicked()
{
    guarded([&] {
        ui->lockToolButton->setToolTip(ui->lockToolButton->isChecked()
                                           ? translated(106, "Click to retrieve default histogram/layer behavior")
                                           : translated(110, "Click to lock histogram/layer mode"));
    });
}
