/*
 * Composes the about text from the compiled-in program version and the Qt version found at run
 * time, passes it to a window function given by the caller, and offers a modal message box as such
 * a function.
 */
#include "host/gui.h"
#include "host/qor.h"
#include "host/src/lowlevel/failure.h"

#include <QApplication>
#include <QMessageBox>

int zdk__ver_show_about_dialog(int (*showWindow)(const QString& text))
{
    HOST_SEAM();
    return showWindow(
        QString("Ovexium " OVX_VERSION "\n\n"
                "Assesses the manufacturing risk of a circuit board from the results of its checklists.\n\n"
                "Running in the stand-in host, on Qt %1.")
            .arg(qVersion()));
}

int gui__qt_show_about_window(const QString& text)
{
    HOST_SEAM();
    QMessageBox box(QMessageBox::Information, "About Ovexium", text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
    return 0;
}
