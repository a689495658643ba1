#pragma once

#include <cstdint>
#include <optional>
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

    // One element of a post's content as the service types it: 0 text,
    // 1 link, 2 emoticon, 3 picture, 4 mention, 10 voice.
    struct Element {
        int type = 0;
        std::string text;
        // A link's target; a picture's name under the picture host; a
        // voice clip's MD5; an emoticon's readable name.
        std::string ref;
        // A mention's user; a voice clip's seconds.
        int64_t number = 0;
    };
    // A reply written inside a floor, or a post appended to the first.
    struct Reply {
        int64_t id = 0;
        size_t author = 0;
        int64_t time = 0;
        std::vector<Element> content;
        // Set for a post someone made during the run: its author in place of
        // `author`.
        std::optional<User> poster;
    };
    // One floor of a thread: floor 1 is the thread's opening post.
    struct Floor {
        int64_t id = 0;
        int number = 0;
        size_t author = 0;
        int64_t time = 0;
        std::vector<Element> content;
        std::vector<Reply> replies;
        // The starter's appended posts, on floor 1 only.
        std::vector<Reply> appended;
        std::optional<User> poster;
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

    // The id of floor `number` of a thread, and of reply `index` (from 1)
    // inside a floor.
    static int64_t floorPostId(int64_t threadId, int number) { return threadId * 1000 + number; }
    static int64_t replyPostId(int64_t floorId, int index) { return floorId * 100 + index; }
    // The floors of thread `index`: its reply count plus the opening post,
    // drawn from the thread's id, so every call gives the same floors.
    std::vector<Floor> floorsOf(size_t index) const;
    // The elements of a posted text: words, emoticon markup "#(name)" (as
    // the sample emoticons' pictures where the name is one of theirs),
    // picture tags "#(pic,<id>,<width>,<height>)" as pictures under
    // `uploadFolder`, and a voice clip when `voiceMD5` is given.
    static std::vector<Element> postedElements(const std::string& text, const std::string& uploadFolder,
                                               const std::string& voiceMD5, int voiceSeconds);
};

} // namespace peer
