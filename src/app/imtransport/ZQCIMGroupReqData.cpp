/*
 * Unsets the optional properties of the group request records, so that a reused record carries
 * nothing over from an earlier request.
 */
#include "app/imtransport/ZQCIMGroupReqData.h"

void ZQCIMGroupUserListReqData::clear() {
    groupId.reset();
    offset.reset();
    rn.reset();
    orderType.reset();
}

void ZQCIMGroupUserListDelReqData::clear() {
    groupId.reset();
    userIds.reset();
}

void ZQCIMSysGroupMsgDelReqData::clear() {
    groupId.reset();
    msgIds.reset();
}

void ZQCIMGroupUpdtaReqData::clear() {
    groupId.reset();
    clearContent();
}

// Keeps groupId, so the record can take another change for the same group.
void ZQCIMGroupUpdtaReqData::clearContent() {
    portrait.reset();
    album.reset();
    name.reset();
    intro.reset();
}

void ZQCIMGroupGradeReqData::clear() {
    groupId.reset();
}
