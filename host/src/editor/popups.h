#pragma once

#include "host/src/editor/editor.h"

#include <QDialog>

#include <map>

namespace host {

/// The small modeless dialogs of a board view. Each is made on first use, and works on the editor directly.
class Popups {
public:
    enum Kind { FeatureInfo, ComponentInfo, Filter, ComponentOptions, SnapMode, DrillTools };

    /// The popups stay over the window of the widget.
    Popups(Editor& editor, QWidget* widget);
    ~Popups();
    Q_DISABLE_COPY_MOVE(Popups)

    /// Goes into the titles of the popups made from now on.
    void setOwnerTitle(const QString& title) { mOwnerTitle = title; }
    /// Null after close().
    QDialog* create(Kind kind);
    /// Gives the popup a page; -1 after close().
    int page(Kind kind);
    void show(Kind kind);
    /// Ends all popups for good.
    void close();

private:
    QPointer<Editor> mEditor;
    QPointer<QWidget> mWidget;
    QString mOwnerTitle;
    std::map<Kind, QPointer<QDialog>> mPopups;
};

// The contents of the popups

QWidget* newFeatureTable(Editor& editor);
QWidget* newComponentTable(Editor& editor);
QWidget* newDrillTable(Editor& editor);
QWidget* newFilterForm(Editor& editor);
QWidget* newComponentForm(Editor& editor);
QWidget* newSnapForm(Editor& editor);

} // namespace host
