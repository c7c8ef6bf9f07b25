#pragma once

#include "ovx/browser/ovx_areashares.h"

#include <QWidget>

#include <memory>
#include <vector>

class AaManager;
class DataItemManager;
class QGraphicsView;
class QLabel;

namespace Ui {
class AASelectionClass;
}

/// The dashboard's Summary tab: a link and a bar for each assessment area, which show its share of the step's risk.
class AASelection : public QWidget {
    Q_OBJECT

public:
    explicit AASelection(QWidget* parent = nullptr);
    ~AASelection() override;

    /// After every load. The two objects of the first call are kept.
    void init(const AaManager* aaManager, const DataItemManager* dataItemManager);
    /// A hidden area still counts towards the whole.
    void hideArea(AssessmentArea::AssessmentAreaType type);
    void refresh();

signals:
    void aaSelected(AssessmentArea::AssessmentAreaType aaType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct AreaSummaryEntry {
        AssessmentArea::AssessmentAreaType type;
        QLabel* label;
        QGraphicsView* view;
        QString name;
        QString description; ///< plain text
    };

    void addEntry(AssessmentArea::AssessmentAreaType type, QLabel* label, QGraphicsView* view);
    void computeShares();
    void drawBar(const AreaSummaryEntry& entry) const;

    std::unique_ptr<Ui::AASelectionClass> ui;
    const AaManager* mAaManager = nullptr;
    const DataItemManager* mDataItemManager = nullptr;
    std::vector<AreaSummaryEntry> mEntries;
    AreaShares mShares;
};
