/*
 * Exercises the bridge web view through a page's navigations: paqi addresses become plugin
 * commands, an allowed scheme opens another application, a proxy address ends an enhanced login,
 * and other addresses load as pages. Plugin answers return as scripts on a later turn, while login
 * results go to the host only after the fixture's passport service has accepted the ticket. Bridge
 * and login handling depend on the origin of the page or address, so many tests repeat a step on a
 * foreign host and expect nothing to happen. The remaining tests cover cookies, the page stack,
 * and the flows for account normalisation, password change and WeChat binding.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/bridge/PAQIWebView.h"
#include "paqi/common/PAQINotifications.h"
#include "paqi/enhanced/PAQILoginManager.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/manager/PAQIURLFactory.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/Json.h"
#include "platform/base/Url.h"
#include "platform/net/CookieStore.h"
#include "platform/ui/application/Application.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportPageTest;

// A plugin that writes down the commands of its table and answers each.
class RecordingPlugin final : public PAQIPlugin {
public:
    // The constructor is private, so plugins are made here and are always held by a shared
    // pointer.
    static std::shared_ptr<RecordingPlugin> create(std::string name) {
        auto plugin = std::shared_ptr<RecordingPlugin>(new RecordingPlugin());
        plugin->name_ = std::move(name);
        return plugin;
    }
    struct Call {
        std::string plugin;
        std::string command;
        std::string params;
        std::string callBackId;
    };
    // One list for all plugins, so the order in which several of them ran can be seen. It lasts
    // for the whole process and has to be cleared for each test.
    static std::vector<Call>& calls() {
        static std::vector<Call> all;
        return all;
    }
    void record(const PAQIInvokeCommand& command) {
        // Recorded at once, while the answer below reaches the page only on a later turn; tests
        // rely on this gap.
        calls().push_back({name_, command.command, base::Json::write(base::Value(command.paramsInfo)).value_or(""),
                           command.callBackId});
        // The answer names the plugin, so that a page script can be traced to the one that sent
        // it.
        toCallBackSuccess(base::Dictionary::create({{"from", name_}}), command.callBackId);
    }
    // Leaves the text to the base class, which builds the error from the command's name.
    void fail(const PAQIInvokeCommand& command) { toCallBackErrorWithCommand(command); }

    // Declares the command table that is defined below the class.
    PAQI_PLUGIN_COMMANDS(RecordingPlugin)

private:
    RecordingPlugin() = default;
    std::string name_;
};

const std::vector<PAQIPlugin::CommandEntry<RecordingPlugin>>& RecordingPlugin::commandTable() {
    // Built once and kept, so the returned reference stays valid for every caller.
    static const std::vector<CommandEntry<RecordingPlugin>> table = {
        {"getAccountsInfo", &RecordingPlugin::record},
        {"cmd", &RecordingPlugin::record},
        {"open", &RecordingPlugin::record},
        {"broken", &RecordingPlugin::fail},
    };
    return table;
}

class PAQIWebViewTest : public PassportPageTest {
protected:
    void SetUp() override {
        PassportPageTest::SetUp();
        // Calls of an earlier test are still in the shared list.
        RecordingPlugin::calls().clear();
        first_ = RecordingPlugin::create("first");
        view_->addPlugin(first_);
        loginDelegate_ = std::make_shared<paqitest::RecordingLoginDelegate>();
        PAQILoginManager::sharedManager()->setLoginDelegate(loginDelegate_);
    }
    std::vector<std::string> answers() const { return scripts("window.paqi_bridge.callback"); }
    // Counts how often the view has asked the page for its queue. Tests compare it before and
    // after a step, as it only grows.
    size_t fetches() const { return scripts("window.paqi_bridge.fetchNativeCommands()").size(); }
    static std::vector<RecordingPlugin::Call>& calls() { return RecordingPlugin::calls(); }
    std::optional<net::HttpCookie> cookie(const std::string& name, const std::string& url) const {
        // Asks for the cookies that apply to this address, so domain and path rules take part. The
        // address must parse, since the result is used unchecked.
        for (const auto& stored : net::CookieStore::shared().cookiesForUrl(*base::Url::parse(url))) {
            if (stored.name == name)
                return stored;
        }
        return std::nullopt;
    }

    std::shared_ptr<RecordingPlugin> first_;
    std::shared_ptr<paqitest::RecordingLoginDelegate> loginDelegate_;
};

TEST_F(PAQIWebViewTest, NavigationsCarryCommandsToThePluginsThatOfferThem) {
    showPage(pageUrl("/passport/login"));
    struct Case {
        const char* name;
        std::string url;
        std::vector<std::string> commands;
        std::string params;
    };
    const Case cases[] = {
        {"ready runs nothing", "paqi://ready", {}, ""},
        {"a command with its id", "paqi://getAccountsInfo/{}/7", {"getAccountsInfo"}, "{}"},
        {"escapes and plus signs are decoded first",
         "paqi://cmd/%7B%22a%22%3A%22x+y%22%7D/3",
         {"cmd"},
         R"({"a":"x y"})"},
        {"a URL in the parameters stays whole",
         "paqi://open/{\"u\":\"https://a.example/b/c\"}/4",
         {"open"},
         R"({"u":"https://a.example/b/c"})"},
        {"a single slash is dropped", "paqi://cmd/{}", {}, ""},
        {"a command nobody offers", "paqi://unknown/{}/5", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the calls of this row are to be compared, while the fetch count runs on and needs a
        // starting value.
        calls().clear();
        const size_t before = fetches();
        navigate(c.url);
        // Refused: the page stays and nothing loads.
        EXPECT_FALSE(view_->webView()->isLoading());
        // The bridge address must not replace the page, or the page would lose its state with
        // every command.
        EXPECT_EQ(view_->webView()->page().url, pageUrl("/passport/login"));
        // The page's queue is fetched once after every bridge navigation.
        EXPECT_EQ(fetches(), before + 1);
        std::vector<std::string> commands;
        for (const auto& call : calls())
            commands.push_back(call.command);
        EXPECT_EQ(commands, c.commands);
        // Rows without a command have no first call to look at.
        if (!c.commands.empty()) {
            EXPECT_EQ(calls()[0].params, c.params);
        }
    }
    // The view remembers the last address asked for, even though it refused to load it.
    EXPECT_EQ(view_->currentRequestUrl(), "paqi://unknown/{}/5");
}

TEST_F(PAQIWebViewTest, AnswersComeOnALaterTurnAndEveryOfferingPluginAnswers) {
    // Offers the same commands as the first one, so a single command reaches both.
    auto second = RecordingPlugin::create("second");
    view_->addPlugin(second);
    showPage(pageUrl("/passport/login"));
    navigate("paqi://getAccountsInfo/{}/7");
    // Both plugins ran, in the order added, but nobody answered yet.
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].plugin, "first");
    EXPECT_EQ(calls()[1].plugin, "second");
    // A script run in the middle of the navigation would show up here already.
    EXPECT_TRUE(answers().empty());
    settle();
    // Both answers carry the same id 7 and keep the order in which the plugins were added.
    EXPECT_EQ(answers(), (std::vector<std::string>{R"(window.paqi_bridge.callbackSuccess(7, {"from":"first"}))",
                                                   R"(window.paqi_bridge.callbackSuccess(7, {"from":"second"}))"}));
    // The error answer repeats the command's name in its message and the id in the call.
    navigate("paqi://broken/{}/8");
    settle();
    EXPECT_EQ(
        answers().back(),
        R"(window.paqi_bridge.callbackError(8, {"errno":"-1","errmsg":"broken : No such method in native code..."}))");
}

TEST_F(PAQIWebViewTest, QueuedCommandsAreFetchedAsAJsonArray) {
    showPage(pageUrl("/passport/login"));
    // Queued entries use the same text form without the scheme. The bare 3 is no text and is
    // skipped.
    engine_->answer("window.paqi_bridge.fetchNativeCommands()", R"(["cmd/{\"n\":1}/1", "cmd/{\"n\":2}/2", 3])");
    // This address carries no command itself, so both calls below must come from the queue.
    navigate("paqi://ready");
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].params, R"({"n":1})");
    EXPECT_EQ(calls()[1].callBackId, "2");
    // An empty text, broken JSON, an object and a lone string are not arrays, so nothing runs. The
    // lone string even holds a well-formed command.
    for (const char* queue : {"", "not json", R"({"a": 1})", "\"cmd/{}/1\""}) {
        SCOPED_TRACE(queue);
        calls().clear();
        engine_->answer("window.paqi_bridge.fetchNativeCommands()", queue);
        // Called directly, since the fetch needs no navigation to start it.
        view_->fetchNativeMessages();
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(PAQIWebViewTest, PagesOfOtherOriginsReachNoPlugin) {
    // Each address has the passport path but differs in scheme, host or port, and one difference
    // is enough to make it foreign.
    const std::string pages[] = {"https://evil.example/passport/login", "https://127.0.0.1/passport/login",
                                 "http://localhost:1/passport/login"};
    for (const auto& page : pages) {
        SCOPED_TRACE(page);
        showPage(page);
        EXPECT_FALSE(view_->showsPassportPage());
        const size_t before = fetches();
        // The plugin offers this command, so it stays silent only because of the page's origin.
        navigate("paqi://getAccountsInfo/{}/7");
        EXPECT_TRUE(calls().empty());
        // Not even the queue is read, unlike on a passport page, where every bridge navigation
        // fetches it.
        EXPECT_EQ(fetches(), before);
        EXPECT_EQ(view_->webView()->page().url, page);
    }
    // An answer a plugin gives after the view moved on from the passport
    // page is not given to the page shown.
    first_->toCallBackSuccess(base::Dictionary::create({{"ticket", "secret"}}), std::string("9"));
    // The answer is due on a later turn, so the list would be empty before this call in any case
    // and the check would prove nothing.
    settle();
    EXPECT_TRUE(answers().empty());
}

TEST_F(PAQIWebViewTest, OnlyThePassportPageOpensTheAllowedApplication) {
    auto& application = ui::Application::shared();
    // Both schemes can be opened by the system, so whatever is not opened below was held back by
    // the view.
    application.setOpenableSchemes({"nxscenter", "other"});
    // The application object is shared and keeps its list, so only the growth from here on counts.
    const size_t opened = application.openedURLs().size();
    showPage("https://evil.example/");
    // The scheme is the allowed one, but the page showing is foreign.
    navigate("nxscenter://open?x=1");
    EXPECT_EQ(application.openedURLs().size(), opened);
    showPage(pageUrl("/passport/login"));
    navigate("nxscenter://open?x=1");
    ASSERT_EQ(application.openedURLs().size(), opened + 1);
    EXPECT_EQ(application.openedURLs().back().scheme(), "nxscenter");
    // Another application's scheme is a page load like any other, which the
    // web view does not fetch.
    navigate("other://open");
    // The result is not checked: the load is not expected to succeed, it only has to be over
    // before the count is read.
    waitForLoad();
    EXPECT_EQ(application.openedURLs().size(), opened + 1);
    // Puts the shared application back, so that later tests start without openable schemes.
    application.setOpenableSchemes({});
}

TEST_F(PAQIWebViewTest, TicketCookiesAreSessionOnlyHttpOnlyAndSecureOffTheSandbox) {
    const std::string url = pageUrl("/passport/login");
    const std::string domain = PAQIURLFactory::cookieDomainName();
    view_->load(
        url,
        {PAQIWebView::getCookie("NXUSS", "ticket-1", domain, "/"), PAQIWebView::getCookie("other", "v", domain, "/")},
        true);
    ASSERT_TRUE(waitForLoad());
    auto ticket = cookie("NXUSS", url);
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->value, "ticket-1");
    // A cookie without an expiry lasts only for the session, so the ticket is not kept beyond it.
    EXPECT_FALSE(ticket->expires);
    EXPECT_TRUE(ticket->httpOnly);
    // The sandbox's pages are plain http: a Secure cookie could not go there.
    EXPECT_FALSE(ticket->secure);
    // An ordinary cookie given to the same load is set as well.
    EXPECT_TRUE(cookie("other", url));
    // The device cookie goes with every load.
    auto cuid = cookie("cuid", url);
    ASSERT_TRUE(cuid);
    EXPECT_EQ(cuid->value, PAQILoginShareService::sharedInstance()->PAQIUDID());
    // The page received them.
    auto request = server_.requestsTo("/passport/login").back();
    EXPECT_NE(request.headers.get("Cookie").value_or("").find("NXUSS=ticket-1"), std::string::npos);

    // On https pages the ticket cookie is Secure, whatever the flag says.
    auto settings = this->settings();
    settings->set("passportPageServer", "https://passport.example.com");
    installSettings(settings);
    // Also covers the spelling: the name is given in small letters, and the domain with a leading
    // dot and capitals comes back plain and in small letters.
    auto secure = PAQIWebView::createCookieForNxuss(PAQIWebView::getCookie("nxuss", "t", ".Passport.Example.com", "/"));
    EXPECT_TRUE(secure.secure);
    EXPECT_TRUE(secure.httpOnly);
    EXPECT_FALSE(secure.expires);
    EXPECT_EQ(secure.domain, "passport.example.com");
}

TEST_F(PAQIWebViewTest, ThePageStackKeepsEachAddressOnceWithItsLatestVisitOnTop) {
    auto settings = this->settings();
    // The setting is one text with the pages separated by a space; both are pushed below and
    // neither may be kept.
    settings->set("passportOAuthPages", "https://oauth.example/authorize http://qq.example/cgi-bin/login");
    installSettings(settings);
    // A view of its own, so that loads made by the fixture cannot add to the stack.
    auto view = PAQIWebView::create();
    auto request = [](const std::string& url) {
        return ui::WebRequest{url, {}};
    };
    // Popping an empty stack gives nothing back and does no harm to later pushes.
    EXPECT_FALSE(view->popModule());
    view->pushModule(request("https://a.example/1"));
    view->pushModule(request("https://b.example/2"));
    // The second visit moves the address to the top instead of adding it again: 1, 2, 1 leaves 2
    // at the bottom and 1 on top.
    view->pushModule(request("https://a.example/1"));
    view->pushModule(request("about:blank"));
    view->pushModule(request("paqi://cmd/{}/1"));
    view->pushModule(request("https://oauth.example/authorize"));
    view->pushModule(request("http://qq.example/cgi-bin/login"));
    // Seven pushes leave two entries: the repeat is merged, and the blank page, the bridge address
    // and both OAuth pages are not kept.
    ASSERT_EQ(view->moduleStack().size(), 2u);
    EXPECT_EQ(view->moduleStack()[0].url, "https://b.example/2");
    EXPECT_EQ(view->currentURL(), "https://a.example/1");
    // A view can be told of further addresses to leave out, and the push that follows then changes
    // nothing.
    view->addBlackListModule("https://c.example/");
    view->pushModule(request("https://c.example/"));
    EXPECT_EQ(view->moduleStack().size(), 2u);
    // Popping returns the top entry and removes it, which uncovers the one below.
    EXPECT_EQ(view->popModule()->url, "https://a.example/1");
    EXPECT_EQ(view->topModule()->url, "https://b.example/2");
    view->clearModuleStack();
    EXPECT_TRUE(view->isEmptyStack());

    // Loads push what they start.
    view_->load(pageUrl("/passport/login"));
    ASSERT_TRUE(waitForLoad());
    view_->load(pageUrl("/passport/getpass"));
    ASSERT_TRUE(waitForLoad());
    // The pages were stacked by the loads themselves, without a push from the test.
    ASSERT_EQ(view_->moduleStack().size(), 2u);
    EXPECT_EQ(view_->currentURL(), pageUrl("/passport/getpass"));
    // Going back drops the top entry, so the previous page is the current one again.
    EXPECT_TRUE(view_->historyBack());
    EXPECT_EQ(view_->currentURL(), pageUrl("/passport/login"));
}

// The enhanced login's proxy result, as the passport publishes it.
std::string proxyXml(const std::string& res, const std::string& rest = "") {
    return "<client><data>" + rest + "<res>" + res + "</res></data></client>";
}

TEST_F(PAQIWebViewTest, EnhancedLoginResultsReachTheHostOnceTheServiceAcceptsThem) {
    addAccount("7100", "olga");
    const std::string ticket = passport_->issueTicket("7100");
    // This is what the service will return when the view fetches the proxy address.
    passport_->setProxyResult(proxyXml("<uid>7100</uid><nxuss>" + ticket +
                                       "</nxuss><displayname>olga</displayname><accounttype>2</accounttype>"
                                       "<ubi>UBI-7100</ubi>"));
    zqtest::NotificationRecorder posts({kLoginSucceedNotification, kLoginFailNotification});
    view_->loadLoginVerifyWithURLString(pageUrl("/passport/login"));
    ASSERT_TRUE(waitForLoad());
    // Loading through this call arms the view, which is what makes the proxy address below
    // special.
    EXPECT_TRUE(view_->parseEnhancedLogin());
    // The view refuses this navigation and fetches the result itself, so the ticket never gets
    // into a page.
    navigate(pageUrl("/wp/login/proxy?tpl=zq"));
    // Fetching the result and having the ticket checked both take time, so the host hears of the
    // login later.
    ASSERT_TRUE(waitFor([&] { return loginDelegate_->count() > 0; }));
    ASSERT_EQ(loginDelegate_->logins.size(), 1u);
    EXPECT_EQ(loginDelegate_->logins[0].uid, "7100");
    EXPECT_EQ(posts.count(kLoginSucceedNotification), 1u);
    EXPECT_EQ(PAQILoginShareService::sharedInstance()->readCurrentLoginModel()->uid, "7100");
    // The page did not load the proxy itself.
    EXPECT_EQ(view_->webView()->page().url, pageUrl("/passport/login"));
}

TEST_F(PAQIWebViewTest, EnhancedLoginFailures) {
    addAccount("7200", "pia");
    const std::string ticket = passport_->issueTicket("7200");
    struct Case {
        const char* name;
        std::string xml;
        int64_t code;
        std::string text;
    };
    // The document's own error number and text are passed on if it has them, as 4 in the second
    // row. The others fail with 500: no document at all, an unknown ticket, or a good ticket whose
    // account 7200 does not match the claimed uid 1.
    const Case cases[] = {
        {"no client document", "<html></html>", 500, "服务器错误，请重试"},
        {"no display name",
         proxyXml("<uid>7200</uid><nxuss>" + ticket + "</nxuss>", "<errno>4</errno><errmsg>密码错误</errmsg>"), 4,
         "密码错误"},
        {"a ticket the service does not know",
         proxyXml("<uid>7200</uid><nxuss>forged</nxuss><displayname>pia</displayname>"), 500, "登录信息校验失败"},
        {"another account's ticket",
         proxyXml("<uid>1</uid><nxuss>" + ticket + "</nxuss><displayname>pia</displayname>"), 500, "登录信息校验失败"},
    };
    // Loaded once for all rows: a failed result leaves the view armed, so the user can try again
    // on the same page.
    view_->loadLoginVerifyWithURLString(pageUrl("/passport/login"));
    ASSERT_TRUE(waitForLoad());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the wait below would be satisfied by the failure of the previous row.
        loginDelegate_->failures.clear();
        passport_->setProxyResult(c.xml);
        navigate(pageUrl("/wp/login/proxy"));
        ASSERT_TRUE(waitFor([&] { return !loginDelegate_->failures.empty(); }));
        EXPECT_EQ(loginDelegate_->failures[0].code(), c.code);
        EXPECT_EQ(loginDelegate_->failures[0].domain(), c.text);
    }
    EXPECT_TRUE(loginDelegate_->logins.empty());
    // A refused result must leave nothing behind as the current login.
    EXPECT_FALSE(PAQILoginShareService::sharedInstance()->readCurrentLoginModel());
}

TEST_F(PAQIWebViewTest, AProxyPageOnAnotherHostIsAnOrdinaryPage) {
    peer::Server other;
    ASSERT_TRUE(other.start().ok());
    other.route("/wp/login/proxy", [](const peer::Request&) { return peer::Response::text("<html>x</html>"); });
    // The view is armed as for a real login, so only the host keeps the proxy address from being
    // handled.
    view_->loadLoginVerifyWithURLString(pageUrl("/passport/login"));
    ASSERT_TRUE(waitForLoad());
    navigate(other.baseUrl() + "/wp/login/proxy");
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(view_->webView()->page().url, other.baseUrl() + "/wp/login/proxy");
    // The passport server was not asked for a result either.
    EXPECT_TRUE(server_.requestsTo("/wp/login/proxy").empty());
    EXPECT_EQ(loginDelegate_->count(), 0u);
}

TEST_F(PAQIWebViewTest, AccountNormalisationAnswersWithTheAcceptedLogin) {
    std::optional<base::Error> refused;
    // An empty ticket is refused before anything loads, and the callback runs within the call, so
    // no wait is needed.
    view_->loadAccountNormalizationURLWithNxuss("", [&](auto, std::optional<base::Error> error) { refused = error; });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), -1);
    // The refused call must not arm the flow, or later pages would be read for a result.
    EXPECT_FALSE(view_->parseAccountNormalization());

    addAccount("7300", "quin");
    const std::string ticket = passport_->issueTicket("7300");
    // Keeps each callback with both of its halves, so the number of calls can be checked along
    // with what they carried.
    std::vector<std::pair<std::optional<PAQILoginModel>, std::optional<base::Error>>> results;
    // A page that is no client document calls nothing.
    engine_->answer("document.body.innerHTML", "<p>bind your phone</p>");
    view_->loadAccountNormalizationURLWithNxuss(
        ticket, [&](std::optional<PAQILoginModel> model, std::optional<base::Error> error) {
            results.emplace_back(model, error);
        });
    ASSERT_TRUE(waitForLoad());
    settle();
    // The user may pass through several ordinary pages first, so these must neither succeed nor
    // fail the flow.
    EXPECT_TRUE(results.empty());
    auto sent = server_.requestsTo("/v2/").back();
    // The ticket travels in a cookie with the request.
    EXPECT_NE(sent.headers.get("Cookie").value_or("").find("NXUSS=" + ticket), std::string::npos);
    EXPECT_EQ(sent.queryItems.back().first, "tpl");

    engine_->answer("document.body.innerHTML", "<client><data><errno>5</errno></data></client>");
    // Reloading finishes a page again with the new canned answer, and the flow is still armed with
    // the same callback.
    view_->webView()->reload();
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].second->code(), 5);
    // The document gives a number but no text, so the general text is filled in.
    EXPECT_EQ(results[0].second->domain(), "未知错误");

    engine_->answer("document.body.innerHTML", "<client><data><errno>0</errno><uid>7300</uid><nxuss>" + ticket +
                                                   "</nxuss><displayname>quin</displayname></data></client>");
    view_->webView()->reload();
    // The callback is not used up by the earlier failure, so this is its second call.
    ASSERT_TRUE(waitFor([&] { return results.size() == 2; }));
    ASSERT_TRUE(results[1].first);
    EXPECT_EQ(results[1].first->uid, "7300");
    // A field that the document leaves out becomes an empty text in the model.
    EXPECT_EQ(results[1].first->ptoken, "");

    // A ticket the service refuses is an error, never a login.
    engine_->answer("document.body.innerHTML",
                    "<client><data><uid>7300</uid><nxuss>forged</nxuss><displayname>q</displayname></data></client>");
    view_->webView()->reload();
    ASSERT_TRUE(waitFor([&] { return results.size() == 3; }));
    EXPECT_FALSE(results[2].first);
    EXPECT_EQ(results[2].second->domain(), "登录信息校验失败");
}

TEST_F(PAQIWebViewTest, ChangeOfPasswordEndsAtTheModifyPasswordAddress) {
    int ended = 0;
    // Without the flag such an address is a page like any other.
    navigate(pageUrl("/x?__wp-action=modify_pwd"));
    ASSERT_TRUE(waitForLoad());
    // The request reached the server, so the address was not taken as the end of the flow.
    EXPECT_EQ(server_.requestsTo("/x").size(), 1u);
    view_->loadModifyPasswordURLWithNxuss("ticket-9", false, [&](auto, auto) { ++ended; });
    ASSERT_TRUE(waitForLoad());
    // From here on the view watches each address for the end of the flow.
    EXPECT_TRUE(view_->parseModifyPassword());
    auto sent = server_.requestsTo("/wp/wappassword").back();
    const std::string cookies = sent.headers.get("Cookie").value_or("");
    EXPECT_NE(cookies.find("BIND_NXUSS=ticket-9"), std::string::npos);
    EXPECT_NE(cookies.find("NXUSS=ticket-9"), std::string::npos);
    // The page itself names the return address in its "u" item: loading it
    // did not end the flow, and neither does another value that mentions it.
    EXPECT_EQ(ended, 0);
    navigate(pageUrl("/y?next=modify_pwd"));
    ASSERT_TRUE(waitForLoad());
    // The item must be __wp-action with the value modify_pwd; the same value under "next" does not
    // count.
    EXPECT_EQ(ended, 0);
    navigate("http://m.example.com/?__wp-action=modify_pwd");
    // Ended within the navigation itself and on a host other than the passport's, so the query
    // item alone decides.
    EXPECT_EQ(ended, 1);
    // The return address is only a signal and is not loaded.
    EXPECT_FALSE(view_->webView()->isLoading());
    std::optional<base::Error> refused;
    view_->loadModifyPasswordURLWithNxuss("", false, [&](auto, std::optional<base::Error> e) { refused = e; });
    // As with normalisation, an empty ticket is answered at once with -1.
    EXPECT_EQ(refused->code(), -1);
}

TEST_F(PAQIWebViewTest, WeChatBindPageTakesEncodedValuesAndTheMkeyCookie) {
    // A code alone is not enough: without the mkey set below, nothing loads.
    view_->loadWeiXinBindURLWithCode(std::string("code"));
    EXPECT_FALSE(view_->webView()->isLoading());
    auto params = PAQILoginParamManager::sharedInstance();
    // Contains the separators of a query on purpose, so that a value put in unescaped would break
    // the address apart.
    params->setMkey(std::string("m&k=y"));
    params->setWxAppId(std::string("wx01"));
    view_->loadWeiXinBindURLWithCode(std::string("a b&c"));
    ASSERT_TRUE(waitForLoad());
    auto sent = server_.requestsTo("/kestrel/account/afterauth");
    ASSERT_EQ(sent.size(), 1u);
    // The values are escaped one by one: "a b&c" becomes a+b%26c and "m&k=y" becomes m%26k%3Dy.
    EXPECT_EQ(sent[0].target, "/kestrel/account/afterauth?display=native&code=a+b%26c&mkey=m%26k%3Dy&appid=wx01");
    auto mkey = cookie("mkey", server_.baseUrl() + "/kestrel/account/afterauth");
    ASSERT_TRUE(mkey);
    // The cookie carries the plain value, as the escaping belongs to the query only.
    EXPECT_EQ(mkey->value, "m&k=y");
    EXPECT_TRUE(mkey->httpOnly);
    EXPECT_FALSE(mkey->expires);
    // The mkey is still set here, so it is the empty code that stops the load.
    view_->loadWeiXinBindURLWithCode(std::string(""));
    EXPECT_FALSE(view_->webView()->isLoading());
}

} // namespace
