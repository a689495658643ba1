/*
 * Builds the answers that describe the forum itself: the head of its page, its good classes, its
 * manager team, its levels and its members. Records are made afresh on each call and the generated
 * content is left unchanged. The viewer is not looked up: the constants below stand for one fixed
 * reader, and forumHead, levelData and memberData share them so that their answers agree. Level
 * names are found at level minus one, so a level has to lie between 1 and the number of names.
 */
#include "peer/SampleForum.h"

#include "peer/SampleForumContent.h"

#include "platform/base/Digest.h"

#include <iterator>

namespace peer {

using base::Array;
using base::Dictionary;
using base::Value;

namespace {

// The viewer's standing, as a reader who follows the forum.
constexpr int kViewerLevel = 7;
// Reported as cur_score, beside kViewerNextScore as levelup_score, both in the page head and in
// the member answer.
constexpr int kViewerScore = 420;
constexpr int kViewerNextScore = 600;
constexpr int kMemberCount = 128000;
constexpr const char* kSiteBase = "https://www.example.com/";

// Anything other than the first two types is named a picture editor, even an empty type, so
// callers have to leave out users without a role first.
const char* roleNameOf(const std::string& managerType) {
    if (managerType == "manager")
        return "吧主";
    if (managerType == "assist")
        return "小吧主";
    return "图片小编";
}

// Tabs appear in the order they are added: the four native ones, then the web tab, which alone
// carries a tab_url.
std::shared_ptr<Array> frsTabs() {
    auto tabs = Array::create();
    const struct {
        int id;
        const char* name;
    } kTabs[] = {{1, "看帖"}, {2, "热门"}, {3, "吧成员"}, {4, "群组"}};
    // Native tabs are of type 0; any other type is a web tab with an address.
    for (const auto& tab : kTabs)
        tabs->add(Dictionary::create({{"tab_id", tab.id}, {"tab_type", 0}, {"tab_name", tab.name}}));
    // A tab the service adds: a web page of the forum.
    tabs->add(Dictionary::create({{"tab_id", 101},
                                  {"tab_type", 2},
                                  {"tab_name", "月赛"},
                                  {"tab_url", std::string(kSiteBase) + "mo/q/photo/contest?tab=month"}}));
    return tabs;
}

} // namespace

// Gathers the head record from the content, with picture addresses built on pictureBase. The
// notice repeats the title and id of thread 0 and the name of user 0, whom generate() has made
// that thread's author, so the content must hold at least one user and one thread.
std::shared_ptr<base::Dictionary> SampleForum::forumHead(std::string_view pictureBase) const {
    const auto& content = *content_;
    auto managers = Array::create();
    for (const auto& user : content.users) {
        // Picture editors are left out here, so three of the five team members are listed;
        // managerData gives the whole team.
        if (user.managerType == "manager" || user.managerType == "assist")
            managers->add(Dictionary::create({{"id", user.id}, {"name", user.nameShow}}));
    }
    // Level 1 is at index 0, so level 7 reads levels[6].
    const std::string viewerLevelName = content.levels[kViewerLevel - 1];
    auto forum = Dictionary::create({
        {"id", kForumId},
        {"name", kForumName},
        {"first_class", "生活"},
        {"second_class", "摄影"},
        {"is_exists", 1},
        {"is_like", 1},
        {"user_level", kViewerLevel},
        {"level_id", kViewerLevel},
        {"level_name", viewerLevelName},
        {"cur_score", kViewerScore},
        {"levelup_score", kViewerNextScore},
        {"member_num", kMemberCount},
        {"thread_num", kThreadCount},
        {"post_num", 56780},
        {"avatar", pictureUrl(pictureBase, "forum/avatar.png")},
        {"slogan", "用镜头记录生活"},
        {"has_postpre", 1},
        {"post_prefix", Dictionary::create({{"mode", 1}, {"text", "【#type#】"}, {"type", "风光 人像 街拍 器材"}})},
        {"forum_button", Dictionary::create({{"is_blueV", 1}})},
        {"managers", managers},
        {"good_classify", goodClasses()},
        {"top_notice", Dictionary::create({{"title", content.threads[0].title},
                                           {"title_link", "pb:" + std::to_string(content.threads[0].id)},
                                           {"author", content.users[0].nameShow},
                                           {"id", 1}})},
        {"banner", Dictionary::create({{"banner_url", pictureUrl(pictureBase, "forum/banner.jpg")},
                                       {"banner_type", 1},
                                       {"value", std::string(kSiteBase) + "photo/contest"},
                                       {"type", 1},
                                       {"desc", "冬日光影月赛"}})},
        {"badges", Array::create({Dictionary::create({{"badge_id", 1},
                                                      {"badge_url", pictureUrl(pictureBase, "forum/badge.png")},
                                                      {"webview", std::string(kSiteBase) + "photo/badge"}})})},
        {"tag_info",
         Dictionary::create({{"forum_id", kForumId}, {"tag_id", 12}, {"tag_name", "摄影"}, {"hot_value", 98}})},
        {"sign_in_info",
         Dictionary::create(
             {{"user_info", Dictionary::create({{"is_sign_in", 0}, {"cont_sign_num", 0}})},
              {"forum_info",
               Dictionary::create({{"is_on", 1},
                                   {"forum_id", kForumId},
                                   {"level1_dir_name", "生活"},
                                   {"current_rank_info",
                                    Dictionary::create({{"sign_count", 3260}, {"member_count", kMemberCount}})}})}})},
    });
    // The fixed server_time is 600 seconds after kLatestReplyTime, so the generated threads' times
    // lie in the past. The two colour egg words occur in the scenes at positions 4 and 9, so
    // threads 4, 9, 16, 21 and so on have a matching title. zqs is a hash of fixed text and
    // therefore the same on each call.
    auto data = Dictionary::create({
        {"user", Dictionary::create({{"id", 0}, {"is_login", 0}, {"is_manager", 0}, {"is_mem", 0}})},
        {"forum", forum},
        {"anti",
         Dictionary::create(
             {{"zqs", base::md5Hex(std::string("sample-forum-") + kForumName)}, {"ifpost", 1}, {"ifvoice", 1}})},
        {"group", Dictionary::create({{"hide_recommend_group", 0}, {"group_count", 6}})},
        {"frs_tab_info", frsTabs()},
        {"activityhead",
         Dictionary::create(
             {{"activity_type", 1},
              {"activity_title", "冬日光影"},
              {"head_imgs", Array::create({Dictionary::create({{"img_url", pictureUrl(pictureBase, "forum/head.jpg")},
                                                               {"pc_url", std::string(kSiteBase) + "photo/winter"},
                                                               {"title", "冬日光影月赛投稿中"}})})},
              {"top_size", Dictionary::create({{"width", 640}, {"height", 200}})}})},
        // Titles with these words show the forum's colour egg.
        {"color_egg", base::Array::create({Dictionary::create(
                          {{"holiday_words", base::Array::create({"日落", "星空"})}, {"style_flag", 1}})})},
        {"is_new_url", 0},
        {"server_time", 1797480600},
    });
    return data;
}

// The ids are the values generate() writes to goodClass, with 0 standing for all classes; the good
// list route leaves that entry out.
std::shared_ptr<base::Array> SampleForum::goodClasses() {
    return Array::create({Dictionary::create({{"class_id", 0}, {"class_name", "全部"}}),
                          Dictionary::create({{"class_id", 1}, {"class_name", "风光"}}),
                          Dictionary::create({{"class_id", 2}, {"class_name", "人像"}})});
}

// Goes through the users once for each role, in the order the teams are to appear. With the
// generated users the teams hold 1, 2 and 2 members, and total comes to 5.
base::Value SampleForum::managerData() const {
    auto teams = Array::create();
    int total = 0;
    for (const char* type : {"manager", "assist", "picadmin"}) {
        auto members = Array::create();
        for (const auto& user : content_->users) {
            if (user.managerType != type)
                continue;
            // role_id is the number of teams already finished plus one, which gives 1, 2 and 3.
            // This works because a team is added only after its members are made.
            members->add(Dictionary::create({{"forum_id", kForumId},
                                             {"user_id", user.id},
                                             {"role_id", static_cast<int>(teams->count()) + 1},
                                             {"role_name", roleNameOf(type)},
                                             {"portrait", user.portrait},
                                             {"user_level", user.level},
                                             {"level_name", content_->levels[static_cast<size_t>(user.level - 1)]},
                                             {"user_name", user.nameShow}}));
        }
        total += static_cast<int>(members->count());
        teams->add(Dictionary::create({{"role_name", roleNameOf(type)}, {"role_info", members}}));
    }
    return Value(Dictionary::create(
        {{"bawu_team_info", Dictionary::create({{"total_num", total}, {"bawu_team_list", teams}})}}));
}

base::Value SampleForum::levelData() const {
    // The experience each level needs, level 1 first.
    static constexpr int kScores[] = {1,    5,    15,    30,    50,    100,   200,    500,    1000,
                                      2000, 3000, 6000, 10000, 18000, 30000, 60000, 100000, 300000};
    auto levels = Array::create();
    // Stops at the end of the shorter list, so a level name without a score would not be listed.
    // Both hold 18 entries with the generated content.
    for (size_t i = 0; i < content_->levels.size() && i < std::size(kScores); ++i)
        levels->add(Dictionary::create(
            {{"id", static_cast<int>(i) + 1}, {"name", content_->levels[i]}, {"score", kScores[i]}}));
    return Value(Dictionary::create({{"level_info", levels},
                                     {"is_like", 1},
                                     {"user_level", kViewerLevel},
                                     {"level_name", content_->levels[kViewerLevel - 1]}}));
}

base::Value SampleForum::memberData() const {
    // The manager team as one group, then the forum's most active members.
    auto team = Array::create();
    auto active = Array::create();
    // One pass splits the users: those with a role go to the team, and the first four without one,
    // in user order, fill the active list. With the generated users these are users 5 to 8.
    for (const auto& user : content_->users) {
        auto member = Dictionary::create({{"forum_id", kForumId},
                                          {"user_id", user.id},
                                          {"portrait", user.portrait},
                                          {"user_name", user.nameShow},
                                          {"user_level", user.level},
                                          {"level_name", content_->levels[static_cast<size_t>(user.level - 1)]}});
        if (!user.managerType.empty()) {
            // Set only on team members, so the active ones have no role_name field.
            member->set("role_name", roleNameOf(user.managerType));
            team->add(member);
        } else if (active->count() < 4) {
            active->add(member);
        }
    }
    // The team's number is the length of its list, while the active group reports the forum's full
    // member count beside at most four entries.
    auto groups = Array::create({Dictionary::create({{"member_group_type", "bawu_吧务团队"},
                                                     {"member_group_num", static_cast<int>(team->count())},
                                                     {"member_group_list", team}}),
                                 Dictionary::create({{"member_group_type", "active_活跃吧友"},
                                                     {"member_group_num", kMemberCount},
                                                     {"member_group_list", active}})});
    return Value(Dictionary::create(
        {{"member_group_info", groups},
         {"forum_member_info", Dictionary::create({{"is_like", 1},
                                                   {"user_level", kViewerLevel},
                                                   {"level_name", content_->levels[kViewerLevel - 1]},
                                                   {"cur_score", kViewerScore},
                                                   {"levelup_score", kViewerNextScore}})}}));
}

} // namespace peer
