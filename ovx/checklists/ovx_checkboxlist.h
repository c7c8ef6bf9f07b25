#pragma once

#include "ovx/checklists/ovx_checkcombo.h"

class QPushButton;

/// The last row of a column filter's popup.
class OKCancelPanel : public QWidget {
public:
    explicit OKCancelPanel(QWidget* parent = nullptr);

    QPushButton* const cancelButton;
    QPushButton* const okButton;
};

/// The filter of one column of the range table. It turns the user's choice into a regular expression for the
/// column's cells, and keeps no record of it.
class CheckBoxList : public CheckComboBox {
    Q_OBJECT

public:
    CheckBoxList(QWidget* parent, int column);

    /// Offers those that are not blank, all unchecked.
    void setValues(const QStringList& values);

public slots:
    void handleSelectionChanged(int index);
    void okClicked();
    void cancelClicked();

signals:
    void selectionChanged(int column, const QString& regex);

private:
    void applyCheckedValues();

    const int mColumn;
};
