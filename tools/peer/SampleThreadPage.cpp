/*
 * Answers the two reading commands of the sample forum: a page of a thread's floors and a page of
 * the replies inside one floor. A decoded call is turned into parameters, threadPageData() or
 * floorPageData() builds the data, and envelope() wraps it or reports a missing post. Both data
 * methods build the full list of floors anew for each call, first the drawn ones and then what was
 * posted in this run, and only then cut out the part asked for. A PageUsers object gathers the
 * users while the records are written, so its list is complete only after the last post.
 */
#include "peer/SampleForum.h"

#include "peer/AccountCommands.h"
#include "peer/ForumRights.h"
#include "peer/PictureHost.h"
#include "peer/PostCommands.h"
#include "peer/PostedReplies.h"
#include "peer/ProtobufCommands.h"
#include "peer/SampleForumContent.h"
#include "peer/SampleForumRecords.h"
#include "peer/Server.h"
#include "peer/ShellCommands.h"

#include "platform/base/Digest.h"
#include "platform/base/Json.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace peer {

using base::Array;
using base::Dictionary;
using base::Value;

namespace {

using Floor = SampleForumContent::Floor;
using Reply = SampleForumContent::Reply;

// Spreads an element's general fields over the keys its type needs, so what ref and number mean
// depends on the type: ref is a link, a shown name, a picture name or a clip's md5.
std::shared_ptr<Dictionary> elementRecord(const SampleForumContent::Element& element, std::string_view pictureBase) {
    auto record = Dictionary::create({{"type", element.type}});
    switch (element.type) {
    case 1:
        record->set("link", element.ref);
        record->set("text", element.text);
        break;
    case 2:
        record->set("text", element.text);
        record->set("c", element.ref);
        break;
    case 3: {
        // The list-sized picture in the post, the original in the viewer.
        const std::string shown = SampleForum::pictureUrl(pictureBase, "b/" + element.ref + ".jpg");
        const std::string original = SampleForum::pictureUrl(pictureBase, element.ref + ".jpg");
        // Sizes are "width,height" texts made from constants, not read from the picture, so every
        // picture is reported with the same two sizes.
        const std::string shownSize = std::to_string(SampleForumContent::kOriginalWidth / 2) + "," +
                                      std::to_string(SampleForumContent::kOriginalHeight / 2);
        const std::string originalSize = std::to_string(SampleForumContent::kOriginalWidth) + "," +
                                         std::to_string(SampleForumContent::kOriginalHeight);
        record->set("src", shown);
        record->set("cdn_src", shown);
        record->set("bsize", shownSize);
        record->set("big_src", original);
        record->set("big_cdn_src", original);
        record->set("big_size", originalSize);
        break;
    }
    case 4:
        record->set("text", element.text);
        record->set("uid", element.number);
        break;
    case 10:
        // The service gives a clip's length in milliseconds.
        record->set("voice_md5", element.ref);
        record->set("during_time", element.number * 1000);
        break;
    default:
        // Plain words, type 0, end up here.
        record->set("text", element.text);
    }
    return record;
}

std::shared_ptr<Array> contentRecord(const std::vector<SampleForumContent::Element>& elements,
                                     std::string_view pictureBase) {
    auto content = Array::create();
    for (const auto& element : elements)
        content->add(elementRecord(element, pictureBase));
    return content;
}

// Collects the users a page names, each once, in the order met.
class PageUsers {
public:
    PageUsers(const SampleForumContent& content, std::string_view pictureBase)
        : content_(content), pictureBase_(pictureBase) {}

    // The user must be an index into the content's users. Asking again for the same one builds a
    // new record but does not list the user twice.
    std::shared_ptr<Dictionary> record(size_t user) {
        if (std::find(met_.begin(), met_.end(), user) == met_.end())
            met_.push_back(user);
        return userRecord(content_.users[user], content_, pictureBase_);
    }

    // The author of a post: its poster when someone posted it in this run.
    std::shared_ptr<Dictionary> record(size_t user, const std::optional<SampleForumContent::User>& poster) {
        // This test has to come first: posts made during the run carry SIZE_MAX as their author,
        // which is no valid index.
        if (!poster)
            return record(user);
        // Posters have no index to compare, so their ids tell them apart.
        if (std::none_of(posters_.begin(), posters_.end(), [&](const auto& met) { return met.id == poster->id; }))
            posters_.push_back(*poster);
        return userRecord(*poster, content_, pictureBase_);
    }

    // Sample users come first and posters of this run after them, each group in the order met.
    std::shared_ptr<Array> list() const {
        auto users = Array::create();
        for (size_t user : met_)
            users->add(userRecord(content_.users[user], content_, pictureBase_));
        for (const auto& poster : posters_)
            users->add(userRecord(poster, content_, pictureBase_));
        return users;
    }

private:
    // The content and the text behind pictureBase_ are borrowed and must outlive this object,
    // which lasts for one answer.
    const SampleForumContent& content_;
    std::string_view pictureBase_;
    std::vector<size_t> met_;
    std::vector<SampleForumContent::User> posters_;
};

// Who posted during the run, as the thread page shows them.
SampleForumContent::User posterOf(const std::string& uid) {
    SampleForumContent::User user;
    // A uid that does not begin with a number leaves the id as User sets it.
    std::from_chars(uid.data(), uid.data() + uid.size(), user.id);
    // Only the sample account has a name of its own; uid 42 is shown as "用户42" with the portrait
    // "p42".
    user.name = uid == AccountCommands::kSampleUid ? std::string(AccountCommands::kSampleName) : "用户" + uid;
    user.nameShow = user.name;
    user.portrait = "p" + uid;
    return user;
}

// The floors with what was posted to them in this run: replies inside
// floors after theirs, new floors after the last.
void addPosted(std::vector<Floor>& floors, int64_t threadId, const PostedReplies& posted) {
    auto replyOf = [](const PostedReplies::Post& post) {
        Reply reply;
        reply.id = post.id;
        reply.time = post.time;
        // SIZE_MAX stands for "not one of the content's users"; the poster set next is what the
        // records use.
        reply.author = SIZE_MAX;
        reply.poster = posterOf(post.uid);
        reply.content = SampleForumContent::postedElements(post.content, PostCommands::kUploadPictures, post.voiceMD5,
                                                           post.voiceSeconds);
        return reply;
    };
    // This runs before the posted floors are added. The other way round it would meet those floors
    // too and add their replies a second time.
    for (auto& floor : floors) {
        for (const auto& post : posted.repliesOf(threadId, floor.id))
            floor.replies.push_back(replyOf(post));
    }
    for (const auto& post : posted.floorsOf(threadId)) {
        Floor floor;
        floor.id = post.id;
        // Numbering goes on from the last floor: after floors 1 to 4 the first posted one is 5,
        // the next 6.
        floor.number = floors.empty() ? 1 : floors.back().number + 1;
        floor.time = post.time;
        floor.author = SIZE_MAX;
        floor.poster = posterOf(post.uid);
        floor.content = SampleForumContent::postedElements(post.content, PostCommands::kUploadPictures, post.voiceMD5,
                                                           post.voiceSeconds);
        for (const auto& reply : posted.repliesOf(threadId, post.id))
            floor.replies.push_back(replyOf(reply));
        floors.push_back(std::move(floor));
    }
}

// The floor number is that of the floor the reply stands in. Asking for the author twice is
// harmless to the user list, which takes each user once.
std::shared_ptr<Dictionary> replyRecord(const Reply& reply, int floor, PageUsers& users, std::string_view pictureBase) {
    return Dictionary::create({{"id", reply.id},
                               {"content", contentRecord(reply.content, pictureBase)},
                               {"time", reply.time},
                               {"author_id", users.record(reply.author, reply.poster)->get("id")},
                               {"floor", floor},
                               {"author", users.record(reply.author, reply.poster)}});
}

// Writes one floor with the start of its replies. The sub_post_number is the full count, even when
// fewer replies are sent along.
std::shared_ptr<Dictionary> postRecord(const Floor& floor, const SampleForumContent::Thread& thread, PageUsers& users,
                                       std::string_view pictureBase) {
    auto record = Dictionary::create({{"id", floor.id},
                                      {"floor", floor.number},
                                      {"time", floor.time},
                                      {"content", contentRecord(floor.content, pictureBase)},
                                      {"author_id", users.record(floor.author, floor.poster)->get("id")},
                                      {"author", users.record(floor.author, floor.poster)},
                                      {"sub_post_number", static_cast<int64_t>(floor.replies.size())}});
    if (floor.number == 1)
        record->set("title", thread.title);
    if (!floor.replies.empty()) {
        auto shown = Array::create();
        // Only the first kRepliesInFloor replies go with the floor; floorPageData() pages through
        // all of them.
        const size_t inFloor = std::min<size_t>(floor.replies.size(), SampleForum::kRepliesInFloor);
        for (size_t i = 0; i < inFloor; ++i)
            shown->add(replyRecord(floor.replies[i], floor.number, users, pictureBase));
        // The key appears twice on purpose of the format: the outer one holds the floor's id and
        // the list, the inner one the list itself.
        record->set("sub_post_list", Dictionary::create({{"pid", floor.id}, {"sub_post_list", shown}}));
    }
    if (!floor.appended.empty()) {
        auto appended = Array::create();
        for (const auto& reply : floor.appended)
            appended->add(replyRecord(reply, floor.number, users, pictureBase));
        // All additions are sent, so both totals equal the length of the list.
        const auto count = static_cast<int64_t>(floor.appended.size());
        record->set("add_post_number", count);
        record->set(
            "add_post_list",
            Dictionary::create(
                {{"pid", floor.id}, {"total_num", count}, {"total_count", count}, {"add_post_list", appended}}));
    }
    return record;
}

// Everything beside the posts: the forum, the thread with its author, the
// viewer with their rights in the forum, and the posting block.
void addThreadHead(Dictionary& data, const SampleForumContent& content, const SampleForumContent::Thread& thread,
                   const std::string& viewer, const ForumRights& rights, PageUsers& users,
                   std::string_view pictureBase) {
    data.set("forum", Dictionary::create({{"id", SampleForum::kForumId}, {"name", SampleForum::kForumName}}));
    auto record = threadRecord(thread, content, pictureBase);
    // As the head is written before the posts, this puts the thread's starter first among the
    // users met.
    record->set("author", users.record(thread.author));
    record->set("post_id", SampleForumContent::floorPostId(thread.id, 1));
    data.set("thread", record);
    auto anti = Dictionary::create({{"ifpost", 1}, {"ifvoice", 1}});
    // A visitor gets neither a "user" block nor a token, while "anti" itself is sent to everyone.
    // The token depends on the viewer's id alone, so it is the same in each answer.
    if (!viewer.empty()) {
        data.set("user", Dictionary::create({{"id", viewer},
                                             {"is_login", 1},
                                             {"is_manager", rights.managerType(SampleForum::kForumId, viewer)}}));
        // A token of the viewer's own, which the manager commands take.
        anti->set("zqs", base::md5Hex("zqs:" + viewer));
    }
    data.set("anti", anti);
}

std::shared_ptr<Dictionary> pagingRecord(int current, int total, int size, int count) {
    auto page = pageRecord(current, total, size);
    page->set("total_count", count);
    // The offset is the number of entries before the page: page 3 at 30 a page gives 60. The
    // product is taken in 64 bits so that a large page number does not overflow an int.
    page->set("offset", std::max<int64_t>(0, (int64_t{current} - 1) * size));
    return page;
}

// A missing, non-numeric or out-of-range value gives 0, which the callers take as "not given";
// "12x" gives 12.
int64_t idParam(const NameValueList& params, std::string_view name) {
    const auto text = sampleParam(params, name);
    int64_t id = 0;
    if (text)
        (void)std::from_chars(text->data(), text->data() + text->size(), id);
    return id;
}

// The user id of the call's session ticket, from its common block; empty for
// a visitor.
std::string viewerOf(const ProtobufCommands::Decoded& decoded) {
    return ForumRights::accountOfCommand(decoded.json).value_or("");
}

// Null data means the thread or floor was not found and becomes the post-missing error; anything
// else goes out with errorno 0. If the JSON cannot be written the answer is "{}".
std::string envelope(const Value& data) {
    if (data.isNull() || !data.hasValue()) {
        auto error = Dictionary::create({{"errorno", SampleForum::kPostMissingCode},
                                         {"errmsg", SampleForum::kPostMissingMessage},
                                         {"usermsg", SampleForum::kPostMissingMessage}});
        return base::Json::write(Value(Dictionary::create({{"error", error}}))).value_or("{}");
    }
    return base::Json::write(
               Value(Dictionary::create({{"error", Dictionary::create({{"errorno", 0}})}, {"data", data}})))
        .value_or("{}");
}

} // namespace

// Works on a half-open range, first to end, over the floors in reading order. The range comes from
// a page number, from the last page or from an anchor floor, and is turned round only after it has
// been cut out.
base::Value SampleForum::threadPageData(const ThreadPageAsk& ask, const std::string& viewer,
                                        std::string_view pictureBase) const {
    const auto& threads = content_->threads;
    const auto at = std::find_if(threads.begin(), threads.end(), [&](const auto& t) { return t.id == ask.threadId; });
    if (at == threads.end())
        return Value::null();
    auto floors = content_->floorsOf(static_cast<size_t>(at - threads.begin()));
    addPosted(floors, at->id, *posted_);
    // Filtering before the count makes the pages count the starter's floors only, while each floor
    // keeps its own number. Posted floors drop out here, since their author is SIZE_MAX.
    if (ask.starterOnly)
        std::erase_if(floors, [&](const Floor& floor) { return floor.author != at->author; });
    // An asked size below 1 falls back to the default, which also keeps a zero from the client out
    // of the divisions below.
    const int rn = ask.rn < 1 ? kFloorsPerPage : std::min(ask.rn, kMaxFloorsPerPage);
    const int count = static_cast<int>(floors.size());
    // Rounds up: 65 floors at 30 a page give (65 + 29) / 30 = 3 pages. No floors still count as
    // one page.
    const int pages = std::max(1, (count + rn - 1) / rn);
    // Pages count in reading order whichever way they are asked for; "r" 1
    // only turns the floors of the answer newest first.
    int pn = std::max(ask.pn, 1);
    int first = 0;
    int end = 0;
    const auto anchor =
        std::find_if(floors.begin(), floors.end(), [&](const Floor& floor) { return floor.id == ask.anchorPost; });
    // "last" wins over an anchor, and an anchor that is not among the floors, for instance one the
    // starter filter removed, falls back to the page number.
    if (!ask.last && ask.anchorPost != 0 && anchor != floors.end()) {
        const int index = static_cast<int>(anchor - floors.begin());
        if (ask.openAtAnchor) {
            // Opening at a stored floor: the page that holds it.
            pn = index / rn + 1;
            // With 65 floors at 30 a page, an anchor at index 40 lies on page 2, floors 30 to 59
            // by index; "back" steps to page 1, floors 0 to 29, and stays there if it is already
            // the first.
            if (ask.back)
                pn = std::max(1, pn - 1);
            first = (pn - 1) * rn;
            end = std::min(first + rn, count);
        } else if (ask.reverse) {
            // Paging from a floor: the floors up to it, or from it on.
            first = std::max(0, index - rn + 1);
            end = index + 1;
            // The page is that of the oldest floor sent. An anchor at index 40 with 30 a page
            // gives the range 11 to 41, so page 1.
            pn = first / rn + 1;
        } else {
            // The anchor is itself the first floor sent. Index 40 of 65 at 30 a page gives 40 to
            // 65, and the page is that of the last floor sent: 64 / 30 + 1 = 3.
            first = index;
            end = std::min(index + rn, count);
            pn = (end - 1) / rn + 1;
        }
    } else {
        if (ask.last)
            pn = pages;
        first = (pn - 1) * rn;
        end = std::min(first + rn, count);
    }
    // A page past the end gives an empty answer: page 9 of 65 floors at 30 a page starts at 240,
    // which is cut to 65, and end is 65 too.
    first = std::min(first, count);
    end = std::max(first, end);
    std::vector<Floor> shown(floors.begin() + first, floors.begin() + end);
    if (ask.reverse)
        std::reverse(shown.begin(), shown.end());

    auto data = Dictionary::create();
    PageUsers users(*content_, pictureBase);
    // Must come before the posts if the starter is to lead the user list.
    addThreadHead(*data, *content_, *at, viewer, *rights_, users, pictureBase);
    auto posts = Array::create();
    for (const auto& floor : shown)
        posts->add(postRecord(floor, *at, users, pictureBase));
    data->set("post_list", posts);
    auto page = pagingRecord(pn, pages, rn, count);
    // Whether floors lie beyond the answer, in the answer's own order: in a
    // newest-first answer "more" lies towards the older floors.
    const bool older = first > 0;
    const bool newer = end < count;
    // For the first 30 of 65 floors, reading forward gives has_more 1 and has_prev 0; newest
    // first, the same floors give 0 and 1.
    page->set("has_more", (ask.reverse ? older : newer) ? 1 : 0);
    page->set("has_prev", (ask.reverse ? newer : older) ? 1 : 0);
    data->set("page", page);
    data->set("has_floor", 1);
    // Taken after the posts are written, because writing them is what fills the list.
    data->set("user_list", users.list());
    return Value(data);
}

// Finds the floor by postId, or, when that is 0, by a reply it holds. The replyId is ignored once
// a postId is given.
base::Value SampleForum::floorPageData(int64_t threadId, int64_t postId, int64_t replyId, int pn,
                                       const std::string& viewer, std::string_view pictureBase) const {
    const auto& threads = content_->threads;
    const auto at = std::find_if(threads.begin(), threads.end(), [&](const auto& t) { return t.id == threadId; });
    if (at == threads.end())
        return Value::null();
    auto floors = content_->floorsOf(static_cast<size_t>(at - threads.begin()));
    addPosted(floors, at->id, *posted_);
    // Points into floors, so the list must not be changed from here on.
    const Floor* floor = nullptr;
    int replyIndex = -1;
    for (const auto& candidate : floors) {
        if (postId != 0 && candidate.id == postId)
            floor = &candidate;
        // With a postId this loop does not run and replyIndex stays -1.
        for (size_t i = 0; postId == 0 && i < candidate.replies.size(); ++i) {
            if (candidate.replies[i].id == replyId) {
                floor = &candidate;
                replyIndex = static_cast<int>(i);
            }
        }
    }
    if (!floor)
        return Value::null();
    const int size = kRepliesPerFloorPage;
    const int count = static_cast<int>(floor->replies.size());
    const int pages = std::max(1, (count + size - 1) / size);
    // Without a page number the answer opens where the reply is: at 10 a page, index 23 is on page
    // 23 / 10 + 1 = 3. If the floor was found by its own id, it opens at page 1.
    if (pn < 1)
        pn = replyIndex >= 0 ? replyIndex / size + 1 : 1;

    auto data = Dictionary::create();
    PageUsers users(*content_, pictureBase);
    addThreadHead(*data, *content_, *at, viewer, *rights_, users, pictureBase);
    // The floor's record brings its first replies along, whichever page of them follows in
    // "subpost_list".
    data->set("post", postRecord(*floor, *at, users, pictureBase));
    auto replies = Array::create();
    // Counted in 64 bits, so a very large page number starts beyond the count and gives an empty
    // list.
    const int64_t firstShown = (int64_t{pn} - 1) * size;
    for (int64_t i = firstShown; i < std::min<int64_t>(firstShown + size, count); ++i)
        replies->add(replyRecord(floor->replies[static_cast<size_t>(i)], floor->number, users, pictureBase));
    data->set("subpost_list", replies);
    data->set("page", pagingRecord(pn, pages, size, count));
    return Value(data);
}

std::string threadPageAnswer(const SampleForum& forum, const ProtobufCommands::Decoded& decoded,
                             std::string_view pictureBase) {
    const auto params = commandParams(decoded);
    SampleForum::ThreadPageAsk ask;
    ask.threadId = idParam(params, "kz");
    // A missing page number is passed on as 0, which threadPageData() raises to 1.
    ask.pn = sampleNumber(params, "pn", 0);
    ask.rn = sampleNumber(params, "rn", SampleForum::kFloorsPerPage);
    ask.reverse = sampleNumber(params, "r", 0) == 1;
    ask.starterOnly = sampleNumber(params, "lz", 0) == 1;
    ask.anchorPost = idParam(params, "pid");
    ask.back = sampleNumber(params, "back", 0) == 1;
    ask.last = sampleNumber(params, "last", 0) == 1;
    // "back" has to imply opening at the anchor, because threadPageData() looks at it only in that
    // branch.
    ask.openAtAnchor = sampleNumber(params, "mark", 0) == 1 || sampleNumber(params, "offset", 0) == 1 || ask.back;
    return envelope(forum.threadPageData(ask, viewerOf(decoded), pictureBase));
}

// The page number defaults to 0, which lets floorPageData() choose the page that holds the reply
// "spid".
std::string floorPageAnswer(const SampleForum& forum, const ProtobufCommands::Decoded& decoded,
                            std::string_view pictureBase) {
    const auto params = commandParams(decoded);
    return envelope(forum.floorPageData(idParam(params, "kz"), idParam(params, "pid"), idParam(params, "spid"),
                                        sampleNumber(params, "pn", 0), viewerOf(decoded), pictureBase));
}

// Both handlers hold a share of the forum and so keep it alive. The server is captured by
// reference and must outlive them.
void installThreadPages(Server& server, const std::string& signSuffix, std::shared_ptr<const SampleForum> forum) {
    // Asked for at each call, not once at installation, so the links follow the base URL the
    // server gives at that moment.
    auto pictureBase = [&server] {
        return server.baseUrl() + PictureHost::kPrefix;
    };
    server.route(SampleForum::kThreadPagePath,
                 ProtobufCommands::serve(signSuffix, [forum, pictureBase](const ProtobufCommands::Decoded& decoded) {
                     // The base made here lasts until the call returns, so the views of it passed
                     // further down stay valid.
                     return threadPageAnswer(*forum, decoded, pictureBase());
                 }));
    server.route(SampleForum::kFloorPagePath,
                 ProtobufCommands::serve(signSuffix, [forum, pictureBase](const ProtobufCommands::Decoded& decoded) {
                     return floorPageAnswer(*forum, decoded, pictureBase());
                 }));
}

} // namespace peer
