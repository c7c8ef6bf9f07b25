#pragma once

#include <QDoubleSpinBox>

/// A spin box for a number that the user may also type. Numbers are written with a point, whatever the locale, as
/// everywhere else in the program. What is typed is kept as it is until it is taken: a text that is no number in
/// range is then refused as a whole, with the reason, and the box goes back to its value. It is never cut to fit.
class NumberBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit NumberBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

private:
    void refuse(const QString& text);

    QString mRefused; ///< the text last refused, so that it is told once
};
