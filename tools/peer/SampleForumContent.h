#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// The sample forum's records before they become replies (SampleForum).
struct SampleForumContent {
    struct User {
        int64_t id = 0;
        std::string name;
        std::string nameShow;
        // The portrait id; its picture is "portrait/<id>" on the picture host.
        std::string portrait;
        int level = 1;
        // "manager", "assist" or "picadmin" for the manager team.
        std::string managerType;
    };
    struct Picture {
        // Under the picture host's prefix: <name>-s.jpg, <name>-b.jpg and
        // <name>.jpg, small, list-sized and original.
        std::string name;
        uint32_t seed = 0;
    };
    struct Thread {
        int64_t id = 0;
        std::string title;
        std::vector<std::string> abstract;
        int replyNum = 0;
        int viewNum = 0;
        int zanNum = 0;
        int64_t createTime = 0;
        int64_t lastTime = 0;
        size_t author = 0;
        bool top = false;
        // The good area's class ("风光" 1, "人像" 2); 0 for a thread not in it.
        int goodClass = 0;
        std::vector<Picture> pictures;
        int voiceSeconds = 0;
        std::string voiceMD5;
        // A short video made with the video kit, in place of pictures.
        int clipSeconds = 0;
        uint32_t clipSeed = 0;
    };

    static constexpr int kOriginalWidth = 400;
    static constexpr int kOriginalHeight = 300;
    static constexpr int kClipWidth = 480;
    static constexpr int kClipHeight = 270;

    std::vector<User> users;
    // In list order: the top threads, then the others by last reply.
    std::vector<Thread> threads;
    // Level names of the forum, level 1 first.
    std::vector<std::string> levels;

    // Each level's badge is the medal of its third of the levels (bronze,
    // silver, gold): "medal/<tier>.png" on the picture host.
    static constexpr int kMedalTiers = 3;
    static constexpr int kMedalSide = 30;
    int medalTier(int level) const;
    static std::string medalPicture(int tier);

    static SampleForumContent generate();
};

} // namespace peer
