/*
 * Takes new threads, keeps them in memory and hands them back as forum rows, along with calls that
 * number cover pictures and list title prefixes. A posted form passes its checks in order, becomes
 * a Thread, has its pictures served and gets its ids in add(); the lookup of a thread just posted
 * then reads the same list. The list, the accounts that owe a code and the cover counter share one
 * mutex. The methods take it themselves, so a handler must not hold it while calling them.
 */
#include "peer/ThreadCommands.h"

#include "peer/AccountCommands.h"
#include "peer/ForumApi.h"
#include "peer/ForumRights.h"
#include "peer/PictureHost.h"
#include "peer/PostCommands.h"
#include "peer/Response.h"
#include "peer/Server.h"

#include "platform/base/Digest.h"
#include "platform/base/Value.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace peer {

namespace {

// A form field that is present but empty counts as missing.
bool isFilled(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// Reads the leading digits without throwing: "12" and "12s" give 12, while missing text, "abc" or
// a number too large for int leaves 0.
int wholeSeconds(const std::optional<std::string>& text) {
    int seconds = 0;
    if (text)
        std::from_chars(text->data(), text->data() + text->size(), seconds);
    return seconds;
}

} // namespace

std::shared_ptr<ThreadCommands> ThreadCommands::install(Server& server, std::string signSuffix,
                                                        const MediaUploads& media, PictureHost& pictures) {
    auto commands = std::make_shared<ThreadCommands>();
    std::weak_ptr<ThreadCommands> weak = commands;
    // `media` and `pictures` are kept as plain pointers, so both objects must outlive the route.
    // The ThreadCommands object itself is held weakly, and once it is gone posts are refused like
    // those without a ticket.
    server.route(kAddPath, ForumApi::requireSign(signSuffix, [weak, signSuffix, media = &media,
                                                              pictures = &pictures](const Request& request) {
                     auto self = weak.lock();
                     const auto ticket = request.formValue("NXUSS");
                     if (!self || !ticket || ticket->empty())
                         return ForumApi::errorReply(PostCommands::kTicketRejectedCode, "用户未登录或登录失败");
                     // The token is worked out from the ticket, so one that belongs to another
                     // ticket is refused. This comes before the parameter check, so a form with
                     // both faults gets kBadTokenCode.
                     if (request.formValue("zqs") != AccountCommands::zqsOfTicket(*ticket))
                         return ForumApi::errorReply(PostCommands::kBadTokenCode, "无效的请求");
                     const auto fid = request.formValue("fid");
                     const auto title = request.formValue("title");
                     const auto content = request.formValue("content");
                     const auto voice = request.formValue("voice_md5");
                     // The forum is required, but a title, a text or a voice clip is enough by
                     // itself: a form with "fid" and "voice_md5" alone passes.
                     if (!isFilled(fid) || (!isFilled(title) && !isFilled(content) && !isFilled(voice)))
                         return ForumApi::errorReply(PostCommands::kMissingParamCode, "参数错误");
                     const auto uid = ForumRights::accountOf(request).value_or("");
                     if (self->needsCode(uid)) {
                         const auto id = request.formValue("vcode_md5");
                         // A form without a code id is taken as the first try and gets the request
                         // for a code; one with an id is judged as an answer to it.
                         if (!id)
                             return PostCommands::codeReply(PostCommands::kNeedCodeCode, "请输入验证码");
                         // The client signs the code's id with the same suffix as its calls:
                         // upper-case MD5 hex of the id followed by the suffix. The signature, the
                         // id and the typed code must all match, and a mismatch in one of them
                         // gets the same kWrongCodeCode.
                         const bool signedWell = request.formValue("vcode_sign") == base::md5HexUpper(*id + signSuffix);
                         if (!signedWell || *id != PostCommands::kCodeId ||
                             request.formValue("vcode") != PostCommands::kSampleCode)
                             return PostCommands::codeReply(PostCommands::kWrongCodeCode, "验证码输入错误");
                     }
                     Thread thread;
                     thread.fid = *fid;
                     thread.forumName = request.formValue("kw").value_or("");
                     thread.uid = uid;
                     thread.title = title.value_or("");
                     thread.content = content.value_or("");
                     thread.voiceMD5 = voice.value_or("");
                     thread.voiceSeconds = wholeSeconds(request.formValue("during_time"));
                     // A place counts just when the form both switches location on with "2" and
                     // names the place.
                     thread.hasPlace = request.formValue("is_location") == "2" && isFilled(request.formValue("name"));
                     thread.time = std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
                     // Has to run before the thread is moved into add(), because the content is
                     // read from it here.
                     PostCommands::servePostedPictures(thread.content, *media, *pictures);
                     // The reply uses the returned copy, since the ids are set inside add().
                     const auto kept = self->add(std::move(thread));
                     return Response::jsonValue(base::Value(base::Dictionary::create({
                         {"error_code", "0"},
                         {"error_msg", ""},
                         {"tid", std::to_string(kept.id)},
                         {"pid", std::to_string(kept.postId)},
                         {"msg", kSucceededText},
                         {"pre_msg", ""},
                         {"color_msg", ""},
                     })));
                 }));
    server.route(kMyPostPath, ForumApi::requireSign(signSuffix, [weak](const Request& request) {
                     auto self = weak.lock();
                     const auto tid = request.formValue("thread_id");
                     if (self && tid) {
                         // threads() returns a copy, so the reply is built without holding the
                         // lock.
                         for (const auto& thread : self->threads()) {
                             if (std::to_string(thread.id) != *tid)
                                 continue;
                             return Response::jsonValue(base::Value(base::Dictionary::create({
                                 {"error_code", "0"},
                                 {"thread_info", base::Value(record(thread))},
                                 {"user_info", base::Value(base::Dictionary::create(
                                                   {{"id", thread.uid}, {"name", "u" + thread.uid}}))},
                             })));
                         }
                     }
                     // Reached when the form has no "thread_id", when no kept thread has that id,
                     // or when the service object is gone.
                     return ForumApi::errorReply(PostCommands::kPostMissingCode, "该贴已被删除");
                 }));
    server.route(
        kTransferPath, ForumApi::requireSign(signSuffix, [weak, server = &server](const Request& request) {
            auto self = weak.lock();
            const auto urls = request.formValue("urls[]");
            const auto forum = request.formValue("kw");
            if (!self || !urls || urls->empty() || !forum || forum->empty())
                return ForumApi::errorReply(PostCommands::kPostMissingCode, "参数错误");
            auto pictures = base::Array::create();
            size_t start = 0;
            // Splits at "&" with `end` capped at the length. For "a&b" the pieces are 0 to 1 and 2
            // to 3, then `start` becomes 4 and the loop ends. Empty pieces, as in "a&&b" or after
            // a trailing "&", are skipped without using up an id.
            while (start <= urls->size()) {
                const size_t end = std::min(urls->find('&', start), urls->size());
                if (end > start) {
                    int64_t pid = 0;
                    {
                        // The lock covers just the counter, so calls running side by side get
                        // different ids while the replies are built outside it.
                        std::lock_guard lock(self->mutex_);
                        pid = self->nextCoverPid_++;
                    }
                    // The new address depends on the id alone; the text of the address sent in is
                    // not used.
                    pictures->add(base::Value(base::Dictionary::create(
                        {{"url", PictureHost::urlOf(*server, coverName(pid))}, {"pid", std::to_string(pid)}})));
                }
                start = end + 1;
            }
            return Response::jsonValue(
                base::Value(base::Dictionary::create({{"error_code", "0"}, {"pics", base::Value(pictures)}})));
        }));
    // The same prefixes go to every signed call; neither the account nor the forum is looked at.
    server.route(
        kPrefixPath, ForumApi::requireSign(signSuffix, [](const Request&) {
            return Response::jsonValue(base::Value(base::Dictionary::create({
                {"error_code", "0"},
                {"has_postpre", "1"},
                {"post_prefix", base::Value(base::Dictionary::create(
                                    {{"mode", "1"}, {"text", kPrefixText}, {"type", kPrefixTypes}, {"time", "0"}}))},
            })));
        }));
    return commands;
}

// Builds the row from the kept thread alone: the content becomes one text piece of the abstract,
// the posting time fills both time fields, and the reply and view counts are fixed at 0.
std::shared_ptr<base::Dictionary> ThreadCommands::record(const Thread& thread) {
    auto abstract = base::Array::create({base::Dictionary::create({{"type", 0}, {"text", thread.content}})});
    return base::Dictionary::create({{"id", thread.id},
                                     {"tid", thread.id},
                                     {"title", thread.title},
                                     {"reply_num", 0},
                                     {"view_num", 0},
                                     {"last_time_int", thread.time},
                                     {"create_time", thread.time},
                                     {"author_id", thread.uid},
                                     {"fid", thread.fid},
                                     {"fname", thread.forumName},
                                     {"first_post_id", thread.postId},
                                     {"abstract", abstract}});
}

// Ids come in pairs from the number of threads kept: the first thread gets 800000000000 with post
// 800000000001, the second 800000000002 with post 800000000003. This needs threads_ to keep
// growing, since removing an entry would hand out an id twice, and the count and the append must
// stay under one lock.
ThreadCommands::Thread ThreadCommands::add(Thread thread) {
    std::lock_guard lock(mutex_);
    const auto n = static_cast<int64_t>(threads_.size());
    thread.id = kFirstThreadId + 2 * n;
    thread.postId = thread.id + 1;
    threads_.push_back(thread);
    return thread;
}

std::vector<ThreadCommands::Thread> ThreadCommands::threads() const {
    std::lock_guard lock(mutex_);
    // Threads are appended as they arrive, so copying from the back puts the newest first.
    return {threads_.rbegin(), threads_.rend()};
}

// The mark stays after a thread is accepted, so the account is asked for a code again at its next
// one.
void ThreadCommands::requireCode(const std::string& uid) {
    std::lock_guard lock(mutex_);
    coded_.insert(uid);
}

bool ThreadCommands::needsCode(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    return coded_.contains(uid);
}

} // namespace peer
