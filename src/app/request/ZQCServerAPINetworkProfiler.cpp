/*
 * Owns the single shared profiler, which is created on first use and never destroyed, so late
 * callers still find it.
 */
#include "app/request/ZQCServerAPINetworkProfiler.h"

const std::shared_ptr<ZQCServerAPINetworkProfiler>& ZQCServerAPINetworkProfiler::sharedInstance() {
    static auto* instance = new std::shared_ptr<ZQCServerAPINetworkProfiler>(new ZQCServerAPINetworkProfiler());
    return *instance;
}

void ZQCServerAPINetworkProfiler::resetForTesting() {
    *this = ZQCServerAPINetworkProfiler();
}
