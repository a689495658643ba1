#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCResManagerDelegate;

// The current skin bundle: "DefaultRes" is the day skin, "NightRes" the
// night skin, both part of the application's resources. The choice is kept
// across launches. A switch tells the listeners and then posts
// kZQCResSwitchNotification. Main thread.
class ZQCResManager : public MXPSingleton<ZQCResManager> {
public:
    static constexpr const char* kDefaultBundleName = "DefaultRes";
    static constexpr const char* kNightBundleName = "NightRes";
    static constexpr const char* kSwitchNotification = "kZQCResSwitchNotification";
    static constexpr const char* kErrorDomain = "ZQCResManagerErrorDomain";
    static constexpr const char* kDownloadProgressNotification = "kZQCResDownloadProgressNotification";
    // "resDownloadStatus" of the download progress.
    static constexpr int64_t kDownloading = 2;
    static constexpr int64_t kDownloadFinished = 3;
    static constexpr const char* kConfigNameSpace = "ZQCResManager";
    static constexpr const char* kCacheKey = "zqcResManagerCacheKey";
    // Why a switch was refused.
    enum SwitchError : int64_t { kSameBundle = 1, kNoSuchBundle = 2, kSwitching = 3 };
    using Completion = std::function<void(bool success, const std::optional<base::Error>& error)>;

    const std::string& bundleName() const;
    // Makes `name` the current skin and announces it at once (tests and the
    // download of a skin pack).
    void switchToBundle(std::string name);
    // Switches to a bundle the application has: refused (the completion hears
    // why, at once) while a switch runs, for the current bundle and for a
    // name without a bundle. Otherwise the choice is stored, every listener
    // hears it on the main queue, and then the notification is posted and the
    // completion told; the switch runs until then.
    void changeStyle(const std::string& name, Completion completion);
    bool isSwitching() const { return switching_; }
    // The night skin comes with the application.
    bool isNightResourceDownloaded() const { return true; }
    // Nothing to fetch: the finished progress is posted on the next turn.
    void nightResStartDownloaded();

    // Listeners are held weakly, each once.
    void addDelegate(const std::shared_ptr<ZQCResManagerDelegate>& delegate);
    void removeDelegate(const ZQCResManagerDelegate* delegate);

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCResManager>;
    ZQCResManager() = default;

    static bool hasBundle(const std::string& name);
    void finishSwitch(Completion completion);

    // Read from the stored choice on first use.
    mutable std::optional<std::string> bundleName_;
    bool switching_ = false;
    std::vector<std::weak_ptr<ZQCResManagerDelegate>> delegates_;
};
