#include "peer/SampleForum.h"

#include "peer/ForumApi.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/ProtobufCommands.h"
#include "peer/SampleForumContent.h"
#include "peer/SampleMedia.h"
#include "peer/Server.h"

#include "platform/base/Json.h"

#include <charconv>
#include <functional>

namespace peer {

namespace {

using base::Dictionary;

// Builds a reply's data from the call's parameters and the address its
// pictures are served under.
using SampleReply = std::function<base::Value(const NameValueList& params, const std::string& pictureBase)>;

std::optional<std::string> sampleParam(const NameValueList& params, std::string_view name) {
    std::optional<std::string> value;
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
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    return error == std::errc() && end == text->data() + text->size() ? number : fallback;
}

// The scalar fields of a command's "data", by name, as text.
NameValueList commandParams(const ProtobufCommands::Decoded& decoded) {
    NameValueList params;
    auto request = base::Json::parse(decoded.json).dictionary();
    auto data = request ? request->get("data").dictionary() : nullptr;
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

// The JSON the service answers a form post with: its error fields beside
// the reply's data. Its JSON replies spell the button record "forum_botton".
Response jsonForm(const base::Value& data) {
    auto reply = Dictionary::create({{"error_code", "0"}, {"error_msg", ""}});
    if (auto fields = data.dictionary()) {
        for (const auto& [key, value] : *fields)
            reply->set(key, value);
        if (auto forum = fields->get("forum").dictionary(); forum && forum->get("forum_button"))
            forum->set("forum_botton", forum->get("forum_button"));
    }
    return Response::jsonValue(base::Value(reply));
}

Handler sampleRoute(Server& server, const std::string& signSuffix, SampleReply reply) {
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
    static const std::vector<SamplePicture> pictures = [&content] {
        std::vector<SamplePicture> all;
        all.push_back({"forum/avatar.png", pngPicture(120, 120, 1)});
        all.push_back({"forum/badge.png", pngPicture(32, 32, 2)});
        all.push_back({"forum/banner.jpg", jpegPicture(640, 160, 3)});
        all.push_back({"forum/head.jpg", jpegPicture(640, 200, 4)});
        for (const auto& user : content.users)
            all.push_back({"portrait/" + user.portrait, pngPicture(80, 80, static_cast<uint32_t>(user.id))});
        constexpr int kWidth = SampleForumContent::kOriginalWidth;
        constexpr int kHeight = SampleForumContent::kOriginalHeight;
        for (const auto& thread : content.threads) {
            for (const auto& picture : thread.pictures) {
                all.push_back({picture.name + "-s.jpg", jpegPicture(kWidth / 4, kHeight / 4, picture.seed)});
                all.push_back({picture.name + "-b.jpg", jpegPicture(kWidth / 2, kHeight / 2, picture.seed)});
                all.push_back({picture.name + ".jpg", jpegPicture(kWidth, kHeight, picture.seed)});
            }
        }
        return all;
    }();
    return pictures;
}

} // namespace

std::shared_ptr<SampleForum> SampleForum::install(Server& server, std::string signSuffix, PictureHost& pictures,
                                                  MediaUploads& voices) {
    auto forum = std::make_shared<SampleForum>();
    for (const auto& [name, picture] : samplePictures(*forum->content_))
        pictures.add(kPictureFolder + name, picture);
    for (const auto& thread : forum->content_->threads) {
        if (thread.voiceSeconds > 0)
            voices.addVoice(thread.voiceMD5,
                            SampleMedia::amrClip(thread.voiceSeconds, static_cast<uint32_t>(thread.id)));
    }

    std::shared_ptr<const SampleForum> self = forum;
    server.route(
        kPagePath, sampleRoute(server, signSuffix, [self](const NameValueList& params, const std::string& base) {
            // The good area asks the same page with "is_good" and its class.
            if (sampleNumber(params, "is_good", 0) == 1)
                return self->goodPageData(sampleNumber(params, "pn", 1), sampleNumber(params, "cid", 0), base);
            return self->pageData(sampleNumber(params, "pn", 1), sampleNumber(params, "rn_need", kPageSize), base);
        }));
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
    server.route(kSearchPath, ForumApi::requireSign(signSuffix, [self](const Request& request) {
                     const auto params = ForumApi::signedParams(request);
                     const auto word = sampleParam(params, "word");
                     const int page = sampleNumber(params, "pn", 0);
                     if (!word || word->empty() || page < 1)
                         return ForumApi::errorReply(kMissingParamCode, "参数错误");
                     return jsonForm(self->searchData(*word, page, sampleParam(params, "sm") == "2",
                                                      sampleParam(params, "only_thread") == "1"));
                 }));
    server.route(kGroupsPath, kGroupsCommand,
                 ProtobufCommands::serveIm([self, &server](const ProtobufCommands::Decoded& decoded) {
                     const auto params = commandParams(decoded);
                     auto data = self->groupsData(sampleNumber(params, "type", 0), sampleNumber(params, "offset", 0),
                                                  sampleNumber(params, "rn", 0), server.baseUrl() + PictureHost::kPrefix);
                     auto envelope = Dictionary::create({{"error", Dictionary::create({{"errorno", 0}})}, {"data", data}});
                     return base::Json::write(base::Value(envelope)).value_or("{}");
                 }));
    return forum;
}

} // namespace peer
