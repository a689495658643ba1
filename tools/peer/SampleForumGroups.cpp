/*
 * Answers the forum's group list, one page at a time, together with the viewer's rights to create
 * groups. Nothing is stored: each group is worked out from its type and its position in the list,
 * so a group reads the same whichever page it is asked on.
 */
#include "peer/SampleForum.h"

#include "peer/SampleForumContent.h"

#include <algorithm>
#include <array>

namespace peer {

namespace {

constexpr std::array<const char*, 8> kGroupTopics = {"风光", "人像", "街拍", "胶片", "夜景", "微距", "旅拍", "花鸟"};
constexpr std::array<const char*, 3> kGroupKinds = {"交流群", "爱好者", "同好会"};
constexpr std::array<const char*, 4> kGroupIntros = {
    "一起拍照，一起出游，分享每一张好片", "新手提问，老手点评，欢迎晒图", "每周一次主题拍摄，作品互评",
    "器材、后期、构图，什么都能聊"};

} // namespace

base::Value SampleForum::groupsData(int type, int offset, int rn, std::string_view pictureBase) const {
    auto groups = base::Array::create();
    // An unknown type has no groups, and a page that starts past the end leaves last below first,
    // so both give an empty list.
    const int count = type >= 1 && type <= 3 ? kGroupCounts[type - 1] : 0;
    const int first = std::max(offset, 0);
    const int last = std::min(count, first + std::clamp(rn, 0, 50));
    const auto& users = content_->users;
    for (int i = first; i < last; ++i) {
        // Ids differ across the types: a group is in one list only.
        const int id = 700000 + type * 1000 + i;
        // The owner follows from the id: with 24 users, group 702005 belongs to user 702005 % 24 =
        // 5.
        const auto& owner = users[static_cast<size_t>(id) % users.size()];
        std::string name = std::string(kGroupTopics[static_cast<size_t>(i) % kGroupTopics.size()]) +
                           kGroupKinds[static_cast<size_t>(i / 8) % kGroupKinds.size()];
        // The 8 is the number of topics: position 8 starts again at the first topic with the next
        // kind and a 2 behind it, and the number keeps names apart once the kinds repeat at 24.
        if (i >= 8)
            name += std::to_string(i / 8 + 1);
        if (type == 3)
            name = std::string(kForumName) + "吧官方群" + (i > 0 ? std::to_string(i + 1) : "");
        const int maxMembers = type == 3 ? 500 : 200;
        // memberNum stays between 1 and the maximum: position 6 of a 200-member group gives 200 -
        // 222 % 200 = 178.
        groups->add(base::Dictionary::create({
            {"groupId", id},
            {"forumId", kForumId},
            {"name", name},
            {"intro", kGroupIntros[static_cast<size_t>(i) % kGroupIntros.size()]},
            {"portrait", pictureUrl(pictureBase, "portrait/" + owner.portrait)},
            {"authorId", owner.id},
            {"authorName", owner.name},
            {"maxMemberNum", maxMembers},
            {"memberNum", maxMembers - (i * 37 % maxMembers)},
            {"grade", type == 3 ? 0 : i % 4},
            {"groupType", type == 3 ? 4 : 3},
            {"isGroupManager", 0},
        }));
    }
    auto perm = base::Dictionary::create({{"isForumManager", 0},
                                          {"canCreateNormal", 1},
                                          {"canCreateOfficial", 0},
                                          {"canCreatePersonal", 1},
                                          {"createOfficialTip", "只有吧主可以创建官方群"},
                                          {"canCreateNormalNum", 2},
                                          {"canCreateOfficialNum", 0},
                                          {"canCreatePersonalNum", 3}});
    return base::Value(base::Dictionary::create({{"groups", groups}, {"groupPerm", perm}}));
}

} // namespace peer
