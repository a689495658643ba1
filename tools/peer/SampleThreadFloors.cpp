/*
 * Draws the floors of a sample thread and turns posted text into the same kind of element list.
 * floorsOf() keeps nothing between calls: it seeds a SampleDraw with the thread's id and draws
 * everything again, so unchanged content gives the same floors, replies and times each time. The
 * one generator is handed on from floor to floor, which makes the order of the draws part of the
 * result. An element is filled by position as type, text, ref and number; the types used here are
 * 0 words, 1 link, 2 emoticon, 3 picture, 4 mention and 10 voice clip.
 */
#include "peer/SampleForumContent.h"

#include "peer/SampleMedia.h"

#include <algorithm>
#include <iterator>

namespace peer {

namespace {

// The draw is a remainder by the length of the list, so adding or removing an entry changes which
// text a floor gets but not how many draws are used.
constexpr const char* kReplyTexts[] = {
    "拍得真好，构图很舒服。", "请问后期用的什么软件？", "这个光线太棒了，羡慕。",       "楼主是几点去的？人多吗？",
    "第三张最喜欢。",         "收藏了，下次去试试。",   "色调有点偏青，不过很有味道。", "顶一个，期待更多作品。",
    "同城的话可以约拍。",     "镜头是原厂的吗？"};
constexpr const char* kInnerTexts[] = {"同问",         "谢谢分享",       "哈哈，确实", "我也这么觉得",
                                       "早上六点左右", "用的手机自带的", "+1",         "下次一起去"};
// Emoticons by the name the client looks up, with the name shown when it
// has no picture for it.
constexpr const char* kEmoticons[][2] = {{"image_editoricon1", "呵呵"},
                                         {"image_editoricon2", "哈哈"},
                                         {"image_editoricon13", "真棒"},
                                         {"image_editoricon5", "酷"}};
// These are not drawn: a thread that has additions gets every entry, in this order.
constexpr const char* kAppendTexts[] = {"补充一下参数：ISO 100，1/250s，f/8。", "原图已经放在网盘，需要的私信。"};
// Between two floors, in seconds.
constexpr int64_t kFloorGap = 420;

// Takes the length from the array's type and uses exactly one draw. The reference points into the
// list itself, so nothing is copied.
template <class T, size_t N> const T& drawOf(const T (&list)[N], SampleDraw& draw) {
    return list[static_cast<size_t>(draw.below(static_cast<int>(N)))];
}

SampleForumContent::Element text(std::string words) {
    return {0, std::move(words), {}, 0};
}

// A reply's elements: sometimes a mention first, the words, sometimes an
// emoticon, a link, a picture or a voice clip of the forum.
std::vector<SampleForumContent::Element> replyContent(const SampleForumContent& content, SampleDraw& draw,
                                                      const std::vector<std::string>& pictures,
                                                      const std::vector<const SampleForumContent::Thread*>& voices,
                                                      int number) {
    // Each test below uses up a draw even when it fails, so adding, removing or moving one changes
    // all later floors of the thread.
    std::vector<SampleForumContent::Element> elements;
    if (draw.below(8) == 0) {
        // Needs at least one user, because below() takes a remainder by the size.
        const auto& user = content.users[static_cast<size_t>(draw.below(static_cast<int>(content.users.size())))];
        elements.push_back({4, "@" + user.nameShow + " ", {}, user.id});
    }
    elements.push_back(text(drawOf(kReplyTexts, draw)));
    if (draw.below(4) == 0) {
        const auto& emoticon = drawOf(kEmoticons, draw);
        elements.push_back({2, emoticon[0], emoticon[1], 0});
    }
    if (draw.below(6) == 0) {
        const std::string link = "http://www.example.com/photo/" + std::to_string(number);
        elements.push_back({1, link, link, 0});
    }
    // With no pictures the draw is skipped altogether, so a forum's first picture also shifts what
    // follows. The voice clips below work the same way.
    if (!pictures.empty() && draw.below(5) == 0)
        elements.push_back({3, {}, pictures[static_cast<size_t>(draw.below(static_cast<int>(pictures.size())))], 0});
    if (!voices.empty() && draw.below(10) == 0) {
        const auto* voice = voices[static_cast<size_t>(draw.below(static_cast<int>(voices.size())))];
        elements.push_back({10, {}, voice->voiceMD5, voice->voiceSeconds});
    }
    return elements;
}

} // namespace

std::vector<SampleForumContent::Floor> SampleForumContent::floorsOf(size_t index) const {
    std::vector<Floor> floors;
    if (index >= threads.size())
        return floors;
    const Thread& thread = threads[index];
    // The forum's pictures and voice clips, which replies show again.
    std::vector<std::string> pictures;
    // Points into threads, which this const method leaves alone; the pointers are not kept after
    // the call.
    std::vector<const Thread*> voices;
    for (const auto& other : threads) {
        for (const auto& picture : other.pictures)
            pictures.push_back(picture.name);
        if (other.voiceSeconds > 0)
            voices.push_back(&other);
    }

    SampleDraw draw(static_cast<uint32_t>(thread.id));
    Floor first;
    first.id = floorPostId(thread.id, 1);
    first.number = 1;
    first.author = thread.author;
    first.time = thread.createTime;
    for (const auto& words : thread.abstract)
        first.content.push_back(text(words));
    for (const auto& picture : thread.pictures)
        first.content.push_back({3, {}, picture.name, 0});
    if (thread.voiceSeconds > 0)
        first.content.push_back({10, {}, thread.voiceMD5, thread.voiceSeconds});
    // The additions come 1800 and 3600 seconds after the thread. They use reply ids 1 and 2 of the
    // first floor, which gets no drawn replies that could take the same ids.
    if (thread.id % 3 == 0) {
        for (size_t i = 0; i < std::size(kAppendTexts); ++i)
            first.appended.push_back({replyPostId(first.id, static_cast<int>(i) + 1),
                                      thread.author,
                                      thread.createTime + 1800 * static_cast<int64_t>(i + 1),
                                      {text(kAppendTexts[i])},
                                      std::nullopt});
    }
    floors.push_back(std::move(first));

    // Floor 1 is the thread itself, so a replyNum of 3 makes floors 2, 3 and 4, and 0 leaves just
    // the first.
    for (int number = 2; number <= thread.replyNum + 1; ++number) {
        Floor floor;
        floor.id = floorPostId(thread.id, number);
        floor.number = number;
        // Now and then the starter answers in a floor of their own.
        floor.author =
            draw.below(5) == 0 ? thread.author : static_cast<size_t>(draw.below(static_cast<int>(users.size())));
        // Floor 2 comes 420 seconds after the thread and floor 4 comes 1260 seconds after it.
        floor.time = thread.createTime + kFloorGap * (number - 1);
        floor.content = replyContent(*this, draw, pictures, voices, number);
        if (draw.below(3) == 0) {
            const int count = 1 + draw.below(24);
            for (int k = 1; k <= count; ++k) {
                Reply reply;
                reply.id = replyPostId(floor.id, k);
                reply.author = static_cast<size_t>(draw.below(static_cast<int>(users.size())));
                // Replies are a minute apart, so from the eighth on (480 seconds) they are later
                // than the next floor, 420 seconds on.
                reply.time = floor.time + 60 * k;
                reply.content.push_back(text(drawOf(kInnerTexts, draw)));
                floor.replies.push_back(std::move(reply));
            }
        }
        floors.push_back(std::move(floor));
    }
    return floors;
}

} // namespace peer

namespace peer {

// Splits text at its "#(...)" marks. For example "好#(呵呵)#(pic,ab,30,20)" gives the words, the
// emoticon image_editoricon1 and the picture "ab" with uploadFolder before it. The parameter hides
// the helper text(), so words are pushed as plain elements.
std::vector<SampleForumContent::Element> SampleForumContent::postedElements(const std::string& text,
                                                                            const std::string& uploadFolder,
                                                                            const std::string& voiceMD5,
                                                                            int voiceSeconds) {
    std::vector<Element> elements;
    std::string words;
    auto flushWords = [&] {
        if (!words.empty())
            elements.push_back({0, words, {}, 0});
        words.clear();
    };
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find("#(", at);
        // When there is no "#(", close becomes npos as well, so one test covers both a missing and
        // an unclosed mark; the rest then stays as words.
        const size_t close = open == std::string::npos ? open : text.find(')', open);
        if (close == std::string::npos) {
            words += text.substr(at);
            break;
        }
        words += text.substr(at, open - at);
        const std::string inside = text.substr(open + 2, close - open - 2);
        // The words before a mark must go out first to keep the order of the text.
        flushWords();
        if (inside.starts_with("pic,")) {
            // The search starts after "pic,", and without a second comma the name runs to the end
            // of the mark.
            const size_t comma = inside.find(',', 4);
            elements.push_back(
                {3, {}, uploadFolder + inside.substr(4, comma == std::string::npos ? comma : comma - 4), 0});
        } else {
            // A name not in the table serves as its own key.
            std::string key = inside;
            for (const auto& emoticon : kEmoticons) {
                if (inside == emoticon[1])
                    key = emoticon[0];
            }
            elements.push_back({2, key, inside, 0});
        }
        at = close + 1;
    }
    flushWords();
    if (!voiceMD5.empty())
        elements.push_back({10, {}, voiceMD5, voiceSeconds});
    return elements;
}

} // namespace peer
