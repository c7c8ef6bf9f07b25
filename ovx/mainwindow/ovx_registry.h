#pragma once

#include "host/dml.h"
#include "ovx/bridge/ovx_check.h"

#include <array>
#include <functional>

class Resview;

/// An open window.
struct ovx_inst_struc {
    DID stpid = -1;
    Resview* rv = nullptr;    ///< null in a free entry
    bool opaque_mode = false; ///< how the step's editor drew its layers before the window opened
};

/// The open windows of the process, at most one to a step. A window's instance number is its place here.
/// The windows are not owned: the host deletes one after its entry was released.
class InstanceRegistry {
public:
    static constexpr int capacity = 50;

    static InstanceRegistry& instance();

    /// -1 when the step has no window.
    int numberOf(DID stpid) const;
    /// Null when the step has no window.
    Resview* windowOf(DID stpid) const;
    /// Null for a number that is not in use.
    ovx_inst_struc* entry(int number);

    bool isFull() const;
    /// Answers the lowest free number. The registry must not be full.
    int take(DID stpid, Resview* window);
    void release(int number);

private:
    int firstFree() const;

    std::array<ovx_inst_struc, capacity> mEntries;
};

namespace ovx {

/// Serves a request of the host's to the window of that number. What the request throws becomes the status.
template <class Request>
int withWindow(int number, Request&& request)
{
    const ovx_inst_struc* ovx = InstanceRegistry::instance().entry(number);
    OVX_REQUIRE(L_PTR(ovx), OVX_ERR_REQUEST);
    return statusOf([&] {
        std::invoke(request, *ovx->rv);
        return 0;
    });
}

} // namespace ovx
