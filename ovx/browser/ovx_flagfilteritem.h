#pragma once

#include "ovx/data/ovx_types.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FlagFilterItem;
}

/// One line of the flag menu: whether to filter by a flag, and for which of its two states.
class FlagFilterItem : public QWidget {
    Q_OBJECT

public:
    explicit FlagFilterItem(QWidget* parent = nullptr);
    ~FlagFilterItem() override;

    void addOption(FlagFilterOptions option, const QString& text);
    FlagFilterOptions option() const;
    QString optionText() const;
    void reset();

signals:
    void flagFilterChanged();

private:
    std::unique_ptr<Ui::FlagFilterItem> ui;
};
