/*
 * Puts the sample forum on a server: install() stores its pictures and voice clips, then registers
 * the handlers for its paths. A handler made by sampleRoute takes a call as a protobuf command or
 * as a signed form post, turns either into the same kind of parameter list and wraps one builder's
 * data in the envelope that form expects. The good list and the search take signed form posts, the
 * groups a command. Clips have their own handler, which serves a JSON page and the video with byte
 * ranges. Handlers refer to the server, so it must outlive them.
 */
#include "peer/SampleForum.h"

#include "peer/PostCommands.h"

#include "peer/ForumApi.h"
#include "peer/ForumRights.h"
#include "peer/ManagerCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/ProtobufCommands.h"
#include "peer/SampleForumContent.h"
#include "peer/SampleForumRecords.h"
#include "peer/SampleMedia.h"
#include "peer/Server.h"
#include "peer/ThreadCommands.h"

#include "platform/base/Json.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

namespace peer {

// The scalar fields of a command's "data", by name, as text.
NameValueList commandParams(const ProtobufCommands::Decoded& decoded) {
    // Flattens the decoded request to text so that commands and form posts can share one builder.
    // Strings are kept as they are and numbers are written as whole 64-bit numbers; other kinds,
    // nested records among them, are skipped. A request without a data record gives an empty list,
    // so its readers use their defaults.
    NameValueList params;
    const base::Value parsed = base::Json::parse(decoded.json);
    auto request = parsed.dictionary();
    const base::Value requestData = request ? request->get("data") : base::Value();
    auto data = requestData.dictionary();
    if (!data)
        return params;
    for (const auto& [key, value] : *data) {
        if (value.isString())
            params.emplace_back(key, value.stringOr());
        else if (value.isNumber())
            params.emplace_back(key, std::to_string(value.int64Value()));
    }
    return params;
}

std::optional<std::string> sampleParam(const NameValueList& params, std::string_view name) {
    std::optional<std::string> value;
    // Runs on to the end instead of stopping at the first match, so of pn=1 and pn=3 the later one
    // counts. A name present with an empty value gives an empty string, not nullopt.
    for (const auto& [key, text] : params) {
        if (key == name)
            value = text;
    }
    return value;
}

// A whole decimal number, else `fallback`.
int sampleNumber(const NameValueList& params, std::string_view name, int fallback) {
    const auto text = sampleParam(params, name);
    int number = 0;
    if (!text)
        return fallback;
    // The whole text has to be used up: "12" gives 12 and "-3" gives -3, but "12a", "+3", an empty
    // text and a number too large for int give the fallback. The range is left to the caller.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    return error == std::errc() && end == text->data() + text->size() ? number : fallback;
}

namespace {

using base::Dictionary;

// Builds a reply's data from the call's parameters and the address its
// pictures are served under.
using SampleReply = std::function<base::Value(const NameValueList& params, const std::string& pictureBase)>;

// The JSON the service answers a form post with: its error fields beside
// the reply's data. Its JSON replies spell the button record "forum_botton".
Response jsonForm(const base::Value& data) {
    // The data's fields are copied to the top level after the error fields, so a field named
    // error_code in the data would replace the one set here. The button record stays under its
    // first spelling too.
    auto reply = Dictionary::create({{"error_code", "0"}, {"error_msg", ""}});
    if (auto fields = data.dictionary()) {
        for (const auto& [key, value] : *fields)
            reply->set(key, value);
        const base::Value forumValue = fields->get("forum");
        if (auto forum = forumValue.dictionary(); forum && forum->get("forum_button"))
            forum->set("forum_botton", forum->get("forum_button"));
    }
    return Response::jsonValue(base::Value(reply));
}

// Wraps one builder twice: for protobuf commands, whose data goes beside an error record, and for
// signed form posts, whose data jsonForm spreads over the top level. The returned handler picks
// one by the kind of request.
Handler sampleRoute(Server& server, const std::string& signSuffix, SampleReply reply) {
    // Worked out on each request and not kept from install time, so the address is the server's
    // current one.
    auto pictureBase = [&server] {
        return server.baseUrl() + PictureHost::kPrefix;
    };
    auto command = ProtobufCommands::serve(signSuffix, [reply, pictureBase](const ProtobufCommands::Decoded& decoded) {
        auto envelope = Dictionary::create(
            {{"error", Dictionary::create({{"errorno", 0}})}, {"data", reply(commandParams(decoded), pictureBase())}});
        return base::Json::write(base::Value(envelope)).value_or("{}");
    });
    auto form = ForumApi::requireSign(signSuffix, [reply, pictureBase](const Request& request) {
        return jsonForm(reply(ForumApi::signedParams(request), pictureBase()));
    });
    return [command, form](const Request& request) {
        return ForumApi::isProtobufCall(request) ? command(request) : form(request);
    };
}

struct SamplePicture {
    std::string name;
    PictureHost::Picture picture;
};

PictureHost::Picture jpegPicture(int width, int height, uint32_t seed) {
    return {SampleMedia::jpeg(width, height, seed), "image/jpeg", {}, 200};
}

PictureHost::Picture pngPicture(int width, int height, uint32_t seed) {
    return {SampleMedia::png(width, height, seed), "image/png", {}, 200};
}

// Drawn once a process: every forum installed serves the same bytes.
const std::vector<SamplePicture>& samplePictures(const SampleForumContent& content) {
    // The content of the first call decides the pictures; later arguments are not read. That is
    // enough because generate() starts from a fixed seed, so generated forums have the same
    // content. A static local is initialised once even if several threads arrive together.
    static const std::vector<SamplePicture> pictures = [&content] {
        std::vector<SamplePicture> all;
        all.push_back({"forum/avatar.png", pngPicture(120, 120, 1)});
        all.push_back({"forum/badge.png", pngPicture(32, 32, 2)});
        all.push_back({"forum/banner.jpg", jpegPicture(640, 160, 3)});
        all.push_back({"forum/head.jpg", jpegPicture(640, 200, 4)});
        for (int tier = 0; tier < SampleForumContent::kMedalTiers; ++tier)
            all.push_back({SampleForumContent::medalPicture(tier),
                           {SampleMedia::medal(SampleForumContent::kMedalSide, tier), "image/png", {}, 200}});
        for (const auto& user : content.users)
            all.push_back({"portrait/" + user.portrait, pngPicture(80, 80, static_cast<uint32_t>(user.id))});
        constexpr int kWidth = SampleForumContent::kOriginalWidth;
        constexpr int kHeight = SampleForumContent::kOriginalHeight;
        for (const auto& thread : content.threads) {
            // A clip thread has no pictures of its own, so it adds this single one and the loop
            // below adds nothing for it.
            if (thread.clipSeconds > 0)
                all.push_back(
                    {"xiaoying-" + std::to_string(thread.id) + ".jpg",
                     jpegPicture(SampleForumContent::kClipWidth, SampleForumContent::kClipHeight, thread.clipSeed)});
            // The four entries of a picture share its seed and differ in size: 100x75 for -s,
            // 200x150 for -b and for the one under b/, 400x300 for the original.
            for (const auto& picture : thread.pictures) {
                all.push_back({picture.name + "-s.jpg", jpegPicture(kWidth / 4, kHeight / 4, picture.seed)});
                all.push_back({picture.name + "-b.jpg", jpegPicture(kWidth / 2, kHeight / 2, picture.seed)});
                // The thread page's list size: named as the original, as the
                // service names a picture's sizes, so the viewer finds it.
                all.push_back({"b/" + picture.name + ".jpg", jpegPicture(kWidth / 2, kHeight / 2, picture.seed)});
                all.push_back({picture.name + ".jpg", jpegPicture(kWidth, kHeight, picture.seed)});
            }
        }
        return all;
    }();
    return pictures;
}

// The clips' videos, made on first request and kept for the process.
const std::string& clipVideo(const SampleForumContent::Thread& thread) {
    static std::mutex mutex;
    static std::map<int64_t, std::string> videos;
    // Held while a video is made, so two first requests for a clip do not make it twice; requests
    // for other clips wait meanwhile.
    std::lock_guard lock(mutex);
    auto& video = videos[thread.id];
    // An empty result does not count as made, so the next request tries again. A filled entry is
    // not written again and std::map does not move its entries, so the returned reference stays
    // good after the lock is released.
    if (video.empty())
        video = SampleMedia::video(SampleForumContent::kClipWidth, SampleForumContent::kClipHeight, thread.clipSeconds,
                                   thread.clipSeed);
    return video;
}

// A video as players ask for it: whole, or the byte range of a "Range:
// bytes=first-[last]" header (206), which they send when they seek; a range
// that starts past the end is refused (416).
Response videoAnswer(const std::string& bytes, const std::optional<std::string>& range) {
    auto answer = [](std::string part, int status) {
        Response response = Response::binary(std::move(part), "video/ogg");
        response.status = status;
        response.headers.set("Accept-Ranges", "bytes");
        return response;
    };
    std::string_view asked = range ? std::string_view(*range) : std::string_view();
    if (!asked.starts_with("bytes="))
        return answer(bytes, 200);
    asked.remove_prefix(6);
    const size_t dash = asked.find('-');
    uint64_t first = 0;
    // Stands when the header leaves the last byte open, as in "bytes=100-". The test for empty
    // keeps size() - 1 from wrapping round.
    uint64_t last = bytes.empty() ? 0 : bytes.size() - 1;
    const auto number = [](std::string_view text, uint64_t& value) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    };
    // A header that does not read as one first-last pair is ignored and the whole video goes out
    // with 200. This covers "bytes=-500", which has no first byte, and lists such as
    // "bytes=0-99,200-299".
    if (dash == std::string_view::npos || !number(asked.substr(0, dash), first) ||
        (dash + 1 < asked.size() && !number(asked.substr(dash + 1), last)))
        return answer(bytes, 200);
    // A range that runs backwards, such as "bytes=500-400", is refused as well, which keeps the
    // subtraction below from wrapping.
    if (first >= bytes.size() || last < first) {
        Response refused = Response::text("range not satisfiable", 416);
        refused.headers.set("Content-Range", "bytes */" + std::to_string(bytes.size()));
        return refused;
    }
    // Both ends are inclusive and a last byte past the end is cut back: of 1000 bytes,
    // "bytes=900-1999" gives bytes 900 to 999, 100 in all, with "bytes 900-999/1000" as the
    // header.
    last = std::min<uint64_t>(last, bytes.size() - 1);
    Response part = answer(bytes.substr(first, last - first + 1), 206);
    part.headers.set("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                                          std::to_string(bytes.size()));
    return part;
}

// The video kit's pages and videos of the forum's clips.
Handler clipRoute(Server& server, std::shared_ptr<const SampleForumContent> content) {
    return [&server, content](const Request& request) {
        if (request.method != "GET")
            return Response::text("Method Not Allowed", 405);
        std::string_view rest = request.path;
        // Relies on the route being registered under kClipPrefix, which makes the path at least
        // that long.
        rest.remove_prefix(std::string_view(SampleForum::kClipPrefix).size());
        const bool page = rest.starts_with("v/");
        const bool video = rest.starts_with("clip/") && rest.ends_with(".ogv");
        if (!page && !video)
            return Response::notFound();
        // Leaves only the id: 2 and 5 are the lengths of "v/" and "clip/", 4 that of ".ogv", so
        // "clip/9100000003.ogv" becomes 9100000003. A remainder that is not wholly a number is
        // answered as not found.
        rest.remove_prefix(page ? 2 : 5);
        if (video)
            rest.remove_suffix(4);
        int64_t id = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
        if (error != std::errc() || end != rest.data() + rest.size())
            return Response::notFound();
        for (const auto& thread : content->threads) {
            // A thread that exists but has no clip is treated like an unknown id.
            if (thread.id != id || thread.clipSeconds <= 0)
                continue;
            if (page) {
                const std::string source =
                    server.baseUrl() + SampleForum::kClipPrefix + "clip/" + std::to_string(id) + ".ogv";
                return Response::jsonValue(base::Value(Dictionary::create({{"source_url", source}})));
            }
            const auto& bytes = clipVideo(thread);
            return bytes.empty() ? Response::text("no video", 500) : videoAnswer(bytes, request.headers.get("Range"));
        }
        return Response::notFound();
    };
}

} // namespace

std::shared_ptr<SampleForum> SampleForum::install(Server& server, std::string signSuffix, PictureHost& pictures,
                                                  MediaUploads& voices) {
    auto forum = std::make_shared<SampleForum>();
    for (const auto& [name, picture] : samplePictures(*forum->content_))
        pictures.add(kPictureFolder + name, picture);
    for (const auto& thread : forum->content_->threads) {
        // The clip is made again from the same seconds and id as in makeThread, so its bytes match
        // the MD5 it is stored under.
        if (thread.voiceSeconds > 0)
            voices.addVoice(thread.voiceMD5,
                            SampleMedia::amrClip(thread.voiceSeconds, static_cast<uint32_t>(thread.id)));
    }

    // The handlers capture this pointer, which keeps the forum alive for them and gives them
    // read-only access.
    std::shared_ptr<const SampleForum> self = forum;
    server.routePrefix(kClipPrefix, clipRoute(server, forum->content_));
    server.route(
        kPagePath, sampleRoute(server, signSuffix, [self](const NameValueList& params, const std::string& base) {
            // The good area asks the same page with "is_good" and its class.
            if (sampleNumber(params, "is_good", 0) == 1)
                return self->goodPageData(sampleNumber(params, "pn", 1), sampleNumber(params, "cid", 0), base);
            return self->pageData(sampleNumber(params, "pn", 1), sampleNumber(params, "rn_need", kPageSize), base);
        }));
    installThreadPages(server, signSuffix, self);
    forum->threadCommands_ = ThreadCommands::install(server, signSuffix, voices, pictures);
    forum->postCommands_ =
        PostCommands::install(server, signSuffix, forum->posted_, voices, pictures, [self](int64_t thread) {
            // Asks for the ids at each call, so the answer follows threadIds() and not a list
            // fixed at install time.
            const auto ids = self->threadIds();
            return std::find(ids.begin(), ids.end(), thread) != ids.end();
        });
    server.route(kThreadListPath,
                 sampleRoute(server, signSuffix, [self](const NameValueList& params, const std::string& base) {
                     return self->threadListData(sampleParam(params, "thread_ids").value_or(""), base);
                 }));
    server.route(
        kHotThreadPath, sampleRoute(server, signSuffix, [self](const NameValueList& params, const std::string& base) {
            return self->hotThreadData(sampleNumber(params, "pn", 1), sampleNumber(params, "rn", kPageSize), base);
        }));
    server.route(kManagerPath, sampleRoute(server, signSuffix, [self](const NameValueList&, const std::string&) {
                     return self->managerData();
                 }));
    server.route(kMemberPath, sampleRoute(server, signSuffix, [self](const NameValueList&, const std::string&) {
                     return self->memberData();
                 }));
    server.route(kLevelPath, sampleRoute(server, signSuffix, [self](const NameValueList&, const std::string&) {
                     return self->levelData();
                 }));
    // Only an account with the manager role gets the list; assistants and picture editors are
    // refused. The word is checked first, so a missing one gives the parameter error, while
    // another forum's name or a request without an account gives the rights error.
    server.route(kGoodListPath, ForumApi::requireSign(signSuffix, [self](const Request& request) {
                     const auto word = request.formValue("word");
                     if (!word || word->empty())
                         return ForumApi::errorReply(kMissingParamCode, "参数错误");
                     const auto account = ForumRights::accountOf(request);
                     if (*word != kForumName || !account || self->rights()->roleOf(kForumId, *account) != "manager")
                         return ForumApi::errorReply(ManagerCommands::kNoRightCode, ManagerCommands::kNoRightMessage);
                     auto cates = base::Array::create();
                     const auto classes = goodClasses();
                     for (const auto& entry : *classes) {
                         // Class 0 stands for all classes together, so it is left out and classes
                         // 1 and 2 remain.
                         const auto* goodClass = entry.dictionaryView();
                         if (goodClass && goodClass->lookup("class_id").int64Value() != 0)
                             cates->add(entry);
                     }
                     return jsonForm(base::Value(Dictionary::create({{"cates", cates}})));
                 }));
    server.route(kSearchPath, ForumApi::requireSign(signSuffix, [self](const Request& request) {
                     const auto params = ForumApi::signedParams(request);
                     const auto word = sampleParam(params, "word");
                     // The default of 0 makes a missing or unreadable pn fail the test below,
                     // whereas the forum page falls back to page 1.
                     const int page = sampleNumber(params, "pn", 0);
                     if (!word || word->empty() || page < 1)
                         return ForumApi::errorReply(kMissingParamCode, "参数错误");
                     return jsonForm(self->searchData(*word, page, sampleParam(params, "sm") == "2",
                                                      sampleParam(params, "only_thread") == "1"));
                 }));
    server.route(
        kGroupsPath, kGroupsCommand,
        ProtobufCommands::serveIm([self, &server](const ProtobufCommands::Decoded& decoded) {
            const auto params = commandParams(decoded);
            // With defaults of 0, a call that leaves out type or rn gets an empty group list,
            // still with the permission record and no error.
            auto data = self->groupsData(sampleNumber(params, "type", 0), sampleNumber(params, "offset", 0),
                                         sampleNumber(params, "rn", 0), server.baseUrl() + PictureHost::kPrefix);
            auto envelope = Dictionary::create({{"error", Dictionary::create({{"errorno", 0}})}, {"data", data}});
            return base::Json::write(base::Value(envelope)).value_or("{}");
        }));
    return forum;
}

} // namespace peer
