#pragma once

#include "host/src/editor/editor.h"
#include "tests/support/dialogs.h"
#include "tests/support/support.h"
#include "tests/support/window_fixture.h"

/// A test of the whole program. No window is open yet.
struct WindowTest : testing::Test, WindowFixture {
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
