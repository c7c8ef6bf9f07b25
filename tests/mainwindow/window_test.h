#pragma once

#include "host/src/editor/editor.h"
#include "ovx/mainwindow/ovx_registry.h"
#include "tests/support/dialogs.h"
#include "tests/support/support.h"
#include "tests/support/window_fixture.h"

/// A test of the whole program. No window is open yet.
struct WindowTest : testing::Test, WindowFixture {
    /// Closing every window frees every entry of the registry. One left behind would hand the next test a window
    /// that is gone, so it fails this test and goes.
    void TearDown() override
    {
        close();
        InstanceRegistry& registry = InstanceRegistry::instance();
        QList<int> left;
        for (int number = 0; number < InstanceRegistry::capacity; ++number) {
            if (registry.entry(number)) {
                left << number;
                registry.release(number);
            }
        }
        EXPECT_THAT(left, testing::IsEmpty()) << "Instances still registered after all windows closed";
    }

    /// Of the sample's first step; null while it has none.
    host::Editor* editor() const { return host::editorOfStep(sampleJob.step().id); }

    /// A category of the Etch tab with some dozen results.
    void selectCategory() const { clickRow("Track to track"); }

    void openOnCategory()
    {
        open({.tab = "Etch"});
        selectCategory();
    }

    /// How many results of the first step carry the tag.
    int tagged(meas_tag_enum tag) const
    {
        int count = 0;
        for (const auto& checklist : sampleJob.step().checklists) {
            for (const host::ChecklistAction& each : checklist->actions)
                count += std::ranges::count_if(each.results.states, [&](auto state) { return state.tags & tag; });
        }
        return count;
    }
};
