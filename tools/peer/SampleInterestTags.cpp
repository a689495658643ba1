/*
 * Answers the interest tag request from a fixed table that is built once, on first use. Installing
 * draws and registers a picture for every tag and forum, then adds the signed route; each request
 * checks its numbers, cuts a range of tags and lifts the list into the reply. The picture names
 * come from three small helpers shared by registration and reply, so an address handed out matches
 * a picture that was registered.
 */
#include "peer/SampleInterestTags.h"

#include "peer/ForumApi.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/SampleForumRecords.h"
#include "peer/SampleMedia.h"
#include "peer/Server.h"

#include <algorithm>
#include <array>
#include <vector>

namespace peer {

namespace {

struct SampleCardForum {
    // Also names the forum's two pictures and seeds their drawing.
    int64_t id;
    const char* name;
    const char* note;
    const char* slogan;
    // Ranking lists: 1 rising, 2 falling, 0 none.
    int order;
};

// One tag with its forums in display order; a forum's position here becomes part of its card id.
struct SampleTag {
    // Used for the tile's file name, its drawing seed and the card ids, so it must be unique among
    // the tags.
    int id;
    const char* name;
    const char* description;
    // Sent unchanged as "btype"; nothing here branches on it, and the ranking marks depend on each
    // forum's `order` alone.
    int type;
    std::vector<SampleCardForum> forums;
};

constexpr int64_t kFirstForumId = 2000000101;

// Forum ids: the sample forum's own for its name, others numbered in order.
const std::vector<SampleTag>& sampleTags() {
    // A function-local static is initialised once, even with concurrent callers, and the returned
    // reference stays valid while the program runs.
    static const std::vector<SampleTag> tags = [] {
        int64_t next = kFirstForumId;
        // Ids are given in call order, and braced lists are evaluated left to right, so they are
        // the same on every run. Inserting a forum shifts the ids, and so the picture names, of
        // the ones after it. The sample forum uses up no number. Any other name listed under two
        // tags gets two different ids.
        auto forum = [&next](const char* name, const char* note, const char* slogan, int order = 0) {
            const bool sample = std::string_view(name) == SampleForum::kForumName;
            return SampleCardForum{sample ? SampleForum::kForumId : next++, name, note, slogan, order};
        };
        // The header's kTagCount is a separate constant, so adding or removing a tag here means
        // changing it there too.
        return std::vector<SampleTag>{
            {1,
             "摄影",
             "拍下生活的每一刻",
             3,
             {forum("摄影", "12万人关注", "用镜头记录世界"), forum("风光", "3万人关注", "山川湖海"),
              forum("人像", "2万人关注", "光影里的人"), forum("街拍", "8千人关注", "城市的瞬间"),
              forum("胶片", "6千人关注", "慢一点的快门"), forum("夜景", "5千人关注", "星光与灯火")}},
            {2,
             "热门排行",
             "本周最热的吧",
             1,
             {forum("摄影", "12万人关注", "", 1), forum("旅行", "10万人关注", "", 1), forum("美食", "9万人关注", "", 2),
              forum("数码", "7万人关注", ""), forum("电影", "6万人关注", "", 2)}},
            {3,
             "旅行",
             "去远方看看",
             2,
             {forum("旅行", "热门", "说走就走的旅行"), forum("背包客", "新", "一个人的远方"),
              forum("自驾游", "热门", "路在脚下"), forum("露营", "新", "星空下的帐篷")}},
            {4,
             "美食",
             "吃遍天下",
             3,
             {forum("美食", "9万人关注", "好吃的都在这"), forum("烘焙", "2万人关注", "面包与蛋糕"),
              forum("火锅", "3万人关注", "红油翻滚"), forum("甜品", "1万人关注", "甜一点"),
              forum("咖啡", "9千人关注", "一杯的时间"), forum("茶", "7千人关注", "慢慢喝")}},
            {5,
             "数码",
             "新机与玩法",
             2,
             {forum("数码", "热门", "新品与评测"), forum("手机", "热门", "换机之前看一看"),
              forum("笔记本电脑", "新", "选购与使用")}},
            {6,
             "电影",
             "光影故事",
             4,
             {forum("电影", "热门", "好片推荐"), forum("纪录片", "新", "真实的世界"),
              forum("动画", "热门", "画出来的梦")}},
            {7,
             "音乐",
             "听见好声音",
             2,
             {forum("音乐", "热门", "每天一首歌"), forum("吉他", "新", "弹唱与指弹"), forum("钢琴", "新", "黑白键上")}},
            {8,
             "运动",
             "动起来",
             1,
             {forum("跑步", "4万人关注", "", 1), forum("足球", "3万人关注", "", 2), forum("篮球", "3万人关注", "", 1),
              forum("羽毛球", "1万人关注", "")}},
            {9,
             "读书",
             "书里的世界",
             2,
             {forum("读书", "热门", "今天读了什么"), forum("诗歌", "新", "写给生活的诗"),
              forum("历史", "热门", "过去的故事")}},
        };
    }();
    return tags;
}

// The name is relative to the sample forum's picture folder: tag 3 gives "interest/tag-3.png". The
// callers add what comes before it.
std::string tilePicture(int tag) {
    return std::string(SampleInterestTags::kPictureFolder) + "tag-" + std::to_string(tag) + ".png";
}

// Keyed by forum id, so the sample forum has the same picture under every tag that lists it.
std::string forumPicture(int64_t forum) {
    return std::string(SampleInterestTags::kPictureFolder) + "forum-" + std::to_string(forum) + ".jpg";
}

std::string forumAvatar(int64_t forum) {
    return std::string(SampleInterestTags::kPictureFolder) + "avatar-" + std::to_string(forum) + ".png";
}

} // namespace

// Builds the cards anew on each call from the shared table, which it never changes.
base::Value SampleInterestTags::tagData(int offset, int limit, bool newUser, std::string_view pictureBase) {
    const auto& tags = sampleTags();
    // An offset past the end becomes the table's size, giving an empty list instead of an index
    // out of range.
    const size_t first = static_cast<size_t>(std::clamp(offset, 0, static_cast<int>(tags.size())));
    // With nine tags, offset 7 and limit 5 give the range 7 to min(9, 12) = 9, so two tags. A
    // negative limit counts as 0; otherwise the conversion to size_t would make it huge.
    const size_t last = std::min(tags.size(), first + static_cast<size_t>(std::max(limit, 0)));
    auto list = base::Array::create();
    for (size_t t = first; t < last; ++t) {
        const auto& tag = tags[t];
        auto cards = base::Array::create();
        for (size_t i = 0; i < tag.forums.size(); ++i) {
            const auto& forum = tag.forums[i];
            // Only the sample forum can show as liked, and not for a new user.
            const bool liked = !newUser && forum.id == SampleForum::kForumId;
            // The card id joins tag and position: the second forum of tag 3 is 3 * 100 + 1 = 301.
            // Ids stay distinct while a tag has at most 100 forums.
            auto card = base::Dictionary::create({
                {"cid", std::to_string(tag.id * 100 + static_cast<int>(i))},
                {"fid", std::to_string(forum.id)},
                {"fname", forum.name},
                {"cdesc", forum.note},
                {"slogan", forum.slogan},
                {"icon_url", SampleForum::pictureUrl(pictureBase, forumPicture(forum.id))},
                {"avatar", SampleForum::pictureUrl(pictureBase, forumAvatar(forum.id))},
                // The service sends its flags as numbers.
                {"is_like", liked ? 1 : 0},
            });
            // The key is left out, not sent as 0, for a forum without a ranking mark.
            if (forum.order != 0)
                card->set("order", forum.order);
            cards->add(card);
        }
        list->add(base::Dictionary::create({
            {"bid", std::to_string(tag.id)},
            {"bname", tag.name},
            {"bdesc", tag.description},
            {"btype", tag.type},
            {"bicon", SampleForum::pictureUrl(pictureBase, tilePicture(tag.id))},
            {"bgpic", SampleForum::pictureUrl(pictureBase, tilePicture(tag.id))},
            {"card_list", cards},
        }));
    }
    return base::Value(base::Dictionary::create({{"tag_list", list}}));
}

// The route's handler keeps a reference to `server`, so the server must outlive its routes.
// `pictures` is used only during this call.
void SampleInterestTags::install(Server& server, std::string signSuffix, PictureHost& pictures) {
    for (const auto& tag : sampleTags()) {
        // Tiles are 90 x 100 points, drawn at twice that with the tag's name.
        pictures.add(
            SampleForum::kPictureFolder + tilePicture(tag.id),
            {SampleMedia::labelledPng(180, 200, static_cast<uint32_t>(300 + tag.id), tag.name), "image/png", {}, 200});
        for (const auto& forum : tag.forums) {
            // The last five digits of the id, so 2000000101 gives seed 101. The icon and the
            // avatar share the seed and differ in size and format.
            const auto seed = static_cast<uint32_t>(forum.id % 100000);
            pictures.add(SampleForum::kPictureFolder + forumPicture(forum.id),
                         {SampleMedia::jpeg(240, 240, seed), "image/jpeg", {}, 200});
            pictures.add(SampleForum::kPictureFolder + forumAvatar(forum.id),
                         {SampleMedia::png(80, 80, seed), "image/png", {}, 200});
        }
    }
    // The handler is wrapped in the signature check, which takes over the suffix.
    server.route(kPath, ForumApi::requireSign(std::move(signSuffix), [&server](const Request& request) {
                     const auto params = ForumApi::signedParams(request);
                     // Missing and malformed numbers read as -1.
                     const int offset = sampleNumber(params, "offset", -1);
                     const int limit = sampleNumber(params, "limit", -1);
                     const int userType = sampleNumber(params, "user_type", -1);
                     // As unreadable numbers arrive as -1, this one test covers missing, malformed
                     // and negative values. A limit of 0 passes and yields an empty list.
                     if (offset < 0 || limit < 0 || (userType != 1 && userType != 2))
                         return ForumApi::errorReply(kMissingParamCode, "参数错误");
                     // The base address is asked for on each request, not stored when the route is
                     // installed.
                     auto data = tagData(offset, limit, userType == 1, server.baseUrl() + PictureHost::kPrefix);
                     auto reply = base::Dictionary::create({{"error_code", "0"}, {"error_msg", ""}});
                     // The list is taken out of its wrapper so that it sits beside the error
                     // fields at the top level of the reply.
                     reply->set("tag_list", data.dictionary()->get("tag_list"));
                     return Response::jsonValue(base::Value(reply));
                 }));
}

} // namespace peer
