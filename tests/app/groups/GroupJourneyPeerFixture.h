#pragma once

// A person's way through the groups against the peer, by touches: the
// sample account online with the store's handlers, a shown navigation stack
// and the steps of the journeys (taps on what takes them, typing, the forum
// list's rows and the peer's requests).
#include "../imtransport/IMGroupsPeerFixture.h"
#include "GroupScreenServices.h"

#include "app/chat/ZQCIMChatController.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/chat/ZQCIMGroupChatViewController.h"
#include "app/groups/ZQCGroupApplyViewController.h"
#include "app/groups/ZQCGroupDetailBottomButton.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCGroupIntroduceViewController.h"
#include "app/groups/ZQCGroupLocationSetViewController.h"
#include "app/groups/ZQCGroupNameSetViewController.h"
#include "app/groups/ZQCGroupTypeSelectViewController.h"
#include "app/groups/ZQCGroupUploadHeaderViewController.h"
#include "app/groups/ZQCIMForumGroupViewController.h"
#include "app/groups/ZQCIMGroupListCell.h"

#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCSocketConnectionService.h"
#include "app/items/ZQCIMEnterForumGroupListItem.h"
#include "app/items/ZQCIMGroupListItem.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/services/ZQCLocator.h"
#include "app/shell/ZQCStartup.h"
#include "app/support/IMStoreTestDB.h"
#include "app/support/TestLogin.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/mvc/MXPExtensionJSON.h"

#include "peer/im/ImGroups.h"
#include "peer/im/ImSamples.h"

#include "platform/net/Reachability.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace groupstest {

using peer::ImGroups;
using peer::ImSamples;
using zqtest::runUntil;

// The sample account (30001) online over a fresh account store whose
// handlers file what pulls carry, as the program's start-up installs them,
// its device located where the sample groups are.
class GroupJourneyPeerFixture : public imtest::GroupsPeerFixture {
protected:
    void SetUp() override {
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        GroupsPeerFixture::SetUp();
        resetGroupScreenServices();
        ui::Keyboard::resetForTesting();
        store_ = std::make_unique<zqtest::IMStoreTestDB>();
        ZQCMessageCenter::sharedInstance()->installHandlerFactory(
            &ZQCIMDBMessageHandlerFactory::handlerWithMessageType);
        ZQCStartup::installLongConnection();
        // The page opens the chat over the bus, as the program's start-up
        // registers it.
        ZQCIMChatController::registerTasks(*MXPMessageManager::sharedInstance());
        zqtest::showSkinnedNavigation(window_, navigation_);
        signIn(std::to_string(ImGroups::kOwnerUid));
        // Also in the account list the screens' login checks read.
        login_ = std::make_unique<zqtest::TestLogin>(std::to_string(ImGroups::kOwnerUid),
                                                     "ticket-" + std::to_string(ImGroups::kOwnerUid));
        goOnline();
    }
    void TearDown() override {
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        MXPMessageManager::sharedInstance()->resetForTesting();
        ui::Keyboard::resetForTesting();
        ZQCProgressHUD::resetForTesting();
        ZQCIMChatModelManager::sharedInstance()->resetForTesting();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        ZQCSocketConnectionService::sharedInstance()->resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        services::LocationManager::resetForTesting();
        login_.reset();
        GroupsPeerFixture::TearDown();
        store_.reset();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    }

    // A finger down and up in the middle of `view` (a tap that does not
    // rest: the peer fixtures run on the real clock), once the view takes
    // the touch there, as a person waits for what still moves.
    void tap(const ui::View& view) {
        window_->layoutIfNeeded();
        const auto frame = view.convertRectToView(view.bounds(), nullptr);
        const ui::Point middle{frame.midX(), frame.midY()};
        EXPECT_TRUE(runUntil([&] {
            for (auto hit = window_->hitTest(middle, nullptr); hit; hit = hit->superview()) {
                if (hit.get() == &view)
                    return true;
            }
            return false;
        })) << typeid(view).name()
            << " takes no touch";
        if (auto touch = touches_.touchDown(middle))
            touches_.touchUp(touch);
    }
    void tapBack() {
        auto screen = navigation_->topViewController();
        ASSERT_TRUE(screen && screen->navigationItem()->leftBarButtonItem());
        auto back = screen->navigationItem()->leftBarButtonItem()->customView();
        ASSERT_TRUE(back);
        tap(*back);
    }
    // Types into `input` after a tap on it.
    void typeInto(const ui::View& input, const std::string& text) {
        tap(input);
        ASSERT_TRUE(runUntil([] { return ui::Keyboard::shared().input() != nullptr; }));
        ASSERT_TRUE(ui::Keyboard::shared().type(text));
    }
    template <class Screen> std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation_->topViewController());
    }
    // The screen of `Screen` on top once pushes, pops and loading are over.
    template <class Screen> std::shared_ptr<Screen> settledTop() const {
        std::shared_ptr<Screen> screen;
        EXPECT_TRUE(runUntil([&] {
            screen = top<Screen>();
            return screen && !navigation_->isTransitioning() && !ZQCProgressHUD::isVisible();
        })) << typeid(*navigation_->topViewController()).name()
            << " " << ZQCProgressHUD::current().text;
        return screen;
    }
    // A tap on the forum list's row of `groupId`, then its page once its
    // detail arrived and it takes touches.
    std::shared_ptr<ZQCGroupDetailViewController> openFromList(ZQCIMForumGroupViewController& list,
                                                               const std::string& groupId) {
        auto& table = *list.groupListTable();
        std::optional<ui::IndexPath> found;
        EXPECT_TRUE(runUntil([&] {
            for (long row = 0; row < table.numberOfRows(0) && !found; ++row) {
                auto cell = std::dynamic_pointer_cast<ZQCIMGroupListCell>(list.cellForRow(table, {0, row}));
                if (cell && cell->groupListItem() && cell->groupListItem()->groupID == groupId)
                    found = ui::IndexPath{0, row};
            }
            return found.has_value();
        })) << groupId;
        return found ? openPageAtRow(table, *found) : nullptr;
    }
    // A tap on `row` of `table`, then the group page it opens once its detail
    // arrived and it takes touches.
    std::shared_ptr<ZQCGroupDetailViewController> openPageAtRow(ui::TableView& table, const ui::IndexPath& row) {
        table.scrollToRow(row, ui::TableViewScrollPosition::Middle, false);
        window_->layoutIfNeeded();
        auto shown = table.cellForRow(row);
        EXPECT_TRUE(shown);
        if (!shown)
            return nullptr;
        tap(*shown);
        std::shared_ptr<ZQCGroupDetailViewController> page;
        EXPECT_TRUE(runUntil([&] {
            page = top<ZQCGroupDetailViewController>();
            // The photo wall grows in first, the page taking no touches meanwhile.
            return page && page->groupDetailIDL() && page->view()->isUserInteractionEnabled() &&
                   !navigation_->isTransitioning() && !ZQCProgressHUD::isVisible();
        }));
        return page;
    }
    // On the page of the group whose owner accepts (a visitor's, offering
    // to join): an application sent from it and the acceptance on the peer's
    // clock filed as the group's conversation row, the page on top again.
    void applyAndBeAccepted(const std::shared_ptr<ZQCGroupDetailViewController>& visited) {
        const std::string joining = std::to_string(ImGroups::kAcceptingGroupId);
        ASSERT_TRUE(visited);
        EXPECT_EQ(visited->type(), ZQCGroupDetailViewController::kVisitor);
        EXPECT_EQ(buttonTitle(*visited->bottomButton()), "我要加入");
        tap(*visited->bottomButton());
        auto apply = settledTop<ZQCGroupApplyViewController>();
        ASSERT_TRUE(apply);
        typeInto(*apply->textView(), "我也爱拍胶片");
        tap(*apply->sendButton());
        ASSERT_TRUE(runUntil(
            [&] { return top<ZQCGroupDetailViewController>() == visited && !navigation_->isTransitioning(); }));
        const auto applied = sent(ZQCGroupApplyViewController::kApplyCommand);
        ASSERT_EQ(applied.size(), 1u);
        ASSERT_TRUE(applied[0]);
        EXPECT_EQ(textOf(applied[0]->get("groupId")), joining);
        EXPECT_EQ(applied[0]->lookup("userMsg").stringOr(), "我也爱拍胶片");
        // Until the owner accepts, the account is no member.
        EXPECT_TRUE(groupRow(joining, "gid").empty());

        // The owner accepts a few seconds later on the peer's clock: the join
        // event arrives and the store files the group's conversation row.
        im_->setNow(ImSamples::kClockStart + ImGroups::kAcceptSeconds);
        ASSERT_TRUE(runUntil([&] { return !groupRow(joining, "gid").empty(); }));
        EXPECT_NE(groupRow(joining, "last_content").find("你已加入本群"), std::string::npos);
        EXPECT_EQ(groupRow(joining, "gname"), "胶片爱好者");
        ASSERT_TRUE(runUntil([&] { return ZQCIMSettings::sharedInstance()->isActive(joining); }));
        const auto members = im_->groups().membersOf(ImGroups::kAcceptingGroupId);
        EXPECT_NE(std::find(members.begin(), members.end(), ImGroups::kOwnerUid), members.end());
    }
    // Types `text` into the chat of `group` and sends it with the return
    // key: the send (202001) names the group and the stored message is
    // marked delivered once the peer acknowledged it.
    void sendAndSeeDelivered(ZQCIMChatViewController& chat, const std::string& group, const std::string& text) {
        typeInto(*chat.textView(), text);
        ui::Keyboard::shared().pressReturn();
        ASSERT_TRUE(runUntil([&] { return !sent(202001).empty(); }));
        EXPECT_EQ(textOf(sent(202001).back()->get("groupId")), group);
        std::string state;
        ASSERT_TRUE(runUntil([&] {
            for (const auto& row : store_->rows("zq_groupmsg_" + group)) {
                if (ZQCDBStatement::textOf(*row, "content").value_or("").find(text) != std::string::npos)
                    state = ZQCDBStatement::textOf(*row, "msg_state").value_or("");
            }
            return state == "1";
        })) << "msg_state "
            << state;
    }
    // The "data" of every request of `cmd` the peer read, in order.
    std::vector<std::shared_ptr<base::Dictionary>> sent(uint32_t cmd) const { return imtest::requestsData(*im_, cmd); }
    static std::string textOf(const base::Value& value) {
        return value.isString() ? value.stringOr() : std::to_string(value.int64Value());
    }
    std::string groupRow(const std::string& groupId, const std::string& column) {
        return store_->text("zq_group_list", base::Dictionary::create({{"gid", groupId}}), column);
    }
    static std::string buttonTitle(const ui::Button& button) {
        return button.titleForState(ui::ControlState::Normal).value_or("");
    }

    std::unique_ptr<zqtest::IMStoreTestDB> store_;
    std::unique_ptr<zqtest::TestLogin> login_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    ui::TouchInjector touches_;
};

} // namespace groupstest
