#pragma once

#include "paqi/service/PAQIHTTPClient.h"

#include "platform/base/Error.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Singleton.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Signed form posts and uploads to the passport service, tried again on the
// online service's other addresses, with the answers sorted into success
// ("errno" 0, 110000 or 140001) and errors whose domain is the text for the
// user.
//
// A retry moves only the connection to another address: the URL, its Host
// field and the TLS name check stay the service's host.
class PAQIHTTPService final : public base::SharedRoot, private base::Singleton<PAQIHTTPService> {
public:
    using Success = std::function<void(std::shared_ptr<base::Dictionary> answer)>;
    using DataSuccess = std::function<void(base::Data body)>;
    using Failure = std::function<void(base::Error error)>;

    static constexpr int kDefaultRetries = 3;
    static constexpr int64_t kNoErrnoCode = -700;
    static constexpr int64_t kNotJsonCode = -704;
    static constexpr int64_t kNetworkCode = -705;
    static constexpr const char* kUnknownText = "未知错误，请稍后重试";
    static constexpr const char* kServiceText = "服务异常，请稍后重试";
    static constexpr const char* kNetworkText = "网络异常，请检查网络后重试";
    static constexpr double kUploadTimeout = 20;
    static constexpr const char* kBoundary = "5YOCdOoiQx";

    static const std::shared_ptr<PAQIHTTPService>& sharedInstance() {
        return base::Singleton<PAQIHTTPService>::sharedInstance();
    }
    static void releaseInstance() { resetForTesting(); }

    PAQIHTTPClient& client() { return client_; }
    // The online service's addresses (settings); empty elsewhere.
    std::vector<std::string> ipArray();
    void setIpArray(std::vector<std::string> addresses);
    bool enableRetry() const;
    void setEnableRetry(bool enable);

    void postWithInterface(const std::string& interface, const std::shared_ptr<base::Dictionary>& params,
                           Success success, Failure failure);
    void postWithInterface(const std::string& interface, const std::shared_ptr<base::Dictionary>& params,
                           int retryingNumberOfTimes, Success success, Failure failure);
    void getWithInterface(const std::string& interface, const std::shared_ptr<base::Dictionary>& params,
                          DataSuccess success, Failure failure);
    void postFileWithInterface(const std::string& interface, const base::Data& fileData, const std::string& mimeType,
                               const std::shared_ptr<base::Dictionary>& params, Success success, Failure failure);
    void postFileWithURL(const std::string& url, const base::Data& fileData, const std::string& mimeType,
                         const std::shared_ptr<base::Dictionary>& params, int retryingNumberOfTimes, Success success,
                         Failure failure);
    std::optional<net::HttpRequest> requestForUploadFileWithURL(const std::string& url, const base::Data& fileData,
                                                                const std::string& mimeType,
                                                                const std::shared_ptr<base::Dictionary>& params,
                                                                int retryingNumberOfTimes);
    // The address the attempt with `retriedTime` retries left connects to:
    // none for the first attempt, without retries or addresses, or for a URL
    // without a host; else the address at that index (index 0 past the end).
    std::optional<std::string> connectAddressForURL(const std::string& url, int retriedTime);
    static std::string genSig(const base::Dictionary& params);
    // The multipart body of an upload: each parameter, then the file part.
    static base::Data multipartBody(const base::Dictionary& params, const base::Data& fileData,
                                    const std::string& mimeType);

    // An answer sorted: the answer itself, or the error it stands for.
    static std::variant<std::shared_ptr<base::Dictionary>, base::Error>
    classify(const std::shared_ptr<base::Dictionary>& answer);
    static bool isSuccessCode(int64_t code) { return code == 0 || code == 110000 || code == 140001; }

private:
    friend class base::Singleton<PAQIHTTPService>;
    static std::shared_ptr<PAQIHTTPService> makeSharedInstance() {
        return std::shared_ptr<PAQIHTTPService>(new PAQIHTTPService());
    }
    PAQIHTTPService() = default;

    void send(std::function<std::optional<net::HttpRequest>(int retries)> build, int retries, Success success,
              Failure failure);

    PAQIHTTPClient client_;
    std::mutex mutex_;
    std::optional<std::vector<std::string>> ipArray_;
    bool enableRetry_ = true;
};
