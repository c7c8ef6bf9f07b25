#pragma once

#include <QComboBox>

class QStringListModel;

/// An editable box for a name or a pattern. It may offer tens of thousands of names, and measures none of them.
class EntityValueBox : public QComboBox {
    Q_OBJECT

public:
    explicit EntityValueBox(QWidget* parent = nullptr);

    void setNames(const QStringList& names);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringListModel* mNames;
};
