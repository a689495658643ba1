/*
 * Drives page loads through one pending load at a time. navigate() asks the delegate, ends any
 * load under way and calls fetch(); the answer comes back to loaded(), which follows a redirect
 * with another fetch() or ends in finish() or fail(). Only finish() changes the page shown, the
 * history and the index, so a failed load leaves them as they were. Delegate calls can re-enter
 * the view, so pending_ and generation_ are checked again after some of them.
 */
#include "platform/ui/web/WebView.h"

#include "platform/base/RunLoop.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"

namespace ui {

namespace {

// The schemes a web view fetches itself; the rest belong to whoever set
// them in the page (the script bridge, the passport pages).
bool isFetched(std::string_view url) {
    // An address that does not parse counts as not fetched, so navigate() reports kCannotShowUrl
    // for it.
    auto parsed = base::Url::parse(url);
    if (!parsed)
        return false;
    std::string scheme = base::lowercase(parsed->scheme());
    return scheme == "http" || scheme == "https" || scheme == "about";
}

bool isBlank(std::string_view url) {
    return base::lowercase(url).starts_with("about:");
}

} // namespace

std::shared_ptr<WebView> WebView::create(const Rect& frame) {
    return std::shared_ptr<WebView>(new WebView(frame));
}

WebView::WebView(const Rect& frame) : View(frame), pageEngine_(std::make_shared<ScriptedPageEngine>()) {
}

WebView::~WebView() {
    // Cancels without telling the delegate, unlike stopLoading(). A zero handle means the loader
    // has nothing to cancel.
    if (pending_ && pending_->handle)
        loader().cancel(pending_->handle);
}

void WebView::setPageEngine(std::shared_ptr<PageEngine> engine) {
    pageEngine_ = engine ? std::move(engine) : std::make_shared<ScriptedPageEngine>();
}

WebLoader& WebView::loader() {
    // The shared loader is picked at first use and then kept, so a later WebLoader::setShared()
    // does not reach this view.
    if (!loader_)
        loader_ = WebLoader::shared();
    return *loader_;
}

std::optional<WebRequest> WebView::request() const {
    if (index_ < 0)
        return std::nullopt;
    return history_[static_cast<size_t>(index_)].request;
}

void WebView::loadRequest(const WebRequest& request) {
    navigate(Entry{request, std::nullopt}, WebViewNavigationType::Other, std::nullopt);
}

void WebView::loadHTMLString(std::string html, std::string baseUrl) {
    WebRequest request{baseUrl.empty() ? "about:blank" : std::move(baseUrl), {}};
    navigate(Entry{std::move(request), std::move(html)}, WebViewNavigationType::Other, std::nullopt);
}

void WebView::navigateFromPage(const WebRequest& request, WebViewNavigationType type) {
    navigate(Entry{request, std::nullopt}, type, std::nullopt);
}

bool WebView::shouldStart(const WebRequest& request, WebViewNavigationType type) {
    auto delegate = delegate_.lock();
    return !delegate || delegate->webViewShouldStartLoadWithRequest(*this, request, type);
}

void WebView::navigate(Entry entry, WebViewNavigationType type, std::optional<long> historyIndex) {
    // Keeps the view alive if a delegate call drops the last outside reference to it.
    auto protector = sharedView();
    // Both early returns come before stopLoading(), so a refused or unfetchable request leaves the
    // load under way untouched. A page given as a string passes whatever the scheme of its base
    // address.
    if (!shouldStart(entry.request, type))
        return;
    if (!entry.html && !isFetched(entry.request.url)) {
        report(base::Error(kWebKitErrorDomain, kCannotShowUrl), entry.request.url);
        return;
    }
    // The old load reports its cancellation before the new one reports its start.
    stopLoading();
    pending_ = Load{std::move(entry), historyIndex};
    if (auto delegate = delegate_.lock())
        delegate->webViewDidStartLoad(*this);
    fetch();
}

void WebView::fetch() {
    // The delegate may have stopped the load from webViewDidStartLoad().
    if (!pending_)
        return;
    // Each fetch, redirects included, takes a new number, and its answer is dropped if the number
    // has moved on. A fetch numbered 4 that is stopped leaves 5 behind, the next fetch takes 6,
    // and a late answer for 4 is ignored. The weak reference keeps a waiting answer from holding
    // the view alive.
    uint64_t generation = ++generation_;
    std::weak_ptr<View> weak = sharedView();
    auto deliver = [weak, generation](base::Result<WebResponse> result) {
        auto view = std::static_pointer_cast<WebView>(weak.lock());
        if (view && view->generation_ == generation)
            view->loaded(std::move(result));
    };
    const Entry& entry = pending_->entry;
    // String pages and "about:" addresses need no loader; the latter give an empty page. The text
    // is copied, as the entry goes on to the history, where goBack() and reload() need it again.
    if (entry.html || isBlank(entry.request.url)) {
        WebResponse response{entry.request.url, 200, {}, entry.html.value_or("")};
        base::RunLoop::main().post([deliver, response = std::move(response)] { deliver(response); });
        return;
    }
    WebLoader::Handle handle = loader().load(entry.request, deliver);
    // If the loader answered before load() returned, the load may be over or on another fetch, and
    // this handle must not be attached to it.
    if (pending_ && generation_ == generation)
        pending_->handle = handle;
}

void WebView::loaded(base::Result<WebResponse> result) {
    if (!pending_)
        return;
    auto protector = sharedView();
    // The loader is done with this handle, so a stop from the delegate during a redirect must not
    // cancel it.
    pending_->handle = 0;
    // A copy, because fail() clears pending_ before it uses the address.
    std::string url = pending_->entry.request.url;
    if (!result) {
        fail(result.error(), url);
        return;
    }
    WebResponse& response = result.value();
    // Any status that is not a redirect finishes the load, so a 404 shows its body as the page.
    if (!response.isRedirect()) {
        finish(response.url.empty() ? url : response.url, std::move(response.body));
        return;
    }
    auto base = base::Url::parse(response.url.empty() ? url : response.url);
    auto target = base ? base->resolved(*response.header("Location")) : std::nullopt;
    if (!target) {
        fail(WebLoader::urlError(WebLoader::kBadServerResponse, "bad redirect"), url);
        return;
    }
    // The count stays in pending_ across fetches: ten redirects are followed and the eleventh
    // fails.
    if (++pending_->redirects > kMaxRedirects) {
        fail(WebLoader::urlError(WebLoader::kHttpTooManyRedirects, "too many redirects"), url);
        return;
    }
    WebRequest next{target->absoluteString(), pending_->entry.request.headers};
    // A redirect is a navigation of its own: refusing it, or a scheme that
    // is not fetched, interrupts the load.
    uint64_t generation = generation_;
    bool allowed = shouldStart(next, WebViewNavigationType::Other);
    if (!pending_ || generation != generation_)
        return; // the delegate stopped or replaced the load
    if (!allowed) {
        fail(base::Error(kWebKitErrorDomain, kFrameLoadInterrupted), next.url);
        return;
    }
    if (!isFetched(next.url)) {
        fail(base::Error(kWebKitErrorDomain, kCannotShowUrl), next.url);
        return;
    }
    pending_->entry.request = std::move(next);
    fetch();
}

// Takes the load out of pending_ first, so isLoading() is false in webViewDidFinishLoad() and the
// delegate can start another load there.
void WebView::finish(std::string url, std::string html) {
    Load load = std::move(*pending_);
    pending_.reset();
    page_ = WebPage{std::move(url), std::move(html)};
    load.entry.request.url = page_.url;
    // A reload or a move through the history replaces its entry in place, with the final address.
    if (load.historyIndex && *load.historyIndex < static_cast<long>(history_.size())) {
        index_ = *load.historyIndex;
        history_[static_cast<size_t>(index_)] = std::move(load.entry);
    } else {
        // A new page drops the entries ahead of it. With A, B, C and index 0, loading D keeps A,
        // appends D and sets the index to 1; at index -1 the list is emptied first.
        history_.resize(static_cast<size_t>(index_ + 1));
        history_.push_back(std::move(load.entry));
        index_ = static_cast<long>(history_.size()) - 1;
    }
    setNeedsDisplay();
    if (auto delegate = delegate_.lock())
        delegate->webViewDidFinishLoad(*this);
}

// The state is cleared and the number raised before the delegate hears of it, so it can start a
// new load from the callback and late answers are ignored.
void WebView::fail(base::Error error, const std::string& url) {
    pending_.reset();
    ++generation_;
    report(std::move(error), url);
}

void WebView::report(base::Error error, const std::string& url) {
    // The address goes into a copy, so the dictionary of the error passed in is not changed.
    auto userInfo = std::make_shared<base::Dictionary>(*error.userInfo());
    userInfo->set(kFailingUrlStringKey, url);
    base::Error reported(error.domain(), error.code(), std::move(userInfo));
    if (auto delegate = delegate_.lock())
        delegate->webViewDidFailLoadWithError(*this, reported);
}

void WebView::stopLoading() {
    if (!pending_)
        return;
    auto protector = sharedView();
    if (pending_->handle)
        loader().cancel(pending_->handle);
    std::string url = pending_->entry.request.url;
    fail(WebLoader::urlError(WebLoader::kCancelled, "cancelled"), url);
}

// The index moves only when the load finishes, so a refused or failed step back leaves the view on
// its present entry.
void WebView::goBack() {
    if (canGoBack())
        navigate(history_[static_cast<size_t>(index_ - 1)], WebViewNavigationType::BackForward, index_ - 1);
}

void WebView::goForward() {
    if (canGoForward())
        navigate(history_[static_cast<size_t>(index_ + 1)], WebViewNavigationType::BackForward, index_ + 1);
}

void WebView::reload() {
    if (index_ >= 0)
        navigate(history_[static_cast<size_t>(index_)], WebViewNavigationType::Reload, index_);
}

std::string WebView::stringByEvaluatingJavaScript(std::string_view script) {
    // The stripped text serves only to spot navigation scripts: "window.history.back();" becomes
    // "history.back()". These navigate, return an empty string and do not reach the page engine,
    // which is given any other script as it was written.
    std::string text = base::trim(script);
    while (!text.empty() && text.back() == ';')
        text.pop_back();
    if (text.starts_with("window."))
        text.erase(0, 7);
    if (text == "history.back()" || text == "history.go(-1)") {
        goBack();
        return {};
    }
    if (text == "history.forward()" || text == "history.go(1)") {
        goForward();
        return {};
    }
    if (text == "location.reload()") {
        reload();
        return {};
    }
    return pageEngine_->evaluate(page_, script);
}

} // namespace ui
