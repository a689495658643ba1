/*
 * Builds the sample forum's fixed records: users, threads and level names. generate() runs one
 * seeded draw through makeUsers and then makeThread for each index, and afterwards overwrites the
 * first two threads as notices and marks the good area. Because that one sequence is shared,
 * adding, removing or reordering a draw changes the values drawn after it. Threads refer to users
 * by position, so the user list has to keep its order once made.
 */
#include "peer/SampleForumContent.h"

#include "peer/SampleMedia.h"

#include "platform/base/Digest.h"

#include <algorithm>
#include <iterator>

namespace peer {

namespace {

constexpr uint32_t kContentSeed = 20261217;
constexpr int kUserCount = 24;
constexpr int kThreadTotal = 90;
constexpr int64_t kFirstUserId = 5000000001;
constexpr int64_t kFirstThreadId = 9100000001;
// The newest reply of the forum, in Unix seconds.
constexpr int64_t kLatestReplyTime = 1797480000;

constexpr const char* kNamePrefixes[] = {"晨光", "山间", "海风", "旧城", "北方", "小巷",
                                         "云上", "雨夜", "追光", "慢门", "胶片", "远山"};
constexpr const char* kNameSuffixes[] = {"摄影", "旅人", "的猫", "漫步", "小记", "少年", "行者", "拾光"};
constexpr const char* kLevelNames[] = {"初识快门", "入门学徒", "取景新手", "光影学徒", "构图达人", "后期能手",
                                       "街拍常客", "风光行者", "人像好手", "暗房匠人", "胶片玩家", "摄影骨干",
                                       "资深影友", "镜头诗人", "光影大师", "影像名家", "传奇掌镜", "摄影宗师"};
constexpr const char* kScenes[] = {"晨雾里的湖面", "雨后的老街",   "夜色中的天桥", "秋天的银杏大道",
                                   "海边的日落",   "雪后的山村",   "城市的天际线", "旧站台的黄昏",
                                   "早市的烟火气", "草原上的星空", "古镇的石板路", "江上的渔船"};
constexpr const char* kTitleKinds[] = {"随手拍",     "（附原图）", "求大家点评", "第一次用长焦",
                                       "手机也能拍", "一组",       "参数在楼里", "后期前后对比"};
constexpr const char* kSentences[] = {"早上五点起床赶到湖边，雾气刚好散开一半。",
                                      "用的是50mm定焦，光圈开到2.8。",
                                      "这组照片没有调色，只做了裁剪。",
                                      "路过的时候正好遇到光线最好的几分钟。",
                                      "求教这种逆光应该怎么测光？",
                                      "三脚架忘带了，全靠手持稳住。",
                                      "欢迎大家交流拍摄心得。",
                                      "下次打算换个角度再拍一次。"};

// The manager team: the forum's owner, two assistants, two picture editors.
constexpr const char* kManagerTypes[] = {"manager", "assist", "assist", "picadmin", "picadmin"};

// Wraps the index round the list's own length, so a caller may count past the end: with twelve
// prefixes, index 13 gives the second.
template <class T, size_t N> const T& pickOf(const T (&list)[N], int index) {
    return list[static_cast<size_t>(index) % N];
}

std::vector<SampleForumContent::User> makeUsers(SampleDraw& draw) {
    std::vector<SampleForumContent::User> users;
    for (int i = 0; i < kUserCount; ++i) {
        SampleForumContent::User user;
        user.id = kFirstUserId + i;
        user.name = "zq_photo_" + std::to_string(1001 + i);
        // Users i and i + 12 share a prefix, so the suffix must differ: user 0 takes suffix 0,
        // user 12 takes (1 * 3 + 12) % 8 = 7.
        user.nameShow = std::string(pickOf(kNamePrefixes, i)) + pickOf(kNameSuffixes, (i / 12) * 3 + i);
        user.portrait = "sp" + base::md5Hex(user.name).substr(0, 14);
        user.level = 1 + draw.below(static_cast<int>(std::size(kLevelNames)));
        // The first five users form the manager team; a drawn level under 12 is raised to 12, a
        // higher one stays.
        if (i < static_cast<int>(std::size(kManagerTypes))) {
            user.managerType = kManagerTypes[i];
            user.level = std::max(user.level, 12);
        }
        users.push_back(std::move(user));
    }
    return users;
}

SampleForumContent::Thread makeThread(int index, SampleDraw& draw) {
    SampleForumContent::Thread thread;
    thread.id = kFirstThreadId + index;
    thread.title = std::string(pickOf(kScenes, index)) + " " + pickOf(kTitleKinds, draw.below(8));
    thread.abstract.push_back(pickOf(kSentences, draw.below(8)));
    if (draw.below(2) == 0)
        thread.abstract.push_back(pickOf(kSentences, draw.below(8)));
    thread.replyNum = draw.below(300);
    thread.viewNum = thread.replyNum * 20 + draw.below(500);
    thread.zanNum = draw.below(80);
    // Each index steps back 2400 seconds and the draw takes off less than 1200 more, so the
    // threads come out in order of last reply, newest first: thread 0 lies at most 1199 seconds
    // before kLatestReplyTime, thread 1 at least 2400.
    thread.lastTime = kLatestReplyTime - index * 2400 - draw.below(1200);
    thread.createTime = thread.lastTime - 3600 - draw.below(86400 * 3);
    thread.author = static_cast<size_t>(draw.below(kUserCount));
    if (index % 2 == 1) {
        const int count = 1 + draw.below(3);
        for (int p = 0; p < count; ++p)
            thread.pictures.push_back({"t" + std::to_string(thread.id) + "-" + std::to_string(p + 1), draw.next()});
    }
    // Indexes 2, 17, 32 and so on carry a clip instead of pictures. The clear matters for odd ones
    // such as 17, which may have just been given pictures.
    if (index % 15 == 2) {
        thread.pictures.clear();
        thread.clipSeconds = 4;
        thread.clipSeed = draw.next();
    }
    if (index % 9 == 4) {
        thread.voiceSeconds = 3 + draw.below(20);
        // The hash must be of the same bytes that install() stores as the voice, so both places
        // pass the same seconds and the same id cut to 32 bits.
        thread.voiceMD5 = base::md5Hex(SampleMedia::amrClip(thread.voiceSeconds, static_cast<uint32_t>(thread.id)));
    }
    return thread;
}

} // namespace

int SampleForumContent::medalTier(int level) const {
    // The floor of 1 keeps the division valid when there are no levels. With 18 levels, level 6
    // gives 15 / 18 = 0, level 7 gives 18 / 18 = 1 and level 13 gives 36 / 18 = 2; the clamp holds
    // levels outside the list to the end tiers.
    const int count = std::max(1, static_cast<int>(levels.size()));
    return std::clamp((level - 1) * kMedalTiers / count, 0, kMedalTiers - 1);
}

std::string SampleForumContent::medalPicture(int tier) {
    return "medal/" + std::to_string(tier) + ".png";
}

SampleForumContent SampleForumContent::generate() {
    SampleDraw draw(kContentSeed);
    SampleForumContent content;
    content.levels.assign(std::begin(kLevelNames), std::end(kLevelNames));
    content.users = makeUsers(draw);
    for (int i = 0; i < kThreadTotal; ++i)
        content.threads.push_back(makeThread(i, draw));
    // The two oldest-numbered threads are the forum's notices, pinned on top
    // and written by its owner.
    content.threads[0].title = "【公告】本吧第十二期月赛开始投稿";
    content.threads[0].abstract = {"本期主题：冬日光影。投稿截止到月底，欢迎大家参加。"};
    content.threads[1].title = "【精华】新人入门器材与参数指南";
    content.threads[1].abstract = {"从曝光三要素讲起，附常见场景的参数参考。"};
    for (int i = 0; i < 2; ++i) {
        content.threads[i].top = true;
        content.threads[i].author = 0;
    }
    // The good area: the guide, and every fifth thread from the fourth, by
    // kind (threads with pictures are landscapes).
    content.threads[1].goodClass = 2;
    // Starting at 3 leaves the notices untouched. Thread 3 has pictures and gets class 1, thread 8
    // has none and gets class 2.
    for (size_t i = 3; i < content.threads.size(); i += 5)
        content.threads[i].goodClass = content.threads[i].pictures.empty() ? 2 : 1;
    return content;
}

} // namespace peer
