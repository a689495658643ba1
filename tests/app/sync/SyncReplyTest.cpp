/*
 * Checks what the settings holder does with a finished sync call, without any network. Most tests
 * pass JSON to the fixture's handle(), which puts a succeeded call into syncHandler and runs
 * syncSuccess(); they then read the holder's syncData, the stored record, the posted notifications
 * and the services the reply configures. The holder lives on between handle() calls within one
 * test, so a later reply meets the values an earlier one left. The fixture restarts the app home
 * around each test.
 */
#include "app/sync/SyncTestSupport.h"

#include "app/database/ZQCDBService.h"
#include "app/settings/ZQCSyncNotifications.h"

#include "mxp/core/storage/MXPConfig.h"
#include "mxp/core/storage/MXPStorage.h"

#include "platform/base/UserDefaults.h"
#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using synctest::PostedNames;
using synctest::SyncSettingsTest;

namespace {

// Reads the record back from storage instead of from the holder. An empty value means nothing was
// written, which is how the tests tell that handling stopped before the save.
base::Value storedSyncRecord() {
    return MXPStorage("sync", kMXPStorageTypeSqlite).loadCodingObject("sync").ensureOk();
}

TEST_F(SyncSettingsTest, FailedRequestOnlyTellsDismiss) {
    std::vector<bool> dismissed;
    // Only settings() may be used after this line: it goes through
    // getInstanceAndOnDismiss(nullptr), which keeps the callback, while getInstance() would drop
    // it and leave `dismissed` empty.
    ZQCSyncSettings::getInstanceAndOnDismiss([&](bool handled) { dismissed.push_back(handled); });
    PostedNames posted;
    // The address is kept, not a copy, so the later check proves that a failed call leaves the
    // very same SyncData object in place.
    auto* before = settings()->syncData.get();

    settings()->syncHandler = synctest::FinishedSyncCall::failed();
    settings()->syncSuccess();

    EXPECT_EQ(dismissed, std::vector<bool>{false});
    EXPECT_EQ(settings()->syncData.get(), before);
    EXPECT_EQ(settings()->syncData->pbImageBigWidth, 0);
    EXPECT_TRUE(posted.names().empty());
    EXPECT_FALSE(storedSyncRecord().hasValue());
}

// An error reply differs from a failed request: the dismiss callback is not called at all, whereas
// a failed request calls it with false.
TEST_F(SyncSettingsTest, ErrorCodeStopsAfterRecordingIt) {
    std::vector<bool> dismissed;
    ZQCSyncSettings::getInstanceAndOnDismiss([&](bool handled) { dismissed.push_back(handled); });
    PostedNames posted;

    // The code comes as text and must be read as the number 110. The config block is there to be
    // ignored: its 800 must not reach pbImageBigWidth, which stays 0.
    handle(R"({"error_code":"110","error_msg":"busy","config":{"pb_big_image_width":800}})");

    const auto& data = *settings()->syncData;
    EXPECT_EQ(data.errorCode, 110);
    EXPECT_EQ(data.errorContent, "busy");
    EXPECT_EQ(data.pbImageBigWidth, 0);
    EXPECT_TRUE(dismissed.empty());
    EXPECT_TRUE(posted.names().empty());
    EXPECT_FALSE(storedSyncRecord().hasValue());
}

// Follows one full reply through all its effects: fields filled, dismiss called with true, one
// change notification posted and the record stored.
TEST_F(SyncSettingsTest, HandledReplyIsStoredAndAnnounced) {
    std::vector<bool> dismissed;
    ZQCSyncSettings::getInstanceAndOnDismiss([&](bool handled) { dismissed.push_back(handled); });
    PostedNames posted;

    // Numbers and texts are mixed on purpose of coverage: force_update "1" and switch 1 both read
    // as true, switch "0" as false, and the width "800" as the number 800.
    handle(R"({"error_code":0,"client":{"client_id":"cid-7"},
               "version":{"new_version":"6.8.0.1","new_version_url":"https://dl/x","force_update":"1",
                          "new_version_desc":"new","new_version_remind":0,"strategy":2},
               "config":{"pb_big_image_width":"800","keepalive":{"wifi":{"switch":1},"nonwifi":{"switch":"0"}}},
               "recmd_face":[1,2],"mainbar":{"offline":1,"title":"t","link":"l"}})");

    EXPECT_EQ(dismissed, std::vector<bool>{true});
    EXPECT_EQ(posted.count(kSyncSettiongsChangeNotification), 1);
    const auto& data = *settings()->syncData;
    EXPECT_EQ(data.client_id, "cid-7");
    EXPECT_TRUE(data.needForceUpdate);
    EXPECT_EQ(data.version_new, "6.8.0.1");
    EXPECT_EQ(data.vers_url_new, "https://dl/x");
    EXPECT_EQ(data.updateMsg, "new");
    EXPECT_FALSE(data.newVersionRemind);
    EXPECT_EQ(data.upgradeStrategy, 2);
    EXPECT_EQ(data.pbImageBigWidth, 800);
    EXPECT_TRUE(data.keepAliveWifi);
    EXPECT_FALSE(data.keepAliveNonWifi);
    // ASSERT rather than EXPECT, because the next line dereferences the pointer and must not run
    // when it is null.
    ASSERT_TRUE(data.recmdFace);
    EXPECT_EQ(data.recmdFace->count(), 2u);
    EXPECT_TRUE(data.revivivOffline);
    EXPECT_EQ(data.revivivLink, "l");

    // A new holder, as at the next launch, reads the stored record back.
    ZQCSyncSettings::resetForTesting();
    // A new reference is needed here: `data` was taken from the holder that the reset has just
    // dropped.
    const auto& reread = *settings()->syncData;
    EXPECT_EQ(reread.client_id, "cid-7");
    EXPECT_EQ(reread.pbImageBigWidth, 800);
    EXPECT_TRUE(reread.keepAliveWifi);
    EXPECT_EQ(reread.vers_url_new, "https://dl/x");
}

// The first reply has no config block and leaves the feedback forum at its default id and name.
// The second has one, and shows field by field which values it replaces and which defaults remain.
TEST_F(SyncSettingsTest, ConfigDefaultsApplyOnlyToWhatIsStillEmpty) {
    handle(R"({"client":{}})");
    EXPECT_EQ(settings()->syncData->SuggestForumID, "2631903");
    EXPECT_EQ(settings()->syncData->SuggestForumName, "Zequa客户端反馈");

    handle(R"({"config":{"pb_small_image_width":100,"complain_fid":77,"yijianfankui_fname":"fb"}})");
    const auto& data = *settings()->syncData;
    // The reply names only the small width, 100. The 640, 300, 110 and 55 checked around it are
    // defaults for settings it leaves out.
    EXPECT_EQ(data.pbImageBigWidth, 640);
    EXPECT_EQ(data.pbImageSmallWidth, 100);
    EXPECT_EQ(data.pbMaxFloorNum, 300);
    EXPECT_EQ(data.userBigPhotoWidth, 110);
    EXPECT_EQ(data.userSmallPhotoWidth, 55);
    // A missing feedback forum id reads as 0, which keeps its default away.
    EXPECT_EQ(data.SuggestForumID, "0");
    EXPECT_EQ(data.SuggestForumName, "fb");
    // Only a text fills the report forum id; a number leaves the default.
    EXPECT_EQ(data.complainForumID, "5279424");
    EXPECT_EQ(data.complainForumName, "Zequa客户端举报");
    EXPECT_EQ(data.updateMsg, "NuvexZequa发布了新版本，赶紧去更新吧！");
    // No host in the reply: the portrait server's prefix.
    EXPECT_EQ(data.userBigPhotoHost, ZQCSyncSettings::defaultPortraitHost());
}

TEST_F(SyncSettingsTest, LongConnectionStrategyIsReplacedWholeOrCleared) {
    handle(R"({"lcs_strategy":{"conn_conf":"1","ios_conn_black_list":[202001],"continuous_fail_count":4,
               "restart_time_interval":"600","lcs_timeout_2G":"20","lcs_timeout_3G":"12","lcs_timeout_wifi":"6"}})");
    // The reference is used again after the second reply, so the test relies on handling to refill
    // the same SyncData object and not to put a new one in its place.
    const auto& data = *settings()->syncData;
    EXPECT_EQ(data.connectionType, "1");
    ASSERT_TRUE(data.blackList);
    EXPECT_EQ((*data.blackList)[0].int64Value(), 202001);
    EXPECT_EQ(data.continuousFailCount, "4");
    EXPECT_EQ(data.restartTimeInterval, "600");
    EXPECT_EQ(data.timeoutFor2GLongCon, "20");
    EXPECT_EQ(data.timeoutFor3GLongCon, "12");
    EXPECT_EQ(data.timeoutForWifiLongCon, "6");

    // Without the block the fields go empty; the first-launch values do not
    // come back.
    handle(R"({})");
    EXPECT_FALSE(data.connectionType);
    EXPECT_FALSE(data.blackList);
    EXPECT_FALSE(data.continuousFailCount);
    EXPECT_FALSE(data.restartTimeInterval);
    EXPECT_FALSE(data.timeoutFor2GLongCon);
    EXPECT_FALSE(data.timeoutFor3GLongCon);
    EXPECT_FALSE(data.timeoutForWifiLongCon);
}

// The elements are applied one after another, and the list mixes good ones with an unknown name,
// one without a type and one that is no dictionary. The checks on the last two elements prove that
// the odd ones before them do not end the loop.
TEST_F(SyncSettingsTest, SwitchListSetsItsFieldsInOrder) {
    handle(R"({"config":{"switch":[
        {"name":"bar_detail","type":1},
        {"name":"frs_to_bar_detail","type":1},
        {"name":"log_upload","type":0},
        {"name":"is_static_logsync","type":"1"},
        {"name":"portrait_cdn_open","type":1},
        {"name":"portrait_cdn_open","type":0},
        {"name":"switch_rorava"},
        {"name":"unknown","type":1},
        "not a dictionary",
        {"name":"xiaoying_write","type":1},
        {"name":"xiaoying_show","type":"0"}]}})");

    const auto& data = *settings()->syncData;
    EXPECT_TRUE(data.barDetail);
    // The expected value is not always the type sent: frs_to_bar_detail with 1 and
    // is_static_logsync with "1" leave their fields false, and log_upload with 0 leaves
    // isOpenLogTrace true.
    EXPECT_FALSE(data.isOpenFrsToBarDetail);
    EXPECT_TRUE(data.isOpenLogTrace);
    EXPECT_FALSE(data.isStaticLogsync);
    // The later element wins.
    EXPECT_FALSE(data.cdnPortraitSwitch);
    // Without "type" the element is skipped: the first-launch value stays.
    EXPECT_TRUE(data.isOpenRorAva);
    EXPECT_EQ(data.enableXiaoYingWrite, "1");
    EXPECT_EQ(data.enableXiaoYingShow, "0");
    // The two video switches are checked twice, as text in the data and as booleans in the
    // manager, since the reply has to reach both.
    EXPECT_TRUE(ZQCXiaoYingManager::sharedInstance()->enableXiaoYingWrite());
    EXPECT_FALSE(ZQCXiaoYingManager::sharedInstance()->enableXiaoYingShow());
}

TEST_F(SyncSettingsTest, InputViewSwitchFollowsTypewritingValue) {
    struct Case {
        const char* name;
        const char* reply;
        int32_t shown;
    };
    // The order matters, as the holder is not reset between cases. "missing shows" comes after "2
    // hides", so the field goes from 0 back to 1; this proves that a missing value sets the field
    // and does not just leave it alone.
    const Case kCases[] = {
        {"0 shows", R"({"config":{"open_typewriting":0}})", 1},
        {"1 shows", R"({"config":{"open_typewriting":1}})", 1},
        {"2 hides", R"({"config":{"open_typewriting":2}})", 0},
        {"missing shows", R"({"config":{}})", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        handle(c.reply);
        EXPECT_EQ(settings()->noticeConfig->isShowInputView, c.shown);
        // The second check reads the notice config through the database service, so a value
        // changed only in the holder's memory would fail it.
        EXPECT_EQ(ZQCDBService::sharedInstance()->loadNoticeConfig()->isShowInputView, c.shown);
    }
}

TEST_F(SyncSettingsTest, ClientIdIsRenewedAfterAnUpdate) {
    struct Case {
        const char* name;
        std::optional<std::string> heldId;
        std::optional<std::string> stamp;
        std::optional<std::string> expectedId;
    };
    const Case kCases[] = {
        {"unassigned", "0", "6.8.0.1", "cid-new"},
        {"older version", "cid-old", "6.7.0.0", "cid-new"},
        {"no stamp", "cid-old", std::nullopt, "cid-new"},
        {"same version keeps its id", "cid-old", "6.8.0.1", "cid-old"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        settings()->client_id = c.heldId;
        settings()->noticeConfig->versionStr = c.stamp;
        // Empties the stored id first, so that an id found afterwards was saved by this reply.
        // When the held id is kept nothing is saved, and the store is expected to stay empty.
        ZQCDBService::sharedInstance()->saveClientId(std::nullopt);
        handle(R"({"client":{"client_id":"cid-new"}})");
        EXPECT_EQ(settings()->client_id, c.expectedId);
        EXPECT_EQ(settings()->noticeConfig->versionStr, "6.8.0.1");
        EXPECT_EQ(ZQCDBService::sharedInstance()->loadClientId(),
                  c.expectedId == "cid-new" ? c.expectedId : std::nullopt);
    }
}

TEST_F(SyncSettingsTest, FaceshopVersionMarksNewOnlyWhenItRises) {
    auto& defaults = base::UserDefaults::standard();
    struct Case {
        const char* name;
        const char* version;
        bool hasNew;
    };
    // Each case is measured against the version left by the one before: none, 3, 3, 12. The
    // comparison is by number: 12 counts as higher than 3 and 4 as lower than 12, where a text
    // comparison would say the opposite both times.
    const Case kCases[] = {
        {"first", "3", true},
        {"same", "3", false},
        {"higher", "12", true},
        {"lower", "4", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        handle(std::string(R"({"faceshop_version":")") + c.version + "\"}");
        EXPECT_EQ(defaults.boolean("ZQC_FACESHOP_HAS_NEW_VERSION"), c.hasNew);
        // The version is stored even when it falls, so after the "lower" case a reply with 5 would
        // count as a rise.
        EXPECT_EQ(defaults.string("ZQC_FACESHOP_VERSION"), c.version);
        EXPECT_EQ(settings()->syncData->faceshopVersion, c.version);
    }
}

TEST_F(SyncSettingsTest, AdvertIsCarriedIntoTheLocalFlags) {
    const std::string advert = R"({"dis_adv_config":{"APP_INDEX_START":[{"url_type":"3","url":"http://t",
        "goods_info":[{"thread_pic":"http://127.0.0.1:1/ad.png","thread_pic_md5":"m1"}]}]}})";
    handle(advert);
    const auto& data = *settings()->syncData;
    EXPECT_EQ(data.adUrl, "http://127.0.0.1:1/ad.png");
    EXPECT_EQ(data.adEnabled, 1);
    EXPECT_EQ(data.adUrlType, "3");
    EXPECT_EQ(data.adUrlAdress, "");
    EXPECT_EQ(data.adMD5, "m1");
    const auto& local = *settings()->configInfo;
    EXPECT_EQ(local.adUrl, data.adUrl);
    EXPECT_EQ(local.adEnabled, 1);
    EXPECT_FALSE(local.adImageDownloaded);
    // Nothing answers at that address: the download fails and the holder lets go.
    EXPECT_TRUE(zqtest::runUntil([] { return !settings()->lauchImage; }));

    // The same picture, already downloaded: nothing is fetched again.
    settings()->configInfo->adImageDownloaded = true;
    // The flag set above is the probe: an advert taken as new leaves adImageDownloaded false, as
    // the first reply did, so a flag still true shows that the picture was recognised.
    handle(advert);
    EXPECT_TRUE(settings()->configInfo->adImageDownloaded);
}

TEST_F(SyncSettingsTest, ReplyConfiguresTheOtherServices) {
    handle(R"({"wl_config":{"xiaoying_time":45,"hotreply":"1","tail_link":12},
               "config":{"photo_strategy":{"switch":1,"err":{"num":1},"slow":{"num":1,"time":1}},
                         "imNotifyRecordStrategy":{"is_on":"1"},
                         "ios_patch":{"lua_version":"3","lua_res_url":"https://p/x.zip","lua_res_md5":"ab"}}})");
    const auto& data = *settings()->syncData;
    EXPECT_EQ(data.xiaoYingDuration, "45");
    // The duration is sent as the number 45, kept as the text "45" in the data and handed to the
    // manager as a number again.
    EXPECT_EQ(ZQCXiaoYingManager::sharedInstance()->xiaoYingDuration(), 45);
    EXPECT_TRUE(data.isHotReplyOpen);
    EXPECT_EQ(data.tailLink, "12");
    ASSERT_TRUE(ZQCCDNProblemUploader::sharedInstance()->cdnItem());
    EXPECT_TRUE(ZQCCDNProblemUploader::sharedInstance()->cdnItem()->cdnSwitch);
    EXPECT_TRUE(ZQCIMReliabilityMonitorManager::sharedInstance()->isMonitorOn());
    // The patch package is only recorded.
    EXPECT_EQ(data.luaVersion, "3");
    EXPECT_EQ(data.luaResURL, "https://p/x.zip");
    EXPECT_EQ(data.luaResMD5, "ab");

    // An empty reply switches things off instead of leaving them: the monitor stops, the patch
    // address is cleared, and the CDN item still exists but with its switch off.
    handle(R"({})");
    EXPECT_FALSE(ZQCIMReliabilityMonitorManager::sharedInstance()->isMonitorOn());
    EXPECT_FALSE(ZQCCDNProblemUploader::sharedInstance()->cdnItem()->cdnSwitch);
    EXPECT_FALSE(data.luaResURL);
}

// A disk that takes no more writes: the reply is handled all the same, its
// settings stay in memory for a later save, and what was not saved is said.
TEST_F(SyncSettingsTest, AReplyOnAFullDiskIsHandledAndTheFailedSavesAreSaid) {
    // The block runs in a child process, so the reopened defaults never touch this one's memory.
    // The child ends through _Exit, with 0 only if the update flag, the recorded version and the
    // in-memory defaults all hold the reply's values; the parent also wants "not saved" in the
    // child's error output.
    EXPECT_EXIT(
        {
            // A folder where the defaults' file goes: every save fails.
            std::filesystem::remove(home_.defaultsFile());
            std::filesystem::create_directories(home_.defaultsFile() / "in the way");
            base::UserDefaults::openStandard(home_.preferences().string());
            handle(R"({"version":{"new_version":"6.9.0.0","new_version_remind":1,"new_version_url":"u"},)"
                   R"("faceshop_version":"7","config":{"use_nuvex_statis_gbk":1}})");
            bool handled = settings()->isNeedUpdateVersion &&
                           MXPConfig("UpdateInfo").stringForKey("new_version") == "6.9.0.0" &&
                           base::UserDefaults::standard().string("ZQC_FACESHOP_VERSION") == "7";
            std::_Exit(handled ? 0 : 1);
        },
        testing::ExitedWithCode(0), "not saved");
}

} // namespace
