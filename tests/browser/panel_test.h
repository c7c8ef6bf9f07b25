#pragma once

#include "tests/browser/mock_window.h"
#include "tests/support/support.h"

#include <QTest>
#include <QWidget>

/// A test of one panel, which is on the screen in the size of a side dock.
template <class Panel>
struct PanelTest : testing::Test {
    PanelTest()
    {
        test::registerIcons();
        panel.resize(360, 400);
        panel.show();
        QCoreApplication::processEvents();
    }

    template <class T = QWidget>
    T& find(const QString& name) const
    {
        T* found = panel.template findChild<T*>(name);
        if (!found)
            throw std::runtime_error("There is no " + name.toStdString());
        return *found;
    }

    testing::NiceMock<MockWindow> window;
    Panel panel;
};
