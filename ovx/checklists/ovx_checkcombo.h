#pragma once

#include <QComboBox>

/// A combo box that shows a fixed text, and whose popup stays open while the user checks and unchecks its items.
class CheckComboBox : public QComboBox {
    Q_OBJECT

public:
    QStringList checkedTexts() const;
    void showPopup() override;

protected:
    CheckComboBox(const QString& displayText, QWidget* parent);

    void addCheckItem(const QString& text, bool checked);
    void uncheckAll();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);

    const QString mDisplayText;
};
