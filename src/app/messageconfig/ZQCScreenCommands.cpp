/*
 * Holds the fixed table that ties a command number to its screen and parameter class, and gives
 * the bus a placeholder task for each row. The table is the one source for commands, find and
 * registerUnbuiltScreens, so a new row reaches all three. registerUnbuiltScreens has to run before
 * the built screens register, because the later registration under the same number is the one that
 * counts.
 */
#include "app/messageconfig/ZQCScreenCommands.h"

#include "mxp/core/MXPLog.h"
#include "mxp/message/MXPMessageManager.h"

namespace ZQCScreenCommands {

namespace {

// Shared by the rows whose command needs no parameter class of its own.
constexpr std::string_view kBaseConfigClass = "ZQCBaseMessageDataConfig";

// Rows stand in ascending order with gaps, for example no 3000032 or 3000036. A number may appear
// once, since find stops at the first match, but a screen may own several rows:
// FloorViewController has 3000016 and 3001006.
constexpr Command kScreenCommandRows[] = {
    {3000001, "ZQCBaOrgViewController", "ZQCFrsMessageDataConfig"},
    {3000002, "ZQCPBViewController", "ZQCPbMessageDataConfig"},
    {3000003, "ZQCForumSquareViewController", kBaseConfigClass},
    {3000004, "ZQCPersonalViewController", "ZQCPersonalMessageDataConfig"},
    {3000005, "ZQCUserHistoryViewController", "ZQCUserHistoryMessageDataConfig"},
    {3000006, "ZQCNewNotifyViewController", "ZQCNewNotifyMessageDataConfig"},
    {3000007, "ZQCVipPrivilegeViewController", kBaseConfigClass},
    {3000008, "ZQCPersonAttentionViewController", "ZQCPersonAttentionMessageDataConfig"},
    {3000009, "ZQCPersonMarksViewController", kBaseConfigClass},
    {3000010, "ZQCPersonalGiftListViewController", "ZQCPersonalGiftListMessageDataConfig"},
    {3000011, "ZQCPersonMultiAtViewController", "ZQCPersonMultiAtMessageDataConfig"},
    {3000012, "ZQCPersonSearchViewController", "ZQCPersonSearchMessageDataConfig"},
    {3000013, "ZQCEmoticonShopTableViewController", "ZQCEmoticonShopMessageDataConfig"},
    {3000014, "ZQCSettingViewController", kBaseConfigClass},
    {3000015, "ZQCUserGroupListViewController", "ZQCUserGroupListMessageDataConfig"},
    {3000016, "FloorViewController", "ZQCFloorMessageDataConfig"},
    {3000017, "ZQCFriendApplyViewController", "ZQCFriendApplyMessageDataConfig"},
    {3000018, "ZQCMemberStoreViewController", "ZQCMemberStoreMessageDataConfig"},
    {3000019, "ZQCAccountManageViewController", "ZQCAccountManageMessageDataConfig"},
    {3000020, "ZQCIMChatController", "ZQCIMChatMessageDataConfig"},
    {3000021, "ZQCHotAvatarViewController", "ZQCHotAvatarMessageDataConfig"},
    {3000022, "ZQCForumListViewController", kBaseConfigClass},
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
    {3000034, "ZQCFontDownloadViewController", kBaseConfigClass},
    {3000035, "ZQCSendThreadViewController", "ZQCSendThreadMessageDataConfig"},
    {3000037, "ZQCPBContentAppendViewController", "ZQCPbAppendContentMessageDataConfig"},
    {3000038, "ZQCGroupDetailViewController", "ZQCGroupDetailMessageDataConfig"},
    {3000040, "ZQCCreateGroupFlowController", "ZQCCreateGroupMessageDataConfig"},
    {3000041, "ZQCBigEmojiViewController", "ZQCBigEmojiMessageDataConfig"},
    {3001001, "ZQCBaOrgViewController", kBaseConfigClass},
    {3001002, "ZQCBaOrgViewController", kBaseConfigClass},
    {3001003, "ZQCPBViewController", kBaseConfigClass},
    {3001004, "ZQCPBViewController", kBaseConfigClass},
    {3001005, "ZQCPBViewController", kBaseConfigClass},
    {3001006, "FloorViewController", kBaseConfigClass},
    {3001007, "ZQCPBViewController", kBaseConfigClass},
    {3001009, "ZQCForumSquareViewController", kBaseConfigClass},
    {3001010, "ZQCFavoriteForumViewController", kBaseConfigClass},
    {3001013, "ZQCFavoriteForumViewController", kBaseConfigClass},
    {3001014, "ZQCFavoriteForumViewController", kBaseConfigClass},
    {3001015, "ZQCFavoriteForumViewController", kBaseConfigClass},
};

} // namespace

// The span views the static table itself, so it stays valid for the whole run and copies nothing.
std::span<const Command> commands() {
    return kScreenCommandRows;
}

// Scans the table from the top and returns a pointer into it, which the caller must not free.
// find(3000014) gives the ZQCSettingViewController row, while find(3000032) runs through to
// nullptr.
const Command* find(int64_t cmd) {
    for (const auto& command : kScreenCommandRows) {
        if (command.cmd == cmd)
            return &command;
    }
    return nullptr;
}

void registerUnbuiltScreens(MXPMessageManager& bus) {
    for (const auto& command : kScreenCommandRows) {
        // The handler keeps a reference to the row, not a copy. That holds because the table has
        // static storage and the loop variable is itself a reference; looping by value would leave
        // the reference dangling.
        auto task = std::make_shared<MXPCustomMessageTaskConfig>(
            command.cmd, [&command](const std::shared_ptr<MXPRequestMessage>&) -> std::shared_ptr<MXPResponsedMessage> {
                // A string_view need not end in a null character, so it is copied to a string for
                // %s. The cast makes the number fit %lld on platforms where int64_t is long.
                MXP_INFO("the screen %s is not built yet; nothing opens (command %lld)",
                         std::string(command.screen).c_str(), static_cast<long long>(command.cmd));
                // A null result means that this handler produces no response.
                return nullptr;
            });
        // Set before the task is handed over, so the bus registers it with its mode already
        // decided.
        task->isSynchronized = true;
        bus.registerTaskConfig(task);
    }
}

} // namespace ZQCScreenCommands
