#pragma once

#include "mxp/core/MXPSingleton.h"

// The low-traffic strategy: on when the bundle holds "ios_ab_test.txt".
class ZQCSmallFlowStrategy : public MXPSingleton<ZQCSmallFlowStrategy> {
public:
    bool isGoSmallFlowStrategy() const;

private:
    friend class MXPSingleton<ZQCSmallFlowStrategy>;
    ZQCSmallFlowStrategy() = default;
};
