#pragma once

#include <QMainWindow>
#include <QPointer>

namespace host {

class Editor;

/// The editor's own window: the board, and the way to Ovexium. It counts as a main window while it is shown.
class EditorPage : public QMainWindow {
public:
    explicit EditorPage(Editor& editor);
    ~EditorPage() override;

    int number() const { return mNumber; }
    void setVisible(bool visible) override;

private:
    void openModule();

    QPointer<Editor> mEditor;
    int mNumber;
    bool mOpeningModule = false;
};

} // namespace host
