#include "platform/host/Settings.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Settings, BadFilesAreRefusedNamingTheKeyNeverTheValue) {
    struct Case {
        const char* name;
        const char* text;
        const char* named; // in the error; empty for a file that is read
    };
    const Case kCases[] = {
        {"every known key", R"({"forumServer":"https://c.example.com","imServer":"wss://i.example.com",
           "passportServer":"https://p.example.com","portraitServer":"https://a.example.com",
           "signSuffix":"s3cret-suffix1","cookieDomain":"example.com","proxyProbeUrl":"https://example.com",
           "webHost":"w.example.com"})",
         ""},
        {"empty object", "{}", ""},
        {"number for a text", R"({"signSuffix":"s3cret-suffix1","forumServer":8080})", "\"forumServer\""},
        {"object for a text", R"({"signSuffix":{"value":"s3cret-suffix1"}})", "\"signSuffix\""},
        {"null for a text", R"({"cookieDomain":null})", "\"cookieDomain\""},
        {"misspelt key", R"({"forumSever":"https://c.example.com","signSuffix":"s3cret-suffix1"})", "\"forumSever\""},
        {"key of another case", R"({"SignSuffix":"s3cret-suffix1"})", "\"SignSuffix\""},
        {"array", R"(["s3cret-suffix1"])", "not a JSON object"},
        {"syntax error", "{\n  \"signSuffix\": \"s3cret-suffix1\"\n  \"forumServer\": \"https://c.example.com\"\n}",
         "line 3, column 3: missing a comma"},
        {"empty file", "", "line 1, column 1: the text is empty"},
    };
    zqtest::TempFolder folder;
    auto path = folder.path() / "settings.json";
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        zqtest::writeFile(path, c.text);
        auto settings = host::Settings::read(path);
        if (!*c.named) {
            EXPECT_TRUE(settings) << settings.error();
            continue;
        }
        ASSERT_FALSE(settings);
        const auto& message = settings.error().localizedDescription();
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
    }
}

TEST(Settings, WarnsWithoutASignatureSuffix) {
    struct Case {
        const char* name;
        base::Value settings;
        bool warns;
    };
    const Case kCases[] = {
        {"none loaded", base::Value(base::Dictionary::create()), true},
        {"empty suffix", base::Value(base::Dictionary::create({{"signSuffix", base::Value("")}})), true},
        {"servers only", base::Value(base::Dictionary::create({{"forumServer", base::Value("https://c.example.com")}})),
         true},
        {"suffix given", base::Value(base::Dictionary::create({{"signSuffix", base::Value("s3cret-suffix1")}})), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto warnings = host::Settings::warnings(c.settings);
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_NE(warnings[0].find("signSuffix"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("refuse"), std::string::npos) << warnings[0];
        }
    }
}

} // namespace
