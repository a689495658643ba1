#include "platform/base/Url.h"

#include <gtest/gtest.h>

#include <filesystem>

using base::Url;

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;
constexpr std::string_view kWholeUrlExtra = "!*'();:@&=+$,/?%#[]";

} // namespace

TEST(Url, ParsesComponentsAndKeepsTheTextAsGiven) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* user;
        std::optional<std::string> password;
        const char* host;
        std::optional<int> port;
        const char* path;
        std::optional<std::string> query;
        std::optional<std::string> fragment;
    };
    const std::nullopt_t no = std::nullopt;
    const Case kCases[] = {
        {"http://h:8080/p/a?x=1&y#frag", "http", "", no, "h", 8080, "/p/a", "x=1&y", "frag"},
        {"https://user:pw@host/", "https", "user", "pw", "host", no, "/", no, no},
        {"http://u@h", "http", "u", no, "h", no, "", no, no},
        {"http://u:@h", "http", "u", "", "h", no, "", no, no},
        {"HTTP://Example.COM/A%2fB", "HTTP", "", no, "Example.COM", no, "/A%2fB", no, no},
        {"http://h:/p", "http", "", no, "h", no, "/p", no, no},
        {"http://h:0065535", "http", "", no, "h", 65535, "", no, no},
        {"http://[::1]:80/x", "http", "", no, "::1", 80, "/x", no, no},
        {"http://[v7.a:b]/", "http", "", no, "v7.a:b", no, "/", no, no},
        {"http://h?", "http", "", no, "h", no, "", "", no},
        {"http://h#", "http", "", no, "h", no, "", no, ""},
        {"http://h/p?a[]=1&b=/?:@#s/?", "http", "", no, "h", no, "/p", "a[]=1&b=/?:@", "s/?"},
        {"file:///tmp/a%20b", "file", "", no, "", no, "/tmp/a%20b", no, no},
        {"mailto:a@b", "mailto", "", no, "", no, "a@b", no, no},
        {"com.nuvex.zequa://frs?kw=x", "com.nuvex.zequa", "", no, "frs", no, "", "kw=x", no},
        {"a:b:c", "a", "", no, "", no, "b:c", no, no},
        {"/c/s/sync", "", "", no, "", no, "/c/s/sync", no, no},
        {"a?b", "", "", no, "", no, "a", "b", no},
        {"./a:b", "", "", no, "", no, "./a:b", no, no},
        {"//h/p", "", "", no, "h", no, "/p", no, no},
        {"#top", "", "", no, "", no, "", no, "top"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        auto url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->isRelative(), std::string_view(c.scheme).empty());
        EXPECT_EQ(url->user(), c.user);
        EXPECT_EQ(url->password(), c.password);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->hasQuery(), c.query.has_value());
        EXPECT_EQ(url->fragment(), c.fragment);
    }
    EXPECT_TRUE(Url::parse("mailto:a@b")->hasAuthority() == false);
    EXPECT_TRUE(Url::parse("file:///x")->hasAuthority());
}

TEST(Url, RejectsTextThatIsNotAUrl) {
    const char* const kCases[] = {
        "",
        " ",
        "file:///tmp/a b",
        "http://h/a\tb",
        "http://h/\x7f",
        "http://h/é",
        "http://h/a\"b",
        "http://h/<b>",
        "http://h/{x}|y",
        "http://h/a\\b",
        "http://h/%zz",
        "http://h/%4",
        "http://h/%",
        "1http://h",
        ":x",
        "ht tp://h",
        "a_b:c",
        "http://h:99999/",
        "http://h:65536/",
        "http://h:8a/",
        "http://h:-1/",
        "http://[::1/",
        "http://[::1]x/",
        "http://[zz]/",
        "http://::1/",
        "http://a@b@c/",
        "http://u[1]@h/",
        "http://h/[x]",
        "http://h/p#a#b",
    };
    for (const char* text : kCases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Url::parse(text), std::nullopt);
    }
}

TEST(Url, ResolvesReferences) {
    const auto base = *Url::parse("http://a/b/c/d;p?q");
    struct Case {
        const char* reference;
        const char* expected;
    };
    const Case kCases[] = {
        // Normal examples.
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        // Abnormal examples.
        {"../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {"..g", "http://a/b/c/..g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"http:g", "http:g"},
        {"//h:1/x/../y", "http://h:1/y"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reference);
        auto resolved = base.resolved(c.reference);
        ASSERT_TRUE(resolved);
        EXPECT_EQ(resolved->absoluteString(), c.expected);
        EXPECT_EQ(Url::parse(c.expected)->path(), resolved->path());
    }

    EXPECT_EQ(Url::parse("http://h")->resolved("x")->absoluteString(), "http://h/x");
    EXPECT_EQ(Url::parse("http://h/a#f")->resolved("")->absoluteString(), "http://h/a");
    // A result path that would read as an authority is kept a path.
    EXPECT_EQ(Url::parse("a:/b")->resolved("..//x")->absoluteString(), "a:/.//x");
    EXPECT_EQ(base.resolved("a b"), std::nullopt);
    EXPECT_EQ(Url::parse("/relative")->resolved("g"), std::nullopt);
}

TEST(Url, QueryItemsAreOrderedAndDecoded) {
    auto url = Url::parse("http://h/?a=1&b=%E4%B8%AD&c&&d=x%3Dy&e=a+b&=v&a=2&bad=%E4");
    EXPECT_EQ(
        url->queryItems(),
        (Items{{"a", "1"}, {"b", "中"}, {"c", ""}, {"d", "x=y"}, {"e", "a+b"}, {"", "v"}, {"a", "2"}, {"bad", "%E4"}}));
    EXPECT_TRUE(Url::parse("http://h/")->queryItems().empty());
}

TEST(Url, PercentEncodingKeepsOnlyWhatIsAllowed) {
    struct Case {
        const char* text;
        std::string_view extra;
        const char* expected;
    };
    const Case kCases[] = {
        {"a b&=/é-._~", "", "a%20b%26%3D%2F%C3%A9-._~"},
        {"a b&=/é-._~", kWholeUrlExtra, "a%20b&=/%C3%A9-._~"},
        {"\"<>\\^`{|}\x01", kWholeUrlExtra, "%22%3C%3E%5C%5E%60%7B%7C%7D%01"},
        {"100%", kWholeUrlExtra, "100%"},
        {"100%", "", "100%25"},
        {"", "", ""},
        {"", "+", ""},
        {"a+b", "", "a%2Bb"},
        {"+a+b+", "+", "+a+b+"},
        {"中文", "", "%E4%B8%AD%E6%96%87"},
        {"\xff\x80 x", " ", "%FF%80 x"},
        {"~keep this run~ and/this", "", "~keep%20this%20run~%20and%2Fthis"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Url::percentEncode(c.text, c.extra), c.expected);
    }
}

TEST(Url, PercentDecodingRefusesBrokenEscapesAndBytes) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case kCases[] = {
        {"%2B+", "++"},           {"%e4%b8%ad%20x", "中 x"},   {"plain", "plain"},
        {"%E4%B8", std::nullopt}, {"%ED%A0%80", std::nullopt}, {"%C0%AF", std::nullopt},
        {"%zz", std::nullopt},    {"%4", std::nullopt},        {"50%", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Url::percentDecode(c.text), c.expected);
    }
}

TEST(Url, FileUrlsCarryAnyPathAndGiveItBack) {
    const std::string path = "/tmp/a b/中#?%;x";
    Url url = Url::fileUrl(path);
    EXPECT_EQ(url.absoluteString(), "file:///tmp/a%20b/%E4%B8%AD%23%3F%25;x");
    EXPECT_TRUE(url.isFileUrl());
    EXPECT_EQ(url.filePath(), path);
    EXPECT_EQ(Url::parse(url.absoluteString()), url);

    // Path bytes need not be UTF-8.
    EXPECT_EQ(Url::fileUrl("/a\xff").filePath(), "/a\xff");
    EXPECT_EQ(Url::fileUrl("rel/x").filePath(), (std::filesystem::current_path() / "rel/x").string());

    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case kCases[] = {
        {"FILE://localhost/x", "/x"},
        {"file://other/x", std::nullopt},
        {"file:///a%00b", std::nullopt},
        {"http://h/x", std::nullopt},
        {"/x", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Url::parse(c.text)->filePath(), c.expected);
    }
}

TEST(Url, WithHostReplacesOnlyTheHost) {
    struct Case {
        const char* url;
        const char* host;
        const char* expected;
    };
    const Case kCases[] = {
        {"http://u@h:8080/p?q#f", "10.0.0.1", "http://u@10.0.0.1:8080/p?q#f"},
        {"http://h/p", "::1", "http://[::1]/p"},
        {"http://[::1]/p", "[fe80::2]", "http://[fe80::2]/p"},
        {"http://h/p", "a b/c", "http://a%20b%2Fc/p"},
        {"a?b", "x", "//x/a?b"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.expected);
        Url url = Url::parse(c.url)->withHost(c.host);
        EXPECT_EQ(url.absoluteString(), c.expected);
        EXPECT_EQ(Url::parse(c.expected), url);
    }
}
