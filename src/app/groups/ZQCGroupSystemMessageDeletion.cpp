/*
 * Carries a delete from the chosen message to the request and, once it is done, back to the list
 * of ids. The model keeps the request, which is where deletedIds reads the ids from.
 */
#include "app/groups/ZQCGroupSystemMessageDeletion.h"

#include "app/imtransport/ZQCIMGroupReqData.h"
#include "app/imtransport/ZQCIMSysGroupMsgManageModel.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/widgets/ZQCProgressHUD.h"

namespace ZQCGroupSystemMessageDeletion {

namespace {

constexpr uint64_t kBlockingMask = 3;

} // namespace

std::vector<std::shared_ptr<ZQCIMMsgItem>> messagesOf(const base::Value& result) {
    std::vector<std::shared_ptr<ZQCIMMsgItem>> messages;
    if (const auto rows = result.array()) {
        for (const auto& row : *rows)
            if (auto message = row.objectAs<ZQCIMMsgItem>())
                messages.push_back(std::move(message));
    }
    return messages;
}

void requestDelete(const std::shared_ptr<ZQCIMMsgItem>& message, ZQCIMSysGroupMsgManageModel& model) {
    // Comes before the check, so a HUD left showing goes away even when nothing is sent.
    ZQCProgressHUD::dismiss();
    if (!message || message->sys_gid.value_or("").empty() || message->msgId.value_or("").empty())
        return;
    auto request = std::make_shared<ZQCIMSysGroupMsgDelReqData>();
    // Clearing has to come before the fields are filled, or it could wipe them.
    request->clear();
    request->groupId = message->sys_gid;
    request->msgIds = message->msgId;
    // The blocking HUD appears only for a request the model accepted; otherwise no answer would
    // come to remove it.
    if (model.requestDelMsg(request))
        ZQCProgressHUD::showWithMaskType(kBlockingMask);
}

std::vector<std::string> deletedIds(const ZQCIMSysGroupMsgManageModel& model) {
    std::vector<std::string> ids;
    const auto& request = model.delReqData();
    if (!request || !request->msgIds)
        return ids;
    const std::string& text = *request->msgIds;
    // Splits at each comma, and the rest after the last one is always added: "12,15" gives "12"
    // and "15", "12" gives itself, and "7," gives "7" and an empty id. Callers must allow for
    // empty ids.
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        ids.push_back(text.substr(start, comma - start));
    ids.push_back(text.substr(start));
    return ids;
}

void showDeleteFailure(const std::optional<std::string>& text) {
    ZQCProgressHUD::dismiss();
    ZQCProgressHUD::showErrorWithStatus(text && !text->empty() ? *text : "删除失败");
}

} // namespace ZQCGroupSystemMessageDeletion
