#pragma once

// The one way in which windows show a failure.

#include "host/utility.h"

#include <QString>

/// Runs a modal box with the text and an Ok button.
void showMessage(const QString& text);
void showMessage(const char* text);
void showInternalException(const InternalException& e);
void showDefaultMessage();

/// The body of every slot: shows what it throws, so that nothing unwinds into Qt or the host.
/// Cursors, painting and the busy counter are held by guards, and so are back in place before the box opens.
template <class Body>
void guarded(Body&& body) noexcept
{
    try {
        body();
    } catch (const InternalException& e) {
        showInternalException(e);
    } catch (...) {
        showDefaultMessage();
    }
}
