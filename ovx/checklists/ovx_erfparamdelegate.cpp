#include "ovx/checklists/ovx_erfparamdelegate.h"

#include "ovx/bridge/ovx_text.h"
#include "ovx/checklists/ovx_erfparamdatamodel.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QLineEdit>

#include <cmath>
#include <optional>

namespace {

constexpr ovx::Texts translated{"ovx_erfparamdelegate"};

/// A bound as the field takes numbers, with three decimals at most, rounded towards the inside of the range so that
/// the bound shown is itself taken.
QString boundText(double bound, bool lower)
{
    constexpr double perUnit = 1000;
    constexpr double slack = 1e-6; // of a thousandth: what the scaling of a length leaves over
    const double thousandths = lower ? std::ceil(bound * perUnit - slack) : std::floor(bound * perUnit + slack);
    QString text = QString::number(thousandths / perUnit, 'f', 3);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? "0" : text;
}

/// Why a typed value cannot be taken; empty when it can. Checklists are shared between users, so numbers are written
/// one way everywhere: with a point, without group separators. A number is taken whole or not at all.
QString numberProblem(const ERFDataType& type, const QString& text)
{
    const bool integer = type.getType() == ERFDataType::Integer;
    if (!integer && type.getType() != ERFDataType::Real)
        return {};
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool isNumber = false;
    const double number =
        integer ? locale.toInt(text.trimmed(), &isNumber) : locale.toDouble(text.trimmed(), &isNumber);
    if (isNumber && number >= type.getDoubleMinimum() && number <= type.getDoubleMaximum())
        return {};
    const QString from = integer ? QString::number(type.getMinimum()) : boundText(type.getDoubleMinimum(), true);
    const QString to = integer ? QString::number(type.getMaximum()) : boundText(type.getDoubleMaximum(), false);
    if (isNumber)
        return translated(4, "\"%1\" is out of range: the number must be from %2 to %3.").arg(text, from, to);
    if (integer)
        return translated(1, "\"%1\" is not a whole number from %2 to %3.").arg(text, from, to);
    return translated(3, "\"%1\" is not a number. Write one from %2 to %3 with a point before its decimals, as in 2.5.")
        .arg(text, from, to);
}

/// Nothing when the editor holds no new value. Merely passing through a cell opens its editor, and must not wipe out
/// a value that the editor cannot show.
std::optional<QString> valueOf(const QWidget* editor)
{
    if (const auto* set = qobject_cast<const SetList*>(editor))
        return set->isEdited() ? std::optional(set->checkedTexts().join(';')) : std::nullopt;
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->isEditable() || combo->currentIndex() >= 0 ? std::optional(combo->currentText()) : std::nullopt;
    const auto* line = static_cast<const QLineEdit*>(editor);
    return line->isModified() ? std::optional(line->text()) : std::nullopt;
}

} // namespace

SetList::SetList(QWidget* parent, const ERFParam& param)
    : CheckComboBox(param.getCurrentValue(), parent)
{
    addItem({}); // what the popup opens on, so that the opening click checks nothing
    const QStringList parts = param.getCurrentValue().trimmed().split(';', Qt::SkipEmptyParts);
    for (const QString& value : param.getType()->getPossibleValues())
        addCheckItem(value, parts.contains(value));
    mFirstChecked = checkedTexts();
}

void SetList::hidePopup()
{
    const bool wasOpen = view()->isVisible();
    CheckComboBox::hidePopup();
    if (wasOpen)
        emit popupClosed();
}

ERFParamDelegate::ERFParamDelegate(QObject* parent, const ErfParamTableModel* paramModel)
    : QItemDelegate(parent)
    , mParamModel(paramModel)
{
}

QWidget* ERFParamDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QModelIndex source = static_cast<const QAbstractProxyModel*>(index.model())->mapToSource(index);
    const ERFParam& param = *mParamModel->param(source.row());
    switch (param.getType()->getType()) {
    case ERFDataType::Set:
        return createSetListEditor(parent, param);
    case ERFDataType::Choice:
    case ERFDataType::EditableChoice:
        return createComboEditor(parent, param);
    default:
        return createLineEditor(parent);
    }
}

void ERFParamDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const auto* combo = qobject_cast<QComboBox*>(editor);
    if (QLineEdit* line = combo ? combo->lineEdit() : static_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::EditRole).toString());
}

void ERFParamDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const std::optional<QString> value = valueOf(editor);
    if (!value)
        return;
    const QModelIndex source = static_cast<const QAbstractProxyModel*>(index.model())->mapToSource(index);
    const QString problem = numberProblem(*mParamModel->param(source.row())->getType(), *value);
    if (problem.isEmpty())
        model->setData(index, *value);
    else
        emit valueRefused(problem);
}

void ERFParamDelegate::commitAndCloseEditor()
{
    auto* editor = static_cast<QComboBox*>(sender());
    emit commitData(editor);
    // An editable box comes here for Return too, on which Qt closes it.
    if (editor->isVisible() && !editor->isEditable())
        emit closeEditor(editor, EditNextItem);
}

QWidget* ERFParamDelegate::createSetListEditor(QWidget* parent, const ERFParam& param) const
{
    auto* list = new SetList(parent, param);
    connect(list, &SetList::popupClosed, this, &ERFParamDelegate::commitAndCloseEditor);
    return list;
}

QWidget* ERFParamDelegate::createComboEditor(QWidget* parent, const ERFParam& param) const
{
    auto* combo = new QComboBox(parent);
    combo->addItems(param.getType()->getPossibleValues());
    combo->setEditable(param.getType()->getType() == ERFDataType::EditableChoice);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCurrentIndex(combo->findText(param.getCurrentValue()));
    connect(combo, &QComboBox::activated, this, &ERFParamDelegate::commitAndCloseEditor);
    return combo;
}

QWidget* ERFParamDelegate::createLineEditor(QWidget* parent)
{
    return new QLineEdit(parent);
}
