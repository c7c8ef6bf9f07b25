#pragma once

#include "tests/support/dialogs.h"
#include "tests/support/support.h"
#include "tests/support/window_fixture.h"

/// A test of the whole program. No window is open yet.
struct WindowTest : testing::Test, WindowFixture {};
