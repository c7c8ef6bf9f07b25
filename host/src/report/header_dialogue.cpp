/*
 * Builds the dialogue that asks for a report's heading texts, logo, folder, format and columns,
 * and keeps the answers in its widgets. Each widget's object name is also its key, so values() and
 * setValues() can move the whole state to and from one map. Restoring, saving and cancelling go
 * through that map, and exec() compares two such maps to see whether anything changed.
 * initReportColumnsList() has to run before restoreReportHeaderSettings(), because stored columns
 * are matched against the offered ones and would otherwise be dropped with a warning.
 */
#include "host/src/lowlevel/environment.h"
#include "host/vwr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

namespace {

const QString settingsGroup = "Report/";
const QString columnsKey = "columns";

const QStringList usualColumns{
    "Assessment-Area", "Issue",     "Issue-Severity", "Severity", "Category",   "Measurement", "Range", "Layer",
    "LocationX",       "LocationY", "Net1",           "Net2",     "Component1", "Component2",  "Image", "Overview"};

QString translated(const char* english)
{
    return qor__nls_nlst_lumeq(english);
}

/// Commas make a list of a value in a settings file, unless it stands in quotes; people rarely write those.
QString textOf(const QVariant& value)
{
    // A plain string converts to a list of one and comes back as it is. A value that the settings
    // split at its comma, such as Boards, rev B without quotes, arrives as two strings and is
    // joined again as "Boards, rev B".
    return value.toStringList().join(", ");
}

} // namespace

struct ReportHeaderDialogue::Private {
    explicit Private(QDialog* dialog)
        : dialog(dialog)
    {
    }

    /// A field is named like its key in the settings.
    template <class Widget, class... Arguments>
    Widget* field(const QString& key, Arguments&&... arguments)
    {
        auto* widget = new Widget(arguments..., dialog);
        widget->setObjectName(key);
        return widget;
    }

    QLayout* withBrowseButton(QLineEdit* edit, std::function<QString()> ask) const;
    QGroupBox* headerGroup() const;
    QGroupBox* outputGroup() const;
    QGroupBox* columnsGroup() const;

    QStringList chosenColumns() const;
    void chooseColumns(const QStringList& chosen);
    QVariantMap values() const;
    void setValues(const QVariantMap& values);

    // Has to stay above the fields: members are initialised in the order of their declaration, and
    // field() reads this one as the parent of each widget.
    QDialog* const dialog;
    QLineEdit* const title = field<QLineEdit>("title", translated("Design for Manufacturing Report"));
    QPlainTextEdit* const description = field<QPlainTextEdit>("description");
    QPlainTextEdit* const jobDescription = field<QPlainTextEdit>("jobDescription");
    QLineEdit* const customerLogo = field<QLineEdit>("customerLogo");
    QCheckBox* const showTop = field<QCheckBox>("showTop", translated("&Top side"));
    QCheckBox* const showBottom = field<QCheckBox>("showBottom", translated("&Bottom side"));
    QLineEdit* const folder = field<QLineEdit>("folder", host::homeFolder() + "/reports");
    QComboBox* const format = field<QComboBox>("format");
    QCheckBox* const openInBrowser = field<QCheckBox>("openInBrowser", translated("Open in the &web browser"));
    QListWidget* const columns = field<QListWidget>(columnsKey);
    QStringList offeredColumns;
    // Stays set over several runs of exec() until setHeaderChanged(false).
    bool changed = false;
};

QLayout* ReportHeaderDialogue::Private::withBrowseButton(QLineEdit* edit, std::function<QString()> ask) const
{
    auto* button = new QPushButton(translated("Browse..."), dialog);
    // Otherwise Enter in a line edit could press this button in place of OK.
    button->setAutoDefault(false);
    QWidget::setTabOrder(edit, button);
    connect(button, &QPushButton::clicked, edit, [edit, ask] {
        if (const QString path = ask(); !path.isEmpty())
            edit->setText(path);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(button);
    return row;
}

QGroupBox* ReportHeaderDialogue::Private::headerGroup() const
{
    auto* group = new QGroupBox(translated("Header"));
    auto* form = new QFormLayout(group);
    form->addRow(translated("Title:"), title);
    form->addRow(translated("Description:"), description);
    form->addRow(translated("Job description:"), jobDescription);
    // Tab would otherwise be typed into the text and hold the focus there.
    for (QPlainTextEdit* edit : {description, jobDescription})
        edit->setTabChangesFocus(true);
    form->addRow(translated("Customer logo:"), withBrowseButton(customerLogo, [this] {
                     return QFileDialog::getOpenFileName(dialog, translated("Customer Logo"), customerLogo->text(),
                                                         translated("Pictures (*.png *.jpg *.jpeg *.gif *.bmp)"));
                 }));

    auto* sides = new QHBoxLayout;
    for (QCheckBox* side : {showTop, showBottom}) {
        side->setChecked(true);
        sides->addWidget(side);
    }
    sides->addStretch();
    form->addRow(translated("Board views:"), sides);
    return group;
}

QGroupBox* ReportHeaderDialogue::Private::outputGroup() const
{
    auto* group = new QGroupBox(translated("Output"));
    auto* form = new QFormLayout(group);
    form->addRow(translated("Folder:"), withBrowseButton(folder, [this] {
                     return QFileDialog::getExistingDirectory(dialog, translated("Report Folder"), folder->text());
                 }));

    // The positions have to agree with ReportFormat, since its values serve as indexes here and
    // reportFormat() casts the index back.
    format->addItems({"XML", "HTML"});
    format->setCurrentIndex(Html);
    // The box is only greyed for XML and keeps its tick, so openInWebBrowser() may still answer
    // true then.
    connect(format, &QComboBox::currentIndexChanged, openInBrowser,
            [this](int index) { openInBrowser->setEnabled(index == Html); });
    auto* row = new QHBoxLayout;
    row->addWidget(format);
    row->addWidget(openInBrowser, /*stretch=*/1);
    form->addRow(translated("Format:"), row);
    return group;
}

QGroupBox* ReportHeaderDialogue::Private::columnsGroup() const
{
    auto* group = new QGroupBox(translated("Columns"));
    auto* layout = new QVBoxLayout(group);
    // Dragging moves the rows themselves, and chosenColumns() reads them from top to bottom, so
    // the order on the screen is the order it returns.
    columns->setDragDropMode(QAbstractItemView::InternalMove);
    layout->addWidget(columns);
    layout->addWidget(new QLabel(translated("Drag to change the order.")));
    return group;
}

QStringList ReportHeaderDialogue::Private::chosenColumns() const
{
    QStringList chosen;
    for (int row = 0; row < columns->count(); ++row) {
        if (columns->item(row)->checkState() == Qt::Checked)
            chosen.append(columns->item(row)->text());
    }
    return chosen;
}

void ReportHeaderDialogue::Private::chooseColumns(const QStringList& chosen)
{
    // The chosen names come first in their own order, then the rest as offered, because
    // removeDuplicates() keeps the first of equal names. With Layer, Issue chosen out of Issue,
    // Net1, Layer the list shows Layer, Issue, Net1, and the first two are ticked.
    QStringList names = chosen + offeredColumns;
    names.removeDuplicates();
    columns->clear();
    for (const QString& name : std::as_const(names)) {
        if (offeredColumns.contains(name))
            (new QListWidgetItem(name, columns))->setCheckState(chosen.contains(name) ? Qt::Checked : Qt::Unchecked);
        else if (!name.isEmpty())
            qor__log_write("WARNING", "The report has no column \"%s\".", qUtf8Printable(name));
    }
}

QVariantMap ReportHeaderDialogue::Private::values() const
{
    // One string holds the columns in their order, so moving a ticked column past another counts
    // as a change in exec(). The format goes by its text rather than its index.
    QVariantMap values{{columnsKey, chosenColumns().join(',')}, {format->objectName(), format->currentText()}};
    for (const QLineEdit* edit : {title, customerLogo, folder})
        values.insert(edit->objectName(), edit->text());
    for (const QPlainTextEdit* edit : {description, jobDescription})
        values.insert(edit->objectName(), edit->toPlainText());
    for (const QCheckBox* box : {showTop, showBottom, openInBrowser})
        values.insert(box->objectName(), box->isChecked());
    return values;
}

// The map has to hold every key, as the one from values() does: a missing one would empty its text
// or clear its tick.
void ReportHeaderDialogue::Private::setValues(const QVariantMap& values)
{
    for (QLineEdit* edit : {title, customerLogo})
        edit->setText(textOf(values[edit->objectName()]));
    for (QPlainTextEdit* edit : {description, jobDescription})
        edit->setPlainText(textOf(values[edit->objectName()]));
    for (QCheckBox* box : {showTop, showBottom, openInBrowser})
        box->setChecked(values[box->objectName()].toBool());
    // An empty setting leaves the folder that is already there.
    if (const QString path = textOf(values[folder->objectName()]); !path.isEmpty())
        folder->setText(path);

    const QString formatName = textOf(values[format->objectName()]);
    // The match ignores case, so "html" finds HTML. An unknown name leaves the format unchanged.
    if (const int index = format->findText(formatName, Qt::MatchFixedString); index >= 0)
        format->setCurrentIndex(index);
    else
        qor__log_write("WARNING", "The report has no format \"%s\".", qUtf8Printable(formatName));
    // textOf() may have joined the names with a comma and a space, so spaces go before the split:
    // "Issue, Layer" gives Issue and Layer. A column's name can therefore hold neither a space nor
    // a comma.
    chooseColumns(textOf(values[columnsKey]).remove(' ').split(','));
}

ReportHeaderDialogue::ReportHeaderDialogue(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , d(std::make_unique<Private>(this))
{
    setObjectName("reportHeaderDialogue");
    setWindowTitle(translated("Generate Report"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(d->headerGroup(), 0, 0);
    layout->addWidget(d->outputGroup(), 1, 0);
    layout->addWidget(d->columnsGroup(), 0, 1, /*rowSpan=*/2, /*columnSpan=*/1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons, 2, 0, /*rowSpan=*/1, /*columnSpan=*/2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A folder of blanks counts as none. The connection misses the folder's first text, but that
    // ends in "/reports" and so is not blank.
    connect(d->folder, &QLineEdit::textChanged, buttons, [buttons](const QString& folder) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!folder.trimmed().isEmpty());
    });
    resize(800, 480);
}

ReportHeaderDialogue::~ReportHeaderDialogue() = default;

void ReportHeaderDialogue::initReportColumnsList(const QStringList& names)
{
    d->offeredColumns = names;
    QStringList usual = usualColumns;
    // chooseColumns() warns of names that are not offered. Here their absence is normal, so they
    // are taken out beforehand.
    usual.removeIf([&](const QString& name) { return !names.contains(name); });
    d->chooseColumns(usual);
}

void ReportHeaderDialogue::restoreReportHeaderSettings(const QSettings* settings)
{
    // The present values are the fallbacks: a key that the settings lack keeps what the widget
    // shows.
    QVariantMap values = d->values();
    for (auto field = values.begin(); field != values.end(); ++field)
        *field = settings->value(settingsGroup + field.key(), *field);
    d->setValues(values);
}

void ReportHeaderDialogue::saveReportHeaderSettings(QSettings* settings) const
{
    const QVariantMap values = d->values();
    for (auto field = values.begin(); field != values.end(); ++field)
        settings->setValue(settingsGroup + field.key(), *field);
}

int ReportHeaderDialogue::exec()
{
    // The widgets keep their contents between runs, so a cancelled run has to put the old values
    // back.
    const QVariantMap before = d->values();
    const int answer = QDialog::exec();
    // Or-ing keeps a change from an earlier run. The comparison covers every field, so a new
    // folder or format counts as well as a new title.
    if (answer == Accepted)
        d->changed |= d->values() != before;
    else
        d->setValues(before);
    return answer;
}

bool ReportHeaderDialogue::headerChanged() const
{
    return d->changed;
}

void ReportHeaderDialogue::setHeaderChanged(bool changed)
{
    d->changed = changed;
}

QString ReportHeaderDialogue::title() const
{
    return d->title->text();
}

QString ReportHeaderDialogue::description() const
{
    return d->description->toPlainText();
}

QString ReportHeaderDialogue::jobDescription() const
{
    return d->jobDescription->toPlainText();
}

QString ReportHeaderDialogue::customerLogoPath() const
{
    return d->customerLogo->text();
}

bool ReportHeaderDialogue::showTopSide() const
{
    return d->showTop->isChecked();
}

bool ReportHeaderDialogue::showBottomSide() const
{
    return d->showBottom->isChecked();
}

QStringList ReportHeaderDialogue::reportColumns() const
{
    return d->chosenColumns();
}

// As typed: blanks at its ends are still there, though the check for OK ignores them.
QString ReportHeaderDialogue::reportDirName() const
{
    return d->folder->text();
}

void ReportHeaderDialogue::setReportDirName(const QString& dir)
{
    d->folder->setText(dir);
}

ReportHeaderDialogue::ReportFormat ReportHeaderDialogue::reportFormat() const
{
    return static_cast<ReportFormat>(d->format->currentIndex());
}

bool ReportHeaderDialogue::openInWebBrowser() const
{
    return d->openInBrowser->isChecked();
}
