#pragma once

#include "app/media/ZQCXiaoYingKit.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class MXPCache;
class ZQCBaseModel;
class ZQCMoviePlayerViewController;
class ZQCXiaoYingItem;
namespace base {
class Notification;
class ObserverToken;
} // namespace base

// The one bridge to the video kit: the server switches for writing and
// showing short videos, starting the kit and logging the current user into
// it, opening its camera for a composer, the post-content tag of a clip, one
// video draft per forum, the network and system checks before playback, and
// the full-window player of a clip's video. Main thread only.
class ZQCXiaoYingManager : public MXPSingleton<ZQCXiaoYingManager>, public base::SharedRoot {
public:
    static constexpr const char* kChannelName = "zequa";
    static constexpr int32_t kUserSource = 16;
    static constexpr int32_t kCameraTask = 201;
    static constexpr const char* kDraftNameSpace = "ZQCXiaoYingManager";

    int64_t xiaoYingDuration() const { return xiaoYingDuration_; }
    void setXiaoYingDuration(int64_t seconds) { xiaoYingDuration_ = seconds; }
    bool enableXiaoYingWrite() const { return enableXiaoYingWrite_; }
    void setEnableXiaoYingWrite(bool enable) { enableXiaoYingWrite_ = enable; }
    bool enableXiaoYingShow() const { return enableXiaoYingShow_; }
    void setEnableXiaoYingShow(bool enable) { enableXiaoYingShow_ = enable; }

    static constexpr const char* kUnsupportedSystem =
        "亲爱的对不起～当前系统版本不支持小视频播放，请升级后再来体验哦！";

    // Never on iOS 6; otherwise the write switch.
    bool canSendXiaoYing() const;
    bool canShowXiaoYing() const { return enableXiaoYingShow_; }

    // The kit the bridge drives and the pages ask to resolve a clip's page;
    // the platform's own until another is set.
    void setKit(std::shared_ptr<ZQCXiaoYingKit> kit);
    const std::shared_ptr<ZQCXiaoYingKit>& kit() const { return kit_; }

    // `block` gets 0 once the user is logged into the kit, -1 when it cannot
    // be; a later call replaces a waiting block. Nothing for no block.
    void setupXiaoYing(std::function<void(int32_t result)> block);
    void loginXiaoYing(const std::string& userId);
    void loadXiaoYing(const std::shared_ptr<XiaoYingShareDelegate>& composer,
                      const std::shared_ptr<ui::ViewController>& cameraViewController);

    // Hands a usage event to the kit.
    void reportEvent(const std::string& event, const std::map<std::string, std::string>& data);

    static std::optional<std::string> contentWithItem(const std::shared_ptr<ZQCXiaoYingItem>& item);
    static std::optional<std::string> contentWithInfo(const std::optional<XiaoYingVideoShareInfo>& info,
                                                      const std::string& pid);

    bool saveDraft(const base::Value& draft, const std::string& forumId);
    base::Value loadDraftWithForumId(const std::string& forumId);
    bool deleteDraftWithForumId(const std::string& forumId);

    // A network to play over; otherwise the user is told there is none.
    bool goodNetwork() const;
    // On an iPad below iOS 7 the user is told clips do not play there, and
    // the answer is true: the caller plays nothing.
    static bool checkIPadIOS6();

    // Plays a video's address full-window, on top of the application window
    // (the screen only asks). One player at a time: a new one closes the one
    // before.
    void playWithUrl(const std::string& url, const std::shared_ptr<ui::ViewController>& viewController);
    // A player's end: the current one goes back to its start; it closes only
    // when the user closed it (reason 2), so a video that ended stays on
    // screen.
    void playFinished(const base::Notification& notification);
    const std::shared_ptr<ZQCMoviePlayerViewController>& playerViewController() const { return playerViewController_; }

    bool isLogin() const { return login_; }
    bool hasInitXiaoYing() const { return hasInitXiaoYing_; }
    const std::optional<std::string>& oauthId() const { return oauthId_; }

    void resetForTesting();

    // Out of line: the cache is only declared here.
    ~ZQCXiaoYingManager();

private:
    friend class MXPSingleton<ZQCXiaoYingManager>;
    ZQCXiaoYingManager();

    void startKit();
    void doLogin();
    void onTransformSuccess(const std::string& oauthId);
    void onTransformFail();
    void completionBlockSuccess();
    void completionBlockFail();
    void accountUpdate();
    MXPCache& loadCache();
    void closePlayer();

    int64_t xiaoYingDuration_ = 0;
    bool enableXiaoYingWrite_ = false;
    bool enableXiaoYingShow_ = false;
    std::optional<std::string> oauthId_;
    bool login_ = false;
    bool hasInitXiaoYing_ = false;
    std::shared_ptr<ZQCBaseModel> accountModel_;
    std::unique_ptr<MXPCache> mxpCache_;
    std::function<void(int32_t)> completionBlock_;
    std::shared_ptr<ZQCXiaoYingKit> kit_;
    std::shared_ptr<base::ObserverToken> accountObserver_;
    std::shared_ptr<ZQCMoviePlayerViewController> playerViewController_;
    std::shared_ptr<base::ObserverToken> playerObserver_;
};
