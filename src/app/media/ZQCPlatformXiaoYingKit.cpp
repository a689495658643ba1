/*
 * Finds a clip's video address by fetching its page as JSON and reading source_url. A request
 * waits in waiting_ until the responder reports its end; onPageAnswered then takes it out, checks
 * the answer and tells the delegate. Failures of any kind reach the delegate as one result without
 * an address. Starting and logging in report failure straight away.
 */
#include "app/media/ZQCPlatformXiaoYingKit.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"

#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Url.h"

namespace {

// A clip's page answers at most this much.
constexpr size_t kLargestPage = 64 * 1024;

// An http or https address with a host: "http:" alone or "http:/path"
// names no server to fetch from.
bool isWebAddress(const base::Url& url) {
    const auto scheme = url.scheme();
    return (scheme == "http" || scheme == "https") && !url.host().empty();
}

// The code follows from the address: 0 when there is one, -1 when there is none. A delegate that
// is gone is skipped.
void tell(const std::weak_ptr<XiaoYingSourceURLDelegate>& delegate, const std::optional<std::string>& source) {
    if (auto listener = delegate.lock())
        listener->requestSourceURLResult(source ? 0 : -1, source);
}

} // namespace

std::shared_ptr<ZQCPlatformXiaoYingKit> ZQCPlatformXiaoYingKit::create() {
    std::shared_ptr<ZQCPlatformXiaoYingKit> kit(new ZQCPlatformXiaoYingKit);
    // The kit keeps the responder and the responder keeps this callback, so a strong capture would
    // form a cycle and the kit would not be freed. Reports on requests that have not ended are
    // passed over.
    kit->responder_ = MXPRequestResponder::create([weak = base::weakFrom(*kit)](const auto& request) {
        auto self = weak.lock();
        if (self && request->hasEnded())
            self->onPageAnswered(request);
    });
    return kit;
}

ZQCPlatformXiaoYingKit::~ZQCPlatformXiaoYingKit() = default;

void ZQCPlatformXiaoYingKit::start(const std::string&, std::function<void(bool)> done) {
    if (done)
        done(false);
}

void ZQCPlatformXiaoYingKit::loginXiaoYingUser(int32_t, const std::string&, const std::string&, const std::string&,
                                               const std::optional<std::string>&, int32_t,
                                               std::function<void(int32_t)> block) {
    if (block)
        block(-1);
}

void ZQCPlatformXiaoYingKit::requestVideoSourceURLFromPageURL(const std::string& pageURL,
                                                              std::weak_ptr<XiaoYingSourceURLDelegate> delegate) {
    const auto page = base::Url::parse(pageURL);
    std::shared_ptr<MXPHttpRequest> request;
    if (page && isWebAddress(*page))
        request =
            responder_->GET(page->absoluteString(), base::Dictionary::create({{"Accept", "application/json"}}), {});
    // There is no request when the address does not parse, is not a web address, or GET returned
    // none. The failure goes through the main run loop, so the delegate is not called from inside
    // this method.
    if (!request) {
        base::RunLoop::main().dispatch([delegate] { tell(delegate, std::nullopt); });
        return;
    }
    // The page's address is kept with the request because a relative source_url is resolved
    // against it later.
    waiting_[request.get()] = {request, page->absoluteString(), std::move(delegate)};
}

void ZQCPlatformXiaoYingKit::onPageAnswered(const std::shared_ptr<MXPHttpRequest>& request) {
    auto found = waiting_.find(request.get());
    if (found == waiting_.end())
        return;
    // The entry is moved out and erased before the delegate is told, so a delegate that asks for
    // another page from its callback can change waiting_ freely.
    const auto waiting = std::move(found->second);
    waiting_.erase(found);
    std::optional<std::string> source;
    const auto& response = request->response();
    // Only status 200 counts, and the size limit is inclusive: a body of 65,536 bytes is read, one
    // of 65,537 is not.
    if (request->state() == MXPHttpRequest::kSucceeded && response && response->head.statusCode == 200 &&
        response->body.size() <= kLargestPage)
        source = sourceURLOfPage(waiting.pageURL, std::string(response->body.begin(), response->body.end()));
    tell(waiting.delegate, source);
}

std::optional<std::string> ZQCPlatformXiaoYingKit::sourceURLOfPage(const std::string& pageURL,
                                                                   const std::string& body) {
    const auto page = base::Url::parse(pageURL);
    const auto parsed = base::Json::parse(body);
    const auto fields = parsed.dictionary();
    // A body that is not JSON, or whose top level is not a dictionary, ends here without an
    // address.
    if (!page || !fields)
        return std::nullopt;
    const auto value = fields->get("source_url");
    const auto* text = value.string();
    if (!text || text->empty())
        return std::nullopt;
    // A relative value takes scheme and host from the page, so "/m/2.mp4" becomes that path on the
    // page's own host. An absolute value may bring another scheme, which is why the result is
    // checked again.
    const auto source = page->resolved(*text);
    if (!source || !isWebAddress(*source))
        return std::nullopt;
    return source->absoluteString();
}
