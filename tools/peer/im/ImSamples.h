#pragma once

#include "peer/im/ImConversations.h"
#include "peer/im/ImGroups.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace peer {

class PictureHost;

// The sample conversations beyond the basic ones, so that what a client
// pulls covers what its store and its chats handle:
// - store samples: a block of every group type (system events of every
//   kind, a chat room, reply and mention counters, operation pushes), the
//   reading account's own messages sent from another device, a stranger, an
//   unlisted private chat that only notices reveal and a group of 1,501
//   messages that one pull brings whole;
// - chat samples: a group of 300 messages of every type, a group with one
//   message of every kind as a chat shows them, a friend who reads
//   what the account sends (read notices with "readMsgId"), and users who
//   write on the peer's clock (ImService::setNow), each write pushed.
struct ImSamples {
    // Group type 1: the account's system events.
    static constexpr int32_t kSystemGroupId = 930001;
    // A random chat room (type 7), reply and mention counters (type 8) and
    // two operation pushes (types 14 and 15).
    static constexpr int32_t kRoomGroupId = 960007;
    static constexpr int32_t kNoticeGroupId = 930008;
    static constexpr int32_t kOperationGroupId = 930014;
    static constexpr int32_t kPromotionGroupId = 930015;
    // The groups the system events name: joined (2, 101, 108), left with a
    // text for its chat (3) and dismissed (107).
    static constexpr int32_t kJoinedGroupId = 701002;
    static constexpr int32_t kLeftGroupId = 701003;
    static constexpr int32_t kDismissedGroupId = 701004;
    // One pull brings its 1,501 messages whole: longer than the store keeps.
    static constexpr int32_t kLongGroupId = 701501;
    static constexpr size_t kLongGroupMessages = 1501;
    // 300 messages of every message type, for paging.
    static constexpr int32_t kPagingGroupId = 701300;
    static constexpr size_t kPagingGroupMessages = 300;
    // One message of every kind a group chat shows, one screen long: typed
    // text with an emoticon and a link, a picture, a voice clip, a big and a
    // fun emoticon, a shared thread, a group invitation, a group activity,
    // an official forum card, a reply digest, system events and the
    // account's own answer.
    static constexpr int32_t kEveryKindGroupId = 701020;
    static constexpr size_t kEveryKindGroupMessages = 13;
    // A user who writes without being a friend (isFriend 0).
    static constexpr int64_t kStrangerUid = 40003;
    // The sample groups' messages are numbered from here, as on a server
    // that numbered others before: a client asks from 1 at the least.
    static constexpr int64_t kFirstMsgId = 101;
    // The peer's clock starts here; ImService::setNow moves it.
    static constexpr int64_t kClockStart = 1419000000;

    // The message types of the paging group, in turn.
    static constexpr int32_t kPagingTypes[] = {1, 2, 3, 4, 5, 6, 9, 11, 21, 23, 1, 1};

    // A sample conversation, its messages numbered from kFirstMsgId.
    static ImConversations::Group group(int32_t groupId, int32_t groupType, std::string name, std::string portrait,
                                        size_t pullLimit = ImConversations::kMaxPulledMessages);

    static void addStoreSamples(ImConversations& conversations);
    static void addChatSamples(ImConversations& conversations);

    // The users whose join applications to ImGroups::kBigGroupId groupNews
    // brings, the newest first.
    static constexpr int64_t kApplicantUid = 45001;
    static constexpr int64_t kSecondApplicantUid = 45002;
    // The system events of the sample account's groups, written after
    // `time`, a minute apart, oldest first: news about the group it manages
    // and the group it owns (a notice, a new member, a higher grade, an
    // activity: kinds 100, 102, 104, 124), then two join applications to the
    // group it owns (kind 1), the newest invited by the manager.
    static std::vector<ImConversations::Message> groupNews(int64_t time);

    // The system event (kind 2) that tells `uid` it joined the group, for
    // it alone: the group's name, picture, type and newest message id.
    static ImConversations::Message joinedEvent(const ImGroups::Joining& joined, int64_t lastMsgId, int64_t time);

    // The forum group whose sample members talk: once its owner accepted an
    // application (ImGroups::kAcceptingGroupId), the owner greets the
    // newcomer by the name the group lists, two more members write texts with
    // emoticons and the owner a picture, kTalkGapSeconds apart, in all
    // kWelcomeLines lines; the newcomer's first line there is answered by the
    // owner kAnswerSeconds later.
    static constexpr int32_t kTalkingGroupId = ImGroups::kAcceptingGroupId;
    static constexpr int64_t kTalkingMemberUid = 41401;
    static constexpr int64_t kSecondTalkingMemberUid = 41402;
    static constexpr int64_t kTalkGapSeconds = 3;
    static constexpr size_t kWelcomeLines = 4;
    static constexpr int64_t kAnswerSeconds = 3;
    static constexpr const char* kFilmSmallPicture = "im/film-small.jpg";
    static constexpr const char* kFilmPicture = "im/film.jpg";
    // The lines the members write after `joined` was taken in at
    // `acceptedAt`, each with the peer's time it is due; none for other
    // groups.
    static std::vector<std::pair<int64_t, ImConversations::Message>>
    welcomeTalk(const ImGroups::Joining& joined, const ImGroups& groups, int64_t acceptedAt);
    // The owner's answer to `sent`, stored, when it is its sender's first
    // line in the talking group; nothing otherwise.
    static std::optional<ImConversations::Message> answerToNewcomer(const ImConversations::Message& sent,
                                                                    const ImConversations& conversations,
                                                                    const ImGroups& groups);
    // The pictures the sample messages show, for `host` to serve under their
    // names (what follows kPictureToken).
    static void addPictures(PictureHost& host);

    // The read notice (type 22) the reading friend sends once `sent`, a
    // private message to them, arrived; nothing for other messages.
    static std::optional<ImConversations::Message> readNoticeFor(const ImConversations::Message& sent);
};

} // namespace peer
