#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCIMMsgItem;
class ZQCIMSysGroupMsgManageModel;

// The steps the group news and the join applications share around their
// stored group system messages.
namespace ZQCGroupSystemMessageDeletion {

// The messages of a store answer (rows that are not messages are skipped).
std::vector<std::shared_ptr<ZQCIMMsgItem>> messagesOf(const base::Value& result);
// Asks the server to delete the message (IM command 202004) when it names
// its system group and id and no delete is under way; the HUD then blocks
// touches until the answer.
void requestDelete(const std::shared_ptr<ZQCIMMsgItem>& message, ZQCIMSysGroupMsgManageModel& model);
// The ids of the delete the model finished.
std::vector<std::string> deletedIds(const ZQCIMSysGroupMsgManageModel& model);
// The server's text, or "删除失败".
void showDeleteFailure(const std::optional<std::string>& text);

} // namespace ZQCGroupSystemMessageDeletion
