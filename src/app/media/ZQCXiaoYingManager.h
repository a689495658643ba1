#pragma once

#include "app/media/ZQCXiaoYingKit.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class MXPCache;
class ZQCBaseModel;
class ZQCXiaoYingItem;
namespace base {
class ObserverToken;
}

// The one bridge to the video kit: the server switches for writing and
// showing short videos, starting the kit and logging the current user into
// it, opening its camera for a composer, the post-content tag of a clip, one
// video draft per forum, and the network check before playback. Main thread
// only.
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

    bool canSendXiaoYing() const { return enableXiaoYingWrite_; }
    bool canShowXiaoYing() const { return enableXiaoYingShow_; }

    // The kit the bridge drives; the platform's has none until one is set.
    void setKit(std::shared_ptr<ZQCXiaoYingKit> kit);

    // `block` gets 0 once the user is logged into the kit, -1 when it cannot
    // be; a later call replaces a waiting block. Nothing for no block.
    void setupXiaoYing(std::function<void(int32_t result)> block);
    void loginXiaoYing(const std::string& userId);
    void loadXiaoYing(const std::shared_ptr<XiaoYingShareDelegate>& composer,
                      const std::shared_ptr<ui::ViewController>& cameraViewController);

    static std::optional<std::string> contentWithItem(const std::shared_ptr<ZQCXiaoYingItem>& item);
    static std::optional<std::string> contentWithInfo(const std::optional<XiaoYingVideoShareInfo>& info,
                                                      const std::string& pid);

    bool saveDraft(const base::Value& draft, const std::string& forumId);
    base::Value loadDraftWithForumId(const std::string& forumId);
    bool deleteDraftWithForumId(const std::string& forumId);

    // A network to play over; otherwise the user is told there is none.
    bool goodNetwork() const;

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

    int64_t xiaoYingDuration_ = 0;
    bool enableXiaoYingWrite_ = false;
    bool enableXiaoYingShow_ = false;
    std::optional<std::string> oauthId_;
    bool login_ = false;
    bool hasInitXiaoYing_ = false;
    std::shared_ptr<ZQCBaseModel> accountModel_;
    std::unique_ptr<MXPCache> mxpCache_;
    std::function<void(int32_t)> completionBlock_;
    std::shared_ptr<ZQCXiaoYingKit> kit_ = std::make_shared<ZQCAbsentXiaoYingKit>();
    std::shared_ptr<base::ObserverToken> accountObserver_;
};
