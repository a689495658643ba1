// A member's own group settings and invitations: the reminder switch
// (104101) and inviting friends (205002).
#include "peer/im/ImAnswers.h"
#include "peer/im/ImGroupsState.h"

#include "platform/base/Json.h"

#include <sstream>

namespace peer {

namespace {

using ImAnswers::dataAnswer;
using ImAnswers::errorAnswer;
using ImAnswers::intOf;
using ImAnswers::numberOf;

// Sent with kNotManagerCode, the code that refused manager commands use too, so the text is what
// tells the two refusals apart.
constexpr const char* kNotMemberText = "你不是该群成员";

// The group an invitation card names: {"type":1,"groupId":<number>} and
// nothing else a client may write; 0 for any other content.
int32_t invitedGroup(const std::string& content) {
    const base::Value parsed = base::Json::parse(content);
    const auto* card = parsed.dictionaryView();
    // Exactly two entries, so a card with an extra key is refused even if both expected keys are
    // right. Content that isn't an object ends here as well.
    if (!card || card->count() != 2)
        return 0;
    const base::Value type = card->lookup("type");
    const base::Value group = card->lookup("groupId");
    // The group id has to be a JSON number; the same digits in quotes are refused.
    if (!type.isInt() || type.int64Value() != 1 || !group.isInt())
        return 0;
    // The range is checked on the 64-bit value before narrowing. Otherwise 4294967297 would turn
    // into group 1.
    const int64_t id = group.int64Value();
    return id > 0 && id <= INT32_MAX ? static_cast<int32_t>(id) : 0;
}

// Accepts digits and commas only: "12,13" passes, while "12,,13", "-5" and "12, 13" don't. Only
// the form is checked, not whether such users exist or the numbers fit an id.
bool isIdList(const std::string& joined) {
    if (joined.empty())
        return false;
    std::stringstream stream(joined);
    std::string part;
    while (std::getline(stream, part, ',')) {
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
    }
    return true;
}

// Switches the reminder of several groups in one request. All groups are checked in a first loop
// and changed in a second, so an unknown group or one the user isn't in leaves each switch as it
// was.
std::string reminder(ImGroups::State& state, int64_t uid, const base::Dictionary& data) {
    std::stringstream stream(data.lookup("gids").stringOr(""));
    std::string part;
    std::vector<int32_t> ids;
    // An empty part isn't skipped but counts as id 0. Only an empty text gives no ids at all.
    while (std::getline(stream, part, ','))
        ids.push_back(static_cast<int32_t>(std::strtol(part.c_str(), nullptr, 10)));
    if (ids.empty())
        return errorAnswer(ImGroups::kBadRequestCode, "参数错误");
    for (int32_t id : ids) {
        ImGroups::State::Group* group = state.group(id);
        if (group == nullptr)
            return errorAnswer(ImGroups::kNoGroupCode, "该群不存在");
        if (!ImGroups::State::member(*group, uid))
            return errorAnswer(ImGroups::kNotManagerCode, kNotMemberText);
    }
    // An "isAdd" of 1 adds to the set of switched-off reminders, so it turns the reminder off; any
    // other value turns it on again. Absence from the set means on, and repeating a request
    // changes nothing.
    const bool off = intOf(data, "isAdd") == 1;
    for (int32_t id : ids) {
        if (off)
            state.remindersOff.insert({id, uid});
        else
            state.remindersOff.erase({id, uid});
    }
    return ImAnswers::write(base::Value(base::Dictionary::create(
        {{"error", base::Value(base::Dictionary::create({{"errorno", 0}, {"usermsg", ""}}))}})));
}

// Records an invitation to the group named by the card in "content". Nobody is added to the group,
// and any member may invite, not just managers.
std::string invite(ImGroups::State& state, int64_t uid, const base::Dictionary& data) {
    const std::string toUids = data.lookup("toUids").stringOr("");
    const int32_t groupId = invitedGroup(data.lookup("content").stringOr(""));
    if (intOf(data, "msgType") != 5 || groupId == 0 || !isIdList(toUids))
        return errorAnswer(ImGroups::kBadRequestCode, "参数错误");
    ImGroups::State::Group* group = state.group(groupId);
    if (group == nullptr)
        return errorAnswer(ImGroups::kNoGroupCode, "该群不存在");
    if (!ImGroups::State::member(*group, uid))
        return errorAnswer(ImGroups::kNotManagerCode, kNotMemberText);
    ImGroups::Invitation invitation;
    invitation.fromUid = uid;
    invitation.toUids = toUids;
    invitation.groupId = groupId;
    invitation.recordId = numberOf(data.lookup("recordId"));
    state.invitations.push_back(invitation);
    // The counter moves only for a recorded invitation, so refused requests use up no id. The
    // "groupId" sent back is the one beside the card in the request, while the stored invitation
    // has the card's.
    return dataAnswer(base::Dictionary::create({{"msgId", std::to_string(state.nextInviteMsgId++)},
                                                {"groupId", intOf(data, "groupId")},
                                                {"recordId", std::to_string(invitation.recordId)}}));
}

} // namespace

std::string ImGroupAnswers::settingsCommand(ImGroups::State& state, uint32_t cmd, int64_t uid,
                                            const base::Dictionary& data) {
    // Any command but 104101 is taken as an invitation, which holds because ImGroups::answer
    // passes on just these two.
    return cmd == 104101 ? reminder(state, uid, data) : invite(state, uid, data);
}

bool ImGroups::isReminderOff(int32_t groupId, int64_t uid) const {
    std::lock_guard lock(mutex_);
    return state_->remindersOff.count({groupId, uid}) > 0;
}

// Returns a copy made under the lock, so the caller can walk through it while further invitations
// arrive.
std::vector<ImGroups::Invitation> ImGroups::invitations() const {
    std::lock_guard lock(mutex_);
    return state_->invitations;
}

} // namespace peer
