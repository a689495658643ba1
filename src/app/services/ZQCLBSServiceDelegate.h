#pragma once

#include <cstdint>

class ZQCLBSService;

// Told of each change of a ZQCLBSService's state.
class ZQCLBSServiceDelegate {
public:
    virtual ~ZQCLBSServiceDelegate() = default;
    virtual void zqcLBSServiceDidChangeToState(ZQCLBSService& /*service*/, int32_t /*state*/) {}
};
