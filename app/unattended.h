#pragma once

#include <QObject>

/// While this lives nobody is there to answer: a dialog that opens is logged, and closed as by Escape.
class Unattended : public QObject {
public:
    Unattended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
