#include "platform/net/CookieStore.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using net::CookieStore;
using net::HttpCookie;

namespace {

base::Url url(const std::string& text) {
    return base::Url::parse(text).value();
}

std::string namesFor(const CookieStore& store, const std::string& address) {
    std::string names;
    for (const auto& cookie : store.cookiesForUrl(url(address)))
        names += (names.empty() ? "" : ",") + cookie.name;
    return names;
}

} // namespace

TEST(CookieStore, SetCookieRules) {
    struct Case {
        const char* name;
        const char* from;
        const char* header;
        bool stored;
        // Addresses that get the cookie and addresses that must not.
        std::vector<const char*> sentTo;
        std::vector<const char*> notSentTo;
    };
    const Case kCases[] = {
        {"host only", "http://example.com/", "a=1", true, {"http://example.com/x"}, {"http://www.example.com/"}},
        {"domain with leading dot",
         "http://www.example.com/",
         "a=1; Domain=.Example.COM",
         true,
         {"http://example.com/", "http://a.b.example.com/"},
         {"http://badexample.com/", "http://example.org/"}},
        {"domain of another site", "http://example.com/", "a=1; Domain=other.com", false, {}, {}},
        {"domain of a subdomain", "http://example.com/", "a=1; Domain=www.example.com", false, {}, {}},
        {"top-level domain", "http://www.example.com/", "a=1; Domain=com", false, {}, {}},
        {"ip address suffix", "http://127.0.0.1/", "a=1; Domain=0.0.1", false, {}, {}},
        {"ip address itself", "http://127.0.0.1/", "a=1; Domain=127.0.0.1", true, {"http://127.0.0.1/"}, {}},
        {"explicit path",
         "http://example.com/",
         "a=1; Path=/forum",
         true,
         {"http://example.com/forum", "http://example.com/forum/thread"},
         {"http://example.com/forumx", "http://example.com/"}},
        {"default path is the request's folder",
         "http://example.com/a/b/page",
         "a=1",
         true,
         {"http://example.com/a/b", "http://example.com/a/b/other"},
         {"http://example.com/a/", "http://example.com/a/bc"}},
        {"relative path attribute falls back to the default",
         "http://example.com/a/page",
         "a=1; Path=forum",
         true,
         {"http://example.com/a/x"},
         {"http://example.com/b"}},
        {"secure over https",
         "https://example.com/",
         "a=1; Secure",
         true,
         {"https://example.com/"},
         {"http://example.com/"}},
        {"secure over plain http", "http://example.com/", "a=1; Secure", false, {}, {}},
        {"no equals sign", "http://example.com/", "justaname", false, {}, {}},
        {"empty name", "http://example.com/", "=value", false, {}, {}},
        {"already expired", "http://example.com/", "a=1; Max-Age=0", false, {}, {}},
        {"expires in the past", "http://example.com/", "a=1; Expires=Wed, 21 Oct 2015 07:28:00 GMT", false, {}, {}},
        {"max-age wins over a past expires",
         "http://example.com/",
         "a=1; Expires=Wed, 21 Oct 2015 07:28:00 GMT; Max-Age=60",
         true,
         {"http://example.com/"},
         {}},
    };
    zqtest::VirtualTime time;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CookieStore store;
        (void)store.setCookieFromHeader(c.header, url(c.from));
        EXPECT_EQ(store.allCookies().size(), c.stored ? 1u : 0u);
        for (const char* address : c.sentTo) {
            SCOPED_TRACE(address);
            EXPECT_EQ(namesFor(store, address), "a");
        }
        for (const char* address : c.notSentTo) {
            SCOPED_TRACE(address);
            EXPECT_EQ(namesFor(store, address), "");
        }
    }
}

TEST(CookieStore, ExpiryFollowsTheProcessClock) {
    zqtest::VirtualTime time;
    CookieStore store;
    const auto site = url("http://example.com/");
    ASSERT_TRUE(store.setCookieFromHeader("short=1; Max-Age=60", site));
    ASSERT_TRUE(store.setCookieFromHeader("session=1", site));
    // 2025-01-02 00:00:00 UTC: a day after the virtual clock's start.
    ASSERT_TRUE(store.setCookieFromHeader("dated=1; Expires=Thu, 02 Jan 2025 00:00:00 GMT", site));
    EXPECT_EQ(namesFor(store, "http://example.com/"), "short,session,dated");

    time.clock().advance(61);
    EXPECT_EQ(namesFor(store, "http://example.com/"), "session,dated");
    time.clock().advance(86400);
    EXPECT_EQ(namesFor(store, "http://example.com/"), "session");
}

TEST(CookieStore, ReplacingDeletingAndOrder) {
    zqtest::VirtualTime time;
    CookieStore store;
    const auto page = url("http://example.com/forum/list");
    ASSERT_TRUE(store.setCookieFromHeader("root=1; Path=/", page));
    time.clock().advance(1);
    ASSERT_TRUE(store.setCookieFromHeader("deep=1; Path=/forum", page));
    time.clock().advance(1);
    ASSERT_TRUE(store.setCookieFromHeader("later=1; Path=/", page));
    // Longer paths first, then older first; a replacement keeps its place.
    ASSERT_TRUE(store.setCookieFromHeader("root=2; Path=/", page));
    EXPECT_EQ(namesFor(store, "http://example.com/forum/x"), "deep,root,later");
    EXPECT_EQ(store.cookiesForUrl(url("http://example.com/"))[0].value, "2");

    // The same name under another path is another cookie.
    ASSERT_TRUE(store.setCookieFromHeader("root=3; Path=/forum", page));
    EXPECT_EQ(store.allCookies().size(), 4u);

    // An expired replacement removes the stored cookie.
    EXPECT_TRUE(store.setCookieFromHeader("later=x; Path=/; Max-Age=-1", page));
    EXPECT_EQ(namesFor(store, "http://example.com/"), "root");

    store.deleteCookie("root", "example.com", "/forum");
    EXPECT_EQ(namesFor(store, "http://example.com/forum/x"), "deep,root");
    store.clear();
    EXPECT_TRUE(store.allCookies().empty());
}

TEST(CookieStore, HeaderValueLeavesOutWhatCouldBreakIt) {
    std::vector<HttpCookie> cookies(3);
    cookies[0].name = "a";
    cookies[0].value = "1";
    cookies[1].name = "evil";
    cookies[1].value = "x\r\nX-Injected: 1";
    cookies[2].name = "b";
    cookies[2].value = "two words";
    EXPECT_EQ(CookieStore::headerValue(cookies), "a=1; b=two words");
}

TEST(HttpCookie, ParsesCookieDates) {
    struct Case {
        const char* text;
        std::optional<double> unixSeconds;
    };
    const Case kCases[] = {
        {"Wed, 21 Oct 2015 07:28:00 GMT", 1445412480},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"6 Nov 2069 00:00:00", 3150921600},
        {"29 Feb 2024 12:00:00", 1709208000},
        {"30 Feb 2024 12:00:00", std::nullopt},
        {"21 Oct 2015", std::nullopt},
        {"21 Oct 1600 07:28:00", std::nullopt},
        {"21 Oct 2015 24:00:00", std::nullopt},
        // A digit run longer than any date field is skipped whole.
        {"Wed, 21 Oct 2015 07:28:00 GMT 66666666666666666666", 1445412480},
        {"21 Oct 66666666666666666666 07:28:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        auto date = HttpCookie::parseCookieDate(c.text);
        ASSERT_EQ(date.has_value(), c.unixSeconds.has_value());
        if (date) {
            EXPECT_EQ(date->unixSeconds(), *c.unixSeconds);
        }
    }
}
