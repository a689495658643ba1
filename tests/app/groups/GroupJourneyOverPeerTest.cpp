// A person's way through the groups against the peer, by touches: from the
// sample forum's groups to a group they only visit, an application its
// owner accepts on the peer's clock (the join event filed by the store's
// own handler), the group chat with a text acknowledged, then a group of
// their own made through the create flow, whose page opens as its owner's.
#include "GroupJourneyPeerFixture.h"

#include <gtest/gtest.h>

namespace groupjourneytest {

using peer::ImGroups;
using peer::ImSamples;
using zqtest::runUntil;

class GroupJourneyOverPeerTest : public groupstest::GroupJourneyPeerFixture {};

TEST_F(GroupJourneyOverPeerTest, AVisitorJoinsChatsAndCreatesAGroupOfTheirOwn) {
    const std::string joining = std::to_string(ImGroups::kAcceptingGroupId);
    auto item = std::make_shared<ZQCIMEnterForumGroupListItem>();
    item->forumID = std::to_string(ImGroups::kForumId);
    ZQCIMForumGroupViewController::pushFourmGroupViewWithNavigationController(navigation_, item);
    auto list = settledTop<ZQCIMForumGroupViewController>();
    ASSERT_TRUE(list);

    // A group the account only visits: an application the owner accepts.
    auto visited = openFromList(*list, joining);
    ASSERT_NO_FATAL_FAILURE(applyAndBeAccepted(visited));

    // Back to the list and in again: the new page shows a member's.
    tapBack();
    ASSERT_TRUE(runUntil([&] { return top<ZQCIMForumGroupViewController>() == list && !navigation_->isTransitioning(); }));
    visited.reset();
    auto member = openFromList(*list, joining);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->type(), ZQCGroupDetailViewController::kMember);
    EXPECT_EQ(buttonTitle(*member->bottomButton()), "进入聊天");

    // The chat button opens the group's chat; a text goes out and its
    // acknowledgement is stored.
    tap(*member->bottomButton());
    auto chat = settledTop<ZQCIMGroupChatViewController>();
    ASSERT_TRUE(chat);
    ASSERT_TRUE(chat->isSameAsChatObj(joining, 1));
    ASSERT_NO_FATAL_FAILURE(sendAndSeeDelivered(*chat, joining, "大家好，我是新来的"));
    chat.reset();
    tapBack();
    ASSERT_TRUE(runUntil([&] { return top<ZQCGroupDetailViewController>() == member && !navigation_->isTransitioning(); }));
    tapBack();
    ASSERT_TRUE(runUntil([&] { return top<ZQCIMForumGroupViewController>() == list && !navigation_->isTransitioning(); }));
    member.reset();

    // A group of their own: the add button starts the create flow; the
    // forum's owner picks the kind, the located place, a name and an
    // introduction, and "完成" creates it.
    services::LocationManager::simulateFix(39.99, 116.47, 10);
    auto add = list->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(add && add->customView());
    tap(*add->customView());
    auto kind = settledTop<ZQCGroupTypeSelectViewController>();
    ASSERT_TRUE(kind);
    tap(*kind->forumGroupButton());
    auto place = settledTop<ZQCGroupLocationSetViewController>();
    ASSERT_TRUE(place);
    ASSERT_TRUE(runUntil([&] { return place->rightItemButton() && place->rightItemButton()->isSelected(); }));
    tap(*place->rightItemButton());
    auto name = settledTop<ZQCGroupNameSetViewController>();
    ASSERT_TRUE(name);
    typeInto(*name->nameTextField(), "周末扫街团");
    EXPECT_TRUE(name->rightItemButton()->isSelected());
    tap(*name->rightItemButton());
    auto intro = settledTop<ZQCGroupIntroduceViewController>();
    ASSERT_TRUE(intro);
    typeInto(*intro->introTextView(), "每周六下午一起去胡同里扫街，欢迎带上相机来");
    EXPECT_TRUE(intro->rightItemButton()->isSelected());
    tap(*intro->rightItemButton());
    auto header = settledTop<ZQCGroupUploadHeaderViewController>();
    ASSERT_TRUE(header);
    tap(*header->rightItemButton());
    ASSERT_TRUE(runUntil([&] { return header->alert() != nullptr; })) << ZQCProgressHUD::current().text;
    ASSERT_TRUE(header->groupCreateIDL() && header->groupCreateIDL()->group);
    const std::string created = header->groupCreateIDL()->group->groupId.value_or("");
    ASSERT_FALSE(created.empty());
    const auto creates = sent(ZQCGroupUploadHeaderViewController::kCreateCommand);
    ASSERT_EQ(creates.size(), 1u);
    ASSERT_TRUE(creates[0]);
    EXPECT_EQ(creates[0]->lookup("name").stringOr(), "周末扫街团");
    EXPECT_EQ(textOf(creates[0]->get("forumId")), std::to_string(ImGroups::kForumId));
    EXPECT_EQ(textOf(creates[0]->get("groupType")), "3");
    // The new group's conversation row is stored.
    ASSERT_TRUE(runUntil([&] { return !groupRow(created, "gid").empty(); }));
    EXPECT_EQ(groupRow(created, "gname"), "周末扫街团");

    // "完成" goes back to the forum's groups, which list the new one; its
    // page opens as its owner's.
    header->alert()->tapButton(0);
    header.reset();
    ASSERT_TRUE(runUntil([&] { return top<ZQCIMForumGroupViewController>() == list && !navigation_->isTransitioning(); }));
    auto own = openFromList(*list, created);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->type(), ZQCGroupDetailViewController::kManager);
    EXPECT_TRUE(own->isManager());
    EXPECT_EQ(buttonTitle(*own->bottomButton()), "进入聊天");
    EXPECT_TRUE(own->navigationItem()->rightBarButtonItem());
}

} // namespace groupjourneytest
