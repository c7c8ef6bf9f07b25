#include "ovx/browser/ovx_numberbox.h"

#include "ovx/bridge/ovx_text.h"
#include "ovx/data/ovx_errors.h"

#include <QLineEdit>
#include <QTimer>

namespace {

constexpr ovx::Texts translated{"ovx_numberbox"};

} // namespace

NumberBox::NumberBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    setLocale(locale);
    // A number is taken when the user is done with it, never a part of it on the way.
    setKeyboardTracking(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { mRefused.clear(); });
}

QValidator::State NumberBox::validate(QString& text, int& pos) const
{
    // Invalid would drop the key just typed, and a text mended here would change the number behind the user's back.
    QString checked = text;
    const QValidator::State state = QDoubleSpinBox::validate(checked, pos);
    return state == QValidator::Acceptable && checked == text ? state : QValidator::Intermediate;
}

void NumberBox::fixup(QString& text) const
{
    // Nothing is mended: the box goes back to its value.
    QString checked = text;
    int pos = 0;
    if (QDoubleSpinBox::validate(checked, pos) != QValidator::Acceptable || checked != text)
        const_cast<NumberBox*>(this)->refuse(text);
}

void NumberBox::refuse(const QString& text)
{
    if (text == mRefused)
        return;
    mRefused = text;
    const QString from = textFromValue(minimum());
    const QString to = textFromValue(maximum());
    bool isNumber = false;
    const double number = locale().toDouble(text.trimmed(), &isNumber);
    QString reason;
    if (!isNumber) {
        reason = translated(2,
                            "\"%1\" is not a number. Write one from %2 to %3 with a point before its decimals, as "
                            "in %4.")
                     .arg(text, from, to, textFromValue(1.5));
    } else if (number < minimum() || number > maximum()) {
        reason = translated(3, "\"%1\" is out of range: the number must be from %2 to %3.").arg(text, from, to);
    } else {
        reason = translated(4, "\"%1\" has more decimals than the %2 that the box keeps.")
                     .arg(text, QString::number(decimals()));
    }
    // The box may be losing the focus right now; the message waits until that is over.
    QTimer::singleShot(0, this, [reason] { showMessage(reason); });
}
