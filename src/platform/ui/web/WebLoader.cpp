/*
 * Holds the process-wide loader and the helpers that read replies and build errors in the
 * platform's URL domain. Until a host calls setShared(), and again after it passes null, the
 * shared loader is one that fails each request.
 */
#include "platform/ui/web/WebLoader.h"

#include "platform/base/RunLoop.h"
#include "platform/base/StringUtils.h"

#include <mutex>

namespace ui {

namespace {

// Answers every load with an unsupported-URL error.
class NoWebLoader final : public WebLoader {
public:
    Handle load(const WebRequest& request, Completion completion) override {
        // Handles start at 1, as WebView takes 0 to mean there is nothing to cancel.
        Handle handle = ++next_;
        // Posted rather than called here, so that load() does not run the completion before it
        // returns the handle.
        base::RunLoop::main().post([completion = std::move(completion), url = request.url] {
            completion(urlError(kUnsupportedUrl, "no loader for " + url));
        });
        return handle;
    }
    void cancel(Handle) override {}

private:
    Handle next_ = 0;
};

std::mutex sharedMutex;

std::shared_ptr<WebLoader>& sharedLoader() {
    static std::shared_ptr<WebLoader> loader = std::make_shared<NoWebLoader>();
    return loader;
}

} // namespace

std::optional<std::string> WebResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (base::caseInsensitiveCompare(key, name) == 0)
            return value;
    }
    return std::nullopt;
}

// A 302 without a Location header is no redirect: WebView shows it as a page, and can read
// Location unchecked when this is true.
bool WebResponse::isRedirect() const {
    switch (statusCode) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
        return header("Location").has_value();
    default:
        return false;
    }
}

base::Error WebLoader::urlError(UrlErrorCode code, std::string message) {
    return base::Error(kUrlErrorDomain, code,
                       base::Dictionary::create({{base::Error::kLocalizedDescriptionKey, std::move(message)}}));
}

// The lock covers the pointer only; the returned reference keeps the loader alive after a later
// setShared().
std::shared_ptr<WebLoader> WebLoader::shared() {
    std::lock_guard lock(sharedMutex);
    return sharedLoader();
}

void WebLoader::setShared(std::shared_ptr<WebLoader> loader) {
    std::lock_guard lock(sharedMutex);
    sharedLoader() = loader ? std::move(loader) : std::make_shared<NoWebLoader>();
}

} // namespace ui
