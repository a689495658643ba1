#pragma once

#include "peer/im/ImGroups.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace peer {

// What ImGroups holds, shared by its command files.
struct ImGroups::State {
    struct Member {
        int64_t userId = 0;
        std::string userName;
        std::string portrait;
        int32_t sex = 0;
        int32_t inTime = 0;
        int32_t loginTime = 0;
        int32_t lastReplyTime = 0;
        bool owner = false;
        bool manager = false;
        // Shown with a show icon.
        bool showIcon = false;
    };
    struct Group {
        int32_t groupId = 0;
        int32_t forumId = 0;
        std::string name;
        std::string intro;
        std::string portrait;
        std::string position;
        std::string business;
        std::string notice;
        double lat = 0;
        double lng = 0;
        int32_t flag = 0;
        int32_t groupType = 3;
        int32_t grade = 0;
        int32_t maxMemberNum = 200;
        int32_t createTime = 0;
        int32_t activeDay = 0;
        // The nearby list's badges.
        bool authorIsMeizhi = false;
        bool newlyCreated = false;
        bool recentlyReplied = false;
        std::vector<Member> members;
        std::vector<std::string> photoIds;
        std::set<int64_t> applicants;
    };
    struct Activity {
        int32_t activityId = 0;
        int32_t groupId = 0;
        int64_t creator = 0;
        std::string creatorName;
        std::string title;
        std::string content;
        std::string area;
        int64_t time = 0;
        bool ended = false;
    };
    struct Room {
        int32_t groupId = 0;
        std::string title;
        std::string content;
        int64_t startedAt = 0;
        // 0: no time limit.
        int32_t duration = 0;
        int32_t maxUserNum = 8;
        std::vector<int64_t> users;
        int64_t lastMsgId = 0;
    };

    std::map<int32_t, Group> groups;
    std::map<int32_t, Activity> activities;
    std::vector<Room> rooms;
    std::map<int64_t, int64_t> frozenUntil;
    std::map<int32_t, std::vector<std::string>> deletedSystemMessages;
    // Groups whose reminder a member switched off: (group, member).
    std::set<std::pair<int32_t, int64_t>> remindersOff;
    std::vector<ImGroups::Invitation> invitations;
    int64_t nextInviteMsgId = 7001;
    int32_t nextGroupId = 820001;
    int32_t nextActivityId = 6001;
    int64_t now = 1419000000;
    // Applications the owner accepts once the clock reaches the key:
    // (group, applicant).
    std::multimap<int64_t, std::pair<int32_t, int64_t>> acceptances;
    uint32_t roomDraw = 7;

    // The sample groups, activities and rooms.
    void fill();

    Group* group(int32_t groupId);
    static Member* member(Group& group, int64_t uid);
    // `uid` joins `group` now, the most recent by every order.
    void admit(Group& group, int64_t uid) const;
    static bool isManager(const Group& group, int64_t uid);
    static base::Value groupInfo(const Group& group, bool full);
    static base::Value userInfo(const Member& member, bool withPermission);
};

// The answers of each family, from the request's "data" and the asker.
namespace ImGroupAnswers {
std::string groupCommand(ImGroups::State& state, uint32_t cmd, int64_t uid, const base::Dictionary& data,
                         const base::Dictionary& request);
std::string memberCommand(ImGroups::State& state, uint32_t cmd, int64_t uid, const base::Dictionary& data);
std::string activityCommand(ImGroups::State& state, uint32_t cmd, int64_t uid, const base::Dictionary& data);
std::string roomCommand(ImGroups::State& state, uint32_t cmd, int64_t uid, const base::Dictionary& data);
std::string settingsCommand(ImGroups::State& state, uint32_t cmd, int64_t uid, const base::Dictionary& data);
} // namespace ImGroupAnswers

} // namespace peer
