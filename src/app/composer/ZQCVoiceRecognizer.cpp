/*
 * Turns one voice clip at a time into text over HTTP and reports to a weakly held listener. A clip
 * goes from recognizerVoiceData() straight to the upload when a stored token is still good, else
 * through a grant whose answer is saved and leads to the same upload. Both requests pass through
 * start(), which cancels what ran before, and currentType_ tells the shared callbacks which answer
 * they hold. generation_ goes up with each cancel(), so a callback holding an older number does
 * nothing. The clip stays in uploadVoiceData_ because a refused token sends it a second time.
 */
#include "app/composer/ZQCVoiceRecognizer.h"

#include "app/database/NSStringUtilsDevice.h"
#include "app/database/ZQCSecretStore.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/utils/NSStringUtils.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionString.h"

#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Timer.h"
#include "platform/base/Url.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

constexpr int kFirstFailingStatus = 400;

std::string setting(const char* key) {
    return ZQCServerConfig::string(key).value_or("");
}

std::string query(std::string_view text) {
    return base::Url::percentEncode(text);
}

double now() {
    return base::Clock::current().unixTime();
}

// The number at "err_no", given as a number or as text.
std::optional<int64_t> errorNumberOf(const std::shared_ptr<base::Dictionary>& answer) {
    const auto value = answer->get("err_no");
    if (value.isInt() || value.isDouble())
        return value.int64Value();
    if (const auto* text = value.string()) {
        // strtoll reads empty text as 0, which handleRecognizeData() can take as success, so empty
        // text counts as no number.
        if (text->empty())
            return std::nullopt;
        char* end = nullptr;
        const long long number = std::strtoll(text->c_str(), &end, 10);
        // The whole text must be a number: "3301" gives 3301, while "33x" stops at the x and gives
        // nothing.
        if (end && *end == '\0')
            return number;
    }
    return std::nullopt;
}

// Compares as text, so the setting must hold plain decimals without spaces: in "110, 111" the
// second item is " 111" and does not match 111. An empty setting matches nothing.
bool isTokenError(int64_t number) {
    std::stringstream list(setting(ZQCVoiceRecognizer::kTokenErrorsKey));
    std::string item;
    while (std::getline(list, item, ','))
        if (!item.empty() && item == std::to_string(number))
            return true;
    return false;
}

} // namespace

ZQCVoiceRecognizer::ZQCVoiceRecognizer() : observerOwner_(std::make_shared<int>(0)) {
    base::NotificationCenter::defaultCenter().addObserverSafely(
        observerOwner_, net::kReachabilityChangedNotification, nullptr,
        [this](const base::Notification& notification) { reachabilityChanged(notification); });
}

ZQCVoiceRecognizer::~ZQCVoiceRecognizer() {
    observerOwner_.reset();
    cancel();
}

net::HttpClient& ZQCVoiceRecognizer::client() {
    if (!client_) {
        net::HttpClient::Options options;
        // The service's addresses are settings; one written with "http://"
        // allows plain http, as a forum server setting does.
        options.allowsPlainHttp =
            setting(kTokenServerKey).starts_with("http://") || setting(kRecognitionServerKey).starts_with("http://");
        client_ = std::make_unique<net::HttpClient>(options);
    }
    return *client_;
}

void ZQCVoiceRecognizer::resetForTesting() {
    // Must come before client_.reset(): without a client, cancel() skips silencing the running
    // transfer.
    cancel();
    delegate_.reset();
    uploadVoiceData_.clear();
    currentType_ = 0;
    client_.reset();
}

void ZQCVoiceRecognizer::recognizerVoiceData(const base::Data& data) {
    if (data.empty())
        return;
    uploadVoiceData_ = data;
    cancel();
    // Each clip starts with its one regrant unspent.
    regranted_ = false;
    if (!ZQCReachabilityService::sharedInstance()->isReachable()) {
        notifyNetError();
        return;
    }
    if (accessToken())
        uploadVoiceData();
    else
        beginGrant();
}

void ZQCVoiceRecognizer::cancel() {
    // Raised first, even when nothing runs: an exchange started under 5 finds 6 here, and its late
    // events are ignored.
    ++generation_;
    if (timeout_)
        timeout_->invalidate();
    timeout_.reset();
    if (handle_ && client_)
        client_->cancelSilently(handle_);
    handle_ = 0;
}

// A token counts up to and including its lifetime, the smaller of ten days and the announced one.
// Stored at 1000 with 3600 announced, it is returned until 4600; past that the stored item is
// removed and the caller has to ask for a grant.
std::optional<std::string> ZQCVoiceRecognizer::accessToken() {
    const auto stored = ZQCSecretStore::load(kStorage);
    const auto moment = MXPExtension::stringAtPath(stored, kOutDateKey);
    if (!moment)
        return std::nullopt;
    double lifetime = kTokenLifetime;
    if (const auto announced = MXPExtension::stringAtPath(stored, kLifetimeKey))
        lifetime = std::min(lifetime, base::doubleValue(*announced));
    if (now() - base::doubleValue(*moment) <= lifetime)
        return MXPExtension::stringAtPath(stored, kTokenKey);
    ZQCSecretStore::remove(kStorage);
    return std::nullopt;
}

void ZQCVoiceRecognizer::setAccessToken(const std::string& token, std::optional<double> lifetime) {
    char moment[64];
    std::snprintf(moment, sizeof moment, "%.6f", now());
    auto secrets = base::Dictionary::create({{kOutDateKey, std::string(moment)}, {kTokenKey, token}});
    // Without a positive announced lifetime no entry is written, and accessToken() falls back to
    // kTokenLifetime.
    if (lifetime && *lifetime > 0)
        secrets->set(kLifetimeKey, std::to_string(*lifetime));
    ZQCSecretStore::save(kStorage, *secrets);
}

void ZQCVoiceRecognizer::beginGrant() {
    net::HttpRequest request;
    request.url = setting(kTokenServerKey) +
                  "/oauth/2.0/token?grant_type=client_credentials&client_id=" + query(setting(kApiKeyKey)) +
                  "&client_secret=" + query(setting(kSecretKey));
    start(kTokenRequest, std::move(request));
}

void ZQCVoiceRecognizer::uploadVoiceData() {
    const auto token = accessToken();
    if (!token || uploadVoiceData_.empty())
        return;
    auto cuid = NSStringUtils::md5(NSStringUtils::uniqueId());
    if (!cuid || cuid->empty())
        cuid = "zequa_app";
    net::HttpRequest request;
    request.method = "POST";
    request.url =
        setting(kRecognitionServerKey) + "/server_api?lan=zh&cuid=" + query(*cuid) + "&token=" + query(*token);
    request.bodyFormat = net::HttpRequest::BodyFormat::Raw;
    // Nothing here checks the clip's format, so the caller must supply AMR recorded at 8000 Hz.
    request.rawContentType = "audio/amr;rate=8000";
    request.rawBody = uploadVoiceData_;
    start(kRecognitionRequest, std::move(request));
}

void ZQCVoiceRecognizer::start(uint32_t type, net::HttpRequest request) {
    // Comes before the generation is read below: cancel() raises it, and callbacks holding the
    // earlier number would be ignored as stale.
    cancel();
    currentType_ = type;
    refusedStatus_ = false;
    request.timeout = kTimeout;
    request.overallTimeout = kTimeout;
    const uint64_t generation = generation_;
    net::HttpClient::Events events;
    events.receivedHeaders = [this, generation](const net::HttpResponseHead& head) {
        receivedHead(generation, head);
    };
    events.finished = [this, generation](net::HttpResponse response) {
        finished(generation, response.body);
    };
    events.failed = [this, generation](base::Error) {
        if (generation != generation_)
            return;
        // Ends the exchange before the listener hears of it, so a new clip handed in from the
        // callback is not cancelled afterwards.
        cancel();
        notifyNetError();
    };
    // The same bound on the main loop, so a stalled exchange ends even when
    // the transfer never reports.
    timeout_ = base::RunLoop::main().performAfter(kTimeout, [this, generation] {
        if (generation != generation_)
            return;
        cancel();
        notifyNetError();
    });
    handle_ = client().start(std::move(request), std::move(events));
}

void ZQCVoiceRecognizer::receivedHead(uint64_t generation, const net::HttpResponseHead& head) {
    if (generation != generation_)
        return;
    // A refused token shows as 401 or 403 on the recognition request.
    refusedStatus_ = currentType_ == kRecognitionRequest && (head.statusCode == 401 || head.statusCode == 403);
    if (head.statusCode < kFirstFailingStatus)
        return;
    // The body of a failing answer is not awaited. A retry starts its own exchange, so this one
    // has to be cancelled first.
    cancel();
    if (refusedStatus_ && retryAfterRefusedToken())
        return;
    notifyNetError();
}

void ZQCVoiceRecognizer::finished(uint64_t generation, const base::Data& body) {
    if (generation != generation_)
        return;
    if (timeout_)
        timeout_->invalidate();
    timeout_.reset();
    // Cleared before the handlers run, as they may start the next exchange and store its handle
    // here.
    handle_ = 0;
    if (currentType_ == kTokenRequest)
        handleAccessToken(body);
    else
        handleRecognizeData(body);
}

void ZQCVoiceRecognizer::handleAccessToken(const base::Data& body) {
    const auto answer = base::Json::parse(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    const auto fields = answer.dictionary();
    const auto token = fields ? MXPExtension::stringAtPath(fields, "access_token") : std::nullopt;
    if (!token || token->empty()) {
        notifyNetError();
        return;
    }
    std::optional<double> lifetime;
    const auto expires = fields->get("expires_in");
    // A lifetime given as text is ignored, which leaves the ten-day limit alone.
    if (expires.isInt() || expires.isDouble())
        lifetime = expires.doubleValue();
    setAccessToken(*token, lifetime);
    uploadVoiceData();
}

// An answer without a readable err_no fails. With 0 and a result array, the first entry is the
// text; an empty array, an entry that is not text or a blank one gives kNoContentText, still as a
// success.
void ZQCVoiceRecognizer::handleRecognizeData(const base::Data& body) {
    const auto answer = base::Json::parse(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    const auto fields = answer.dictionary();
    const auto number = fields ? errorNumberOf(fields) : std::nullopt;
    if (!number) {
        notifyNetError();
        return;
    }
    const auto resultValue = fields->get("result");
    const auto result = resultValue.array();
    if (*number == 0 && result) {
        const auto first = result->count() > 0 ? (*result)[0] : base::Value();
        const auto* text = first.string();
        // Trimmed only for the test; the listener gets the text as it came.
        if (text && !MXPExtension::trimWhitespace(*text).empty())
            notifySuccess(*text);
        else
            notifySuccess(kNoContentText);
        return;
    }
    if (*number == 3004) {
        notifySuccess(kNoContentText);
        return;
    }
    if (isTokenError(*number) && retryAfterRefusedToken())
        return;
    notifyNetError();
}

// The stored token goes even when the retry is spent, so the next clip does not reuse it. A clip
// that starts without a token makes at most four exchanges: grant, upload, grant, upload.
bool ZQCVoiceRecognizer::retryAfterRefusedToken() {
    ZQCSecretStore::remove(kStorage);
    if (regranted_)
        return false;
    regranted_ = true;
    beginGrant();
    return true;
}

void ZQCVoiceRecognizer::reachabilityChanged(const base::Notification& notification) {
    // The notifier's own status: the shared service may hear the change
    // after this listener.
    const auto notifier = notification.objectAs<net::Reachability>();
    const bool reachable = notifier ? notifier->currentStatus() != net::NetworkStatus::NotReachable
                                    : ZQCReachabilityService::sharedInstance()->isReachable();
    if (reachable)
        return;
    cancel();
    notifyNetError();
}

void ZQCVoiceRecognizer::notifyNetError() {
    if (auto listener = delegate_.lock())
        listener->recognizerAPIFail(*this, kFailText);
}

void ZQCVoiceRecognizer::notifySuccess(const std::string& text) {
    if (auto listener = delegate_.lock())
        listener->recognizerAPISuccessResult(*this, text);
}
