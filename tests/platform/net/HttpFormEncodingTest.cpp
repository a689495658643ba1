#include "platform/net/HttpRequest.h"

#include <gtest/gtest.h>

#include <string>

// The bytes a form body goes out as: every byte but the unreserved
// characters is escaped, pairs are joined with "&", a name and its value
// with "=".
TEST(HttpFormEncoding, EscapesEveryByteButTheUnreservedOnes) {
    const std::string as(40, 'a');
    const std::string bs(40, 'b');
    struct Case {
        const char* name;
        net::HttpFields fields;
        std::string expected;
    };
    const Case kCases[] = {
        {"no fields", {}, ""},
        {"one pair", {{"a", "1"}}, "a=1"},
        {"empty name and value", {{"", ""}}, "="},
        {"empty pairs", {{"", ""}, {"", ""}, {"k", ""}}, "=&=&k="},
        {"plus signs", {{"k+y", "a+b"}}, "k%2By=a%2Bb"},
        {"percent signs", {{"100%", "%zz"}}, "100%25=%25zz"},
        {"separators", {{"a&b", "c=d"}, {"e=f", "g&h"}}, "a%26b=c%3Dd&e%3Df=g%26h"},
        {"multi-byte UTF-8", {{"论坛", "é"}}, "%E8%AE%BA%E5%9D%9B=%C3%A9"},
        {"unreserved kept", {{"-._~AZaz09", "x"}}, "-._~AZaz09=x"},
        {"reserved escaped", {{"q", " !*'();:@$,/?#[]"}}, "q=%20%21%2A%27%28%29%3B%3A%40%24%2C%2F%3F%23%5B%5D"},
        {"control and high bytes", {{"x", std::string("\0\x1f\x7f\x80\xff", 5)}}, "x=%00%1F%7F%80%FF"},
        {"escapes at both ends of a run", {{"/" + as + "/", as + "\n" + bs}}, "%2F" + as + "%2F=" + as + "%0A" + bs},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(net::formUrlEncode(c.fields), c.expected);

        net::HttpRequest request;
        request.method = "POST";
        request.bodyFormat = net::HttpRequest::BodyFormat::UrlEncoded;
        request.formValues = c.fields;
        const auto body = net::encodeBody(request);
        EXPECT_EQ(std::string(body.bytes.begin(), body.bytes.end()), c.expected);
        EXPECT_EQ(body.contentType, "application/x-www-form-urlencoded; charset=utf-8");
    }
}
