/*
 * Archives the settings record by table: an entry pairs an archive key with a field name, and the
 * field is reached through the class description. Writing walks the first table; loading resets
 * the record, then walks both tables through one helper. The constructor supplies the values of a
 * record that was never stored, and loading does not use them. A new archived field needs a table
 * entry here as well as its place in the class's field list.
 */
#include "app/settings/SyncData.h"

#include "platform/base/Archive.h"

#include <string_view>

namespace {

struct ArchivedField {
    // The name inside the archive. It is part of the stored format, so its spelling has to stay
    // even where it differs from the field's: "strategy" holds upgradeStrategy and "hotReply"
    // holds isHotReplyOpen.
    std::string_view key;
    // Must match a name in the BASE_OBJECT list of SyncData; an entry without a match is skipped
    // silently on writing and on reading.
    std::string_view field;
};

// Written in this order and read back from the same keys.
constexpr ArchivedField kWritten[] = {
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

// Older archives may carry these; this record never writes them.
constexpr ArchivedField kReadOnly[] = {
    {"complainForumName", "complainForumName"},
    {"complainForumID", "complainForumID"},
    {"refreshImgUrl", "refreshImgUrl"},
    {"refreshImgMD5", "refreshImgMD5"},
    {"refreshImgNum", "refreshImgNum"},
    {"frsStablePN", "frsStablePN"},
    {"frsMaxCache", "frsMaxCache"},
};

// An unknown field or a key without a value leaves the record untouched, which after the reset in
// initWithCoder means 0, false or nothing.
void readField(SyncData& record, const ArchivedField& entry, const base::KeyedUnarchiver& coder) {
    const base::PropertyInfo* property = SyncData::staticClassInfo().findOwnProperty(entry.field);
    base::Value value = coder.decode(entry.key);
    // A value of another kind leaves the plain value in place.
    if (property && value.hasValue())
        property->set(record, value);
}

} // namespace

SyncData::SyncData() {
    isOpen_filter = 1;
    isOpen_nuvexOvtrak = 1;
    isOpenRorAva = true;
    isStaticLogsync = true;
    continuousFailCount = "3";
    restartTimeInterval = "300";
    timeoutFor2GLongCon = "15";
    timeoutFor3GLongCon = "10";
    timeoutForWifiLongCon = "5";
    cdnPortraitSwitch = true;
}

// Walks only the first table, so a value that came from a read-only key, such as frsMaxCache, is
// gone from the archive after the next save.
void SyncData::encodeWithCoder(base::KeyedArchiver& coder) const {
    const base::ClassInfo& info = staticClassInfo();
    for (const ArchivedField& entry : kWritten) {
        if (const base::PropertyInfo* property = info.findOwnProperty(entry.field))
            coder.encode(entry.key, property->get(*this));
    }
}

// The assignment wipes the whole record first, including fields no table names, so nothing of an
// earlier state survives. If the archive lacks "continuousFailCount", the field ends as nothing,
// not as the constructor's "3".
void SyncData::initWithCoder(const base::KeyedUnarchiver& coder) {
    *this = SyncData(PlainTag{});
    for (const ArchivedField& entry : kWritten)
        readField(*this, entry, coder);
    // The two tables share no key and no field, so this pass cannot overwrite what the first one
    // read.
    for (const ArchivedField& entry : kReadOnly)
        readField(*this, entry, coder);
}
