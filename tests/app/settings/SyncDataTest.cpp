/*
 * Pins down how SyncData is archived: which keys are written and in what order, which are only
 * read, and which fields are left out. The key tables and the record's own property list drive the
 * checks, so fields are mostly reached by name. A recording archiver and a map-backed unarchiver
 * show what the record itself asks for, while the round trip goes through the real archive. A
 * fresh record and one restored from an archive without the keys hold different values, and both
 * states are checked.
 */
#include "app/settings/SyncData.h"

#include "platform/base/Archive.h"
#include "platform/base/ClassInfo.h"
#include "support/TestValues.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The archive keys in the order the record writes them, with the fields
// they hold where the names differ.
const std::vector<std::pair<std::string, std::string>> kWrittenKeys = {
    {"isShowInPutView", "isShowInPutView"},
    {"client_id", "client_id"},
    {"version_new", "version_new"},
    {"vers_url_new", "vers_url_new"},
    {"userBigPhotoHost", "userBigPhotoHost"},
    {"userSmallPhotoHost", "userSmallPhotoHost"},
    {"SuggestForumName", "SuggestForumName"},
    {"SuggestForumID", "SuggestForumID"},
    {"errorContent", "errorContent"},
    {"updateMsg", "updateMsg"},
    {"forceUpdateMsg", "forceUpdateMsg"},
    {"recommendPic", "recommendPic"},
    {"strategy", "upgradeStrategy"},
    {"keepAliveWifi", "keepAliveWifi"},
    {"keepAliveNonWifi", "keepAliveNonWifi"},
    {"needForceUpdate", "needForceUpdate"},
    {"needSlicePost", "needSlicePost"},
    {"pbImageBigWidth", "pbImageBigWidth"},
    {"pbImageSmallWidth", "pbImageSmallWidth"},
    {"pbMaxFloorNum", "pbMaxFloorNum"},
    {"userBigPhotoWidth", "userBigPhotoWidth"},
    {"userSmallPhotoWidth", "userSmallPhotoWidth"},
    {"errorCode", "errorCode"},
    {"newVersionRemind", "newVersionRemind"},
    {"isOpen_filter", "isOpen_filter"},
    {"isOpen_nuvexOvtrak", "isOpen_nuvexOvtrak"},
    {"isOpenAbstract", "isOpenAbstract"},
    {"adUrl", "adUrl"},
    {"adEnabled", "adEnabled"},
    {"adStartTime", "adStartTime"},
    {"adEndTime", "adEndTime"},
    {"adDuration", "adDuration"},
    {"revivivOffline", "revivivOffline"},
    {"revivivTitle", "revivivTitle"},
    {"revivivLink", "revivivLink"},
    {"barDetail", "barDetail"},
    {"isOpenRorAva", "isOpenRorAva"},
    {"isCheckUpdate", "isCheckUpdate"},
    {"isStaticLogsync", "isStaticLogsync"},
    {"isOpenFrsToBarDetail", "isOpenFrsToBarDetail"},
    {"recommendSwitch", "recommendSwitch"},
    {"lcsReconStrategy", "lcsReconStrategy"},
    {"lcsHeartbeatStrategy", "lcsHeartbeatStrategy"},
    {"imGetMsgStrategy", "imGetMsgStrategy"},
    {"imOnlineStrategy", "imOnlineStrategy"},
    {"isOpenLogTrace", "isOpenLogTrace"},
    {"recmd_face", "recmdFace"},
    {"faceshop_version", "faceshopVersion"},
    {"photoStrategyAbNum", "photoStrategyAbNum"},
    {"photoStrategyNumber", "photoStrategyNumber"},
    {"photoStrategySwitch", "photoStrategySwitch"},
    {"photoStrategyTime", "photoStrategyTime"},
    {"connectionType", "connectionType"},
    {"blackList", "blackList"},
    {"continuousFailCount", "continuousFailCount"},
    {"restartTimeInterval", "restartTimeInterval"},
    {"timeoutFor2GLongCon", "timeoutFor2GLongCon"},
    {"timeoutFor3GLongCon", "timeoutFor3GLongCon"},
    {"timeoutForWifiLongCon", "timeoutForWifiLongCon"},
    {"imNotifyRecordStrategy", "imNotifyRecordStrategy"},
    {"pbPaoPaoH5Url", "pbPaoPaoH5Url"},
    {"smallFlowSwitch", "smallFlowSwitch"},
    {"smallFlowTime", "smallFlowTime"},
    {"cdnPortraintSwithch", "cdnPortraitSwitch"},
    {"adUrlType", "adUrlType"},
    {"adUrlAdress", "adUrlAdress"},
    {"adMD5", "adMD5"},
    {"tailLink", "tailLink"},
    {"enableXiaoYingWrite", "enableXiaoYingWrite"},
    {"xiaoYingDuration", "xiaoYingDuration"},
    {"enableXiaoYingShow", "enableXiaoYingShow"},
    {"hotReply", "isHotReplyOpen"},
};

// Taken from an archive that has them but not among the written keys, so a record that is restored
// and archived again loses these values.
const std::vector<std::string> kReadOnlyKeys = {"complainForumName", "complainForumID", "refreshImgUrl",
                                                "refreshImgMD5",     "refreshImgNum",   "frsStablePN",
                                                "frsMaxCache"};

class RecordingArchiver : public base::KeyedArchiver {
public:
    void encode(std::string_view key, const base::Value& value) override {
        // Empty values are dropped on arrival, so the entries list only keys that carry something,
        // in the order of the calls.
        if (value.hasValue())
            entries.emplace_back(std::string(key), value);
    }
    std::vector<std::pair<std::string, base::Value>> entries;
};

class MapUnarchiver : public base::KeyedUnarchiver {
public:
    // An absent key decodes to an empty value instead of failing, which lets a test restore a
    // record from few keys or from none.
    base::Value decode(std::string_view key) const override {
        auto found = values.find(std::string(key));
        return found == values.end() ? base::Value() : found->second;
    }
    bool contains(std::string_view key) const override { return values.contains(std::string(key)); }
    std::map<std::string, base::Value> values;
};

// A value of the property's kind that differs from the record's initial one.
base::Value distinctValue(const base::PropertyInfo& property, int index, const SyncData& initial) {
    // The index differs from property to property, so two fields of one kind that were swapped on
    // the way would show up. Index 4, for example, gives 104, 4.25 or "text-4", depending on the
    // kind.
    switch (property.kind) {
    case base::PropertyKind::Int:
        return base::Value(100 + index);
    case base::PropertyKind::Bool:
        // A bool has no room for an index; the opposite of the initial value at least shows that a
        // restored field was not just left as constructed.
        return base::Value(!property.get(initial).boolValue());
    case base::PropertyKind::Double:
        return base::Value(index + 0.25);
    case base::PropertyKind::Array:
        return base::Value(base::Array::create({base::Value(index)}));
    case base::PropertyKind::Dictionary:
        return base::Value(base::Dictionary::create({{"k", base::Value(index)}}));
    default:
        return base::Value("text-" + std::to_string(index));
    }
}

std::shared_ptr<SyncData> archivedAndRestored(const std::shared_ptr<SyncData>& record) {
    // The class is registered before the round trip, so that the registry knows it by the time the
    // record is rebuilt from the bytes.
    base::ClassRegistry::add<SyncData>();
    auto bytes = base::Archive::encode(base::Value(record)).ensureOk();
    return zqtest::decodedAs<SyncData>(bytes);
}

TEST(SyncData, WritesTheArchivedKeysInTheirFixedOrder) {
    RecordingArchiver archiver;
    SyncData record;
    record.client_id = "c";
    // This field and the next have no written key. They are filled so that an entry for either
    // would break the comparison of keys below.
    record.refreshImgUrl = "never written";
    record.luaVersion = "never written";
    record.encodeWithCoder(archiver);

    std::vector<std::string> keys;
    for (const auto& [key, value] : archiver.entries)
        keys.push_back(key);
    // The initial record leaves most texts empty; those are not written.
    std::vector<std::string> expected;
    for (const auto& [key, field] : kWrittenKeys) {
        // The expected list follows the state of the record: client_id holds "c" and is expected,
        // while userBigPhotoHost is empty in a fresh record and is passed over. The lookup goes by
        // field name, the list by archive key, which can differ, as with upgradeStrategy and
        // strategy.
        if (base::valueForKey(record, field).hasValue())
            expected.push_back(key);
    }
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(keys.front(), "isShowInPutView");
    EXPECT_EQ(keys.back(), "hotReply");
}

TEST(SyncData, ArchiveKeepsEveryArchivedFieldAndDropsTheOthers) {
    auto record = std::make_shared<SyncData>();
    const SyncData initial;
    int index = 0;
    // Archived or not, each own property gets a value first. Otherwise a field that the archive
    // drops could not be told from one that was empty all along.
    for (const base::PropertyInfo& property : SyncData::staticClassInfo().ownProperties())
        ASSERT_TRUE(property.set(*record, distinctValue(property, index++, initial))) << property.name;

    auto restored = archivedAndRestored(record);
    ASSERT_TRUE(restored);

    std::map<std::string, std::string> archivedFields;
    // Turned round because the properties below carry field names: recmdFace leads to the key
    // recmd_face.
    for (const auto& [key, field] : kWrittenKeys)
        archivedFields[field] = key;
    for (const base::PropertyInfo& property : SyncData::staticClassInfo().ownProperties()) {
        SCOPED_TRACE(property.name);
        base::Value after = property.get(*restored);
        if (archivedFields.contains(property.name)) {
            EXPECT_EQ(after, property.get(*record));
        } else if (base::isScalar(property.kind)) {
            // Not archived: plain after a restore, whatever was held.
            EXPECT_FALSE(after.boolValue());
        } else {
            EXPECT_FALSE(after.hasValue());
        }
    }
}

TEST(SyncData, ReadsTheReadOnlyKeysWhenPresent) {
    MapUnarchiver coder;
    // The text names its key, so a key that is read into the wrong field fails the comparison.
    for (const std::string& key : kReadOnlyKeys)
        coder.values[key] = base::Value("from-" + key);
    SyncData record;
    record.initWithCoder(coder);
    for (const std::string& key : kReadOnlyKeys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(base::valueForKey(record, key), base::Value("from-" + key));
    }
}

TEST(SyncData, RestoredRecordStartsFromPlainValuesNotTheInitialOnes) {
    MapUnarchiver empty;
    SyncData record;
    // The record already holds its first-launch values, such as "3" in continuousFailCount, and
    // restoring has to overwrite them even though the coder has no keys. A key that an archive
    // lacks therefore gives an empty text, 0 or false, not the initial value.
    record.initWithCoder(empty);
    EXPECT_FALSE(record.continuousFailCount);
    EXPECT_FALSE(record.restartTimeInterval);
    EXPECT_FALSE(record.timeoutForWifiLongCon);
    EXPECT_EQ(record.isOpen_filter, 0);
    EXPECT_FALSE(record.isOpenRorAva);
    EXPECT_FALSE(record.cdnPortraitSwitch);

    // A value of the wrong kind reads as nothing rather than failing.
    MapUnarchiver wrong;
    // A number given as text is not converted: "300" leaves pbMaxFloorNum at 0. In the same way a
    // number where blackList expects another kind leaves it empty.
    wrong.values["pbMaxFloorNum"] = base::Value("300");
    wrong.values["blackList"] = base::Value(7);
    record.initWithCoder(wrong);
    EXPECT_EQ(record.pbMaxFloorNum, 0);
    EXPECT_FALSE(record.blackList);
}

TEST(SyncData, FirstLaunchValues) {
    // These values hold only while nothing has been restored. Changing one affects a first launch,
    // but not a record read from an archive, since restoring does not fall back on them.
    SyncData record;
    EXPECT_EQ(record.isOpen_filter, 1);
    EXPECT_EQ(record.isOpen_nuvexOvtrak, 1);
    EXPECT_EQ(record.isOpenAbstract, 0);
    EXPECT_TRUE(record.isOpenRorAva);
    EXPECT_TRUE(record.isStaticLogsync);
    EXPECT_TRUE(record.cdnPortraitSwitch);
    // The fail count and the intervals are held as text, so they are compared with strings, and
    // unset means empty rather than 0.
    EXPECT_EQ(record.continuousFailCount, "3");
    EXPECT_EQ(record.restartTimeInterval, "300");
    EXPECT_EQ(record.timeoutFor2GLongCon, "15");
    EXPECT_EQ(record.timeoutFor3GLongCon, "10");
    EXPECT_EQ(record.timeoutForWifiLongCon, "5");
    EXPECT_FALSE(record.keepAliveWifi);
    EXPECT_FALSE(record.userBigPhotoHost);
    EXPECT_FALSE(record.luaVersion);
    EXPECT_EQ(record.pbImageBigWidth, 0);
}

} // namespace
