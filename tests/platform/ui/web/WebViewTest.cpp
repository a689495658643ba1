/*
 * Drives the web view through a loader that holds each request until the test answers, fails or
 * cancels it, so every stage of a load can be looked at without a network. The recording delegate
 * turns its calls into short strings, and comparing the whole list fixes their order as well as
 * their content. Loads that go through the loader move on as soon as it answers; pages given as
 * strings and navigations to custom schemes need a run of the virtual clock first.
 */
#include "platform/ui/web/WebView.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

using ui::WebRequest;
using ui::WebResponse;
using ui::WebView;
using ui::WebViewNavigationType;

namespace {

// Holds each load until the test answers it.
class TestLoader : public ui::WebLoader {
public:
    // Handles count up from 1, so the ordered map of open loads has the oldest at its front.
    Handle load(const WebRequest& request, Completion completion) override {
        requests.push_back(request);
        open[++next_] = {request, std::move(completion)};
        return next_;
    }
    // Expects a handle that is still open. The completion is set aside rather than dropped, which
    // lets a test call it after the cancellation.
    void cancel(Handle handle) override {
        cancelled.push_back(handle);
        late_.push_back(std::move(open[handle].second));
        open.erase(handle);
    }

    // Answers the oldest open load.
    void answer(std::string body, int status = 200, ui::WebHeaders headers = {}) {
        // Stops the helper with a test failure before the front of an empty map is touched.
        ASSERT_FALSE(open.empty());
        auto [request, completion] = std::move(open.begin()->second);
        // The entry goes before the completion runs, because a redirect makes the view call load()
        // from inside it. The new request is then the oldest open one for the next answer.
        open.erase(open.begin());
        completion(WebResponse{request.url, status, std::move(headers), std::move(body)});
    }
    void failOldest(base::Error error) {
        ASSERT_FALSE(open.empty());
        auto completion = std::move(open.begin()->second.second);
        open.erase(open.begin());
        completion(std::move(error));
    }
    // A loader that answers although the load was cancelled.
    void answerCancelledLate() {
        // The body and address differ from those of the tests, so a late answer that got through
        // would show.
        for (auto& completion : late_)
            completion(WebResponse{"https://late.example/", 200, {}, "late"});
    }

    std::vector<WebRequest> requests;
    std::vector<Handle> cancelled;
    std::map<Handle, std::pair<WebRequest, Completion>> open;

private:
    Handle next_ = 0;
    std::vector<Completion> late_;
};

// Writes down each call; lets through what `allow` allows.
class Recorder : public ui::WebViewDelegate {
public:
    bool webViewShouldStartLoadWithRequest(WebView&, const WebRequest& request, WebViewNavigationType type) override {
        // The number at the end is the navigation type's value; LinkClicked, for instance, is
        // written as 0.
        calls.push_back("should " + request.url + " " + std::to_string(static_cast<int>(type)));
        return allow(request);
    }
    void webViewDidStartLoad(WebView&) override { calls.push_back("start"); }
    // Reads the address from the view, so the entry is right only if the new page is in place
    // before the hook is called.
    void webViewDidFinishLoad(WebView& view) override { calls.push_back("finish " + view.page().url); }
    void webViewDidFailLoadWithError(WebView&, const base::Error& error) override {
        // Gives domain, code and failing address, the last being empty when the error carries
        // none.
        calls.push_back("fail " + error.domain() + " " + std::to_string(error.code()) + " " +
                        error.userInfoValue(WebView::kFailingUrlStringKey).stringOr());
    }

    std::function<bool(const WebRequest&)> allow = [](const WebRequest&) {
        return true;
    };
    std::vector<std::string> calls;
};

class WebViewTest : public ::testing::Test {
protected:
    WebViewTest() {
        view_->setDelegate(delegate_);
        view_->setLoader(loader_);
    }

    // Declared first, so the virtual clock is there before the view is made and outlives it.
    zqtest::VirtualTime time_;
    std::shared_ptr<TestLoader> loader_ = std::make_shared<TestLoader>();
    std::shared_ptr<Recorder> delegate_ = std::make_shared<Recorder>();
    std::shared_ptr<WebView> view_ = WebView::create(ui::Rect(0, 0, 768, 1024));
};

using Calls = std::vector<std::string>;

TEST_F(WebViewTest, FinishesWhenTheLoaderAnswers) {
    view_->loadRequest({"https://forum.example.com/f?kw=1", {{"Referer", "https://forum.example.com/"}}});
    // The request has reached the loader within the call, with no turn of the loop in between.
    ASSERT_EQ(loader_->requests.size(), 1u);
    EXPECT_EQ(loader_->requests[0].headers, (ui::WebHeaders{{"Referer", "https://forum.example.com/"}}));
    EXPECT_TRUE(view_->isLoading());
    // The delegate is asked before it is told of a start.
    EXPECT_EQ(delegate_->calls, (Calls{"should https://forum.example.com/f?kw=1 5", "start"}));

    loader_->answer("<html><head><title> 吧友 &amp; 楼主 </title></head></html>");
    EXPECT_FALSE(view_->isLoading());
    EXPECT_EQ(delegate_->calls.back(), "finish https://forum.example.com/f?kw=1");
    // The title comes back without its outer spaces and with the entity decoded.
    EXPECT_EQ(view_->stringByEvaluatingJavaScript("document.title"), "吧友 & 楼主");
    EXPECT_EQ(view_->stringByEvaluatingJavaScript("window.location.href;"), "https://forum.example.com/f?kw=1");
}

TEST_F(WebViewTest, ShouldStartFalseBlocksTheLoad) {
    delegate_->allow = [](const WebRequest&) {
        return false;
    };
    view_->loadRequest({"https://forum.example.com/", {}});
    // A page given as a string is asked about as well, under its base address.
    view_->loadHTMLString("<p>hi</p>", "https://forum.example.com/");
    // String pages finish on a later turn, so the loop has to run before the absence of further
    // calls means anything.
    time_.runUntilIdle();
    EXPECT_TRUE(loader_->requests.empty());
    EXPECT_FALSE(view_->isLoading());
    EXPECT_EQ(delegate_->calls, (Calls{"should https://forum.example.com/ 5", "should https://forum.example.com/ 5"}));
    // A refused load leaves no request behind.
    EXPECT_FALSE(view_->request());
}

TEST_F(WebViewTest, CustomSchemesNeverReachTheNetwork) {
    struct Case {
        const char* name;
        std::string url;
        bool allowed;
        Calls calls;
    };
    // A refused address leaves only the question. One that is let through fails with code 101,
    // with no start before it, and in neither case does the loader hear of it.
    const Case kCases[] = {
        {"bridge call refused by the delegate",
         "zqjsbridge://callNative?queue=1",
         false,
         {"should zqjsbridge://callNative?queue=1 0"}},
        {"passport scheme let through",
         "paqi://login?ok=1",
         true,
         {"should paqi://login?ok=1 0", "fail WebKitErrorDomain 101 paqi://login?ok=1"}},
        {"local file let through",
         "file:///etc/passwd",
         true,
         {"should file:///etc/passwd 0", "fail WebKitErrorDomain 101 file:///etc/passwd"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // View, delegate and loader serve all the cases, so the calls of the one before must go.
        delegate_->calls.clear();
        // Refers to the current case, so it is set anew on each round.
        delegate_->allow = [&](const WebRequest&) {
            return c.allowed;
        };
        view_->navigateFromPage({c.url, {}}, WebViewNavigationType::LinkClicked);
        time_.runUntilIdle();
        EXPECT_EQ(delegate_->calls, c.calls);
        EXPECT_TRUE(loader_->requests.empty());
    }
}

TEST_F(WebViewTest, RedirectsAreNavigationsTheDelegateSees) {
    delegate_->allow = [](const WebRequest& request) {
        return !request.url.starts_with("paqi:");
    };
    view_->loadRequest({"https://passport.example/login", {}});
    // The header name is in lower case here and capitalised in the next answer; both must be
    // found. The path is resolved against the address that redirected, so /done?u=1 stays on
    // passport.example.
    loader_->answer("", 302, {{"location", "/done?u=1"}});
    ASSERT_EQ(loader_->requests.size(), 2u);
    EXPECT_EQ(loader_->requests[1].url, "https://passport.example/done?u=1");
    // The passport answers its result in a scheme of its own, which the
    // delegate keeps from loading.
    loader_->answer("", 302, {{"Location", "paqi://result?code=0"}});
    // Redirects belong to the load already under way: each is asked about, but start appears once.
    // The refused one ends the load with code 102 and names the address that was refused, not the
    // one that led there.
    EXPECT_EQ(delegate_->calls,
              (Calls{"should https://passport.example/login 5", "start", "should https://passport.example/done?u=1 5",
                     "should paqi://result?code=0 5", "fail WebKitErrorDomain 102 paqi://result?code=0"}));
    EXPECT_EQ(loader_->requests.size(), 2u);
    EXPECT_FALSE(view_->isLoading());
}

TEST_F(WebViewTest, StopLoadingFailsWithCancelledAndDropsTheLateAnswer) {
    view_->loadRequest({"https://forum.example.com/slow", {}});
    view_->stopLoading();
    // The loader is told to cancel and the delegate hears of the failure before stopLoading()
    // returns.
    EXPECT_EQ(loader_->cancelled.size(), 1u);
    EXPECT_EQ(delegate_->calls.back(), "fail NSURLErrorDomain -999 https://forum.example.com/slow");
    loader_->answerCancelledLate();
    // The late answer added nothing: the cancellation is still the last call.
    EXPECT_EQ(delegate_->calls.back(), "fail NSURLErrorDomain -999 https://forum.example.com/slow");
    EXPECT_FALSE(view_->request());

    // A new load replaces one under way the same way.
    delegate_->calls.clear();
    view_->loadRequest({"https://forum.example.com/a", {}});
    view_->loadRequest({"https://forum.example.com/b", {}});
    // The delegate is asked about the new address while the old load is still open. Only then does
    // the old one fail as cancelled, and the new one starts.
    EXPECT_EQ(delegate_->calls, (Calls{"should https://forum.example.com/a 5", "start", "should https://forum.example.com/b 5",
                                       "fail NSURLErrorDomain -999 https://forum.example.com/a", "start"}));
}

TEST_F(WebViewTest, LoaderErrorsCarryTheFailingAddress) {
    view_->loadRequest({"https://down.example/", {}});
    loader_->failOldest(ui::WebLoader::urlError(ui::WebLoader::kCannotConnectToHost, "refused"));
    // The loader's error was made without an address here; the view adds the one it was loading.
    EXPECT_EQ(delegate_->calls.back(), "fail NSURLErrorDomain -1004 https://down.example/");
    EXPECT_FALSE(view_->isLoading());
}

TEST_F(WebViewTest, HistoryGoesBackAndForwardThroughTheDelegate) {
    view_->loadRequest({"https://forum.example.com/1", {}});
    loader_->answer("one");
    // The history now holds one page from the loader and one given as a string, which are brought
    // back in different ways below.
    view_->loadHTMLString("<title>two</title>", "https://forum.example.com/2");
    time_.runUntilIdle();
    EXPECT_TRUE(view_->canGoBack());
    EXPECT_FALSE(view_->canGoForward());

    delegate_->calls.clear();
    // The script has the effect of goBack(): it asks the delegate and then starts a load.
    view_->stringByEvaluatingJavaScript("history.back();");
    loader_->answer("one again");
    EXPECT_EQ(delegate_->calls, (Calls{"should https://forum.example.com/1 2", "start", "finish https://forum.example.com/1"}));
    // Going back fetched the page afresh instead of showing the first answer again.
    EXPECT_EQ(view_->page().html, "one again");
    EXPECT_TRUE(view_->canGoForward());

    // The page given as a string comes back without the network.
    view_->goForward();
    time_.runUntilIdle();
    EXPECT_EQ(view_->stringByEvaluatingJavaScript("document.title"), "two");
    view_->reload();
    time_.runUntilIdle();
    EXPECT_EQ(delegate_->calls.back(), "finish https://forum.example.com/2");
    // One request for the first visit to page 1 and one for the return to it. Neither going
    // forward to page 2 nor reloading it added any.
    EXPECT_EQ(loader_->requests.size(), 2u);

    // A new page drops the forward history.
    view_->goBack();
    // Completes the return to page 1, which leaves page 2 ahead in the history.
    loader_->answer("one");
    view_->loadRequest({"https://forum.example.com/3", {}});
    loader_->answer("three");
    EXPECT_FALSE(view_->canGoForward());
    view_->goBack();
    // Back from page 3 leads to page 1, so page 2 is gone from the list and not merely out of
    // reach of goForward().
    EXPECT_EQ(loader_->requests.back().url, "https://forum.example.com/1");
}

// Answers from the page it is given, as the sandbox's engine does.
class EchoEngine : public ui::PageEngine {
public:
    // Joins address, markup and script, so one string shows both which page and which script the
    // engine was given.
    std::string evaluate(const ui::WebPage& page, std::string_view script) override {
        return page.url + "|" + page.html + "|" + std::string(script);
    }
};

TEST_F(WebViewTest, ScriptsAreAnsweredByThePageEngine) {
    auto scripted = std::make_shared<ui::ScriptedPageEngine>();
    // A fixed answer for one exact script, whereas the prefix form below computes its answer from
    // the script it gets.
    scripted->answer("window.zqBridge.fetchQueue()", R"([{"cmd":"share"}])");
    scripted->answerPrefix("zqCallback(", [](const ui::WebPage&, std::string_view script) {
        // The text zqCallback(' is 12 characters long, so the two that follow are the ok of the
        // call below.
        return "called " + std::string(script.substr(12, 2));
    });
    view_->setPageEngine(scripted);
    // Outer spaces and the closing semicolon are gone before the script is matched, or the exact
    // entry would not be found.
    EXPECT_EQ(view_->stringByEvaluatingJavaScript("  window.zqBridge.fetchQueue(); "), R"([{"cmd":"share"}])");
    EXPECT_EQ(view_->stringByEvaluatingJavaScript("zqCallback('ok');"), "called ok");
    EXPECT_EQ(view_->stringByEvaluatingJavaScript("unknownThing()"), "");
    // The script without an answer gave an empty string but is counted with the others.
    EXPECT_EQ(scripted->evaluatedScripts().size(), 3u);

    view_->setPageEngine(std::make_shared<EchoEngine>());
    view_->loadHTMLString("<b>x</b>", "https://forum.example.com/");
    time_.runUntilIdle();
    // The new engine replaces the scripted one and is given the page loaded after the change.
    EXPECT_EQ(view_->stringByEvaluatingJavaScript("1+1"), "https://forum.example.com/|<b>x</b>|1+1");
}

} // namespace
