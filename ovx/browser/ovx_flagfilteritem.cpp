/*
 * Joins a check box and a combo box into one filter line, whose answer is NoFilter while the box
 * is unchecked and otherwise the option stored with the current entry. A change to either control
 * is relayed as a signal without arguments, so the listener asks for option() again.
 */
#include "ovx/browser/ovx_flagfilteritem.h"

#include "ui_ovx_flagfilteritem.h"

FlagFilterItem::FlagFilterItem(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::FlagFilterItem>())
{
    ui->setupUi(this);
    connect(ui->flagOptionsComboBox, &QComboBox::currentIndexChanged, this, &FlagFilterItem::flagFilterChanged);
    connect(ui->enableFilterCheckBox, &QCheckBox::toggled, this, &FlagFilterItem::flagFilterChanged);
}

FlagFilterItem::~FlagFilterItem() = default;

void FlagFilterItem::addOption(FlagFilterOptions option, const QString& text)
{
    ui->flagOptionsComboBox->addItem(text, QVariant::fromValue(option));
}

FlagFilterOptions FlagFilterItem::option() const
{
    if (!ui->enableFilterCheckBox->isChecked())
        return FlagFilterOptions::NoFilter;
    return ui->flagOptionsComboBox->currentData().value<FlagFilterOptions>();
}

QString FlagFilterItem::optionText() const
{
    return ui->flagOptionsComboBox->currentText();
}

void FlagFilterItem::reset()
{
    // Each of these two calls may emit flagFilterChanged, so a caller that wants a single signal
    // blocks this item's own.
    ui->enableFilterCheckBox->setChecked(false);
    ui->flagOptionsComboBox->setCurrentIndex(0);
}
