#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Hears that the skin changed. Held weakly.
class ZQCResManagerDelegate {
public:
    virtual ~ZQCResManagerDelegate() = default;
    virtual void resoureManagerDelegate() {}
};

// The current skin bundle: "DefaultRes" is the day skin, "NightRes" the night
// skin (shipped with the application), any other name a festival skin whose
// colours were installed. A switch tells the listeners and posts
// kZQCResSwitchNotification. Main thread.
class ZQCResManager : public MXPSingleton<ZQCResManager> {
public:
    static constexpr const char* kDefaultBundleName = "DefaultRes";
    static constexpr const char* kNightBundleName = "NightRes";
    static constexpr const char* kSwitchNotification = "kZQCResSwitchNotification";
    static constexpr const char* kDownloadProgressNotification = "kZQCResDownloadProgressNotification";
    static constexpr const char* kErrorDomain = "ZQCResManagerErrorDomain";
    // changeStyle's failures: the bundle is the current one, there is no such
    // bundle, a change is already under way.
    static constexpr int64_t kSameBundleError = 1;
    static constexpr int64_t kNoSuchBundleError = 2;
    static constexpr int64_t kChangingError = 3;
    // "resDownloadStatus" of the download progress.
    static constexpr int64_t kDownloading = 2;
    static constexpr int64_t kDownloadFinished = 3;

    using StyleCompletion = std::function<void(bool succeeded, const std::optional<base::Error>& error)>;

    const std::string& bundleName() const { return bundleName_; }
    // Makes `name` the current skin and announces it.
    void switchToBundle(std::string name);
    // Switches to a known bundle; the completion hears at once of a failure,
    // and after the listeners and the notification of a switch.
    void changeStyle(const std::string& bundleName, StyleCompletion completion);

    // Listeners of skin changes, each once.
    void addDelegate(const std::shared_ptr<ZQCResManagerDelegate>& delegate);
    void removeDelegate(const ZQCResManagerDelegate* delegate);

    // The night bundle ships with the application.
    bool isNightResourceDownloaded() const { return true; }
    // Nothing to fetch: the finished progress is posted on the next turn.
    void nightResStartDownloaded();

    // Back to the day skin, without any skin's installed colours or listeners.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCResManager>;
    ZQCResManager() = default;

    std::string bundleName_ = kDefaultBundleName;
    std::vector<std::weak_ptr<ZQCResManagerDelegate>> delegates_;
    bool changing_ = false;
};
