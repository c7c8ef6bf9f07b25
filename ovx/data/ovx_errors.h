#pragma once

// The one way in which windows show a failure.

#include "host/utility.h"
#include "ovx/bridge/ovx_check.h"

#include <QString>

/// Runs a modal box with the text and an Ok button.
void showMessage(const QString& text);
void showMessage(const char* text);
void showInternalException(const InternalException& e);
void showDefaultMessage();

/// The body of every slot: shows what it throws, so that nothing unwinds into Qt or the host.
/// Cursors, painting and the busy counter are held by guards, and so are back in place before the box opens.
/// Answers the status of what it showed, 0 when the body returned.
template <class Body>
int guarded(Body&& body) noexcept
{
    try {
        body();
        return 0;
    } catch (const InternalException& e) {
        showInternalException(e);
        return e.getErrNumber();
    } catch (...) {
        showDefaultMessage();
        return OVX_ERR_INTERNAL;
    }
}
