// The rule-model viewer as a window of its own.

#include "ovx/bridge/ovx_check.h"
#include "ovx/checklists/ovx_erfview.h"
#include "ovx/mainwindow/ovx_proxy.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QScreen>

int ovx__proxy_open_erf_viewer(DID chkId, int actId, const char* erfName)
{
    return ovx::statusOf([&] {
        // The dialog is owned here until it is shown. If loading the viewer throws, the dialog is
        // destroyed and takes its child, the viewer, along.
        auto dialog = std::make_unique<QDialog>();
        dialog->setWindowTitle(QString("ERF Viewer - %1").arg(erfName));
        auto* viewer = new ERFViewer(dialog.get());
        viewer->load(ERFViewer::noStep, chkId, actId, erfName);
        (new QHBoxLayout(dialog.get()))->addWidget(viewer);
        // On a screen with 1920 x 1080 available, room is 1728 x 972, so the minimum becomes 600 x
        // 972 and the size 1100 x 972.
        const QSize room = dialog->screen()->availableSize() * 0.9;
        dialog->setMinimumSize(QSize(600, 1200).boundedTo(room));
        dialog->resize(QSize(1100, 1200).boundedTo(room)); // for all columns of the ranges

        // From here on, closing the dialog deletes it, which is why ownership can be released.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog.release()->show();
        return 0;
    });
}
