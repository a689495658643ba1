// A person chats with the sample users of a forum group they joined, by
// touches against the peer: from the forum page's groups tab to the page of
// the group whose owner accepts, an application accepted on the peer's clock, then the
// members' greeting and lines arriving in the group's chat as rows (before
// and while it is open), a text of their own acknowledged and stored as
// delivered, a member's answer shown, and the whole talk back in order when
// they leave the chat and come in again. The chat as it then shows is
// written as a picture (build/<preset>/snapshots/chat).
#include "GroupJourneyPeerFixture.h"

#include "app/forum/ZQCBaOrgTabButton.h"
#include "app/forum/ZQCBaOrgTabMenuView.h"
#include "app/forum/ZQCBaOrgViewController.h"
#include "app/groups/ZQCForumGroupListDataSource.h"
#include "app/groups/ZQCIMForumGroupModel.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"

#include "platform/ui/TextEngineScope.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/PangoTextEngine.h"

#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace groupchatwithsampleusers {

using peer::ImGroups;
using peer::ImSamples;
using zqtest::runUntil;

class GroupChatWithSampleUsersOverPeerTest : public groupstest::GroupJourneyPeerFixture {
protected:
    void SetUp() override {
        GroupJourneyPeerFixture::SetUp();
        // The sample forum's page, whose groups tab lists the forum's
        // groups; the members' picture comes from the peer's picture host.
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server_);
        ImSamples::addPictures(*pictures_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        forumSamples_ = peer::SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
        ZQCBaOrgViewController::registerTasks(*MXPMessageManager::sharedInstance());
        ZQCGroupDetailViewController::registerTasks(*MXPMessageManager::sharedInstance());
    }
    void TearDown() override {
        chat_.reset();
        page_.reset();
        forum_.reset();
        GroupJourneyPeerFixture::TearDown();
    }

    // The messages the open chat holds, oldest first, as "type/sender".
    static std::vector<std::shared_ptr<ZQCIMMsgItem>> shown() {
        std::vector<std::shared_ptr<ZQCIMMsgItem>> items;
        if (auto list = ZQCIMChatModelManager::sharedInstance()->messageDataSource())
            items.assign(list->begin(), list->end());
        return items;
    }
    static std::vector<std::string> kindsOf(const std::vector<std::shared_ptr<ZQCIMMsgItem>>& items) {
        std::vector<std::string> kinds;
        for (const auto& item : items)
            kinds.push_back(item->msgType.value_or("") + "/" + item->userId.value_or(""));
        return kinds;
    }
    static std::vector<std::string> idsOf(const std::vector<std::shared_ptr<ZQCIMMsgItem>>& items) {
        std::vector<std::string> ids;
        for (const auto& item : items)
            ids.push_back(item->msgId.value_or(""));
        return ids;
    }
    // Every message once, oldest first by its server id, a row for each.
    void expectRowsInOrderOnce() const {
        const auto items = shown();
        EXPECT_EQ(chat_->tableView()->numberOfRows(0), static_cast<long>(items.size()));
        std::set<std::string> seen;
        long long previous = 0;
        for (const auto& item : items) {
            const std::string id = item->msgId.value_or("");
            EXPECT_TRUE(seen.insert(id).second) << "twice: " << id;
            const long long server = std::stoll(id.empty() ? "0" : id);
            EXPECT_LT(previous, server) << id;
            previous = server;
        }
    }
    // The members' lines among the chat's messages (system events left out).
    static std::vector<std::shared_ptr<ZQCIMMsgItem>> lines() {
        std::vector<std::shared_ptr<ZQCIMMsgItem>> found;
        for (const auto& item : shown()) {
            if (item->msgType.value_or("") != "11")
                found.push_back(item);
        }
        return found;
    }
    // The chat of the joined group from its page's "进入聊天".
    void enterChat() {
        ASSERT_TRUE(page_);
        ASSERT_EQ(buttonTitle(*page_->bottomButton()), "进入聊天");
        tap(*page_->bottomButton());
        chat_ = settledTop<ZQCIMGroupChatViewController>();
        ASSERT_TRUE(chat_);
        ASSERT_TRUE(chat_->isSameAsChatObj(group_, 1));
        window_->layoutIfNeeded();
    }
    void leaveChat() {
        chat_.reset();
        tapBack();
        ASSERT_TRUE(
            runUntil([&] { return top<ZQCGroupDetailViewController>() == page_ && !navigation_->isTransitioning(); }));
    }
    // The sample forum's page, its threads loaded, then its groups tab by a
    // tap on the tab menu in its header, the forum's groups listed.
    void openForumGroupsTab() {
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, peer::SampleForum::kForumName, std::nullopt,
                                                        false);
        forum_ = settledTop<ZQCBaOrgViewController>();
        ASSERT_TRUE(forum_);
        ASSERT_TRUE(runUntil([&] {
            const auto& model = *forum_->frsModel();
            return model.frsList() && model.frsList()->count() > 0 && !model.isProcessData();
        }));
        const auto buttons = forum_->tabMenu()->tabButtons();
        ASSERT_GT(buttons.size(), 3u);
        tap(*buttons[3]);
        ASSERT_TRUE(runUntil([&] { return forum_->currentTab() == ZQCBaOrgViewController::kGroupsTab; }));
        ASSERT_TRUE(runUntil([&] {
            return forum_->forumGroupModel() && !forum_->forumGroupModel()->isLoading() && joinableRow().has_value();
        }));
    }
    // The groups tab's row of the joinable group.
    std::optional<ui::IndexPath> joinableRow() const {
        auto& table = *forum_->tableView();
        auto& rows = *forum_->groupListDataSource();
        for (long row = 0; forum_->dataSource() == forum_->groupListDataSource() && row < table.numberOfRows(0);
             ++row) {
            auto item = std::dynamic_pointer_cast<ZQCIMGroupListItem>(rows.objectForRowAtIndexPath(table, {0, row}));
            if (item && item->groupID == group_)
                return ui::IndexPath{0, row};
        }
        return std::nullopt;
    }
    std::shared_ptr<ZQCGroupDetailViewController> openFromForumPage() {
        auto row = joinableRow();
        EXPECT_TRUE(row);
        return row ? openPageAtRow(*forum_->tableView(), *row) : nullptr;
    }
    void backToForumPage() {
        tapBack();
        ASSERT_TRUE(
            runUntil([&] { return top<ZQCBaOrgViewController>() == forum_ && !navigation_->isTransitioning(); }));
    }

    size_t storedLines() {
        size_t count = 0;
        for (const auto& row : store_->rows("zq_groupmsg_" + group_))
            count += ZQCDBStatement::textOf(*row, "msg_type").value_or("") == "11" ? 0 : 1;
        return count;
    }

    const std::string group_ = std::to_string(ImGroups::kAcceptingGroupId);
    const int64_t accepted_ = ImSamples::kClockStart + ImGroups::kAcceptSeconds;
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<peer::SampleForum> forumSamples_;
    std::shared_ptr<ZQCBaOrgViewController> forum_;
    std::shared_ptr<ZQCGroupDetailViewController> page_;
    std::shared_ptr<ZQCIMGroupChatViewController> chat_;
};

TEST_F(GroupChatWithSampleUsersOverPeerTest, AJoinedGroupsMembersGreetAndAnswerAndTheTalkComesBackInOrder) {
    // From the forum page's groups tab to the group's page, a visitor's:
    // an application the owner accepts, then back to the forum page.
    ASSERT_NO_FATAL_FAILURE(openForumGroupsTab());
    page_ = openFromForumPage();
    ASSERT_NO_FATAL_FAILURE(applyAndBeAccepted(page_));
    page_.reset();
    ASSERT_NO_FATAL_FAILURE(backToForumPage());

    // The owner's greeting and a member's line come while the chat is
    // closed: pushed, pulled and stored.
    im_->setNow(accepted_ + 2 * ImSamples::kTalkGapSeconds);
    ASSERT_TRUE(runUntil([&] { return storedLines() == 2; })) << storedLines();
    page_ = openFromForumPage();
    ASSERT_TRUE(page_);
    EXPECT_EQ(page_->type(), ZQCGroupDetailViewController::kMember);
    ASSERT_NO_FATAL_FAILURE(enterChat());
    ASSERT_TRUE(runUntil([&] { return lines().size() == 2; })) << lines().size();
    const std::string newcomer = im_->groups().memberName(ImGroups::kAcceptingGroupId, ImGroups::kOwnerUid);
    EXPECT_NE(lines()[0]->content.value_or("").find("欢迎" + newcomer + "加入胶片爱好者"), std::string::npos)
        << lines()[0]->content.value_or("");

    // The owner's picture and a second member's line arrive while it is
    // open, as rows at the end.
    im_->setNow(accepted_ + ImSamples::kTalkGapSeconds * static_cast<int64_t>(ImSamples::kWelcomeLines));
    ASSERT_TRUE(runUntil([&] {
        return lines().size() == ImSamples::kWelcomeLines &&
               chat_->tableView()->numberOfRows(0) == static_cast<long>(shown().size());
    })) << lines().size();
    const std::string owner = std::to_string(ImGroups::kAcceptingOwnerUid);
    const std::string member = std::to_string(ImSamples::kTalkingMemberUid);
    const std::string second = std::to_string(ImSamples::kSecondTalkingMemberUid);
    EXPECT_EQ(kindsOf(lines()), (std::vector<std::string>{"1/" + owner, "1/" + member, "2/" + owner, "1/" + second}));
    expectRowsInOrderOnce();

    // A text of the account's own: acknowledged and stored as delivered.
    ASSERT_NO_FATAL_FAILURE(sendAndSeeDelivered(*chat_, group_, "谢谢大家，周六见"));
    EXPECT_EQ(im_->conversations().lastMsgId(ImGroups::kAcceptingGroupId, std::to_string(ImGroups::kOwnerUid)),
              ImSamples::kFirstMsgId + static_cast<int64_t>(ImSamples::kWelcomeLines));

    // The owner answers a few seconds later; the answer shows as the last row.
    im_->setNow(accepted_ + 60);
    ASSERT_TRUE(runUntil([&] { return lines().size() == ImSamples::kWelcomeLines + 2; })) << lines().size();
    ASSERT_TRUE(runUntil([&] { return chat_->tableView()->numberOfRows(0) == static_cast<long>(shown().size()); }));
    const auto talk = lines();
    EXPECT_EQ(talk[ImSamples::kWelcomeLines]->style, 1);
    EXPECT_EQ(talk.back()->userId.value_or(""), owner);
    EXPECT_EQ(talk.back()->style, 0);
    EXPECT_NE(talk.back()->content.value_or("").find("收到"), std::string::npos);
    expectRowsInOrderOnce();
    const auto before = idsOf(shown());

    // Shown to a person: the members' lines, the picture and the account's
    // text, once the portraits and the picture have come, the keyboard put
    // away by a tap on the table beside the rows.
    const auto tableFrame = chat_->tableView()->convertRectToView(chat_->tableView()->bounds(), nullptr);
    if (auto touch = touches_.touchDown({tableFrame.maxX() - 20, tableFrame.y() + 20}))
        touches_.touchUp(touch);
    ASSERT_TRUE(runUntil([] { return !ui::Keyboard::shared().isVisible(); }));
    chat_->tableView()->scrollToRow(ui::IndexPath(0, chat_->tableView()->numberOfRows(0) - 1),
                                    ui::TableViewScrollPosition::Bottom, false);
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(1500));
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("chat", "chat-forum-group-joined");

    // Out of the chat and in again: the same talk, in order, once each.
    ASSERT_NO_FATAL_FAILURE(leaveChat());
    ASSERT_NO_FATAL_FAILURE(enterChat());
    ASSERT_TRUE(runUntil([&] { return shown().size() == before.size(); })) << shown().size();
    EXPECT_EQ(idsOf(shown()), before);
    expectRowsInOrderOnce();
}

} // namespace groupchatwithsampleusers
