#pragma once

#include "platform/ui/web/PageEngine.h"
#include "platform/ui/view/View.h"
#include "platform/ui/web/WebLoader.h"
#include "platform/ui/web/WebViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A browser pane as a model: it loads pages through a WebLoader, tells its
// delegate about each navigation, keeps a history, and answers scripts
// through a PageEngine. Nothing is rendered: the page is text.
//
// Loads are asynchronous: didStartLoad comes as a load begins, then
// didFinishLoad or didFailLoadWithError when the loader answers (a page
// given as a string answers on the next run-loop turn). Only http, https
// and about pages are fetched; any other scheme ("zqjsbridge:", "paqi:",
// "file:") reaches the delegate's should-start and is never loaded: when
// the delegate lets it through the load fails with WebKitErrorDomain 101.
// Errors carry the failing address under kFailingUrlStringKey.
class WebView final : public View {
public:
    static constexpr const char* kWebKitErrorDomain = "WebKitErrorDomain";
    static constexpr int64_t kCannotShowUrl = 101;
    static constexpr int64_t kFrameLoadInterrupted = 102;
    static constexpr const char* kFailingUrlStringKey = "NSErrorFailingURLStringKey";
    static constexpr int kMaxRedirects = 10;

    static std::shared_ptr<WebView> create(const Rect& frame = {});
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // WebLoader::shared() unless set.
    void setLoader(std::shared_ptr<WebLoader> loader) { loader_ = std::move(loader); }
    // A ScriptedPageEngine unless set.
    const std::shared_ptr<PageEngine>& pageEngine() const { return pageEngine_; }
    void setPageEngine(std::shared_ptr<PageEngine> engine);

    void loadRequest(const WebRequest& request);
    void loadHTMLString(std::string html, std::string baseUrl);
    // The page itself navigates (a link, a form, a script setting the
    // location); the delegate is asked with `type`.
    void navigateFromPage(const WebRequest& request, WebViewNavigationType type = WebViewNavigationType::LinkClicked);

    // The script's answer from the page engine. "history.back()",
    // "history.forward()" and "location.reload()" navigate the view.
    std::string stringByEvaluatingJavaScript(std::string_view script);

    bool isLoading() const { return pending_.has_value(); }
    // The page shown (its final address after redirects).
    const WebPage& page() const { return page_; }
    // The request of the page shown; nothing before the first load.
    std::optional<WebRequest> request() const;

    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < static_cast<long>(history_.size()); }
    void goBack();
    void goForward();
    void reload();
    // Ends the load under way, which fails with the cancelled error (-999).
    void stopLoading();

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
    bool allowsInlineMediaPlayback() const { return allowsInlineMediaPlayback_; }
    void setAllowsInlineMediaPlayback(bool allows) { allowsInlineMediaPlayback_ = allows; }

private:
    struct Entry {
        WebRequest request;
        // Set for a page given as a string.
        std::optional<std::string> html;
    };
    struct Load {
        Entry entry;
        // The history entry it shows again; nothing for a new page.
        std::optional<long> historyIndex;
        WebLoader::Handle handle = 0;
        int redirects = 0;
    };

    explicit WebView(const Rect& frame);

    void navigate(Entry entry, WebViewNavigationType type, std::optional<long> historyIndex);
    bool shouldStart(const WebRequest& request, WebViewNavigationType type);
    void fetch();
    void loaded(base::Result<WebResponse> result);
    void finish(std::string url, std::string html);
    // Ends the load under way with `error`.
    void fail(base::Error error, const std::string& url);
    // Tells the delegate, with the failing address added.
    void report(base::Error error, const std::string& url);
    WebLoader& loader();

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<WebLoader> loader_;
    std::shared_ptr<PageEngine> pageEngine_;
    std::optional<Load> pending_;
    // Tells a loader's late answer from the current one.
    uint64_t generation_ = 0;
    WebPage page_;
    std::vector<Entry> history_;
    long index_ = -1;
    bool scalesPageToFit_ = false;
    bool allowsInlineMediaPlayback_ = false;
};

} // namespace ui
