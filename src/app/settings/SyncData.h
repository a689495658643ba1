/*
 * Defines the settings record as public fields plus a list that makes them reachable by name,
 * which is how the archive code finds them. A default-made record carries first-launch values,
 * while one being loaded is first reset through a private constructor that leaves everything
 * plain. The fields fall into three groups: written and read, read from older archives only, and
 * held in memory only. Arrays and the dictionary are shared pointers, so a copied record shares
 * their contents.
 */
#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The switches and values the server hands out in the settings sync reply.
// One live record, held by the settings holder; everything but the sync
// reply handling only reads it. Kept across launches as a keyed archive.
class SyncData : public base::Object {
public:
    // The initial values of a first launch.
    SyncData();

    bool supportsCoding() const override { return true; }
    // Writes the archived fields in their fixed order. Some fields are never
    // archived; a few are read when present but never written.
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    // Starts from plain values (not the initial ones): a missing key gives 0,
    // false or nothing.
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    int32_t isShowInPutView = 0;
    std::optional<std::string> client_id;
    std::optional<std::string> version_new;
    std::optional<std::string> vers_url_new;
    // Nothing means no host is known; the settings holder then fills in the default portrait
    // prefix at its creation, for this and the small host separately. An empty text counts as set
    // and stays.
    std::optional<std::string> userBigPhotoHost;
    std::optional<std::string> userSmallPhotoHost;
    std::optional<std::string> SuggestForumName;
    std::optional<std::string> SuggestForumID;
    // This and the next field come from older archives only; they are not written, so a save and
    // reload loses them.
    std::optional<std::string> complainForumName;
    std::optional<std::string> complainForumID;
    std::optional<std::string> errorContent;
    std::optional<std::string> updateMsg;
    std::optional<std::string> forceUpdateMsg;
    std::shared_ptr<base::Array> recommendPic;
    // 0 lets the update notifications be posted.
    int32_t upgradeStrategy = 0;
    bool keepAliveWifi = false;
    bool keepAliveNonWifi = false;
    bool needForceUpdate = false;
    bool needSlicePost = false;
    int32_t pbImageBigWidth = 0;
    int32_t pbImageSmallWidth = 0;
    int32_t pbMaxFloorNum = 0;
    int32_t userBigPhotoWidth = 0;
    int32_t userSmallPhotoWidth = 0;
    int32_t errorCode = 0;
    bool newVersionRemind = false;
    // A number rather than a flag: 1 on a first launch, but 0 after loading an archive without the
    // key. The next field behaves the same.
    int32_t isOpen_filter = 0;
    int32_t isOpen_nuvexOvtrak = 0;
    int32_t isOpenAbstract = 0;
    std::optional<std::string> adUrl;
    int32_t adEnabled = 0;
    double adStartTime = 0;
    double adEndTime = 0;
    double adDuration = 0;
    // From here to frsMaxCache the fields are loaded when an archive has them but never written
    // back.
    std::optional<std::string> refreshImgUrl;
    std::optional<std::string> refreshImgMD5;
    std::optional<std::string> refreshImgNum;
    std::optional<std::string> frsStablePN;
    std::optional<std::string> frsMaxCache;
    std::optional<std::string> pbPaoPaoH5Url;
    // This and the next two are not archived, so they are 0 after a load until something sets
    // them.
    int32_t logDistance = 0;
    int32_t logItemsNum = 0;
    int32_t adShow = 0;
    bool revivivOffline = false;
    std::optional<std::string> revivivTitle;
    std::optional<std::string> revivivLink;
    // The three vote fields live in memory only; a freshly loaded record has nothing here.
    std::optional<std::string> voteCdTime;
    std::optional<std::string> voteMaxNum;
    std::optional<std::string> voteFactor;
    bool isOpenRorAva = false;
    bool isCheckUpdate = false;
    bool isStaticLogsync = false;
    bool barDetail = false;
    bool isOpenFrsToBarDetail = false;
    bool recommendSwitch = false;
    // Archived as "recmd_face", and the next field as "faceshop_version".
    std::shared_ptr<base::Array> recmdFace;
    std::optional<std::string> faceshopVersion;
    // Not archived, like the two flags below; all three are false after a load.
    bool isOfflineNearbyGroup = false;
    bool isOfflineGiftIOS = false;
    bool isShowMyGiftHeaderView = false;
    std::optional<std::string> photoStrategyAbNum;
    std::optional<std::string> photoStrategyNumber;
    std::optional<std::string> photoStrategySwitch;
    std::optional<std::string> photoStrategyTime;
    std::shared_ptr<base::Array> lcsReconStrategy;
    std::shared_ptr<base::Array> lcsHeartbeatStrategy;
    std::shared_ptr<base::Array> imGetMsgStrategy;
    std::shared_ptr<base::Array> imOnlineStrategy;
    bool isOpenLogTrace = false;
    std::optional<std::string> connectionType;
    std::shared_ptr<base::Array> blackList;
    // A number kept as text, like the interval and timeouts below, so a reader converts it before
    // calculating. The first-launch values are "3", "300", "15", "10" and "5" in field order.
    std::optional<std::string> continuousFailCount;
    std::optional<std::string> restartTimeInterval;
    std::optional<std::string> timeoutFor2GLongCon;
    std::optional<std::string> timeoutFor3GLongCon;
    std::optional<std::string> timeoutForWifiLongCon;
    std::shared_ptr<base::Dictionary> imNotifyRecordStrategy;
    // The three lua fields are not archived and are nothing after a load.
    std::optional<std::string> luaVersion;
    std::optional<std::string> luaResURL;
    std::optional<std::string> luaResMD5;
    bool smallFlowSwitch = false;
    int32_t smallFlowTime = 0;
    // Its archive key is spelled "cdnPortraintSwithch", and existing archives are readable only
    // while that key stays.
    bool cdnPortraitSwitch = false;
    std::optional<std::string> checkUrl;
    std::optional<std::string> adUrlType;
    std::optional<std::string> adUrlAdress;
    std::optional<std::string> adMD5;
    std::optional<std::string> tailLink;
    std::optional<std::string> enableXiaoYingWrite;
    std::optional<std::string> xiaoYingDuration;
    std::optional<std::string> enableXiaoYingShow;
    bool isHotReplyOpen = false;

    // The archive tables look fields up by these names. A field left out here still compiles, but
    // its table entry finds no property, so its value is neither saved nor loaded.
    BASE_OBJECT(SyncData, base::Object, isShowInPutView, client_id, version_new, vers_url_new, userBigPhotoHost,
                userSmallPhotoHost, SuggestForumName, SuggestForumID, complainForumName, complainForumID, errorContent,
                updateMsg, forceUpdateMsg, recommendPic, upgradeStrategy, keepAliveWifi, keepAliveNonWifi,
                needForceUpdate, needSlicePost, pbImageBigWidth, pbImageSmallWidth, pbMaxFloorNum, userBigPhotoWidth,
                userSmallPhotoWidth, errorCode, newVersionRemind, isOpen_filter, isOpen_nuvexOvtrak, isOpenAbstract,
                adUrl, adEnabled, adStartTime, adEndTime, adDuration, refreshImgUrl, refreshImgMD5, refreshImgNum,
                frsStablePN, frsMaxCache, pbPaoPaoH5Url, logDistance, logItemsNum, adShow, revivivOffline, revivivTitle,
                revivivLink, voteCdTime, voteMaxNum, voteFactor, isOpenRorAva, isCheckUpdate, isStaticLogsync,
                barDetail, isOpenFrsToBarDetail, recommendSwitch, recmdFace, faceshopVersion, isOfflineNearbyGroup,
                isOfflineGiftIOS, isShowMyGiftHeaderView, photoStrategyAbNum, photoStrategyNumber, photoStrategySwitch,
                photoStrategyTime, lcsReconStrategy, lcsHeartbeatStrategy, imGetMsgStrategy, imOnlineStrategy,
                isOpenLogTrace, connectionType, blackList, continuousFailCount, restartTimeInterval,
                timeoutFor2GLongCon, timeoutFor3GLongCon, timeoutForWifiLongCon, imNotifyRecordStrategy, luaVersion,
                luaResURL, luaResMD5, smallFlowSwitch, smallFlowTime, cdnPortraitSwitch, checkUrl, adUrlType,
                adUrlAdress, adMD5, tailLink, enableXiaoYingWrite, xiaoYingDuration, enableXiaoYingShow, isHotReplyOpen)

private:
    // An empty type that selects the constructor below instead of the default one. Being private,
    // it lets only the class's own code make a record without the first-launch values.
    struct PlainTag {};
    // The root object's plain initialisation: every field 0, false or nothing.
    explicit SyncData(PlainTag) {}
};
