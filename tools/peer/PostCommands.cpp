/*
 * Takes a reply-post form through a chain of checks, where the first one that fails decides the
 * error code, then publishes the post's pictures, stores the post and answers with its new id.
 * Tests steer the outcome per account through the muted set, the code set and the standings, all
 * guarded by one mutex. Each accessor locks for itself, so a request sees separate snapshots of
 * the three, not one combined state.
 */
#include "peer/PostCommands.h"

#include "peer/AccountCommands.h"
#include "peer/ForumApi.h"
#include "peer/ForumRights.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/PostedReplies.h"
#include "peer/Server.h"

#include "platform/base/Digest.h"
#include "platform/base/Value.h"

#include <charconv>
#include <chrono>

namespace peer {

namespace {

// Accepts only text that is a decimal integer from first to last character: "12" gives 12, while
// "12a", " 12", "+12" and a value too large for int64 give nothing. A minus sign is accepted.
std::optional<int64_t> postIdValue(const std::optional<std::string>& text) {
    int64_t id = 0;
    if (!text || text->empty())
        return std::nullopt;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), id);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return id;
}

} // namespace

std::shared_ptr<PostCommands> PostCommands::install(Server& server, std::string signSuffix,
                                                    std::shared_ptr<PostedReplies> posted, const MediaUploads& media,
                                                    PictureHost& pictures, std::function<bool(int64_t)> knowsThread) {
    auto commands = std::make_shared<PostCommands>();
    // The route keeps only a weak pointer, so the caller must hold the returned object. Once that
    // is gone, each post is refused with kTicketRejectedCode, as if it had no ticket.
    std::weak_ptr<PostCommands> weak = commands;
    server.route(
        kPostPath, ForumApi::requireSign(signSuffix, [weak, signSuffix, posted, media = &media, pictures = &pictures,
                                                      knowsThread](const Request& request) {
            auto self = weak.lock();
            const auto ticket = request.formValue("NXUSS");
            if (!self || !ticket || ticket->empty())
                return ForumApi::errorReply(kTicketRejectedCode, "用户未登录或登录失败");
            // A request with no known account goes on under the empty uid, which then also keys
            // the mute, code and standing lookups.
            const auto uid = ForumRights::accountOf(request).value_or("");
            // An absent token compares unequal to the expected string, so it is refused like a
            // wrong one.
            if (request.formValue("zqs") != AccountCommands::zqsOfTicket(*ticket))
                return ForumApi::errorReply(kBadTokenCode, "无效的请求");
            const auto thread = postIdValue(request.formValue("tid"));
            const auto content = request.formValue("content");
            const auto voice = request.formValue("voice_md5");
            // One of text and voice is enough; an empty field counts as missing. A "tid" that is
            // not a whole number is refused here too, before knowsThread sees it.
            if (!thread || ((!content || content->empty()) && (!voice || voice->empty())))
                return ForumApi::errorReply(kMissingParamCode, "参数错误");
            if (!knowsThread(*thread))
                return ForumApi::errorReply(kPostMissingCode, "该贴已被删除");
            // Muting is tested before the code, so an account under both restrictions gets
            // kMutedCode and is not asked for a code.
            if (self->isMuted(uid))
                return ForumApi::errorReply(kMutedCode, "");
            // A form without "vcode_md5" is a first attempt and gets the code to type; with it,
            // the form is an answer to be checked. A right answer does not clear the requirement,
            // so the next post needs a code again.
            if (self->needsCode(uid)) {
                const auto id = request.formValue("vcode_md5");
                if (!id)
                    return codeReply(kNeedCodeCode, "请输入验证码");
                // The code page signs in lower case, the reply form in upper.
                const auto sign = request.formValue("vcode_sign");
                // The signature is the MD5 of the id followed by the suffix, compared as text and
                // so case-sensitive, which is why both forms are tried. An absent "vcode_sign"
                // matches neither.
                const bool signedWell =
                    sign == base::md5HexUpper(*id + signSuffix) || sign == base::md5Hex(*id + signSuffix);
                if (!signedWell || *id != kCodeId || request.formValue("vcode") != kSampleCode)
                    return codeReply(kWrongCodeCode, "验证码输入错误");
            }
            PostedReplies::Post post;
            post.threadId = *thread;
            // An absent or malformed "quote_id" becomes 0, which PostedReplies takes as a new
            // floor of the thread.
            post.floorId = postIdValue(request.formValue("quote_id")).value_or(0);
            post.uid = uid;
            post.content = content.value_or("");
            post.voiceMD5 = voice.value_or("");
            post.voiceSeconds = static_cast<int>(postIdValue(request.formValue("during_time")).value_or(0));
            post.time =
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
            // Pictures are published before the post is stored, so a reader who sees the post can
            // already fetch them.
            servePostedPictures(post.content, *media, *pictures);
            const int64_t id = posted->add(post);
            // The standing is only reported and does not refuse the post. An account set as
            // blocked with a chance gets block_stat "2", hide_stat "0", vcode_stat "0" and
            // has_chance "1".
            const auto standing = self->standingOf(uid);
            const auto flag = [](bool set, const char* on) {
                return std::string(set ? on : "0");
            };
            return Response::jsonValue(base::Value(base::Dictionary::create({
                {"error_code", "0"},
                {"error_msg", ""},
                {"pid", std::to_string(id)},
                {"tid", std::to_string(*thread)},
                {"msg", ""},
                {"pre_msg", ""},
                {"color_msg", ""},
                {"anti_stat", base::Value(base::Dictionary::create({{"block_stat", flag(standing.blocked, "2")},
                                                                    {"hide_stat", flag(standing.hidden, "1")},
                                                                    {"vcode_stat", flag(standing.coded, "1")},
                                                                    {"has_chance", flag(standing.chance, "1")}}))},
            })));
        }));
    return commands;
}

void PostCommands::servePostedPictures(const std::string& content, const MediaUploads& media, PictureHost& pictures) {
    const std::string tag = "#(pic,";
    // Walks the tags from left to right. For "#(pic,abc,100,200)" at position 0, start is 6 and
    // the next comma is at 9, so the id is "abc"; width and height are not read.
    for (size_t at = content.find(tag); at != std::string::npos; at = content.find(tag, at + 1)) {
        const size_t start = at + tag.size();
        const size_t end = content.find(',', start);
        // Each tag contains a comma itself, so when none follows this one there can be no later
        // tag either.
        if (end == std::string::npos)
            break;
        const std::string picId = content.substr(start, end - start);
        // An id that the upload store does not know is skipped without failing the post. A known
        // one is stored under two names with the same bytes, for "abc" as "abc-b.jpg" and
        // "abc.jpg" in the upload folder.
        if (auto bytes = media.pictureById(picId)) {
            pictures.add(std::string(kUploadFolder) + picId + "-b.jpg", PictureHost::Picture(*bytes));
            pictures.add(std::string(kUploadFolder) + picId + ".jpg", PictureHost::Picture(*bytes));
        }
    }
}

// Both refusals carry the same code id, which the next attempt must send back as "vcode_md5".
Response PostCommands::codeReply(const char* code, const char* message) {
    return Response::jsonValue(base::Value(base::Dictionary::create({
        {"error_code", code},
        {"error_msg", message},
        {"info", base::Value(base::Dictionary::create(
                     {{"vcode_md5", kCodeId}, {"vcode_pic_url", "http://img.example.com/vcode.jpg"}}))},
    })));
}

void PostCommands::muteUser(const std::string& uid) {
    std::lock_guard lock(mutex_);
    muted_.insert(uid);
}

void PostCommands::requireCode(const std::string& uid) {
    std::lock_guard lock(mutex_);
    coded_.insert(uid);
}

void PostCommands::liftRestrictions(const std::string& uid) {
    // One lock covers the three erasures; erasing an account that was never restricted does
    // nothing.
    std::lock_guard lock(mutex_);
    muted_.erase(uid);
    coded_.erase(uid);
    standings_.erase(uid);
}

void PostCommands::setStanding(const std::string& uid, Standing standing) {
    std::lock_guard lock(mutex_);
    standings_[uid] = standing;
}

PostCommands::Standing PostCommands::standingOf(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto found = standings_.find(uid);
    // An account without an entry reports all four flags as false.
    return found == standings_.end() ? Standing{} : found->second;
}

bool PostCommands::isMuted(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    return muted_.contains(uid);
}

bool PostCommands::needsCode(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    return coded_.contains(uid);
}

} // namespace peer
