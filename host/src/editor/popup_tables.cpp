// The popups that list something: selected features, selected components and drill sizes.

#include "host/src/editor/geometry.h"
#include "host/src/editor/popups.h"
#include "host/src/editor/selecting.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace host {

namespace {

// Caps the rows of the two selection tables; drillRows() lists without a limit.
constexpr int mostRows = 500;

// What a table shows after one refill: a string list per row, its cells in the order of the
// headers, and the line of text under the tree.
struct Rows {
    QList<QStringList> cells;
    QString summary;
};

/// Follows the editor's selection and units while it is visible.
class Table : public QWidget {
public:
    // rowsOf is a plain function pointer and carries no state, so whatever it lists has to be read
    // from the editor at each refill.
    Table(Editor& editor, const QStringList& headers, Rows (*rowsOf)(const Editor&))
        : mEditor(&editor)
        , mRowsOf(rowsOf)
    {
        mTree->setHeaderLabels(headers);
        // Columns start at their narrowest. refill() widens each but the last to its contents, and
        // the last fills the rest, since a tree's header stretches its last section by default.
        mTree->header()->setDefaultSectionSize(mTree->header()->minimumSectionSize());
        mTree->setRootIsDecorated(false);
        mTree->setAlternatingRowColors(true);
        mTree->setMinimumWidth(95 * int(headers.size()));
        mSummary->setTextFormat(Qt::PlainText);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(mTree);
        layout->addWidget(mSummary);
        connect(&editor, &Editor::selectionChanged, this, &Table::refill);
        connect(&editor, &Editor::unitsChanged, this, &Table::refill);
    }

protected:
    // Catches up with the changes that refill() ignored while the table was hidden. Qt marks a
    // widget as visible before it delivers the show event, so the check in refill() passes here.
    void showEvent(QShowEvent*) override { refill(); }

private:
    void refill()
    {
        if (!mEditor || !isVisible())
            return;
        const Rows rows = mRowsOf(*mEditor);
        mTree->clear();
        for (const QStringList& cells : rows.cells)
            mTree->addTopLevelItem(new QTreeWidgetItem(cells));
        for (int column = 0; column + 1 < mTree->columnCount(); ++column)
            mTree->resizeColumnToContents(column);
        mSummary->setText(rows.summary);
    }

    QPointer<Editor> mEditor;
    Rows (*mRowsOf)(const Editor&);
    // Made without a parent; adding the tree and the label to the layout makes the table their
    // owner.
    QTreeWidget* mTree = new QTreeWidget;
    QLabel* mSummary = new QLabel;
};

QString sizeText(const Feature& feature, qor_units_enum units)
{
    const QString width = lengthText(feature.width, units);
    return feature.shape == Feature::Rectangle ? width + " × " + lengthText(feature.height, units) : width;
}

QStringList featureCells(const Editor& editor, FeatureRef ref)
{
    const Feature feature = editor.layers.shape(ref);
    const Net* net = netOf(editor.step, feature);
    const bool isHole = editor.layers[ref.layer].kind == LAYER_TYPE_DRILL;
    // Indexed by the feature's shape, so the order here must match that enumeration. On a drill
    // layer the first entry reads "Hole".
    const QStringList shapes{isHole ? "Hole" : "Round", "Rectangle", "Line"};
    // Gives five cells; selectedRows() appends size, X and Y to fill the eight columns. A negative
    // component index means that the feature belongs to none.
    return {editor.layers[ref.layer].name, shapes[feature.shape], nameOf(editor, ref), net ? net->name : QString(),
            feature.component < 0 ? QString() : editor.step.components[feature.component].refdes};
}

QStringList componentCells(const Editor& editor, FeatureRef ref)
{
    const Component& component = editor.step.components[ref.index];
    return {component.refdes, component.package, component.partNumber, component.mpn, component.type};
}

// The choice is a template parameter, not an argument, so that each variant fits the function
// pointer that Table takes.
template <bool components>
Rows selectedRows(const Editor& editor)
{
    Rows rows;
    int count = 0;
    for (const FeatureRef& ref : editor.selection) {
        // The layer test comes first, so things of the other kind are not counted. Counting goes
        // on past the limit while rows are no longer added: 620 matches give 500 rows and "620
        // selected, of which the first 500 are listed".
        if (editor.layers.showsComponents(ref.layer) != components || ++count > mostRows)
            continue;
        const Feature shape = editor.layers.shape(ref);
        rows.cells.append((components ? componentCells : featureCells)(editor, ref)
                          << sizeText(shape, editor.units) << lengthText(centreOf(shape).x(), editor.units)
                          << lengthText(centreOf(shape).y(), editor.units));
    }
    // The hint also appears when the selection holds only things that belong in the other table.
    rows.summary = count == 0 ? "Select something on the board to see it here." : QString("%1 selected").arg(count);
    if (count > mostRows)
        rows.summary += QString(", of which the first %1 are listed").arg(mostRows);
    return rows;
}

Rows drillRows(const Editor& editor)
{
    Rows rows;
    size_t holes = 0;
    for (const auto& layer : editor.step.layers) {
        if (layer->kind != LAYER_TYPE_DRILL)
            continue;
        // The map merges equal diameters and sorts them, so tool numbers rise with the diameter
        // and start again at T1 on each drill layer. Widths 300, 200 and 300 give T1 with one hole
        // of 200 and T2 with two of 300.
        std::map<int, int> countByDiameter;
        for (const Feature& hole : layer->features)
            ++countByDiameter[hole.width];
        int tool = 0;
        for (const auto& [diameter, count] : countByDiameter) {
            rows.cells.append(
                {layer->name, QString("T%1").arg(++tool), lengthText(diameter, editor.units), QString::number(count)});
        }
        holes += layer->features.size();
    }
    rows.summary = QString("%1 holes").arg(holes);
    return rows;
}

} // namespace

QWidget* newFeatureTable(Editor& editor)
{
    return new Table(editor, {"Layer", "Shape", "Padstack", "Net", "Component", "Size", "X", "Y"}, selectedRows<false>);
}

QWidget* newComponentTable(Editor& editor)
{
    return new Table(editor, {"RefDes", "Package", "Part number", "MPN", "Type", "Size", "X", "Y"}, selectedRows<true>);
}

QWidget* newDrillTable(Editor& editor)
{
    return new Table(editor, {"Layer", "Tool", "Diameter", "Holes"}, drillRows);
}

} // namespace host
