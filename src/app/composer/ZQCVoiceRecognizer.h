#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Notification;
class Timer;
} // namespace base

namespace net {
class HttpClient;
struct HttpRequest;
struct HttpResponseHead;
} // namespace net

class ZQCVoiceRecognizer;

// Hears the outcome of a recognition.
class ZQCVoiceRecognizerAPIDelegate {
public:
    virtual ~ZQCVoiceRecognizerAPIDelegate() = default;
    virtual void recognizerAPISuccessResult(ZQCVoiceRecognizer& recognizer, const std::string& text) = 0;
    virtual void recognizerAPIFail(ZQCVoiceRecognizer& recognizer, const std::string& text) = 0;
};

// Turns a voice clip into text through the outside speech service: a
// client-credentials token (kept in the credential store for at most ten
// days, or the lifetime the service announces when that is shorter), then
// the clip's upload. The service's addresses, key and secret are settings
// and never logged. Each exchange times out as forum calls do; a token the
// service refuses is dropped and a new one asked for once. Main thread.
class ZQCVoiceRecognizer : public MXPSingleton<ZQCVoiceRecognizer> {
public:
    // Settings (ZQCServerConfig).
    static constexpr const char* kTokenServerKey = "speechTokenServer";
    static constexpr const char* kRecognitionServerKey = "speechRecognitionServer";
    static constexpr const char* kApiKeyKey = "speechApiKey";
    static constexpr const char* kSecretKey = "speechSecretKey";
    // "err_no" values of the service that mean a refused token, comma
    // separated; HTTP 401 and 403 mean the same.
    static constexpr const char* kTokenErrorsKey = "speechTokenErrors";
    // The credential store's item and its keys.
    static constexpr const char* kStorage = "com.nuvex.zequa.ZQCVoiceRecognizerAPI";
    static constexpr const char* kOutDateKey = "com.nuvex.zequa.ZQCVoiceRecognizerAPIAccessTokenOutDate";
    static constexpr const char* kTokenKey = "com.nuvex.zequa.ZQCVoiceRecognizerAPIAccessTokenKey";
    static constexpr const char* kLifetimeKey = "com.nuvex.zequa.ZQCVoiceRecognizerAPIAccessTokenLifetime";
    static constexpr double kTokenLifetime = 864000;
    // As a forum call's.
    static constexpr double kTimeout = 20;
    static constexpr uint32_t kTokenRequest = 1000;
    static constexpr uint32_t kRecognitionRequest = 1001;
    static constexpr const char* kFailText = "出错啦!请再试试";
    static constexpr const char* kNoContentText = "语音无内容";

    ~ZQCVoiceRecognizer();

    std::shared_ptr<ZQCVoiceRecognizerAPIDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCVoiceRecognizerAPIDelegate> delegate) { delegate_ = std::move(delegate); }

    void recognizerVoiceData(const base::Data& data);
    // Drops both answers and the running exchange; the clip stays.
    void cancel();
    std::optional<std::string> accessToken();
    // `lifetime`: what the service announced, when it did.
    void setAccessToken(const std::string& token, std::optional<double> lifetime = std::nullopt);
    uint32_t currentType() const { return currentType_; }
    bool isRunning() const { return handle_ != 0; }

    // Forgets the clip, the exchange and the listener, and uses a fresh client.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCVoiceRecognizer>;
    ZQCVoiceRecognizer();

    void reachabilityChanged(const base::Notification& notification);
    void beginGrant();
    void uploadVoiceData();
    void start(uint32_t type, net::HttpRequest request);
    void receivedHead(uint64_t generation, const net::HttpResponseHead& head);
    void finished(uint64_t generation, const base::Data& body);
    void handleAccessToken(const base::Data& body);
    void handleRecognizeData(const base::Data& body);
    // A refused token: drop it and ask for a new one, once per clip.
    bool retryAfterRefusedToken();
    void notifyNetError();
    void notifySuccess(const std::string& text);
    net::HttpClient& client();

    std::weak_ptr<ZQCVoiceRecognizerAPIDelegate> delegate_;
    std::unique_ptr<net::HttpClient> client_;
    uint64_t handle_ = 0;
    // Tells a stale exchange's events from the running one's.
    uint64_t generation_ = 0;
    std::shared_ptr<base::Timer> timeout_;
    base::Data uploadVoiceData_;
    uint32_t currentType_ = 0;
    bool regranted_ = false;
    bool refusedStatus_ = false;
    std::shared_ptr<void> observerOwner_;
};
