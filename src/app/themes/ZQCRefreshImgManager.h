#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class MXPHttpRequest;
class MXPRequestResponder;

// Fetches the pull-to-refresh picture pack the settings sync names. Main
// thread only.
class ZQCRefreshImgManager : public MXPSingleton<ZQCRefreshImgManager> {
public:
    using MXPSingleton<ZQCRefreshImgManager>::sharedInstance;
    static constexpr const char* kNoNetworkText = "当前网络不可用，请检查你的网络设置";

    // Nothing without an address; offline, a toast says so; otherwise the
    // pack starts downloading (a download already running is replaced).
    void downloadRefreshImgWithRefreshImgURL(const std::optional<std::string>& url);

    // The folder of the downloaded pack, "ZQCRefreshImgs" in
    // "ZQCRefreshImgRoot" of the app home's Library, each made when missing;
    // the unpacked pack lies in its "unzip".
    static std::filesystem::path refreshImgPath();

    bool isDownloading() const { return request_ != nullptr; }
    // The address and bytes of the last pack that arrived whole.
    const std::optional<std::string>& packURL() const { return packURL_; }
    const std::optional<base::Data>& packData() const { return packData_; }

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCRefreshImgManager>;
    ZQCRefreshImgManager();

    void handleRequest(const std::shared_ptr<MXPHttpRequest>& request);

    std::shared_ptr<MXPRequestResponder> responder_;
    std::shared_ptr<MXPHttpRequest> request_;
    std::string requestURL_;
    std::optional<std::string> packURL_;
    std::optional<base::Data> packData_;
};
