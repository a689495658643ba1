// The frame every native account call shares: one form request, signed,
// sent and answered on the main loop.

#include "paqi/service/PAQILoginService.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQITransport.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQIHTTPService.h"
#include "paqi/service/PAQISignedForm.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"

namespace {

// Builds the signed form and upload requests of the account calls and turns each outcome into one
// of two callbacks. A call signs its parameters, encodes them and hands the request to
// sendRequest(), which parses the reply and picks the block by errno. Replies pass through the
// service's own queue of waiting answers, which clearAllRequest() empties. Transport errors and
// unreadable bodies are reshaped into the same errno/errmsg dictionary the service sends, so
// onError handles one form. The certificate path and a few text helpers serve the calls built on
// top.
std::shared_ptr<base::Dictionary> transportFailure(const base::Error& error) {
    return base::Dictionary::create(
        {{"errno", std::to_string(error.code())}, {"errmsg", error.localizedDescription()}});
}

} // namespace

std::shared_ptr<PAQILoginService> PAQILoginService::create() {
    return std::shared_ptr<PAQILoginService>(new PAQILoginService());
}

// The default path is worked out on first use and then kept, so a path given to setCertPath() wins
// whether it is set before or after that first call.
std::string PAQILoginService::certPath() {
    if (!certPath_)
        certPath_ = PAQIUtils::defaultPAQIPath() + "/paqi/login_cert.cer";
    return *certPath_;
}

void PAQILoginService::setCertPath(std::string path) {
    certPath_ = std::move(path);
}

// Since an absent errno reads as 0, a JSON object without one counts as success in sendRequest().
int64_t PAQILoginService::errnoOf(const std::shared_ptr<base::Dictionary>& answer) {
    return PAQIDictionaryAddition::integerForKey(answer, "errno");
}

std::optional<std::string> PAQILoginService::clientId() {
    auto imei = PAQIMainManager::sharedManager()->imei();
    if (!imei)
        return std::nullopt;
    return PAQIStringAdditions::md5Encrypt(*imei);
}

std::string PAQILoginService::genSig(const base::Dictionary& params) {
    return PAQISignedForm::genSig(params);
}

base::Data PAQILoginService::encodeDictionary(const base::Dictionary& params) {
    std::string text = PAQISignedForm::formText(params);
    return base::Data(text.begin(), text.end());
}

// Cuts whatever follows the last closing brace: `{"a":1}xyz` has that brace at index 6, so the
// first 7 characters remain. Text ahead of the object stays, and nothing checks that the result
// parses. Input under two characters or without a closing brace gives nothing.
std::optional<std::string> PAQILoginService::trim4JSON(std::string_view text) {
    if (text.size() < 2)
        return std::nullopt;
    size_t brace = text.rfind('}');
    if (brace == std::string_view::npos)
        return std::nullopt;
    return std::string(text.substr(0, brace + 1));
}

// Takes the first unbroken run of digits: in "uid=123;45" it starts at 4 and ends at 7, giving
// "123". The result is text, so a long number cannot overflow and leading zeros survive. Without a
// digit the answer is "0", not an empty string.
std::string PAQILoginService::trim4Uid(std::string_view text) {
    size_t start = text.find_first_of("0123456789");
    if (start == std::string_view::npos)
        return "0";
    size_t end = text.find_first_not_of("0123456789", start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::optional<std::string> PAQILoginService::getVoiceAESKey() {
    return PAQISettings::string(PAQISettings::kVoiceKeyKey);
}

void PAQILoginService::deliver(std::function<void()> delivery) {
    waitingAnswers_.deliver(std::move(delivery));
}

// Only answers already waiting are dropped here; requests still under way are not cancelled by
// this call.
void PAQILoginService::clearAllRequest() {
    waitingAnswers_.clear();
}

void PAQILoginService::postRequestWithURL(const std::string& url, const std::shared_ptr<base::Dictionary>& params,
                                          AnswerBlock onCompletion, AnswerBlock onError) {
    sendForm(url, params, true, std::move(onCompletion), std::move(onError));
}

void PAQILoginService::postRequestWithURL(const std::string& url, const std::shared_ptr<base::Dictionary>& params,
                                          bool needSignature, AnswerBlock onCompletion, AnswerBlock onError) {
    sendForm(url, params, needSignature, std::move(onCompletion), std::move(onError));
}

// Both postRequestWithURL() overloads end here. Null parameters are treated as an empty form. A
// missing key is reported to onError before this call returns, while replies from the network come
// later through deliver(), so callers must be ready for either order.
void PAQILoginService::sendForm(const std::string& url, const std::shared_ptr<base::Dictionary>& params,
                                bool needSignature, AnswerBlock onCompletion, AnswerBlock onError) {
    auto copied = params ? params->copy() : base::Dictionary::create();
    if (needSignature) {
        copied = PAQISignedForm::sign(*copied, PAQIMainManager::sharedManager()->appkey());
        if (!copied) {
            // Unsigned calls are refused by the service; no key is a
            // configuration mistake the caller hears of as an error.
            PAQILoginService::answer(
                onError, base::Dictionary::create({{"errno", kNotJsonErrno}, {"errmsg", "paqi appkey未配置"}}));
            return;
        }
    }
    auto request = PAQITransport::request(url, "POST", kTimeout);
    request.bodyFormat = net::HttpRequest::BodyFormat::Raw;
    request.rawContentType = kContentType;
    // Encode only after signing: a parameter added or changed in between would no longer match the
    // signature.
    request.rawBody = encodeDictionary(*copied);
    sendRequest(std::move(request), false, std::move(onCompletion), std::move(onError));
}

void PAQILoginService::sendRequest(net::HttpRequest request, bool onlyZeroSucceeds, AnswerBlock onCompletion,
                                   AnswerBlock onError) {
    // The handler holds the service weakly, so a pending request does not keep it alive. If the
    // service is gone when the reply comes, neither block is called.
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    PAQITransport::send(std::move(request), [weak, onlyZeroSucceeds, onCompletion = std::move(onCompletion),
                                             onError = std::move(onError)](base::Result<net::HttpResponse> reply) {
        auto self = weak.lock();
        if (!self)
            return;
        // The queued closure uses only static helpers and its own captures, never the service, so
        // the queue does not hold its owner in a cycle.
        self->deliver([reply = std::move(reply), onlyZeroSucceeds, onCompletion, onError] {
            if (!reply.ok()) {
                PAQILoginService::answer(onError, transportFailure(reply.error()));
                return;
            }
            auto body = PAQIJSONUtility::objectFromJSONData(reply.value().body);
            auto answer = body.dictionary();
            if (!answer) {
                PAQILoginService::answer(
                    onError, base::Dictionary::create({{"errno", kNotJsonErrno}, {"errmsg", kUnknownText}}));
                return;
            }
            const int64_t code = errnoOf(answer);
            // With errno 110000, a form post reaches onCompletion but an upload, which passes
            // onlyZeroSucceeds, reaches onError.
            const bool succeeded = onlyZeroSucceeds ? code == 0 : isSuccessCode(code);
            PAQILoginService::answer(succeeded ? onCompletion : onError, answer);
        });
    });
}

void PAQILoginService::postFileWithURL(const std::string& url, const base::Data& fileData, const std::string& mimeType,
                                       const std::shared_ptr<base::Dictionary>& params, AnswerBlock onCompletion,
                                       AnswerBlock onError) {
    // The signature is computed from the parameters alone; the file's bytes are not given to
    // sign().
    auto signed_ =
        PAQISignedForm::sign(params ? *params : base::Dictionary(), PAQIMainManager::sharedManager()->appkey());
    if (!signed_) {
        PAQILoginService::answer(onError,
                                 base::Dictionary::create({{"errno", kNotJsonErrno}, {"errmsg", "paqi appkey未配置"}}));
        return;
    }
    auto request = PAQITransport::request(url, "POST", kUploadTimeout);
    request.headers.emplace_back("Accept-Encoding", "gzip");
    request.bodyFormat = net::HttpRequest::BodyFormat::Raw;
    // The boundary named here must equal the one multipartBody() writes between the parts, or the
    // receiver cannot split the body. That function belongs to PAQIHTTPService, which has its own
    // kBoundary, so change the two constants together.
    request.rawContentType = std::string("multipart/form-data; charset=utf-8; boundary=") + kBoundary;
    request.rawBody = PAQIHTTPService::multipartBody(*signed_, fileData, mimeType);
    // Uploads take "errno" 0 alone as success.
    sendRequest(std::move(request), true, std::move(onCompletion), std::move(onError));
}

// With the certificate already on disk, the block runs on the caller's thread before this returns;
// otherwise it runs later on the main loop. Callers must not rely on either order.
void PAQILoginService::certFilterOnCompletion(VoidBlock block) {
    const std::string path = certPath();
    if (PAQIEncryptionHelper::certExistedByFilePath(path)) {
        if (block)
            block();
        return;
    }
    // The path is copied and the service is not captured, so a later setCertPath() or the
    // service's end does not affect a fetch already queued. The inner lambda may take the block by
    // reference because dispatchSync() waits for it to finish.
    base::DispatchQueue::global()->async([path, block = std::move(block)] {
        PAQIEncryptionHelper::sharedInstance()->fetchLoginCert(path);
        // Refused once the main loop has ended: the process is stopping and
        // nothing waits for the certificate any more.
        (void)base::RunLoop::main().dispatchSync([&block] {
            if (block)
                block();
        });
    });
}
