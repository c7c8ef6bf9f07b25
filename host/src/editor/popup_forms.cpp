// The popups that set something: the feature filter, the look of components and the snap mode.
// Every change takes effect at once.

#include "host/src/editor/measuring.h"
#include "host/src/editor/popups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace host {

namespace {

/// Builds a form whose fields are members of the editor, which is the context of their connections.
class Form {
public:
    explicit Form(Editor& editor)
        : mEditor(editor)
    {
    }

    QWidget* widget() const { return mLayout->parentWidget(); }

    // The value must live as long as the editor, since the connection keeps a reference to it and
    // ends with the editor. It keeps none to the form, which is gone once the builder returns.
    void addSwitch(const QString& text, bool& value) const
    {
        auto* box = new QCheckBox(text);
        // Set before connecting, so that the first state causes no redraw.
        box->setChecked(value);
        QObject::connect(box, &QCheckBox::toggled, &mEditor, [&value, &editor = mEditor](bool on) {
            value = on;
            editor.redraw();
        });
        mLayout->addRow(box);
    }

    // Stores the text at each change but, unlike addSwitch, asks for no redraw.
    void addText(const QString& label, QString& value) const
    {
        auto* field = new QLineEdit(value);
        QObject::connect(field, &QLineEdit::textChanged, &mEditor, [&value](const QString& text) { value = text; });
        mLayout->addRow(label, field);
    }

    // choose receives the row number, so the order of the choices carries meaning.
    void addChoice(const QString& label, const QStringList& choices, int current, std::function<void(int)> choose) const
    {
        auto* box = new QComboBox;
        box->addItems(choices);
        // Filling an empty box selects row 0. Connected any earlier, choose would run with 0 and
        // overwrite the editor's setting.
        box->setCurrentIndex(current);
        QObject::connect(box, &QComboBox::currentIndexChanged, &mEditor, std::move(choose));
        mLayout->addRow(label, box);
    }

    void addButton(const QString& text, std::function<void()> action) const
    {
        auto* button = new QPushButton(text);
        button->setObjectName(text);
        QObject::connect(button, &QPushButton::clicked, &mEditor, std::move(action));
        mLayout->addRow(button);
    }

private:
    Editor& mEditor;
    // The widget owns the layout, and through it the fields. It has no parent itself, so whoever
    // receives it from widget() must take it over.
    QFormLayout* mLayout = new QFormLayout(new QWidget);
};

} // namespace

QWidget* newFilterForm(Editor& editor)
{
    const Form form(editor);
    form.addSwitch("Pads and holes", editor.filter.pads);
    form.addSwitch("Lines", editor.filter.lines);
    form.addSwitch("Components", editor.filter.components);
    form.addText("Padstack or RefDes contains", editor.filter.name);
    form.addText("Net contains", editor.filter.net);
    form.addButton("Select on the Displayed Layers", [&editor] { selectAll(editor); });
    return form.widget();
}

QWidget* newComponentForm(Editor& editor)
{
    const Form form(editor);
    // The order must match ComponentLook::Label, as the row is cast to it: row 2, "Package",
    // becomes ComponentLook::Package.
    form.addChoice("Label", {"None", "Reference designator", "Package", "Part number"},
                   editor.layers.componentLook.label, [&editor](int label) {
                       editor.layers.componentLook.label = ComponentLook::Label(label);
                       editor.redraw();
                   });
    form.addSwitch("Shade the bodies", editor.layers.componentLook.filled);
    return form.widget();
}

QWidget* newSnapForm(Editor& editor)
{
    const Form form(editor);
    // The rows must follow the values of Snap, which is cast to a row and back. The grid's pitch
    // is written in the units in force when the form is built.
    form.addChoice("Snap to",
                   {"Nothing", "Center", "Skeleton", "Edge", "Intersection", "Mid point", "Profile", "Between features",
                    QString("Grid of %1").arg(lengthText(snapGridPitch, editor.units))},
                   int(editor.snap), [&editor](int snap) {
                       editor.snap = Snap(snap);
                       emit editor.snapChanged();
                   });

    // The extra first row shifts the layers by one: row 0 stands for -1, and row 3 for layer 2.
    // Reference layers are not offered.
    QStringList layers{"All displayed layers"};
    for (const auto& layer : editor.step.layers)
        layers.append(layer->name);
    form.addChoice("Snap layer", layers, editor.layers.snap + 1, [&editor](int choice) {
        editor.layers.snap = choice - 1;
        // Choosing a hidden layer also shows it, which is why the layers are redrawn afterwards.
        // Going back to the first row does not hide it again.
        if (editor.layers.snap >= 0)
            editor.layers.setDisplayed(editor.layers.snap, true);
        editor.redrawLayers();
    });
    return form.widget();
}

} // namespace host
