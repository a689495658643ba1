/*
 * Tests how installed settings override the built-in server addresses one key at a time.
 * setCurrent() changes process-wide state, so TearDown() puts an empty value back after each test.
 */
#include "app/settings/ZQCServerConfig.h"

#include <gtest/gtest.h>

namespace {

class ZQCServerConfigTest : public testing::Test {
protected:
    void TearDown() override { ZQCServerConfig::setCurrent(base::Value()); }
};

TEST_F(ZQCServerConfigTest, SettingsReplaceTheBuiltInAddresses) {
    EXPECT_EQ(ZQCServerConfig::forumServer().rfind("https://", 0), 0u) << "the built-in server is https";
    EXPECT_FALSE(ZQCServerConfig::signSuffix()) << "no secret is built in";

    ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create(
        {{"forumServer", "http://127.0.0.1:8080"}, {"signSuffix", "0123456789abcd"}, {"portraitServer", 7}})));
    EXPECT_EQ(ZQCServerConfig::forumServer(), "http://127.0.0.1:8080");
    EXPECT_EQ(ZQCServerConfig::signSuffix(), "0123456789abcd");
    EXPECT_EQ(ZQCServerConfig::cookieDomain(), "127.0.0.1") << "the forum server's host without a setting";
    EXPECT_EQ(ZQCServerConfig::portraitServer().rfind("https://", 0), 0u) << "a value that is not text is ignored";

    // A value that is not a dictionary still replaces the settings before it: the suffix installed
    // above is gone.
    ZQCServerConfig::setCurrent(base::Value("not an object"));
    EXPECT_FALSE(ZQCServerConfig::signSuffix());
}

TEST_F(ZQCServerConfigTest, InstalledSettingsAreACopy) {
    auto settings = base::Dictionary::create({{"cookieDomain", ".zequa.test"}});
    ZQCServerConfig::setCurrent(base::Value(settings));
    // Changes the caller's dictionary only; a new value takes effect through another setCurrent()
    // call.
    settings->set("cookieDomain", ".changed.test");
    EXPECT_EQ(ZQCServerConfig::cookieDomain(), ".zequa.test");
}

} // namespace
