#pragma once

#include "ovx/checklists/ovx_checkcombo.h"

#include <QItemDelegate>

class ERFParam;
class ErfParamTableModel;

/// Edits a parameter whose value is any number of its possible values, joined by ";".
class SetList : public CheckComboBox {
    Q_OBJECT

public:
    SetList(QWidget* parent, const ERFParam& param);

    bool isEdited() const { return checkedTexts() != mFirstChecked; }
    void hidePopup() override;

signals:
    void popupClosed();

private:
    QStringList mFirstChecked;
};

/// Gives each parameter the editor that its data type asks for. The view's model is a proxy over the parameter model.
class ERFParamDelegate : public QItemDelegate {
    Q_OBJECT

public:
    ERFParamDelegate(QObject* parent, const ErfParamTableModel* paramModel);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    /// A typed value was not taken, for that reason. The editor is still open when this comes.
    void valueRefused(const QString& reason) const;

private:
    void commitAndCloseEditor();
    QWidget* createSetListEditor(QWidget* parent, const ERFParam& param) const;
    QWidget* createComboEditor(QWidget* parent, const ERFParam& param) const;
    static QWidget* createLineEditor(QWidget* parent);

    const ErfParamTableModel* mParamModel;
};
