/*
 * Keeps who has muted whom as pairs of user ids and lets clients change and query them. Adding and
 * deleting are signed forms built by one helper, while the check is a protobuf command; both kinds
 * of handler work on one shared object whose methods lock its mutex. The muting side is the
 * account found in the call itself, so a user changes and sees just his own mutes.
 */
#include "peer/UserMuteCommands.h"

#include "peer/ForumApi.h"
#include "peer/ForumCommits.h"
#include "peer/ForumRights.h"
#include "peer/ManagerCommands.h"
#include "peer/ProtobufCommands.h"
#include "peer/SampleForumRecords.h"
#include "peer/Server.h"

#include "platform/base/Json.h"

namespace peer {

namespace {

// `isMute` goes into the reply just for code 0; the error replies pass an empty string that is not
// written.
std::string muteCheckReply(int code, std::string_view message, const std::string& isMute) {
    auto envelope = base::Dictionary::create(
        {{"error", base::Dictionary::create({{"errorno", code}, {"usermsg", std::string(message)}})}});
    if (code == 0)
        envelope->set("data", base::Dictionary::create({{"is_mute", isMute}}));
    return base::Json::write(base::Value(envelope)).value_or("{}");
}

// Builds the handler for both form routes, with `mute` choosing between adding and deleting. The
// user to mute is checked before the account, so a form lacking both gets the missing-parameter
// error.
Handler muteForm(const std::string& signSuffix, std::shared_ptr<UserMuteCommands> mutes, bool mute) {
    return ForumApi::requireSign(signSuffix, [mutes, mute](const Request& request) {
        const auto account = ForumRights::accountOf(request);
        const auto user = request.formValue("mute_user");
        if (!user || user->empty())
            return ForumApi::errorReply(ForumCommits::kMissingParamCode, "参数错误");
        if (!account)
            return ForumApi::errorReply(ManagerCommands::kNoRightCode, ManagerCommands::kNoRightMessage);
        mutes->setMuted(*account, *user, mute);
        return Response::json(R"({"error_code": "0", "error_msg": ""})");
    });
}

} // namespace

std::shared_ptr<UserMuteCommands> UserMuteCommands::install(Server& server, std::string signSuffix) {
    auto mutes = std::make_shared<UserMuteCommands>();
    // The handlers share ownership of `mutes`, so the routes go on working if the caller drops the
    // returned pointer.
    server.route(kCheckPath, kCheckCommand,
                 ProtobufCommands::serve(signSuffix, [mutes](const ProtobufCommands::Decoded& decoded) {
                     const auto params = commandParams(decoded);
                     const auto from = sampleParam(params, "user_id_f");
                     const auto to = sampleParam(params, "user_id_t");
                     if (!from || !to)
                         return muteCheckReply(std::stoi(ForumCommits::kMissingParamCode), "参数错误", "");
                     // A user asks about the users he mutes himself.
                     if (ForumRights::accountOfCommand(decoded.json) != from)
                         return muteCheckReply(std::stoi(ManagerCommands::kNoRightCode),
                                               ManagerCommands::kNoRightMessage, "");
                     return muteCheckReply(0, "", mutes->isMuted(*from, *to) ? "1" : "0");
                 }));
    server.route(kAddPath, muteForm(signSuffix, mutes, true));
    server.route(kDeletePath, muteForm(signSuffix, mutes, false));
    return mutes;
}

// The pair has a direction: user 1 muting user 2 stores {1, 2}, and asking about {2, 1} still
// gives false.
bool UserMuteCommands::isMuted(const std::string& user, const std::string& muted) const {
    std::lock_guard lock(mutex_);
    return mutes_.contains({user, muted});
}

// Repeating a call is harmless: the set holds a pair once, and erasing an absent pair does
// nothing.
void UserMuteCommands::setMuted(const std::string& user, const std::string& muted, bool mute) {
    std::lock_guard lock(mutex_);
    if (mute)
        mutes_.insert({user, muted});
    else
        mutes_.erase({user, muted});
}

} // namespace peer
