#include "app/items/ZQCBaseItem.h"
#include "app/wire/ZQCWireSchema.h"

#include "platform/base/ClassInfo.h"

#include <google/protobuf/descriptor.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// Walks the key paths of an item class, and of the item classes its
// properties and array elements hold, as field names through a reply
// message, and notes the paths that reach no field or a field of the wrong
// shape. Records the schema still declares without fields (the star forum's)
// are left for their schema to fill in.
class PathWalk {
public:
    std::vector<std::string> mismatches;

    void walk(const base::ClassInfo& cls, const Descriptor& message) {
        if (!visited_.insert(cls.name() + "@" + message.full_name()).second)
            return;
        for (const base::MappedProperty& mapped : cls.mappedProperties()) {
            if (mapped.path == nullptr)
                continue;
            const std::string name = cls.name() + "." + mapped.property->name;
            const std::string path = mapped.path->keyPath;
            const FieldDescriptor* field = nullptr;
            const Descriptor* holder = &message;
            bool reached = true;
            for (size_t start = 0;;) {
                if (holder->field_count() == 0) {
                    reached = false;
                    break;
                }
                const size_t slash = path.find('/', start);
                field = holder->FindFieldByName(path.substr(start, slash - start));
                if (field == nullptr) {
                    mismatches.push_back(name + " \"" + path + "\" in " + holder->full_name());
                    reached = false;
                    break;
                }
                if (slash == std::string::npos)
                    break;
                if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
                    mismatches.push_back(name + " \"" + path + "\" passes through a scalar");
                    reached = false;
                    break;
                }
                holder = field->message_type();
                start = slash + 1;
            }
            if (!reached)
                continue;
            const bool isMessage = field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
            const bool isItem = mapped.property->kind == base::PropertyKind::Object &&
                                mapped.property->objectClass().isSubclassOf(ZQCBaseItem::staticClassInfo());
            if (isItem && (!isMessage || field->is_repeated()))
                mismatches.push_back(name + " is an item, \"" + path + "\" not one message");
            if (mapped.property->kind == base::PropertyKind::Array && !field->is_repeated())
                mismatches.push_back(name + " is an array, \"" + path + "\" not repeated");
            if (isItem && isMessage)
                walk(mapped.property->objectClass(), *field->message_type());
            const base::ClassInfo* element = mapped.element ? mapped.element->resolveElementClass() : nullptr;
            if (element != nullptr && element->isSubclassOf(ZQCBaseItem::staticClassInfo()) && isMessage)
                walk(*element, *field->message_type());
        }
    }

private:
    std::set<std::string> visited_;
};

TEST(ForumItemPaths, EveryKeyPathOfTheForumItemsReachesAFieldOfItsReplyUnlessOnlyJsonHasIt) {
    struct Case {
        const char* itemClass;
        const char* replyData;
    };
    static const Case kCases[] = {
        // The more-threads reply holds two of these fields, of the same records.
        {"ZQCFrsDataListItem", "zqclient.FrsPage.DataRes"},
        {"ZQCBarSquareItem", "zqclient.ForumRecommend.DataRes"},
        {"ZQCForumDetailItem", "zqclient.GetForumDetail.DataRes"},
        {"ZQCHotThreadIDL", "zqclient.GetHotThread.DataRes"},
        {"ZQCBarOrgTitleListItem", "zqclient.GetLevelInfo.DataRes"},
        {"ZQCBarOrgManagerListItem", "zqclient.GetBawuInfo.DataRes"},
        {"ZQCForumMenuIDL", "zqclient.ForumMenu.DataRes"},
        {"ZQCBarOrgMemberItem", "zqclient.GetMemberInfo.DataRes"},
        {"ZQCForumLevelListIDL", "zqclient.GetForumLevelList.DataRes"},
        // The thread-page, featured and posting replies.
        {"ZQCFloorListItem", "zqclient.PbFloor.DataRes"},
        {"ZQCMyPostAndReplyListItem", "zqclient.UserPost.DataRes"},
        {"ZQCLocationInfoIDL", "zqclient.GetPoisByLocation.DataRes"},
        {"ZQCLocationSuggestionIDL", "zqclient.GetSuggestionByAddrName.DataRes"},
        {"ZQCAccusationIDL", "zqclient.ComplaintPost.DataRes"},
        {"ZQCChoicenessIDL", "zqclient.FineFrsPage.DataRes"},
        // The world cup block reaches no item of the page; its records are
        // those the sports-event items read.
        {"ZQCCommonNewsItem", "zqclient.FrsPage.WorldCupNews"},
        {"ZQCCommonPKItem", "zqclient.FrsPage.WorldCupPk"},
        {"ZQCCommonLotteryItem", "zqclient.FrsPage.WorldCupLottery"},
        {"ZQCCommonGameItem", "zqclient.FrsPage.WorldCupGame"},
    };
    // The paths the item rules read only from JSON: the messages have no
    // field there.
    const std::set<std::string> jsonOnly = {
        R"(ZQCFrsBarInfo.fans "fans" in zqclient.FrsPage.ForumInfo)",
        R"(ZQCFrsBarInfo.isBlueV "forum_botton/is_blueV" in zqclient.FrsPage.ForumInfo)",
        R"(ZQCFrsGoodClassifyItem.index "index" in zqclient.FrsPage.Classify)",
        R"(ZQCFrsDataItem.tAntiStat "anti" in zqclient.ThreadInfo)",
        R"(ZQCFavorerItem.zanTime "zan_time" in zqclient.User)",
        R"(ZQCLocationItem.addr "addr" in zqclient.Lbs)",
        R"(ZQCFloorListItem.managerArr "forum/managers" in zqclient.SimpleForum)",
        // A place near a position comes without coordinates.
        R"(ZQCLocationItem.lat "lat" in zqclient.GetPoisByLocation.PoiInfo)",
        R"(ZQCLocationItem.lng "lng" in zqclient.GetPoisByLocation.PoiInfo)",
        R"(ZQCPromotionItem.strategyReason "strategy_reason" in zqclient.App)",
        R"(ZQCPromotionItem.adType "advert_type" in zqclient.App)",
        R"(ZQCBarSquareItem.errorCode "error_code" in zqclient.ForumRecommend.DataRes)",
        R"(ZQCBarSquareItem.topics "topic" in zqclient.ForumRecommend.DataRes)",
        R"(ZQCBarSquareItem.forumDir "forum_dir" in zqclient.ForumRecommend.DataRes)",
        R"(ZQCBarSquareItem.recommendBarItem "recommend" in zqclient.ForumRecommend.DataRes)",
        R"(ZQCLikeForumItem.isMember "is_mem" in zqclient.ForumRecommend.LikeForum)",
        R"(ZQCForumItem.rising "mbr_inter_rank" in zqclient.RecommendForumInfo)",
        R"(ZQCBarDetailBarInfo.desc "desc" in zqclient.RecommendForumInfo)",
        R"(ZQCBarDetailHotThread.viewNum "view_num" in zqclient.SimpleThreadInfo)",
        R"(ZQCBarDetailHotThread.lastTime "last_time" in zqclient.SimpleThreadInfo)",
    };
    // A sub entry of a chat menu is a menu item filled from a record without
    // a creation time and entries of its own.
    const std::set<std::string> menuOnly = {
        R"(ZQCForumMenuItem.createTime "create_time" in zqclient.ForumMenu.SubMenu)",
        R"(ZQCForumMenuItem.subMenuArray "sub_menu" in zqclient.ForumMenu.SubMenu)",
    };
    // A floor is a thread item filled from a post record, which has none of
    // the thread's own fields.
    const std::set<std::string> threadOnly = {
        "tTitle",    "tReplyNum",    "tLastTimeInt", "tTimeline", "tForumId",    "tForumName", "tAntiStat",
        "tIsTop",    "tIsMemberTop", "tIsGood",      "tIsLive",   "tIsActivity", "tIsNTitle",  "firstPostId",
        "favorInfo", "locaitonItem", "actInfo",      "postList",  "hotWeight"};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.itemClass);
        const base::ClassInfo* cls = base::ClassRegistry::find(c.itemClass);
        const Descriptor* data = ZQCWireSchema::shared().findMessage(c.replyData);
        ASSERT_TRUE(cls && data);
        PathWalk walk;
        walk.walk(*cls, *data);
        for (const std::string& mismatch : walk.mismatches) {
            const std::string floorPrefix = "ZQCFrsDataItem.";
            const std::string floorSuffix = " in zqclient.PostList";
            const bool floorOnly =
                mismatch.starts_with(floorPrefix) && mismatch.ends_with(floorSuffix) &&
                threadOnly.contains(mismatch.substr(floorPrefix.size(), mismatch.find(' ') - floorPrefix.size()));
            EXPECT_TRUE(jsonOnly.contains(mismatch) || menuOnly.contains(mismatch) || floorOnly) << mismatch;
        }
    }
}

} // namespace
