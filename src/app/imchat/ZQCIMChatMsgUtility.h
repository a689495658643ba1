#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZQCIMMsgItem;

// A chat's messages in ascending record-id order, as a screen shows them.
using ZQCIMMsgList = std::vector<std::shared_ptr<ZQCIMMsgItem>>;

// Stateless preparation of chat messages for display, and the small rules
// about them the chat side shares: own messages, the time label, the send
// command, ordered insertion, system events, abstracts and the read state.
//
// Operations named "InAsync", and fills with syncCalcHeight set, hop to the
// main queue for the logged-in user id and the text measure; everything else
// runs on the calling thread, which for the plain fills is the main thread.
class ZQCIMChatMsgUtility {
public:
    // The send commands of group and room messages, and of private ones.
    static constexpr int32_t kGroupSendCommand = 202001;
    static constexpr int32_t kPrivateSendCommand = 205001;
    // Fill sources: only "server" changes the behaviour.
    static constexpr std::string_view kFromServer = "server";
    static constexpr std::string_view kFromDB = "db";
    // One text element of four spaces, for content that cannot be shown.
    static constexpr std::string_view kTolerantContent = "[{\"type\" : \"0\",\"text\" : \"    \"}]";

    static void setItemData(const std::shared_ptr<ZQCIMMsgItem>& item, std::string_view from, int32_t chatType,
                            bool onUpload);
    static void setItemDataInAsync(const std::shared_ptr<ZQCIMMsgItem>& item, std::string_view from, int32_t chatType,
                                   bool onUpload);
    static void setItemData(const std::shared_ptr<ZQCIMMsgItem>& item, std::string_view from, bool syncCalcHeight,
                            int32_t chatType, bool onUpload);

    static void setItemNormalData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight);
    static void setItemGroupInviteData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight);
    static void setItemGroupActivitiesData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight);
    static void setItemBigEmojiData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight);
    static void setItemForumAbstractData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight);
    static void setItemRobotData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight);
    static void setItemDataExtra(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight);
    static void setItemSystemData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight);
    static void setItemTopicData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight);
    static void setItemDataDigest(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight);

    // The parsed dictionary, or the first element of an array when that is a
    // dictionary; nothing otherwise.
    static std::shared_ptr<base::Dictionary> convertContent2Dic(const std::optional<std::string>& content);
    static std::shared_ptr<base::Array> convertContent2Arr(const std::optional<std::string>& content);

    static bool isMySend(const std::shared_ptr<ZQCIMMsgItem>& item, const std::optional<std::string>& recordId);
    static bool isEqualMySendItem(const std::shared_ptr<ZQCIMMsgItem>& item,
                                  const std::shared_ptr<ZQCIMMsgItem>& other);
    static bool isValidMySendItem(const std::shared_ptr<ZQCIMMsgItem>& item);

    // Sets `canDisplayTime`: always without a message before it, else when
    // the two are at least 180 seconds apart.
    static void canDisplayTimeLabel(const std::shared_ptr<ZQCIMMsgItem>& item,
                                    const std::shared_ptr<ZQCIMMsgItem>& aheadItem);
    // 205001 for chat types 2, 4 and 5; 202001 for every other.
    static int32_t getSendMessageCmdType(int32_t chatType);
    // Background queues only; on the main thread it reads directly.
    static std::optional<std::string> safeGetMyUserIdInAsync();
    static void changeMsgItemRecorId(const std::shared_ptr<ZQCIMMsgItem>& item);

    static void insertMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCIMMsgList* list, bool ascending);
    static void insertMsgItemOrderAsc(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCIMMsgList* list);
    static void insertMsgItemOrderDesc(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCIMMsgList* list);

    static bool isSysEvtMsgItem(const std::shared_ptr<ZQCIMMsgItem>& item);
    // The event id of a system event; -1 for other messages or none.
    static int64_t getSysEventId(const std::shared_ptr<ZQCIMMsgItem>& item);

    // The conversation list's abstract as [{"text": abstract}]; nothing when
    // the first element's type has no abstract.
    static std::shared_ptr<base::Array> getAbstractInNormalGroup(const base::Value& firstElement,
                                                                 const base::Array* elements, std::string_view preText,
                                                                 int64_t contentMsgType);
    static std::string mixTextLinkAndExpression(const base::Array* elements);

    static std::shared_ptr<base::Array> extraIMMsg(const std::optional<std::string>& text, int64_t subType,
                                                   const std::shared_ptr<base::Dictionary>& content);
    static std::shared_ptr<base::Dictionary> extarIMMsgContentDict(const std::shared_ptr<ZQCIMMsgItem>& item);

    // An own delivered message the peer has read up to becomes read.
    static bool changeMsgSendingStatusRead(const std::shared_ptr<ZQCIMMsgItem>& item);
    static bool isCanConvertMsgConent2Tolerant(const std::shared_ptr<ZQCIMMsgItem>& item);
    static void convertMsgConent2Tolerant(const std::shared_ptr<ZQCIMMsgItem>& item);

    ZQCIMChatMsgUtility() = delete;
};
