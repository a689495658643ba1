#pragma once

#include "app/media/ZQCXiaoYingKit.h"

#include "platform/base/SharedRoot.h"

#include <map>
#include <memory>
#include <string>

class MXPHttpRequest;
class MXPRequestResponder;

// The kit as this platform has it. There is no camera or editor, so it
// never starts and the bridge tells composers the kit is unavailable. A
// clip's page address it resolves as the kit's player does, over HTTP: the
// page answers a JSON object whose "source_url" is the video's address
// (absolute, or relative to the page; http or https only).
class ZQCPlatformXiaoYingKit final : public ZQCXiaoYingKit, public base::SharedRoot {
public:
    static std::shared_ptr<ZQCPlatformXiaoYingKit> create();
    ~ZQCPlatformXiaoYingKit() override;

    void start(const std::string& channel, std::function<void(bool started)> done) override;
    void loginXiaoYingUser(int32_t userSource, const std::string& uid, const std::string& token,
                           const std::string& nickname, const std::optional<std::string>& avatar, int32_t gender,
                           std::function<void(int32_t result)> block) override;
    void setShareDelegate(std::weak_ptr<XiaoYingShareDelegate>) override {}
    void loadCamera(const std::shared_ptr<ui::ViewController>&, int32_t) override {}
    void requestVideoSourceURLFromPageURL(const std::string& pageURL,
                                          std::weak_ptr<XiaoYingSourceURLDelegate> delegate) override;

    // The video's address in a page's answer, an absolute http or https
    // address with a host; nothing for anything else.
    static std::optional<std::string> sourceURLOfPage(const std::string& pageURL, const std::string& body);

private:
    ZQCPlatformXiaoYingKit() = default;
    void onPageAnswered(const std::shared_ptr<MXPHttpRequest>& request);

    struct Waiting {
        std::shared_ptr<MXPHttpRequest> request;
        std::string pageURL;
        std::weak_ptr<XiaoYingSourceURLDelegate> delegate;
    };

    std::shared_ptr<MXPRequestResponder> responder_;
    std::map<const MXPHttpRequest*, Waiting> waiting_;
};
