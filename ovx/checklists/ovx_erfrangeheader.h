#pragma once

#include <QHeaderView>

class CheckBoxList;
class ErfRangeTableModel;

/// The range table's header, with a row of filters below the column titles.
class ERFRangeHeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit ERFRangeHeaderView(QWidget* parent = nullptr);

    /// Makes the filters offer the model's values. It must always be the same model.
    void setFilterModel(ErfRangeTableModel* model);
    /// Null for a column that has none.
    CheckBoxList* filterAt(int column) const { return mFilters.value(column); }
    /// Puts each filter below its title. To be called when the table scrolls.
    void placeFilters();

    QSize sizeHint() const override;

protected:
    void updateGeometries() override;

private:
    QList<CheckBoxList*> mFilters;
    int mFilterHeight = 0;
};
