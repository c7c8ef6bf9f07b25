/*
 * Builds the modal message box to which the overloads and both exception helpers lead.
 */
#include "ovx/data/ovx_errors.h"

#include "ovx/bridge/ovx_scopes.h"

#include <QMessageBox>

void showMessage(const QString& text)
{
    QMessageBox box;
    // Plain text keeps markup characters in a message visible as they are.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    const ArrowCursor arrow;
    box.exec();
}

void showMessage(const char* text)
{
    showMessage(QString::fromUtf8(text));
}

void showInternalException(const InternalException& e)
{
    showMessage(e.getMessage());
}

void showDefaultMessage()
{
    showMessage(InternalException::getDefaultMsg());
}
