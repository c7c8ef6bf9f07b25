/*
 * Keeps one filter list per column in a strip at the bottom of the header. setFilterModel()
 * creates the lists and refreshes their values, and placeFilters() lines them up with the sections
 * after a resize, a scroll or a new layout.
 */
#include "ovx/checklists/ovx_erfrangeheader.h"

#include "ovx/checklists/ovx_checkboxlist.h"
#include "ovx/checklists/ovx_erfrangedatamodel.h"

ERFRangeHeaderView::ERFRangeHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    connect(this, &QHeaderView::sectionResized, this, &ERFRangeHeaderView::placeFilters);
}

void ERFRangeHeaderView::setFilterModel(ErfRangeTableModel* model)
{
    for (int column = 0; column < model->columnCount(); ++column) {
        // True only while filters are still missing, so later calls refresh the values without
        // connecting twice.
        if (column == mFilters.size()) {
            mFilters << new CheckBoxList(this, column);
            connect(mFilters.last(), &CheckBoxList::selectionChanged, model,
                    &ErfRangeTableModel::modelSelectionChanged);
        }
        mFilters[column]->setValues(model->columnValues(column));
        // Only ever grows, so the strip keeps its height when the values become fewer.
        mFilterHeight = std::max(mFilterHeight, mFilters[column]->sizeHint().height());
    }
}

void ERFRangeHeaderView::placeFilters()
{
    for (int column = 0; column < mFilters.size(); ++column) {
        // The position already allows for scrolling. With a height of 50 and filters of 20, they
        // start at 30.
        mFilters[column]->setGeometry(sectionViewportPosition(column), height() - mFilterHeight, sectionSize(column),
                                      mFilterHeight);
    }
}

QSize ERFRangeHeaderView::sizeHint() const
{
    return QHeaderView::sizeHint() + QSize(20, mFilterHeight + 4);
}

void ERFRangeHeaderView::updateGeometries()
{
    // Keeps the titles out of the strip that the filters cover.
    setViewportMargins(0, 0, 0, mFilterHeight);
    QHeaderView::updateGeometries();
    placeFilters();
}
