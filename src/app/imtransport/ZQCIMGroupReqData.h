#pragma once

#include "app/items/ZQCIMBaseReqData.h"

#include <optional>
#include <string>

// The request records of the group command models: every set property is a
// key of the command's request dictionary. clear() unsets them all, as the
// record's end does.

// One page of a group's members (103005).
class ZQCIMGroupUserListReqData : public ZQCIMBaseReqData {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> offset;
    std::optional<std::string> rn;
    std::optional<std::string> orderType;

    void clear();

    BASE_OBJECT(ZQCIMGroupUserListReqData, ZQCIMBaseReqData, groupId, offset, rn, orderType)
};

// Members removed from a group (103112); the ids joined by ",".
class ZQCIMGroupUserListDelReqData : public ZQCIMBaseReqData {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> userIds;

    void clear();

    BASE_OBJECT(ZQCIMGroupUserListDelReqData, ZQCIMBaseReqData, groupId, userIds)
};

// A group's system messages deleted on the server (202004); the ids joined
// by ",".
class ZQCIMSysGroupMsgDelReqData : public ZQCIMBaseReqData {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> msgIds;

    void clear();

    BASE_OBJECT(ZQCIMSysGroupMsgDelReqData, ZQCIMBaseReqData, groupId, msgIds)
};

// A changed group record (103102), by the group record's field names.
class ZQCIMGroupUpdtaReqData : public ZQCIMBaseReqData {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> name;
    std::optional<std::string> intro;
    std::optional<std::string> portrait;
    std::optional<std::string> album;

    void clear();
    // Everything but the group id.
    void clearContent();

    BASE_OBJECT(ZQCIMGroupUpdtaReqData, ZQCIMBaseReqData, groupId, name, intro, portrait, album)
};

// A group's grade table (103006).
class ZQCIMGroupGradeReqData : public ZQCIMBaseReqData {
public:
    std::optional<std::string> groupId;

    void clear();

    BASE_OBJECT(ZQCIMGroupGradeReqData, ZQCIMBaseReqData, groupId)
};
