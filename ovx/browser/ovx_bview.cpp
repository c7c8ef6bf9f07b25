#include "ovx/browser/ovx_bview.h"

#include "ui_ovx_bview.h"

BoardView::BoardView(QWidget* parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::boardViewerClass>())
{
    ui->setupUi(this);
    // The host adds its own child to the layout, and that one is to have all the room.
    ui->widget->hide();
}

BoardView::~BoardView() = default;
