/*
 * Lets the user choose one existing file; cancelling also returns success, so callers must look at
 * the path list, which is emptied at the start and filled only on acceptance.
 */
#include "host/gui.h"
#include "host/qor.h"
#include "host/src/lowlevel/failure.h"

#include <QFileDialog>

int gui__qt_file_dialog_extend_exec(QWidget* parent, const char* titleKey, const QString& startFolder,
                                    const QStringList& filters, QStringList* paths)
{
    paths->clear();
    HOST_SEAM();
    QFileDialog dialog(parent, QString::fromUtf8(qor__nls_nlst(titleKey)), startFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() == QDialog::Accepted)
        *paths = dialog.selectedFiles();
    return 0;
}
