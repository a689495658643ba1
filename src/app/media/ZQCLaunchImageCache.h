#pragma once

#include "platform/base/SharedRoot.h"

#include <memory>
#include <string>

class MXPHttpRequest;
class MXPRequestResponder;
class ZQCSyncSettings;

// Downloads the launch advert picture the settings sync names into the
// launch cache, then tells the settings holder it is done with it. Main
// thread only.
class ZQCLaunchImageCache : public base::SharedRoot {
public:
    // The cache namespace the pictures are kept in, by address.
    static constexpr const char* kCacheNameSpace = "launch";

    // The holder is not retained; times are seconds since 1970.
    static std::shared_ptr<ZQCLaunchImageCache> initWithUrl(std::string url, std::weak_ptr<ZQCSyncSettings> delegate,
                                                            double startTime, double endTime, double duration);

    // With an address, marks the advert as not downloaded in the holder's
    // local flags and starts the download; without one the holder is told
    // at once.
    void startDownloadADImage();

    const std::string& url() const { return url_; }
    double startTime() const { return startTime_; }
    double endTime() const { return endTime_; }
    double duration() const { return duration_; }

private:
    ZQCLaunchImageCache() = default;
    void handleRequest(const std::shared_ptr<MXPHttpRequest>& request);
    void finish();

    std::string url_;
    std::weak_ptr<ZQCSyncSettings> delegate_;
    double startTime_ = 0;
    double endTime_ = 0;
    double duration_ = 0;
    std::shared_ptr<MXPRequestResponder> responder_;
    std::shared_ptr<MXPHttpRequest> request_;
};
