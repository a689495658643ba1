#pragma once

#include "mxp/core/MXPSingleton.h"

#include <optional>
#include <string>
#include <unordered_set>

// The picture addresses the user asked to load again after a failure, so
// every network picture view showing one of them shows the retrying state.
// Main thread.
class ZQCNetImageViewManager : public MXPSingleton<ZQCNetImageViewManager> {
public:
    static void addImageViewRetryLoading(const std::optional<std::string>& url);
    static bool isRetryLoading(const std::optional<std::string>& url);
    static void removeImageViewRetryLoading(const std::optional<std::string>& url);
    static void cleanAllImageViewRetryLoadingLog();

private:
    friend class MXPSingleton<ZQCNetImageViewManager>;
    ZQCNetImageViewManager() = default;

    std::unordered_set<std::string> netImageViewRetryLoading_;
};
