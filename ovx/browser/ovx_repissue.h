#pragma once

#include <QFrame>

#include <functional>
#include <memory>

class ResultViewer;

namespace Ui {
class ReportIssueClass;
}

enum class IssueSeverity { Critical = 0, High = 1, Medium = 2, Low = 3 };
Q_DECLARE_METATYPE(IssueSeverity)

/// What becomes of the issue text when the messages of a node come in.
enum class IssueLine {
    Offer,     ///< entry 0, or an empty line
    KeepTyped, ///< the text stays, but a node with messages offers entry 0 in place of one offered before
    Keep,      ///< the text stays, whatever it is
};

/// The line of an area page in which the user words and rates the issue under which results are reported.
/// It offers the canned messages of the selected node, and edits them.
class ReportIssue : public QFrame {
    Q_OBJECT

public:
    explicit ReportIssue(QWidget* parent = nullptr);
    ~ReportIssue() override;

    /// The viewer is not owned.
    void setResultViewer(ResultViewer* viewer) { mResultViewer = viewer; }
    /// In a page that stands upright there is no room beside the buttons, so the text gets a row of its own.
    void setOrientation(Qt::Orientation orientation);

    QString issueText() const;
    QString severityText() const;
    /// The texts of the severities below the chosen one.
    QStringList lowerSeverities() const;
    /// The messages of the tree's current node.
    void setMessages(const QStringList& messages, IssueLine line);
    /// For a tree without a current node: nothing is offered, and nothing can be edited.
    void clearMessages();

private:
    void addMessage();
    void updateMessage();
    void deleteMessage();
    /// Runs the edit on a fresh list under the lock, or tells the user that someone else has the lock.
    void editUnderLock(const std::function<void()>& edit);
    void updateButtons();
    /// -1 for a text that is not in the list.
    int entryOf(const QString& text) const;

    std::unique_ptr<Ui::ReportIssueClass> ui;
    ResultViewer* mResultViewer = nullptr;
    bool mHasNode = false;   ///< whose messages the list holds
    QString mCarriedMessage; ///< a message of another node that the line still holds
};
