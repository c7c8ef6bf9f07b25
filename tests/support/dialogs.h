#pragma once

// A modal dialog blocks the test that opened it, so its answer is announced beforehand. Answers are used in order.
// The test fails for a dialog without answer, which is closed, and for an answer left unused.
// Progress dialogs are left alone.

#include <QMessageBox>

#include <functional>

namespace test {

/// The function runs inside the next dialog's event loop and must close it. It may announce further answers.
void answerDialog(std::function<void(QDialog&)> answer);
/// The next dialog must be a message box whose text holds the given one. The button is clicked.
void answerBox(const QString& text, QMessageBox::StandardButton button = QMessageBox::Ok);
/// From now on dialogs without answer are closed as by Escape, and are no failure.
void tolerateDialogs();
/// The texts of all message boxes of this test so far.
QStringList boxTexts();

/// For main.cpp: watches the dialogs of one test.
class DialogWatcher : public QObject {
public:
    DialogWatcher();
    ~DialogWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace test
