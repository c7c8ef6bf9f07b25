/*
 * Plays the user at the dashboard with simulated clicks and keys, and works out from the job's
 * checklists which results the views should hold. The mouse helpers find a widget by name, scroll
 * the target into view where it may be hidden, click, and then let the window settle; press()
 * settles before its key instead. Results come from two sides: jobResults() walks the step's
 * checklists, while treeResults() asks the tree's proxy model. toSet() turns pointers to keys into
 * plain numbers, so that both sides can be compared whatever their order.
 */
#include "tests/mainwindow/browsing.h"

#include "ovx/browser/ovx_aasel.h"
#include "ovx/browser/ovx_histbars.h"
#include "ovx/browser/ovx_ovxdb.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_resviewproxy.h"

#include <QtWidgets>

namespace {

// A failed assertion returns from this function alone, so the caller carries on with its next step
// after it.
void pickEntry(QComboBox& box, int index)
{
    ASSERT_TRUE(box.isVisible() && index >= 0 && index < box.count()) << qPrintable(box.objectName());
    // The click lands near the right edge, where a combo box has its arrow, so that an editable
    // box opens its list too instead of placing the text cursor.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 6, box.height() / 2));
    QAbstractItemView* list = box.view();
    const QModelIndex entry = box.model()->index(index, 0);
    // Scrolling has to come before visualRect(), which gives the entry's place in the viewport as
    // it is scrolled at that moment.
    list->scrollTo(entry);
    // A list that has just opened ignores a click unless the mouse has moved.
    const QPoint place(4, list->visualRect(entry).center().y());
    QMouseEvent move(QEvent::MouseMove, place, list->viewport()->mapToGlobal(place), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(list->viewport(), &move);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place);
    WindowFixture::settle();
    ASSERT_EQ(box.currentIndex(), index);
}

// A layer entry names a run in the flat lists of values and states, which share one index: first
// 10 and count 3 read the places 10, 11 and 12. An action without measurements adds nothing, as
// the outer loop tests the pointer.
void appendResults(QList<JobResult>& results, const host::Step& step, const host::Checklist& checklist, int actionIndex)
{
    const host::ChecklistAction& action = checklist.actions[actionIndex];
    const host::MeasuredAction* measured = action.results.measured.get();
    for (int c = 0; measured && c < std::ssize(measured->categories); ++c) {
        const host::MeasuredCategory& category = measured->categories[c];
        for (int l = 0; l < std::ssize(category.layers); ++l) {
            const auto [layer, first, count] = category.layers[l];
            for (int n = 0; n < count; ++n) {
                const host::ResultState state = action.results.states[first + n];
                // The skipped place still counts in n, so the keys keep their positions: if the
                // middle one of three is not found, the keys end in 0 and 2.
                if (state.severity == host::ResultState::notFound)
                    continue;
                // The key takes l, the position in the category's own list, and not the step's
                // layer number, which serves only to look up the name. A negative layer number has
                // no name.
                results.append({{checklist.id, actionIndex, c, -1, l, n},
                                action.name,
                                category.identifier,
                                layer < 0 ? QString() : step.layers[layer]->name,
                                measured->values[first + n],
                                state});
            }
        }
    }
}

} // namespace

void Browsing::browse(const QString& tab)
{
    openTab(tab);
    choose("severityComboBox", 3);
}

void Browsing::choose(const QString& box, int index) const
{
    pickEntry(find<QComboBox>(box), index);
}

// A text that is not listed gives the index -1, which the assertion in pickEntry() turns into a
// failure.
void Browsing::choose(const QString& box, const QString& text) const
{
    choose(box, find<QComboBox>(box).findText(text));
}

// The menu is popped up first because pickEntry() wants a visible box. The check box is clicked
// only while it is off, since a click on a checked one would switch the filter off again.
void Browsing::filterByFlag(const QString& item, int entry) const
{
    QMenu& menu = find<QMenu>("FlagFilterMenu");
    menu.popup({});
    pickEntry(*find(item).findChild<QComboBox*>(), entry);
    if (auto* check = find(item).findChild<QCheckBox*>(); !check->isChecked())
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    menu.close();
    settle();
}

// At least one cell must hold exactly this text; the row of the first match is taken.
void Browsing::clickLayerCell(const QString& layer, int column) const
{
    auto* table = find("layerStackupWidget").findChild<QTableWidget*>();
    const QModelIndex cell = table->model()->index(table->findItems(layer, Qt::MatchExactly).at(0)->row(), column);
    table->scrollTo(cell);
    const QRect rect = table->visualRect(cell);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 9, rect.center().y()));
    settle();
}

void Browsing::clickBar(int bar) const
{
    auto& view = find<QGraphicsView>("histogramGraphicsView");
    // The cast relies on the bars being the first item that the scene returns.
    const QRectF rect = static_cast<HistogramBars*>(view.scene()->items().at(0))->barRect(bar);
    // This may scroll the view, so it has to precede mapFromScene().
    view.ensureVisible(rect);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(rect.center()));
    settle();
}

void Browsing::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    // The offscreen platform does not give the focus back after a popup.
    window().activateWindow();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), &tree());
    QTest::keyClick(&tree(), key, modifiers);
}

QList<JobResult> Browsing::jobResults() const
{
    QList<JobResult> results;
    for (const auto& checklist : step->checklists) {
        for (int action = 0; action < std::ssize(checklist->actions); ++action)
            appendResults(results, *step, *checklist, action);
    }
    return results;
}

// The key is compared by value, so it may point into the tree's data. It must match an entry of
// jobResults(), which leaves out results that were not found.
JobResult Browsing::jobResult(const meas_index_struc* key) const
{
    const QList<JobResult> results = jobResults();
    return *std::ranges::find(results, *key, &JobResult::key);
}

// A condition replaces the default test instead of adding to it: without one, solved results are
// left out, and with one they are passed to it like the others.
Browsing::KeySet Browsing::areaResults(const Condition& condition) const
{
    const auto* tabs = dashboard().findChild<QTabWidget*>("tabWidget", Qt::FindDirectChildrenOnly);
    // The tab reads "Other" where the area's display name is "Undefined".
    const QString area = tabs->tabText(tabs->currentIndex()).replace("Other", "Undefined");
    MeasKeys keys;
    // The keys point into this list, so it has to live until toSet() has copied their numbers.
    QList<JobResult> results = jobResults();
    for (JobResult& result : results) {
        const auto type = AaManager::instance()->areaTypeOfAction(result.action, ":" + result.category + ";");
        if (AssessmentArea::displayName(type) == area
            && (condition ? condition(result) : result.value.revision != host::MeasuredValue::Solved))
            keys << &result.key;
    }
    return toSet(keys);
}

MeasKeys Browsing::treeResults(const QModelIndex& row) const
{
    const auto* model = static_cast<const ResViewProxyModel*>(tree().model());
    MeasKeys keys;
    if (row.isValid())
        model->collectMeasIndexes(row, &keys);
    for (int top = 0; !row.isValid() && top < model->rowCount(); ++top)
        model->collectMeasIndexes(model->index(top, 0), &keys);
    return keys;
}

Browsing::KeySet Browsing::toSet(const MeasKeys& keys)
{
    KeySet set;
    for (const meas_index_struc* key : keys)
        set.insert({key->chkid, key->action_ind, key->category_ind, key->layer_ind, key->meas_layer_ind});
    return set;
}

// Each row is followed at once by all below it: a row A with the child A1, and then B, give A, A1,
// B.
QModelIndexList Browsing::rows(const QModelIndex& parent) const
{
    const QAbstractItemModel* model = parent.isValid() ? parent.model() : tree().model();
    QModelIndexList found;
    for (int row = 0; model->hasChildren(parent) && row < model->rowCount(parent); ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        found << child << rows(child);
    }
    return found;
}

QModelIndexList Browsing::leaves() const
{
    QModelIndexList found = rows();
    found.removeIf([](const QModelIndex& row) { return row.model()->hasChildren(row); });
    return found;
}

// There must be at least one leaf. Among equals the first from the top wins.
QModelIndex Browsing::largestLeaf() const
{
    return std::ranges::max(leaves(), {}, [&](const QModelIndex& leaf) { return treeResults(leaf).size(); });
}

QStringList Browsing::tabTexts() const
{
    const auto* tabs = dashboard().findChild<QTabWidget*>("tabWidget", Qt::FindDirectChildrenOnly);
    QStringList texts;
    for (int index = 0; index < tabs->count(); ++index)
        texts << tabs->tabText(index);
    return texts;
}

// Hidden labels and those without a link are passed over, and the markup is stripped from the
// rest.
QStringList Browsing::summaryTexts() const
{
    QStringList texts;
    for (const QLabel* label : dashboard().findChild<AASelection*>()->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains("href"))
            texts << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    }
    return texts;
}
