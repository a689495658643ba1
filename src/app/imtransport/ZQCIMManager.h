#pragma once

#include "mxp/core/MXPSingleton.h"

// The long connection's manager, as far as screens ask it. Main thread only.
class ZQCIMManager : public MXPSingleton<ZQCIMManager> {
public:
    // Whether the long connection is considered broken while the network is
    // up; screens then tell the user the server cannot be reached.
    bool networkProblem() const { return networkProblem_; }
    void setNetworkProblem(bool problem) { networkProblem_ = problem; }

    void resetForTesting() { networkProblem_ = false; }

private:
    friend class MXPSingleton<ZQCIMManager>;
    ZQCIMManager() = default;

    bool networkProblem_ = false;
};
