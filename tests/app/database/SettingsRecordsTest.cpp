/*
 * Checks what the settings records ConfigData and NoticeConfig hold after being filled in
 * different ways: with nothing stored, from the stored dictionary, from a legacy keyed archive,
 * and through the copy ZQCSyncSettings makes. The tests either save a record and look at the raw
 * dictionary, or plant a raw dictionary and load a record from it. Where a display mode follows
 * the network, setNetwork has to come before the load, decode or setter call, because the status
 * is worked out at that moment. The network source is shared state, so the fixture's destructor
 * puts it back.
 */
#include "app/database/ConfigData.h"
#include "app/database/NoticeConfig.h"
#include "app/database/ZQCDBService.h"

#include "app/settings/SettingsTestHome.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/sync/ZQCSyncSettingsServices.h"

#include "mxp/core/storage/MXPConfig.h"
#include "platform/base/Archive.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A legacy archive's keyed values, handed to a record as the unarchiver
// would.
class DictionaryUnarchiver : public base::KeyedUnarchiver {
public:
    explicit DictionaryUnarchiver(std::shared_ptr<base::Dictionary> values) : values_(std::move(values)) {}
    // Hands the value over unconverted, so checking that its kind suits the field is left to the
    // record's initWithCoder.
    base::Value decode(std::string_view key) const override { return values_->get(key); }
    bool contains(std::string_view key) const override { return values_->contains(key); }

private:
    std::shared_ptr<base::Dictionary> values_;
};

class SettingsRecordsTest : public ::testing::Test {
protected:
    // The source set by setNetwork is not owned by the fixture and would otherwise go on answering
    // in later tests.
    ~SettingsRecordsTest() override {
        // Back to the reachability service's network status.
        ZQCSyncSettingsServices::registerObservers();
    }

    // The status is captured by value and stays fixed until the next call. The tests use 0 for no
    // network, 1 for Wi-Fi and 2 for mobile.
    static void setNetwork(int32_t status) {
        NoticeConfig::setNetStatusSource([status] { return status; });
    }

    // Writes the dictionary directly under the key instead of going through a save method, so a
    // test can plant forms that saving does not produce, such as numbers among the texts.
    // ASSERT_TRUE needs a void function, and on failure it leaves only this helper.
    static void store(const char* key, std::shared_ptr<base::Dictionary> dict) {
        ASSERT_TRUE(MXPConfig(ZQCDBService::kConfigNameSpace).setObject(base::Value(std::move(dict)), key).ok());
    }
    // Returns the dictionary as it was written, before a record's loading code has converted or
    // defaulted anything.
    static std::shared_ptr<base::Dictionary> stored(const char* key) {
        return MXPConfig(ZQCDBService::kConfigNameSpace).dictionaryForKey(key);
    }

    // Declared before database_ so that the test home is in place when the shared database is
    // first asked for, and is torn down only after the fixture has let go of it.
    zqtest::SettingsTestHome home_;
    std::shared_ptr<ZQCDBService> database_ = ZQCDBService::sharedInstance();
};

TEST_F(SettingsRecordsTest, FirstStartDefaults) {
    // Nothing is stored yet, so the values below are the record's own defaults. The three switches
    // start at 2 here, unlike a switch missing from a stored dictionary, which loads as 0.
    auto config = database_->loadConfigData();
    EXPECT_EQ(config->netOptSwitch, 2);
    EXPECT_EQ(config->uploadPicOptSwitch, 2);
    EXPECT_EQ(config->showPicOptSwitch, 2);

    auto notice = database_->loadNoticeConfig();
    EXPECT_EQ(notice->noticeOnStatus, 2);
    EXPECT_EQ(notice->noticePicStatus, 2);
    EXPECT_EQ(notice->notieceOnMsgType, 2);
    EXPECT_EQ(notice->abstractOnStatus, 2);
    EXPECT_EQ(notice->noticeUpPicType, 0);
    EXPECT_EQ(notice->noticePBFontType, 1);
    EXPECT_EQ(notice->noticeShowPicType, 0);
    EXPECT_EQ(notice->titleShow, 0);
    EXPECT_EQ(notice->abstractOnStatusCategory, 0);
    EXPECT_EQ(notice->titleShowCategory, 0);

    // The holder gives the style map an empty dictionary.
    ASSERT_TRUE(ZQCSyncSettings::getInstance()->configInfo->frsStyleMap);
    EXPECT_TRUE(ZQCSyncSettings::getInstance()->configInfo->frsStyleMap->empty());
}

TEST_F(SettingsRecordsTest, SettingsFormWritesTextsAndLeavesOutWhatIsNotStored) {
    ConfigData config;
    config.netOptSwitch = 1;
    // Too large for 32 bits, so the round trip also proves that the field and its text form keep
    // the full 64-bit value.
    config.launchStart = 1500000000123;
    config.isBarGuideWhenLess0 = true;
    // Written with six decimals as 2.500000. Since 2.5 is exact in binary, the loaded value can be
    // compared with plain equality.
    config.adDuration = 2.5;
    config.isFristLaunch = "6.8.0.1";
    // Set to true on purpose: the stored form has no entry for this field, so it must be missing
    // from the dictionary and false again after loading.
    config.hadShownOldImg = true;
    config.frsStyleMap = base::Dictionary::create({{"81570", "1"}});
    database_->saveConfigData(config);
    auto dict = stored(ZQCDBService::kConfigDataKey);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->get("netOptSwitch"), base::Value("1"));
    EXPECT_EQ(dict->get("launchStart"), base::Value("1500000000123"));
    EXPECT_EQ(dict->get("isBarGuideWhenLess0"), base::Value("1"));
    EXPECT_EQ(dict->get("adDuration"), base::Value("2.500000"));
    // A number that was not set is still written, as a zero text, whereas the unset adUrl below
    // gets no entry at all.
    EXPECT_EQ(dict->get("useTime"), base::Value("0.000000"));
    EXPECT_EQ(dict->get("isFristLaunch"), base::Value("6.8.0.1"));
    EXPECT_EQ(dict->get("frsStyleMap"), base::Value(base::Dictionary::create({{"81570", "1"}})));
    EXPECT_FALSE(dict->contains("hadShownOldImg"));
    EXPECT_FALSE(dict->contains("adUrl"));

    auto loaded = database_->loadConfigData();
    EXPECT_EQ(loaded->netOptSwitch, 1);
    EXPECT_EQ(loaded->launchStart, 1500000000123);
    EXPECT_TRUE(loaded->isBarGuideWhenLess0);
    EXPECT_EQ(loaded->adDuration, 2.5);
    EXPECT_FALSE(loaded->hadShownOldImg);
    ASSERT_TRUE(loaded->frsStyleMap);
    EXPECT_EQ(loaded->frsStyleMap->get("81570"), base::Value("1"));

    // Gives values to fields the stored form leaves out as well as to fields it keeps, so that an
    // absent key cannot be put down to an unset field.
    NoticeConfig notice;
    notice.noticeOnStatus = 1;
    notice.notieceOnMsgType = 1;
    notice.updateHtmlTime = 3;
    notice.allNotice = "1";
    notice.zn_open = true;
    notice.noticeShowPicType = 3;
    database_->saveNoticeConfig(notice);
    auto noticeDict = stored(ZQCDBService::kNoticeConfigKey);
    ASSERT_TRUE(noticeDict);
    // Four of these keys were given values above, while updateGuessTime and wonderfulNotice were
    // not. None of the six may appear in either case.
    for (const char* key :
         {"noticeOnStatus", "notieceOnMsgType", "updateHtmlTime", "updateGuessTime", "allNotice", "wonderfulNotice"})
        EXPECT_FALSE(noticeDict->contains(key)) << key;
    EXPECT_EQ(noticeDict->get("zn_open"), base::Value("1"));
    EXPECT_EQ(noticeDict->get("noticeShowPicType"), base::Value("3"));
    // The notice switch is never stored, so it starts again at 2.
    EXPECT_EQ(database_->loadNoticeConfig()->noticeOnStatus, 2);
}

TEST_F(SettingsRecordsTest, StoredValuesAreReadByTheirKind) {
    // Mixes texts, numbers and a wrong kind to pin down each conversion: "yes", "True" and the
    // number 1 read as true, "0" as false, the text "12.25" as a double, and the number 680 as a
    // text.
    store(ZQCDBService::kConfigDataKey, base::Dictionary::create({{"netOptSwitch", "7"},
                                                                  {"uploadPicOptSwitch", "0"},
                                                                  {"isDownedLaunchImage", "yes"},
                                                                  {"adImageDownloaded", "True"},
                                                                  {"refreshImgDownloaded", "0"},
                                                                  {"isBarGuideWhenLess0", 1},
                                                                  {"adEnabled", 3},
                                                                  {"launchImageVersion", 680},
                                                                  {"adStartTime", "12.25"},
                                                                  {"frsStyleMap", "not a map"}}));
    auto config = database_->loadConfigData();
    // A stored form keeps the stored switches as they are.
    EXPECT_EQ(config->netOptSwitch, 7);
    EXPECT_EQ(config->uploadPicOptSwitch, 0);
    // This key is not in the dictionary. Once a dictionary exists, a missing switch loads as 0 and
    // the first-start value of 2 does not step in.
    EXPECT_EQ(config->showPicOptSwitch, 0);
    EXPECT_TRUE(config->isDownedLaunchImage);
    EXPECT_TRUE(config->adImageDownloaded);
    EXPECT_FALSE(config->refreshImgDownloaded);
    EXPECT_TRUE(config->isBarGuideWhenLess0);
    EXPECT_EQ(config->adEnabled, 3);
    EXPECT_EQ(config->launchImageVersion, "680");
    EXPECT_EQ(config->adStartTime, 12.25);
    // A text where a dictionary is expected leaves the pointer null rather than giving an empty
    // map, so code that reads the map has to check it first.
    EXPECT_FALSE(config->frsStyleMap);
}

TEST_F(SettingsRecordsTest, DisplayModeSetsItsStatusOnlyWhenItChanges) {
    NoticeConfig notice;
    // Assigning the fields directly skips the setter, which lets the test begin with a chosen mode
    // and status.
    notice.abstractOnStatusCategory = NoticeConfig::kModeNever;
    notice.abstractOnStatus = NoticeConfig::kStatusHidden;

    // 5 is not a known mode and is taken as 0. That differs from the mode set above, so the change
    // also turns the status from hidden to shown.
    notice.setAbstractOnStatusCategory(5);
    EXPECT_EQ(notice.abstractOnStatusCategory, 0);
    EXPECT_EQ(notice.abstractOnStatus, NoticeConfig::kStatusShown);
    // Hidden by hand, against what mode 0 set a moment ago, so that a setter call which wrongly
    // rewrites the status would show. Asking for 0 again is no change, and -1 leaves the status
    // alone too.
    notice.abstractOnStatus = NoticeConfig::kStatusHidden;
    notice.setAbstractOnStatusCategory(0);
    notice.setAbstractOnStatusCategory(-1);
    EXPECT_EQ(notice.abstractOnStatus, NoticeConfig::kStatusHidden);

    struct Case {
        const char* name;
        int32_t network;
        int32_t status;
    };
    // The 7 in the first case is the value planted before the setter runs, so finding it
    // afterwards means the status was not written.
    const Case kCases[] = {
        {"no network keeps the status", 0, 7},
        {"Wi-Fi shows", 1, NoticeConfig::kStatusShown},
        {"mobile hides", 2, NoticeConfig::kStatusHidden},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        setNetwork(c.network);
        // Each case needs a fresh record, because the setter works out a status only when the mode
        // changes, and a reused one would already be in the Wi-Fi mode.
        NoticeConfig titles;
        titles.titleShow = 7;
        titles.setTitleShowCategory(NoticeConfig::kModeWifiOnly);
        EXPECT_EQ(titles.titleShowCategory, NoticeConfig::kModeWifiOnly);
        EXPECT_EQ(titles.titleShow, c.status);
    }
}

TEST_F(SettingsRecordsTest, StoredModesDeriveTheirStatusesWhenLoaded) {
    // Has to come before the load, which derives the status from the network while it reads the
    // stored mode.
    setNetwork(2);
    store(ZQCDBService::kNoticeConfigKey, base::Dictionary::create({{"abstractOnStatusCategory", "1"},
                                                                    {"abstractOnStatus", "2"},
                                                                    {"titleShowCategory", "0"},
                                                                    {"titleShow", "1"},
                                                                    {"noticePicStatus", "0"},
                                                                    {"noticePBFontType", "0"}}));
    auto notice = database_->loadNoticeConfig();
    EXPECT_EQ(notice->abstractOnStatusCategory, 1);
    // Mode 1 gives hidden on the mobile network set here, while the same mode gives shown on Wi-Fi
    // in the archive test below.
    EXPECT_EQ(notice->abstractOnStatus, NoticeConfig::kStatusHidden);
    // Mode 0 keeps the stored status.
    EXPECT_EQ(notice->titleShow, 1);
    // A stored 0 is replaced by 2 for this field, but the font type below keeps its 0. The two
    // must not be given a common rule for zero.
    EXPECT_EQ(notice->noticePicStatus, 2);
    EXPECT_EQ(notice->noticePBFontType, 0);
    EXPECT_FALSE(notice->wonderfulNotice);
}

TEST_F(SettingsRecordsTest, LegacyArchiveIsReadUnderItsOwnKeys) {
    // The archive names several fields differently from the stored form: ad_url, useTimer,
    // lbsSettingOn, start_time and ad_time. Both ad_url and adUrl are present, so reading the
    // wrong one would give the wrong address.
    auto values = base::Dictionary::create({{"ad_url", "https://ad.example/a.png"},
                                            {"adUrl", "https://wrong.example"},
                                            {"isFirstShowIntro", "6.8.0.1"},
                                            {"netSettingOn", 7},
                                            {"uploadPicOptSwitch", 1},
                                            {"useTimer", 200.5},
                                            {"lbsSettingOn", 3},
                                            {"launchStart", 12},
                                            {"start_time", 1.5},
                                            {"ad_time", 3.0},
                                            {"hadShownOldImg", true},
                                            {"isPbFirstLaunch", 5}});
    ConfigData config;
    config.initWithCoder(DictionaryUnarchiver(values));
    EXPECT_EQ(config.adUrl, "https://ad.example/a.png");
    EXPECT_FALSE(config.isFirstShowIntro);
    // The 7 under netSettingOn does not reach the switch, which ends at 2, although a 7 in the
    // stored form is kept as it is.
    EXPECT_EQ(config.netOptSwitch, 2);
    EXPECT_EQ(config.uploadPicOptSwitch, 1);
    // A switch absent from the archive ends at 2, not at 0 as with a stored dictionary.
    EXPECT_EQ(config.showPicOptSwitch, 2);
    EXPECT_EQ(config.useTime, 200.5);
    EXPECT_EQ(config.noticeLBSType, 3);
    EXPECT_EQ(config.launchStart, 12);
    EXPECT_EQ(config.adStartTime, 1.5);
    EXPECT_EQ(config.adDuration, 3.0);
    EXPECT_TRUE(config.hadShownOldImg);
    // A value of another kind than the field's is dropped.
    EXPECT_FALSE(config.isPbFirstLaunch);

    // The mode in the archive is turned into a status during initWithCoder, so the network must be
    // known by then.
    setNetwork(1);
    NoticeConfig notice;
    notice.initWithCoder(DictionaryUnarchiver(base::Dictionary::create({{"versionCode", "6.8.0.1"},
                                                                        {"noticeOnStatus", 1},
                                                                        {"abstractOnStatus", 1},
                                                                        {"abstractOnStatusCategory", 1},
                                                                        {"titleShow", 1},
                                                                        {"titleShowCategory", 0},
                                                                        {"zn_open", true},
                                                                        {"updateHtmlTime", 9.5}})));
    EXPECT_EQ(notice.versionStr, "6.8.0.1");
    // The archive does carry this field and updateHtmlTime, both of which the stored form leaves
    // out.
    EXPECT_EQ(notice.noticeOnStatus, 1);
    EXPECT_EQ(notice.abstractOnStatus, NoticeConfig::kStatusShown);
    EXPECT_EQ(notice.titleShow, 1);
    EXPECT_TRUE(notice.zn_open);
    EXPECT_EQ(notice.updateHtmlTime, 9.5);
}

TEST_F(SettingsRecordsTest, LegacyRecordsComeBackFromAnArchiveByClassName) {
    auto config = std::make_shared<ConfigData>();
    config->adUrl = "https://ad.example/a.png";
    config->netOptSwitch = 1;
    // The record goes in whole as a value, so its own encoding and the lookup of its class take
    // part, unlike the test above, which feeds initWithCoder by hand.
    auto bytes = base::Archive::encode(base::Value(config));
    ASSERT_TRUE(bytes.ok());
    auto restored = zqtest::decodedAs<ConfigData>(bytes.value());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->adUrl, "https://ad.example/a.png");
    EXPECT_EQ(restored->netOptSwitch, 1);
}

TEST_F(SettingsRecordsTest, HolderCopiesTheNoticeSettingsThroughTheModeSetters) {
    setNetwork(1);
    NoticeConfig loaded;
    loaded.isShowInputView = 1;
    // Hidden does not fit the Wi-Fi mode on a Wi-Fi network. The mismatch is deliberate, since it
    // tells a plain copy of the status from one worked out again.
    loaded.abstractOnStatus = NoticeConfig::kStatusHidden;
    loaded.abstractOnStatusCategory = NoticeConfig::kModeWifiOnly;
    loaded.noticeUpPicType = 2;
    auto settings = ZQCSyncSettings::getInstance();
    // Starts from a new record so that the mode really changes during the copy; with an equal mode
    // the setter would leave the status alone.
    settings->noticeConfig = std::make_shared<NoticeConfig>();
    settings->setNoticeConfigInfo(loaded);
    // This field is not among those copied: the source holds 1 and the target stays at 0.
    EXPECT_EQ(settings->noticeConfig->isShowInputView, 0);
    EXPECT_EQ(settings->noticeConfig->noticeUpPicType, 2);
    EXPECT_EQ(settings->noticeConfig->abstractOnStatusCategory, NoticeConfig::kModeWifiOnly);
    // The source said hidden. Shown comes from the mode setter, which sees the network status 1
    // set at the top.
    EXPECT_EQ(settings->noticeConfig->abstractOnStatus, NoticeConfig::kStatusShown);
}

} // namespace
