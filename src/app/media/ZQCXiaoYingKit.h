#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

// What the video kit reports of a recorded and published clip.
struct XiaoYingVideoShareInfo {
    std::optional<std::string> videoPageURL;
    std::optional<std::string> swfURL;
    // The clip's cover picture.
    std::optional<std::string> videoThumbnailURL;
    int32_t videoWidth = 0;
    int32_t videoHeight = 0;
    uint32_t videoDuration = 0;
};

// The composer that receives the kit's result; held weakly.
class XiaoYingShareDelegate {
public:
    virtual ~XiaoYingShareDelegate() = default;
    // result 0: published.
    virtual void videoShareResult(int32_t result, const XiaoYingVideoShareInfo& info) = 0;
};

// Told the playable address of a clip's page; held weakly.
class XiaoYingSourceURLDelegate {
public:
    virtual ~XiaoYingSourceURLDelegate() = default;
    // result 0 with the address when resolved; anything else failed.
    virtual void requestSourceURLResult(int32_t result, const std::optional<std::string>& sourceURL) = 0;
};

// The video recording and editing kit of another firm, as the bridge and the
// pages call it. Its login is the kit's own contract: it takes the converted user id as
// both id and token, so it proves nothing about the user.
class ZQCXiaoYingKit {
public:
    virtual ~ZQCXiaoYingKit() = default;
    // Starts the kit under the program's channel name; `done` once.
    virtual void start(const std::string& channel, std::function<void(bool started)> done) = 0;
    // `block` once with 0 when logged in.
    virtual void loginXiaoYingUser(int32_t userSource, const std::string& uid, const std::string& token,
                                   const std::string& nickname, const std::optional<std::string>& avatar,
                                   int32_t gender, std::function<void(int32_t result)> block) = 0;
    virtual void setShareDelegate(std::weak_ptr<XiaoYingShareDelegate> delegate) = 0;
    // Shows the kit's camera and editor over `controller`.
    virtual void loadCamera(const std::shared_ptr<ui::ViewController>& controller, int32_t todoType) = 0;
    // Resolves a clip's page address into the address of its video; the
    // delegate hears once, on a later turn of the main loop.
    virtual void requestVideoSourceURLFromPageURL(const std::string& pageURL,
                                                  std::weak_ptr<XiaoYingSourceURLDelegate> delegate) = 0;
    // A usage event of the program's (such as a published video reply) for
    // the kit's own records; a kit that keeps none ignores it.
    virtual void reportEvent(const std::string& /*event*/, const std::map<std::string, std::string>& /*data*/) {}
};
