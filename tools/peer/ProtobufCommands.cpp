/*
 * Translates between protobuf command calls and JSON, so that handlers can be written as functions
 * from a decoded request to a JSON string. A command number picks a word from one of two tables,
 * the word names a message type in a schema loaded at run time, and dynamic messages do the
 * parsing and writing. Over HTTP, serve() checks the signature over the fields that decode()
 * collected. A call from the long connection is first rebuilt as a Request by sessionCall(),
 * passes through the same handlers unsigned, and its reply is unwrapped by replyOf(). IM commands
 * go through serveIm(), which checks no signature.
 */
#include "peer/ProtobufCommands.h"

#include "peer/ForumApi.h"

#include "proto/ZQWireSchema.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include <map>
#include <memory>

namespace peer {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// The forum API's commands: the word naming their messages and the API path
// a request model sends the command to over HTTP (none for a command that
// only travels over the long connection).
struct ForumApiCommand {
    std::string_view word;
    // sessionCall refuses a command whose path is null, while decode and replyBytes still handle
    // it, since they need only the word.
    const char* path = nullptr;
};

// Each word must match the schema's package and message names exactly, because newMessage builds
// the full type name from it. A misspelt word compiles but leaves its command without messages, so
// its calls are refused as undecodable.
const std::map<int64_t, ForumApiCommand>& forumApiCommands() {
    static const std::map<int64_t, ForumApiCommand> words = {
        {301001, {"FrsPage", "/c/f/frs/page"}},
        {301002, {"ThreadList", "/c/f/frs/threadlist"}},
        {301003, {"GetHotThread", "/c/f/frs/getHotThread"}},
        {301004, {"GetMemberInfo", "/c/f/forum/getMemberInfo"}},
        {301005, {"GetLevelInfo", "/c/f/forum/getLevelInfo"}},
        {301007, {"GetBawuInfo", "/c/f/forum/getBawuInfo"}},
        {302001, {"PbPage", "/c/f/pb/page"}},
        {302002, {"PbFloor", "/c/f/pb/floor"}},
        {303002, {"UserPost", "/c/u/feed/userpost"}},
        {303003, {"FriendFeedPage"}},
        {303004, {"Person", "/c/u/recent/person"}},
        {303005, {"QueryCollectUpdateNum", "/c/s/queryCollectUpdateNum"}},
        {303006, {"ForumMenu"}},
        {303007, {"ReplyMe", "/c/u/feed/replyme"}},
        {303008, {"GetGameCenter", "/c/u/game/getgamecenter"}},
        {303010, {"CheckPost", "/c/f/check/checkpost"}},
        {303011, {"ForumRecommend", "/c/f/forum/forumrecommend"}},
        {303012, {"Profile", "/c/u/user/profile"}},
        {303013, {"GetForumLevelList", "/c/u/game/getforumlevellist"}},
        {303014, {"GetRank", "/c/u/game/getRank"}},
        {303016, {"GetPrivateInfo", "/c/u/user/getPrivateInfo"}},
        {303017, {"GetPoisByLocation", "/c/s/getPoisByLocation"}},
        {303018, {"GetSuggestionByAddrName", "/c/s/getSuggestionByAddrName"}},
        {303021, {"GetForumDetail", "/c/f/forum/getforumdetail"}},
        {303022, {"GetGameDetailNew", "/c/u/game/getgamedetailnew"}},
        {303023, {"FoundNew", "/c/s/foundnew"}},
        {303024, {"GetUserInfo", "/c/u/user/getuserinfo"}},
        {303025, {"Bigvip", "/c/u/user/bigvip"}},
        {303028, {"UserMuteQuery", "/c/u/user/userMuteQuery"}},
        {303040, {"UserMuteCheck", "/c/u/user/userMuteCheck"}},
        {303101, {"LogTogether", "/c/s/logtogether"}},
        {303102, {"UploadGrade", "/c/u/game/uploadGrade"}},
        {303103, {"SetGamePlayerNum", "/c/u/game/setgameplayernum"}},
        {303106, {"GetMyGameList", "/c/u/game/getmygamelist"}},
        {303107, {"DelMyGame", "/c/c/game/delmygame"}},
        {303108, {"AddMyGameBatch", "/c/c/game/addmygamebatch"}},
        {303111, {"GetMyPost", "/c/f/frs/getmypost"}},
        {303113, {"ComplaintPost", "/c/c/post/complaintpost"}},
        {303116, {"HotForum", "/c/f/forum/hotforum"}},
        {304001, {"GetAddressList"}},
        {304002, {"SearchFriend", "/c/r/friend/searchFriend"}},
        {304003, {"LoadMon", "/c/f/forum/loadmon"}},
        {304100, {"AddFriend", "/c/r/friend/addFriend"}},
        {304101, {"PassFriend", "/c/r/friend/passFriend"}},
        {304102, {"DeleteFriend", "/c/r/friend/deleteFriend"}},
        {304103, {"ReplyFriend", "/c/r/friend/replyFriend"}},
        {304104, {"ReSign", "/c/c/forum/resign"}},
        {304105, {"HideOrOpenUserFeed", "/c/r/feed/hideOrOpenUserFeed"}},
        {304106, {"RecommendFriend", "/c/r/friend/recommendFriend"}},
        {305001, {"GetTails", "/c/u/tail/getTails"}},
        {305101, {"AddTail", "/c/u/tail/addTail"}},
        {305102, {"UpdateTail", "/c/u/tail/updateTail"}},
        {305103, {"DeleteTail", "/c/u/tail/deleteTail"}},
        {305104, {"SetTail", "/c/u/tail/setTail"}},
        {307001, {"FineFrsPage", "/c/f/choiceness/finefrspage"}},
        {307003, {"FinePbPage", "/c/f/choiceness/finepbpage"}},
        {307005, {"FineZan", "/c/f/choiceness/finezan"}},
        {307007, {"Unlike", "/c/f/choiceness/unlike"}},
        {307008, {"HotThread", "/c/f/choiceness/hotthread"}},
        {308001, {"GetGiftCommonList", "/c/e/gift/commonlist"}},
        {308002, {"GetGiftMyList", "/c/e/gift/mylist"}},
        {308004, {"SendGiftIos", "/c/c/gift/sendios"}},
    };
    return words;
}

// The IM service's commands the peer answers, and their words; their
// messages live in package "protobuf".
const std::map<int64_t, std::string_view>& imCommandWords() {
    // The table has two uses: newMessage looks here for commands the forum table lacks, and
    // serveIm accepts only the numbers listed here. A number added to both tables would get its
    // forum message.
    static const std::map<int64_t, std::string_view> words = {
        {1001, "UpdateClientInfo"},
        {1002, "ClearClientInfo"},
        {104001, "LogStat"},
        {103002, "QueryGroupsByFid"},
        {202001, "CommitGroupMsg"},
        {202003, "GetGroupMsg"},
        {202005, "UploadClientLog"},
        {202006, "PushNotify"},
        {202101, "CommitPusherCount"},
        {205001, "CommitPersonalMsg"},
        {205005, "GetOnlineInfo"},
        {205006, "CommitReceivedPmsg"},
        {205101, "SetLocation"},
        {208002, "QueryHistoryMsg"},
        {208003, "SendMenuMsg"},
        // The groups, their activities and the random chat rooms.
        {103003, "QueryGroupsByUid"},
        {103004, "QueryGroupDetail"},
        {103005, "QueryGroupUserList"},
        {103006, "QueryGroupGrade"},
        {103007, "SearchGroup"},
        {103009, "QueryGroupsByLocation"},
        {103010, "QueryGroupLocation"},
        {103011, "QueryGroupCount"},
        {103012, "QueryHotGroups"},
        {103013, "QueryPrize"},
        {103015, "QueryGroupActivity"},
        {103101, "AddGroup"},
        {103102, "UpdateGroup"},
        {103103, "ReportGroup"},
        {103104, "DelGroup"},
        {103110, "ApplyJoinGroup"},
        {103111, "AddGroupUsers"},
        {103112, "DelGroupUsers"},
        {103120, "AddGroupActivity"},
        {103121, "DelGroupActivity"},
        {106001, "QueryChatroomInfo"},
        {106101, "EnterChatroom"},
        {106102, "QuitChatroom"},
        {106103, "UpdateChatroomTopic"},
        {202004, "DelGroupMsgs"},
        {104101, "UpdateMask"},
        {205002, "CommitInviteMsg"},
    };
    return words;
}

// The JSON keys of the service's replies are the field names themselves. The
// camel-case reading protobuf also accepts would let "launchComponent" name
// launch_component, a field of its own beside launchComponent.
void keyFieldsByTheirNames(google::protobuf::DescriptorProto& type) {
    // This has to run on the descriptor protos before BuildFile, since the descriptors in a pool
    // can no longer be changed.
    for (auto& field : *type.mutable_field())
        field.set_json_name(field.name());
    // Message types declared inside others carry their own fields, so the renaming goes down
    // through each level.
    for (auto& nested : *type.mutable_nested_type())
        keyFieldsByTheirNames(nested);
}

// The service's copy of the schema.
struct Schema {
    // The factory and its messages use the pool's descriptors, so the pool is declared first:
    // members are destroyed in reverse order, the factory before the pool.
    google::protobuf::DescriptorPool pool;
    std::unique_ptr<google::protobuf::DynamicMessageFactory> factory;

    Schema() {
        google::protobuf::FileDescriptorSet files;
        const auto bytes = zqWireDescriptorSet();
        // If the embedded set does not parse, the pool stays empty and newMessage finds no type
        // for any command; callers see that as an undecodable request or a missing reply.
        if (files.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
            for (auto& file : *files.mutable_file()) {
                for (auto& type : *file.mutable_message_type())
                    keyFieldsByTheirNames(type);
                // A file can be built only after the files it imports, so the set must list
                // dependencies first. The result is not checked here: a file that fails to build
                // shows up later as a type that is not found.
                pool.BuildFile(file);
            }
        }
        factory = std::make_unique<google::protobuf::DynamicMessageFactory>(&pool);
    }

    // A new message of the command's request ("ReqIdl") or reply ("ResIdl").
    std::unique_ptr<Message> newMessage(int64_t cmd, std::string_view suffix) const {
        std::string_view package = "zqclient.";
        std::string_view word;
        // The table that holds the command also decides the package. With suffix "ReqIdl", 303017
        // becomes "zqclient.GetPoisByLocation.GetPoisByLocationReqIdl"; with "ResIdl", 104001
        // becomes "protobuf.LogStat.LogStatResIdl". An unknown number or a type absent from the
        // schema gives null, which callers must test.
        if (auto forum = forumApiCommands().find(cmd); forum != forumApiCommands().end()) {
            word = forum->second.word;
        } else if (auto im = imCommandWords().find(cmd); im != imCommandWords().end()) {
            word = im->second;
            package = "protobuf.";
        } else {
            return nullptr;
        }
        const std::string name =
            std::string(package) + std::string(word) + "." + std::string(word) + std::string(suffix);
        const auto* type = pool.FindMessageTypeByName(name);
        if (type == nullptr)
            return nullptr;
        // The prototype belongs to the factory; New() makes a separate empty message that the
        // caller owns.
        return std::unique_ptr<Message>(factory->GetPrototype(type)->New());
    }
};

const Schema& schema() {
    // Built once, on first use, with the language's thread-safe initialisation. It is never
    // deleted, so descriptors and prototypes stay valid until the process ends, even for threads
    // still running at exit.
    static const auto* shared = new Schema();
    return *shared;
}

// A set scalar field as the client wrote it in its form parameters.
std::optional<std::string> textOf(const Message& message, const FieldDescriptor& field) {
    const auto& r = *message.GetReflection();
    switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return std::to_string(r.GetInt32(message, &field));
    case FieldDescriptor::CPPTYPE_UINT32:
        return std::to_string(r.GetUInt32(message, &field));
    case FieldDescriptor::CPPTYPE_INT64:
        return std::to_string(r.GetInt64(message, &field));
    case FieldDescriptor::CPPTYPE_UINT64:
        return std::to_string(r.GetUInt64(message, &field));
    // The signature covers text, so a bool must read "1" or "0" here; "true" would give another
    // signature.
    case FieldDescriptor::CPPTYPE_BOOL:
        return r.GetBool(message, &field) ? "1" : "0";
    case FieldDescriptor::CPPTYPE_STRING:
        return r.GetString(message, &field);
    // Floating-point, enum and message fields have no text form here, so they stay out of the
    // parameters and out of the signature check.
    default:
        return std::nullopt;
    }
}

// The set singular scalar fields of a message, by name.
void collectScalars(const Message& message, NameValueList& into, std::optional<std::string>* sign) {
    std::vector<const FieldDescriptor*> fields;
    // ListFields gives only the fields that are set, ordered by field number. A field left unset
    // is therefore neither a parameter nor part of the signed text.
    message.GetReflection()->ListFields(message, &fields);
    for (const auto* field : fields) {
        if (field->is_repeated())
            continue;
        auto text = textOf(message, *field);
        if (!text)
            continue;
        // The signature cannot cover itself, so it is moved out of the list when the caller asks
        // for it. With a null `sign`, a field of that name stays an ordinary parameter.
        if (sign && field->name() == ForumApi::kSignKey)
            *sign = std::move(*text);
        else
            into.emplace_back(field->name(), std::move(*text));
    }
}

const Message* subMessage(const Message& message, std::string_view name) {
    const auto* field = message.GetDescriptor()->FindFieldByName(std::string(name));
    // GetMessage on an unset field would return a default instance, so presence is tested first
    // and null means the sub-message is absent. The returned pointer belongs to `message` and must
    // not outlive it.
    if (field == nullptr || field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE ||
        !message.GetReflection()->HasField(message, field))
        return nullptr;
    return &message.GetReflection()->GetMessage(message, field);
}

} // namespace

std::optional<ProtobufCommands::Decoded> ProtobufCommands::decode(const Request& request) {
    const auto cmd = request.cmd();
    const MultipartPart* part = request.part("data");
    // The command number and the multipart part "data" are both needed: the number picks the type,
    // the part holds its bytes.
    if (!cmd || part == nullptr)
        return std::nullopt;
    auto message = schema().newMessage(*cmd, "ReqIdl");
    if (!message || !message->ParseFromString(part->bytes))
        return std::nullopt;
    Decoded decoded;
    decoded.cmd = *cmd;
    google::protobuf::util::JsonPrintOptions options;
    // Keeps snake_case names as the schema spells them, so answer functions read the same keys
    // that replies use.
    options.preserve_proto_field_names = true;
    // Protobuf's JSON mapping writes 64-bit integers as strings, so an int64 of 5 appears as "5"
    // in this JSON.
    if (!google::protobuf::util::MessageToJsonString(*message, &decoded.json, options).ok())
        return std::nullopt;
    // The payload's own fields and its common block's are what was signed.
    if (const Message* data = subMessage(*message, "data")) {
        // Payload fields come first, then those of the common block; a name set in both appears
        // twice. Only the common block can supply the signature, so a call without that block has
        // none and fails the check in isSignedCorrectly.
        collectScalars(*data, decoded.signedParams, nullptr);
        if (const Message* common = subMessage(*data, "common"))
            collectScalars(*common, decoded.signedParams, &decoded.sign);
    }
    return decoded;
}

std::optional<std::string> ProtobufCommands::requestJson(int64_t cmd, std::string_view bytes) {
    // Works on bare message bytes, without the multipart wrapping that decode expects, and
    // collects no parameters or signature.
    auto message = schema().newMessage(cmd, "ReqIdl");
    if (!message || !message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
        return std::nullopt;
    std::string json;
    google::protobuf::util::JsonPrintOptions options;
    options.preserve_proto_field_names = true;
    if (!google::protobuf::util::MessageToJsonString(*message, &json, options).ok())
        return std::nullopt;
    return json;
}

bool ProtobufCommands::isSignedCorrectly(const Decoded& decoded, std::string_view signSuffix) {
    // An empty suffix fails each call rather than accepting signatures made without one, and so
    // does a missing signature.
    return !signSuffix.empty() && decoded.sign &&
           *decoded.sign == ForumApi::signatureOf(decoded.signedParams, signSuffix);
}

std::optional<std::string> ProtobufCommands::replyBytes(int64_t cmd, std::string_view json) {
    auto message = schema().newMessage(cmd, "ResIdl");
    if (!message)
        return std::nullopt;
    google::protobuf::util::JsonParseOptions options;
    // JSON keys that the schema does not have are dropped, so a sample reply may carry more than
    // the message can hold. A known key with a value of the wrong type still fails the conversion.
    options.ignore_unknown_fields = true;
    if (!google::protobuf::util::JsonStringToMessage(std::string(json), message.get(), options).ok())
        return std::nullopt;
    std::string bytes;
    // Serialising fails when a required field is unset, so JSON that parses well can still end in
    // no reply.
    if (!message->SerializeToString(&bytes))
        return std::nullopt;
    return bytes;
}

Response ProtobufCommands::errorReply(int64_t cmd, int32_t code, std::string_view message) {
    // The message is joined into the JSON as it stands, so it must contain no quotes, backslashes
    // or control characters; otherwise the JSON does not parse and the caller gets a 404 instead
    // of the error.
    const std::string json =
        R"({"error": {"errorno": )" + std::to_string(code) + R"(, "usermsg": ")" + std::string(message) + R"("}})";
    auto bytes = replyBytes(cmd, json);
    return bytes ? Response::binary(std::move(*bytes), kReplyType) : Response::notFound();
}

// Wraps an answer function in the full path of a signed call: decode, check, answer, encode. The
// answer runs only for calls that passed the check, and its own refusals are ordinary JSON replies
// sent with status 200.
Handler ProtobufCommands::serve(std::string signSuffix, std::function<std::string(const Decoded&)> answer) {
    return [signSuffix = std::move(signSuffix), answer = std::move(answer)](const Request& request) {
        auto decoded = decode(request);
        if (!decoded)
            return Response::text("bad request", 400);
        // sessionCall clears the common block and with it any signature, so its requests could not
        // pass the check and are exempt from it. Code that sets fromLongConnection therefore
        // decides who skips signing.
        if (!request.fromLongConnection && !isSignedCorrectly(*decoded, signSuffix))
            return errorReply(decoded->cmd, std::stoi(ForumApi::kSignErrorCode), ForumApi::kSignErrorMessage);
        // JSON that does not fit the command's reply type becomes a 500 here, which points at the
        // answer function rather than at the client.
        auto bytes = replyBytes(decoded->cmd, answer(*decoded));
        return bytes ? Response::binary(std::move(*bytes), kReplyType) : Response::text("no reply", 500);
    };
}

std::optional<Request> ProtobufCommands::sessionCall(int64_t cmd, std::string_view bytes, std::string_view ticket) {
    const auto command = forumApiCommands().find(cmd);
    // IM commands are absent from this table, so they are refused here as well as forum commands
    // without a path.
    if (command == forumApiCommands().end() || command->second.path == nullptr)
        return std::nullopt;
    auto message = schema().newMessage(cmd, "ReqIdl");
    if (!message || !message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
        return std::nullopt;
    // The common block is the session's: its ticket, whatever the client put
    // there.
    const auto* dataField = message->GetDescriptor()->FindFieldByName("data");
    // Checked before MutableMessage, which requires a singular message field and treats anything
    // else as a programming error.
    if (dataField == nullptr || dataField->is_repeated() || dataField->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE)
        return std::nullopt;
    Message* data = message->GetReflection()->MutableMessage(message.get(), dataField);
    const auto* commonField = data->GetDescriptor()->FindFieldByName("common");
    if (commonField != nullptr && !commonField->is_repeated() &&
        commonField->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
        // Clearing comes first, so nothing the client sent in the block survives, neither another
        // account's ticket nor a signature. With an empty ticket the block stays unset and the
        // call goes on without an account.
        data->GetReflection()->ClearField(data, commonField);
        if (!ticket.empty()) {
            Message* common = data->GetReflection()->MutableMessage(data, commonField);
            if (const auto* nxuss = common->GetDescriptor()->FindFieldByName("NXUSS"))
                common->GetReflection()->SetString(common, nxuss, std::string(ticket));
        }
    }
    // Handlers read the payload through decode, so the changed message is serialised again into
    // the same "data" part an HTTP client would send.
    MultipartPart part;
    part.name = "data";
    if (!message->SerializeToString(&part.bytes))
        return std::nullopt;
    Request request;
    request.method = "POST";
    request.path = command->second.path;
    // Path, query, target and query items must agree, as routing and decoding may read any of
    // them. For 303017 the target is "/c/s/getPoisByLocation?cmd=303017".
    request.query = "cmd=" + std::to_string(cmd);
    request.target = request.path + "?" + request.query;
    request.queryItems = {{"cmd", std::to_string(cmd)}};
    request.headers.set("x_nx_data_type", "protobuf");
    request.parts.push_back(std::move(part));
    request.fromLongConnection = true;
    return request;
}

std::optional<std::string> ProtobufCommands::replyOf(const Response& response) {
    // Only a protobuf reply can travel back over the long connection. Error replies built by
    // errorReply are status 200 and pass, while the plain-text 400 and 500 answers and a 404 give
    // nothing.
    if (response.status != 200 || response.headers.get("Content-Type") != kReplyType)
        return std::nullopt;
    return response.body;
}

Handler ProtobufCommands::serveIm(std::function<std::string(const Decoded&)> answer) {
    return [answer = std::move(answer)](const Request& request) {
        auto decoded = decode(request);
        // A forum command decodes well too, so the table lookup is what keeps it from being
        // answered here without a signature check.
        if (!decoded || !imCommandWords().contains(decoded->cmd))
            return Response::text("bad request", 400);
        auto bytes = replyBytes(decoded->cmd, answer(*decoded));
        return bytes ? Response::binary(std::move(*bytes), kReplyType) : Response::text("no reply", 500);
    };
}

Response ProtobufCommands::answerFromFixture(const Request& request, std::string_view signSuffix,
                                             std::string_view fixtureJson) {
    // Builds a handler for this one request and runs it at once, so a fixture gets the same
    // decoding and signature check as a computed answer.
    return serve(std::string(signSuffix), [json = std::string(fixtureJson)](const Decoded&) { return json; })(request);
}

} // namespace peer
