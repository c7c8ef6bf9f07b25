#pragma once

#include <QFrame>

#include <memory>

class BoardServices;

namespace Ui {
class boardNavigatorClass;
}

/// The frame of the host's overview, and the choice of what it shows: where the results of a category lie, or the
/// layer of the result in hand. The choice follows the selection unless the user locks it.
class BoardNavigator : public QFrame {
    Q_OBJECT

public:
    explicit BoardNavigator(QWidget* parent = nullptr);
    ~BoardNavigator() override;

    void setResview(BoardServices* resview) { mResview = resview; }
    QFrame* navigatorFrame() const;

    // Both answer false, and change nothing, while the other mode is locked.
    bool showDistribution(bool userSwitch);
    bool showLayer(bool userSwitch);
    bool isDistributionMode() const;

private slots:
    void on_showLayerRadioButton_toggled(bool checked);
    void on_showDistributionRadioButton_toggled(bool checked);
    void on_lockToolButton_clicked();

private:
    bool switchMode(bool distribution, bool userSwitch);
    void modeChosen(bool distribution);
    void checkSilently(bool distribution);

    std::unique_ptr<Ui::boardNavigatorClass> ui;
    BoardServices* mResview = nullptr;
    bool mSlotsActive = true;
};
