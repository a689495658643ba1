#pragma once

#include "app/items/ZQCChoicenessAuthorIDL.h"
#include "app/items/ZQCChoicenessReplyItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCUserItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

class ZQRichTextVO;

// The page of one featured item (307003): the item, read from the answer's
// "thread_info", its author and its hot replies with the users they name.
class ZQCChoicenessDetailIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCChoicenessAuthorIDL> userInfo;
    // One dictionary per body element, its present fields by name.
    std::shared_ptr<base::Array> contentArr;
    std::optional<std::string> titleId;
    std::optional<std::string> title;
    std::optional<std::string> abstract;
    std::optional<std::string> originalId;
    std::optional<std::string> tag;
    std::optional<std::string> forumName;
    std::optional<std::string> forumId;
    std::optional<std::string> threadsNum;
    std::optional<std::string> zanNum;
    std::optional<std::string> isZan;
    std::optional<std::string> memberNum;
    std::optional<std::string> avvatar;
    std::optional<std::string> isLike;
    std::shared_ptr<base::Array> postItemArr;
    std::shared_ptr<base::Array> userListArray;
    std::optional<std::string> tagAbstract;
    std::optional<std::string> authoRremark;
    std::optional<std::string> threadId;
    std::optional<std::string> postId;
    // User id → ZQCUserItem of userListArray, shared with the hot replies.
    std::shared_ptr<base::Dictionary> userInfoMap;
    // The laid-out body, set by the page's model.
    std::shared_ptr<ZQRichTextVO> richTextVO;

    // Maps the listed users by id and hands the map to every hot reply.
    void handleDataAfterParse() override;

    BASE_MAPPING_RULES({
        {"userInfo", "user_info"},
        {"contentArr", "thread_info/content"},
        {"titleId", "thread_info/ftid"},
        {"title", "thread_info/title"},
        {"abstract", "thread_info/abstract"},
        {"originalId", "thread_info/originalurl"},
        {"tag", "thread_info/tag"},
        {"forumName", "thread_info/fromfname"},
        {"forumId", "thread_info/fromfid"},
        {"threadsNum", "thread_info/threadsnum"},
        {"zanNum", "thread_info/zan/zansum"},
        {"isZan", "thread_info/zan/is_zan"},
        {"memberNum", "thread_info/member_num"},
        {"avvatar", "thread_info/avatar"},
        {"isLike", "thread_info/is_like"},
        {"postItemArr", "post_list", &ZQCChoicenessReplyItem::staticClassInfo},
        {"userListArray", "user_list", &ZQCUserItem::staticClassInfo},
        {"tagAbstract", "thread_info/tagabstract"},
        {"authoRremark", "thread_info/authorremark"},
        {"threadId", "thread_info/tid"},
        {"postId", "thread_info/pid"},
    })
    BASE_OBJECT(ZQCChoicenessDetailIDL, ZQCIMBaseMessageItem, userInfo, contentArr, titleId, title, abstract,
                originalId, tag, forumName, forumId, threadsNum, zanNum, isZan, memberNum, avvatar, isLike, postItemArr,
                userListArray, tagAbstract, authoRremark, threadId, postId, userInfoMap)
};
