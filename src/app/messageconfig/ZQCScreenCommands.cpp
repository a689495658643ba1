#include "app/messageconfig/ZQCScreenCommands.h"

#include "mxp/core/MXPLog.h"
#include "mxp/message/MXPMessageManager.h"

namespace ZQCScreenCommands {

namespace {

constexpr std::string_view kBase = "ZQCBaseMessageDataConfig";

constexpr Command kCommands[] = {
    {3000001, "ZQCBaOrgViewController", "ZQCFrsMessageDataConfig"},
    {3000002, "ZQCPBViewController", "ZQCPbMessageDataConfig"},
    {3000003, "ZQCForumSquareViewController", kBase},
    {3000004, "ZQCPersonalViewController", "ZQCPersonalMessageDataConfig"},
    {3000005, "ZQCUserHistoryViewController", "ZQCUserHistoryMessageDataConfig"},
    {3000006, "ZQCNewNotifyViewController", "ZQCNewNotifyMessageDataConfig"},
    {3000007, "ZQCVipPrivilegeViewController", kBase},
    {3000008, "ZQCPersonAttentionViewController", "ZQCPersonAttentionMessageDataConfig"},
    {3000009, "ZQCPersonMarksViewController", kBase},
    {3000010, "ZQCPersonalGiftListViewController", "ZQCPersonalGiftListMessageDataConfig"},
    {3000011, "ZQCPersonMultiAtViewController", "ZQCPersonMultiAtMessageDataConfig"},
    {3000012, "ZQCPersonSearchViewController", "ZQCPersonSearchMessageDataConfig"},
    {3000013, "ZQCEmoticonShopTableViewController", "ZQCEmoticonShopMessageDataConfig"},
    {3000014, "ZQCSettingViewController", kBase},
    {3000015, "ZQCUserGroupListViewController", "ZQCUserGroupListMessageDataConfig"},
    {3000016, "FloorViewController", "ZQCFloorMessageDataConfig"},
    {3000017, "ZQCFriendApplyViewController", "ZQCFriendApplyMessageDataConfig"},
    {3000018, "ZQCMemberStoreViewController", "ZQCMemberStoreMessageDataConfig"},
    {3000019, "ZQCAccountManageViewController", "ZQCAccountManageMessageDataConfig"},
    {3000020, "ZQCIMChatController", "ZQCIMChatMessageDataConfig"},
    {3000021, "ZQCHotAvatarViewController", "ZQCHotAvatarMessageDataConfig"},
    {3000022, "ZQCForumListViewController", kBase},
    {3000023, "ZQCForumDetailViewController", "ZQCForumDetailMessageDataConfig"},
    {3000024, "ZQCForumDirDetailViewController", "ZQCForumDirDetailMessageDataConfig"},
    {3000025, "ZQCBarListViewController", "ZQCBarListMessageDataConfig"},
    {3000026, "ZQCEmojiDetailViewController", "ZQCEmojiDetailMessageDataConfig"},
    {3000027, "ZQCManagerViewController", "ZQCManagerMessageDataConfig"},
    {3000028, "ZQCSignCalendarViewController", "ZQCSignCalendarMessageDataConfig"},
    {3000029, "ZQC2048StartViewController", "ZQC2048MessageDataConfig"},
    {3000030, "ZQCMessageViewController", "ZQCMessageMessageDataConfig"},
    {3000031, "ZQCSettingBrowseSelectViewController", "ZQCSettingBrowseSelectMessageDataConfig"},
    {3000033, "ZQCAccusationViewController", "ZQCAccusationMessageDataConfig"},
    {3000034, "ZQCFontDownloadViewController", kBase},
    {3000035, "ZQCSendThreadViewController", "ZQCSendThreadMessageDataConfig"},
    {3000037, "ZQCPBContentAppendViewController", "ZQCPbAppendContentMessageDataConfig"},
    {3000038, "ZQCGroupDetailViewController", "ZQCGroupDetailMessageDataConfig"},
    {3000040, "ZQCCreateGroupFlowController", "ZQCCreateGroupMessageDataConfig"},
    {3000041, "ZQCBigEmojiViewController", "ZQCBigEmojiMessageDataConfig"},
    {3001001, "ZQCBaOrgViewController", kBase},
    {3001002, "ZQCBaOrgViewController", kBase},
    {3001003, "ZQCPBViewController", kBase},
    {3001004, "ZQCPBViewController", kBase},
    {3001005, "ZQCPBViewController", kBase},
    {3001006, "FloorViewController", kBase},
    {3001007, "ZQCPBViewController", kBase},
    {3001009, "ZQCForumSquareViewController", kBase},
    {3001010, "ZQCFavoriteForumViewController", kBase},
    {3001013, "ZQCFavoriteForumViewController", kBase},
    {3001014, "ZQCFavoriteForumViewController", kBase},
    {3001015, "ZQCFavoriteForumViewController", kBase},
};

} // namespace

std::span<const Command> commands() {
    return kCommands;
}

const Command* find(int64_t cmd) {
    for (const auto& command : kCommands) {
        if (command.cmd == cmd)
            return &command;
    }
    return nullptr;
}

void registerUnbuiltScreens(MXPMessageManager& bus) {
    for (const auto& command : kCommands) {
        auto task = std::make_shared<MXPCustomMessageTaskConfig>(
            command.cmd, [&command](const std::shared_ptr<MXPRequestMessage>&) -> std::shared_ptr<MXPResponsedMessage> {
                MXP_WARNING(-1, "command %lld: the screen %s is not built yet; nothing opens",
                            static_cast<long long>(command.cmd), std::string(command.screen).c_str());
                return nullptr;
            });
        task->isSynchronized = true;
        bus.registerTaskConfig(task);
    }
}

} // namespace ZQCScreenCommands
