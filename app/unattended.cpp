/*
 * Filters the events of the whole application and turns down dialogs as they are shown, so that
 * none waits for an answer.
 */
#include "app/unattended.h"

#include "host/qor.h"

#include <QApplication>
#include <QMessageBox>

Unattended::Unattended()
{
    qApp->installEventFilter(this);
}

bool Unattended::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr) {
        const auto* box = qobject_cast<QMessageBox*>(dialog);
        qor__log_write("ERROR", "%s", qUtf8Printable(box ? box->text() : dialog->windowTitle()));
        // Queued, because the dialog is still being shown and its own event loop may not run yet.
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
    return false;
}
