// The passport library's settings come from the host's settings file, which
// refuses keys it does not know: every key the library reads is one.
#include "paqi/common/PAQISettings.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/host/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace {

TEST(PassportSettingsFile, EveryPassportKeyIsASettingOfTheClient) {
    auto settings = base::Dictionary::create();
    for (const auto& key : PAQISettings::keys())
        settings->set(key, "value of " + key);
    settings->set(PAQISettings::kMobileHomeKey, "https://m.example.com/");
    const auto folder = std::filesystem::temp_directory_path() / ("zq-passport-settings-" + std::to_string(::getpid()));
    ASSERT_TRUE(base::FileManager::createDirectory(folder.string(), 0700).ok());
    const auto file = folder / "settings.json";
    ASSERT_TRUE(
        base::FileManager::writeFileAtomically(file.string(), *base::Json::write(base::Value(settings)), 0600).ok());
    auto read = host::Settings::read(file);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(read.ok()) << read.error().localizedDescription();
    PAQISettings::setCurrent(read.value());
    EXPECT_EQ(PAQISettings::string(PAQISettings::kAppKeyKey), "value of passportAppKey");
    PAQISettings::resetForTesting();
}

} // namespace
