#include "peer/SampleForum.h"

#include "peer/ThreadCommands.h"
#include "peer/PostedReplies.h"

#include "peer/ForumRights.h"
#include "peer/PictureHost.h"
#include "peer/SampleForumContent.h"
#include "peer/SampleForumRecords.h"

#include <algorithm>
#include <charconv>

namespace peer {

using base::Array;
using base::Dictionary;
using base::Value;
namespace {

constexpr int kMaxIdsPerList = 30;

} // namespace

std::shared_ptr<Dictionary> userRecord(const SampleForumContent::User& user, const SampleForumContent& content,
                                       std::string_view pictureBase) {
    auto record = Dictionary::create({{"id", user.id},
                                      {"name", user.name},
                                      {"name_show", user.nameShow},
                                      {"portrait", user.portrait},
                                      {"level_id", user.level},
                                      {"type", 1}});
    if (!user.managerType.empty()) {
        record->set("is_bawu", 1);
        record->set("bawu_type", user.managerType);
    }
    // The level's badge, shown beside the author's name.
    record->set(
        "iconinfo",
        Array::create({Dictionary::create(
            {{"name", content.levels[static_cast<size_t>(user.level - 1)]},
             {"icon", SampleForum::pictureUrl(pictureBase, content.medalPicture(content.medalTier(user.level)))}})}));
    return record;
}

std::shared_ptr<Dictionary> threadRecord(const SampleForumContent::Thread& thread, const SampleForumContent& content,
                                         std::string_view pictureBase) {
    auto abstract = Array::create();
    for (const auto& text : thread.abstract)
        abstract->add(Dictionary::create({{"type", 0}, {"text", text}}));
    auto record = Dictionary::create({{"id", thread.id},
                                      {"tid", thread.id},
                                      {"title", thread.title},
                                      {"reply_num", thread.replyNum},
                                      {"view_num", thread.viewNum},
                                      {"last_time_int", thread.lastTime},
                                      {"create_time", thread.createTime},
                                      {"author_id", content.users[thread.author].id},
                                      {"fid", SampleForum::kForumId},
                                      {"fname", SampleForum::kForumName},
                                      {"first_post_id", SampleForumContent::floorPostId(thread.id, 1)},
                                      {"zan", Dictionary::create({{"num", thread.zanNum}})}});
    if (thread.top)
        record->set("is_top", 1);
    if (thread.goodClass != 0)
        record->set("is_good", 1);
    if (!thread.pictures.empty()) {
        auto media = Array::create();
        for (const auto& picture : thread.pictures) {
            media->add(Dictionary::create({{"type", 3},
                                           {"small_pic", SampleForum::pictureUrl(pictureBase, picture.name + "-s.jpg")},
                                           {"big_pic", SampleForum::pictureUrl(pictureBase, picture.name + "-b.jpg")},
                                           {"src_pic", SampleForum::pictureUrl(pictureBase, picture.name + ".jpg")},
                                           {"width", SampleForumContent::kOriginalWidth},
                                           {"height", SampleForumContent::kOriginalHeight}}));
        }
        record->set("media", media);
        record->set("media_num", Array::create({Dictionary::create({{"pic", static_cast<int>(media->count())}})}));
    }
    if (thread.clipSeconds > 0) {
        // A clip of the video kit: its cover, its page and its size.
        record->set(
            "media",
            Array::create({Dictionary::create(
                {{"type", 5},
                 {"e_type", 12},
                 {"vpic", SampleForum::pictureUrl(pictureBase, "xiaoying-" + std::to_string(thread.id) + ".jpg")},
                 {"vsrc", SampleForum::clipPageUrl(pictureBase, thread.id)},
                 {"width", SampleForumContent::kClipWidth},
                 {"height", SampleForumContent::kClipHeight},
                 {"during_time", thread.clipSeconds}})}));
    }
    if (thread.voiceSeconds > 0) {
        // The service gives a clip's length in milliseconds.
        const int64_t milliseconds = int64_t{thread.voiceSeconds} * 1000;
        record->set("is_voice_thread", 1);
        record->set("voice_info", Array::create({Dictionary::create(
                                      {{"type", 10}, {"during_time", milliseconds}, {"voice_md5", thread.voiceMD5}})}));
        abstract->add(Dictionary::create(
            {{"type", 10}, {"during_time", std::to_string(milliseconds)}, {"voice_md5", thread.voiceMD5}}));
    }
    record->set("abstract", abstract);
    return record;
}

namespace {

// The threads given and the users who wrote them, each user once.
void addThreads(Dictionary& data, const SampleForumContent& content, const std::vector<size_t>& indexes,
                std::string_view pictureBase) {
    auto threads = Array::create();
    auto users = Array::create();
    std::vector<size_t> authors;
    for (size_t index : indexes) {
        const auto& thread = content.threads[index];
        threads->add(threadRecord(thread, content, pictureBase));
        if (std::find(authors.begin(), authors.end(), thread.author) == authors.end())
            authors.push_back(thread.author);
    }
    for (size_t author : authors) {
        const auto& user = content.users[author];
        users->add(userRecord(user, content, pictureBase));
    }
    data.set("thread_list", threads);
    data.set("user_list", users);
}

} // namespace

namespace {

// Threads people posted to this forum, before the sample ones.
void addPostedThreads(Dictionary& data, const std::vector<ThreadCommands::Thread>& posted) {
    auto threads = Array::create();
    const std::string forumId = std::to_string(SampleForum::kForumId);
    for (const auto& thread : posted) {
        if (thread.fid != forumId)
            continue;
        threads->add(ThreadCommands::record(thread));
    }
    if (threads->empty())
        return;
    if (const auto sample = data.lookup("thread_list").array()) {
        for (size_t i = 0; i < sample->count(); ++i)
            threads->add((*sample)[i]);
    }
    data.set("thread_list", threads);
}

} // namespace

std::shared_ptr<Dictionary> pageRecord(int current, int total, int size) {
    return Dictionary::create({{"page_size", size},
                               {"current_page", current},
                               {"total_page", total},
                               {"has_more", current < total ? 1 : 0},
                               {"has_prev", current > 1 ? 1 : 0}});
}

std::vector<std::string> SampleForum::banReasons() {
    return {"发布与摄影无关的广告，给予封禁处罚。", "盗用他人作品并冒充原创，给予封禁处罚。",
            "在多个主题中重复发布同一内容，影响他人浏览，经吧务提醒后仍不改正，给予封禁处罚。"};
}

std::string SampleForum::pictureUrl(std::string_view pictureBase, std::string_view name) {
    return std::string(pictureBase) + kPictureFolder + std::string(name);
}

std::string SampleForum::clipPageUrl(std::string_view pictureBase, int64_t threadId) {
    std::string_view server = pictureBase;
    const std::string_view prefix = PictureHost::kPrefix;
    if (server.ends_with(prefix))
        server.remove_suffix(prefix.size());
    return std::string(server) + kClipPrefix + "v/" + std::to_string(threadId);
}

SampleForum::SampleForum()
    : content_(std::make_shared<const SampleForumContent>(SampleForumContent::generate())),
      rights_(std::make_shared<ForumRights>()), posted_(std::make_shared<PostedReplies>()) {
    for (const auto& user : content_->users) {
        if (user.managerType == "manager" || user.managerType == "assist")
            rights_->grant(kForumId, std::to_string(user.id), user.managerType);
    }
    rights_->setPostAuthors([content = content_](int64_t thread, int64_t post) -> std::optional<std::string> {
        for (size_t i = 0; i < content->threads.size(); ++i) {
            if (content->threads[i].id != thread)
                continue;
            for (const auto& floor : content->floorsOf(i)) {
                if (floor.id == post)
                    return std::to_string(content->users[floor.author].id);
                for (const auto& reply : floor.replies) {
                    if (reply.id == post)
                        return std::to_string(content->users[reply.author].id);
                }
            }
        }
        return std::nullopt;
    });
}

std::vector<int64_t> SampleForum::threadIds() const {
    std::vector<int64_t> ids;
    for (const auto& thread : content_->threads)
        ids.push_back(thread.id);
    return ids;
}

base::Value SampleForum::pageData(int pn, int rnNeed, std::string_view pictureBase) const {
    pn = std::max(pn, 1);
    if (rnNeed < 1 || rnNeed > kPageSize)
        rnNeed = kPageSize;
    auto data = forumHead(pictureBase);
    std::vector<size_t> full;
    auto ids = Array::create();
    if (pn <= kPageCount) {
        for (int i = 0; i < kPageSize; ++i) {
            const size_t index = static_cast<size_t>((pn - 1) * kPageSize + i);
            if (i < rnNeed)
                full.push_back(index);
            else
                ids->add(content_->threads[index].id);
        }
    }
    addThreads(*data, *content_, full, pictureBase);
    if (pn == 1 && threadCommands_)
        addPostedThreads(*data, threadCommands_->threads());
    data->set("thread_id_list", ids);
    data->set("page", pageRecord(pn, kPageCount, kPageSize));
    return Value(data);
}

base::Value SampleForum::goodPageData(int pn, int cid, std::string_view pictureBase) const {
    pn = std::max(pn, 1);
    std::vector<size_t> good;
    for (size_t i = 0; i < content_->threads.size(); ++i) {
        const int kind = content_->threads[i].goodClass;
        if (kind != 0 && (cid == 0 || cid == kind))
            good.push_back(i);
    }
    const int pages = std::max(1, static_cast<int>((good.size() + kPageSize - 1) / kPageSize));
    std::vector<size_t> page;
    for (size_t i = static_cast<size_t>((pn - 1) * kPageSize); i < good.size() && page.size() < kPageSize; ++i)
        page.push_back(good[i]);
    auto data = forumHead(pictureBase);
    addThreads(*data, *content_, page, pictureBase);
    data->set("thread_id_list", Array::create());
    data->set("page", pageRecord(pn, pages, kPageSize));
    return Value(data);
}

base::Value SampleForum::threadListData(std::string_view threadIds, std::string_view pictureBase) const {
    std::vector<size_t> found;
    int asked = 0;
    while (!threadIds.empty() && asked < kMaxIdsPerList) {
        const size_t comma = threadIds.find(',');
        const std::string_view text = threadIds.substr(0, comma);
        threadIds.remove_prefix(comma == std::string_view::npos ? threadIds.size() : comma + 1);
        int64_t id = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
        if (error != std::errc() || end != text.data() + text.size())
            continue;
        ++asked;
        for (size_t i = 0; i < content_->threads.size(); ++i) {
            if (content_->threads[i].id == id)
                found.push_back(i);
        }
    }
    auto data = Dictionary::create();
    addThreads(*data, *content_, found, pictureBase);
    return Value(data);
}

base::Value SampleForum::hotThreadData(int pn, int rn, std::string_view pictureBase) const {
    pn = std::max(pn, 1);
    rn = std::clamp(rn, 1, kMaxIdsPerList);
    std::vector<size_t> byReplies;
    for (size_t i = 0; i < content_->threads.size(); ++i)
        byReplies.push_back(i);
    std::stable_sort(byReplies.begin(), byReplies.end(),
                     [&](size_t a, size_t b) { return content_->threads[a].replyNum > content_->threads[b].replyNum; });
    byReplies.resize(kHotThreadCount);
    const int pages = (kHotThreadCount + rn - 1) / rn;
    std::vector<size_t> page;
    if (pn <= pages) {
        for (int i = (pn - 1) * rn; i < std::min(pn * rn, kHotThreadCount); ++i)
            page.push_back(byReplies[static_cast<size_t>(i)]);
    }
    auto data = Dictionary::create();
    addThreads(*data, *content_, page, pictureBase);
    data->set("page", pageRecord(pn, pages, rn));
    return Value(data);
}

} // namespace peer
