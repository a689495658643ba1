// The group screens' commands over the long connection to the peer's IM
// service, which checks every right itself, with the store read back.
#include "app/groups/ZQCCreateGroupFlowParams.h"
#include "app/groups/ZQCGroupApplyAcceptModel.h"
#include "app/groups/ZQCGroupApplyManageCell.h"
#include "app/groups/ZQCGroupApplyManageViewController.h"
#include "app/groups/ZQCGroupUploadHeaderViewController.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/uifoundation/ZQCTableView.h"

#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/IMGroupsPeerFixture.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/support/IMStoreTestDB.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/im/ImService.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"

#include "../request/ModelTestSupport.h"
#include "support/MainLoopWait.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using zqtest::runUntil;

// Gathers the store's answers for a test to poll. The test passes it as the delegate of a query
// and looks at `results` between turns of the loop, so an answer may come at any later time.
class RowReader : public ZQCIMServiceDelegate {
public:
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>&) override {
        // Kept as a copy, so the value is still there once the callback has returned.
        results.push_back(result);
    }
    std::vector<base::Value> results;
};

// Runs the create and accept screens against the peer in a real navigation stack. `store_` is a
// member, so it exists before SetUp signs the account in and outlasts TearDown.
class GroupScreensPeerTest : public imtest::GroupsPeerFixture {
protected:
    void SetUp() override {
        GroupsPeerFixture::SetUp();
        ZQCProgressHUD::resetForTesting();
        // 30001 is the account that manages the sample group 810001, which the accept tests need.
        // It signs in before the connection goes online.
        signIn("30001");
        goOnline();
        window_ = ui::Window::create();
        // The stack starts with one plain controller, so a flow that returns to the first screen
        // leaves a count of 1.
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // The screens go first, while the base fixture's connection and state still stand; the
        // base is torn down last.
        navigation_.reset();
        window_.reset();
        ZQCProgressHUD::resetForTesting();
        GroupsPeerFixture::TearDown();
    }

    // Filters what the peer has read by command. Refused requests count too, so the result is the
    // number of attempts and not of groups made.
    std::vector<peer::ImService::Received> createRequests() const {
        std::vector<peer::ImService::Received> found;
        for (const auto& request : im_->received())
            if (request.cmd == ZQCGroupUploadHeaderViewController::kCreateCommand)
                found.push_back(request);
        return found;
    }

    // Opens the last step of the create flow. The screen shares `params` with the caller: a test
    // may change the fields after opening and the next tap sends the new ones. They are set before
    // the push, so the screen has them when it appears.
    std::shared_ptr<ZQCGroupUploadHeaderViewController> openStep(std::shared_ptr<ZQCCreateGroupFlowParams> params) {
        auto screen = ZQCGroupUploadHeaderViewController::create();
        screen->setParamDic(std::move(params));
        navigation_->pushViewController(screen, false);
        return screen;
    }

    zqtest::IMStoreTestDB store_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

// Follows one successful create from the tap to the request the peer read, the alert, the stored
// conversation row and the way back to the first screen.
TEST_F(GroupScreensPeerTest, DoneSendsOnlyTheRequestFieldsOnceAndStoresTheNewGroup) {
    auto params = ZQCCreateGroupFlowParams::create();
    // Set only so that its removal after the success can be seen below.
    params->imGroupPermItem = std::make_shared<ZQCIMGroupPermItem>();
    // Eleven fields go in, and ten may come out: `notARequestField` stands for anything the flow
    // keeps for itself and must not reach the server.
    auto& fields = *params->fields;
    for (const auto& [key, value] :
         std::initializer_list<std::pair<const char*, base::Value>>{{"name", "夜拍小分队"},
                                                                    {"intro", "周末一起去外滩拍夜景，欢迎带上三脚架。"},
                                                                    {"groupType", 2},
                                                                    {"flag", 1},
                                                                    {"page_from_dim", "mygp"},
                                                                    {"lat", "31.200000"},
                                                                    {"lng", "121.400000"},
                                                                    {"position", "徐汇区"},
                                                                    {"business", "徐家汇"},
                                                                    {"portrait", "pic7001"},
                                                                    {"notARequestField", "x"}})
        fields.set(key, value);
    auto screen = openStep(params);
    auto done = screen->rightItemButton();
    ASSERT_TRUE(done);
    // Two quick taps send one command.
    screen->navRightItemButtonClick(*done);
    // Comes before the loop runs again, so no answer to the first tap can have been handled yet.
    screen->navRightItemButtonClick(*done);
    // The alert appears only with the answer, so by then the creating flag must be down and the
    // permission item dropped from the shared params.
    ASSERT_TRUE(runUntil([&] { return screen->alert() != nullptr; }));
    EXPECT_FALSE(screen->isCreatingGroup());
    EXPECT_FALSE(params->imGroupPermItem);

    const auto sent = createRequests();
    ASSERT_EQ(sent.size(), 1u);
    auto request = zqtest::jsonDictionary(sent[0].json);
    ASSERT_TRUE(request) << sent[0].json;
    const base::Dictionary* data = request->lookup("data").dictionary().get();
    ASSERT_TRUE(data) << sent[0].json;
    std::set<std::string> keys;
    for (const auto& entry : *data)
        keys.insert(entry.first);
    // Comparing whole sets catches both a missing field and an extra one, whatever their order.
    EXPECT_EQ(keys, (std::set<std::string>{"name", "intro", "groupType", "flag", "page_from_dim", "lat", "lng",
                                           "position", "business", "portrait"}));
    EXPECT_EQ(data->lookup("name"), base::Value("夜拍小分队"));

    EXPECT_EQ(screen->alert()->title(), "创建成功");
    EXPECT_EQ(screen->alert()->buttonTitleAtIndex(0), "完成");
    EXPECT_EQ(screen->alert()->buttonTitleAtIndex(1), "分享");
    ASSERT_TRUE(screen->groupCreateIDL() && screen->groupCreateIDL()->group);
    // The id is the one the peer gave the new group. An empty one would make the row query below
    // meaningless, so the test stops here.
    const std::string groupId = screen->groupCreateIDL()->group->groupId.value_or("");
    ASSERT_FALSE(groupId.empty());

    // The conversation row of the new group, read back.
    auto reader = std::make_shared<RowReader>();
    std::shared_ptr<base::Dictionary> row;
    // Asks and checks in turns. A pass without an answer sends a query and returns false; a later
    // pass takes the newest answer. The row may reach the store after the alert, so an answer
    // without `gid` is not a failure yet.
    ASSERT_TRUE(runUntil([&] {
        if (reader->results.empty()) {
            ZQCIMService::sharedInstance()->getGroupInGroupList(base::Dictionary::create({{"gid", groupId}}), reader,
                                                                nullptr);
            return false;
        }
        auto answer = reader->results.back();
        // Emptied so that an answer without the row leads to a new query on the next pass instead
        // of being read again.
        reader->results.clear();
        row = answer.dictionary();
        return row && row->contains("gid");
    }));
    EXPECT_EQ(row->lookup("gname").stringOr(""), "夜拍小分队");
    // The type may come back as text or as a number; a value that is no text falls back to its
    // description, so both forms compare as "2".
    EXPECT_EQ(row->lookup("gtype").stringOr(row->lookup("gtype").description()), "2");

    // "完成" without a finish block goes back to the first screen.
    screen->alert()->tapButton(0);
    ASSERT_TRUE(runUntil([&] { return navigation_->viewControllers().size() == 1; }));
}

// A refusal has to leave the screen usable. The first try has no name and fails; the name is then
// added to the same params and the same button succeeds.
TEST_F(GroupScreensPeerTest, ARefusedCreateShowsItsFailureAndMayBeTriedAgain) {
    auto params = ZQCCreateGroupFlowParams::create();
    params->fields->set("groupType", 2);
    auto screen = openStep(params);
    screen->navRightItemButtonClick(*screen->rightItemButton());
    // Waits on the flag and not on the alert, because a refused create shows its text in the
    // progress indicator and no alert.
    ASSERT_TRUE(runUntil([&] { return !screen->isCreatingGroup(); }));
    EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(),
              ZQCGroupUploadHeaderViewController::kCreateFailedText);
    // With no alert here, the one awaited below can only belong to the second try.
    EXPECT_FALSE(screen->alert());
    params->fields->set("name", "夜拍小分队");
    screen->navRightItemButtonClick(*screen->rightItemButton());
    ASSERT_TRUE(runUntil([&] { return screen->alert() != nullptr; }));
    // Two requests show that the first failure came from the peer and was not decided on the
    // screen without sending.
    EXPECT_EQ(createRequests().size(), 2u);
}

// An application stored under notice 12300 from user 40300 to the sample
// group 810001, which 30001 manages.
void storeApplication(zqtest::IMStoreTestDB& store, const std::string& noticeId = "12300") {
    // The `content` column holds the event as JSON text. The user, group, join type and inviter in
    // it are what the accept request is later built from, and the names and `userMsg` are what the
    // cell shows.
    const std::string body = R"({"eventId":1,"eventParam":{"userId":"40300","userName":"小林","portrait":"p40300",)"
                             R"("groupId":"810001","groupName":"风光交流群","joinType":"0","inviteUserId":"30002"},)"
                             R"("userMsg":"我也喜欢拍风景"})";
    // A failed ASSERT leaves only this helper, not the test that called it; the test then stops at
    // its wait for the first row.
    ASSERT_TRUE(store.insert("zq_group_news", base::Dictionary::create({{"notice_id", noticeId},
                                                                        {"content", body},
                                                                        {"time", "1419300000"},
                                                                        {"msg_type", "1"},
                                                                        {"content_state", "0"},
                                                                        {"sys_gid", "9000"}})));
}

// Reads the first row of the screen's data source, not the database, so a test that wants the
// stored value must open a new screen. "(no row)" keeps a missing row apart from a row without a
// state, which gives "".
std::string storedState(const std::shared_ptr<ZQCGroupApplyManageViewController>& screen) {
    auto message = screen->applyDataSource()->messageAt({0, 0});
    return message ? message->state.value_or("") : "(no row)";
}

// Accepts through the cell, as a tap does, then checks the request, the row on the same screen and
// the row on a screen opened afterwards. The state goes from "0" to "2".
TEST_F(GroupScreensPeerTest, AcceptingSendsTheServersIdAndStaysAccepted) {
    // The model is shared by the whole process, so an accept left over from another test could
    // otherwise be taken as still running.
    ZQCGroupApplyAcceptModel::sharedInstance()->resetForTesting();
    storeApplication(store_);
    auto screen = ZQCGroupApplyManageViewController::create();
    navigation_->pushViewController(screen, false);
    // The rows are loaded from the store later than the push, and there is no cell to ask for
    // until they are there.
    ASSERT_TRUE(runUntil([&] { return screen->applyDataSource()->messageAt({0, 0}) != nullptr; }));
    EXPECT_EQ(storedState(screen), "0");
    auto cell = std::dynamic_pointer_cast<ZQCGroupApplyManageCell>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->groupLabel()->text(), "申请加入：风光交流群");
    EXPECT_EQ(cell->contentLabel()->text(), "理由：我也喜欢拍风景");
    // Two quick taps send one command.
    cell->confirm();
    cell->confirm();
    // The model knows the accept by the stored notice id, "12300", and not by the shorter id that
    // is sent.
    ASSERT_TRUE(runUntil([&] { return !ZQCGroupApplyAcceptModel::sharedInstance()->isAccepting("12300"); }));
    std::vector<peer::ImService::Received> accepts;
    for (const auto& request : im_->received())
        if (request.cmd == ZQCGroupApplyAcceptModel::kAcceptCommand)
            accepts.push_back(request);
    ASSERT_EQ(accepts.size(), 1u);
    auto request = zqtest::jsonDictionary(accepts[0].json);
    ASSERT_TRUE(request) << accepts[0].json;
    const auto data = request->lookup("data").dictionary();
    ASSERT_TRUE(data) << accepts[0].json;
    std::set<std::string> keys;
    for (const auto& entry : *data)
        keys.insert(entry.first);
    EXPECT_EQ(keys, (std::set<std::string>{"inviteUserId", "joinType", "groupId", "userIds", "sysMsgId", "sysGroupId",
                                           "decision"}));
    // The server's id is the stored notice id without its last two digits: 12300 is sent as 123.
    EXPECT_EQ(data->lookup("sysMsgId").description(), "123");
    EXPECT_EQ(data->lookup("decision").description(), "1");
    EXPECT_EQ(data->lookup("userIds").description(), "40300");

    // The row shows it at once, and the store keeps it.
    EXPECT_EQ(storedState(screen), "2");
    // Asked for again, since the table may have put another cell in place of the first one when
    // the state changed.
    cell = std::dynamic_pointer_cast<ZQCGroupApplyManageCell>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->confirmButton()->isEnabled());
    navigation_->popViewController(false);
    screen.reset();
    // A new screen loads its rows from the store, so the "2" read from it cannot be something the
    // first screen kept in memory.
    auto again = ZQCGroupApplyManageViewController::create();
    navigation_->pushViewController(again, false);
    ASSERT_TRUE(runUntil([&] { return again->applyDataSource()->messageAt({0, 0}) != nullptr; }));
    EXPECT_EQ(storedState(again), "2");
}

// The accept belongs to the shared model and not to the screen, so closing the page must not lose
// the result.
TEST_F(GroupScreensPeerTest, AnAcceptAnsweredAfterTheScreenWentIsStillStored) {
    ZQCGroupApplyAcceptModel::sharedInstance()->resetForTesting();
    storeApplication(store_, "45600");
    auto screen = ZQCGroupApplyManageViewController::create();
    navigation_->pushViewController(screen, false);
    ASSERT_TRUE(runUntil([&] { return screen->applyDataSource()->messageAt({0, 0}) != nullptr; }));
    // Called on the model directly, with no cell involved; a true result means the accept was
    // started.
    ASSERT_TRUE(ZQCGroupApplyAcceptModel::sharedInstance()->accept(screen->applyDataSource()->messageAt({0, 0})));
    // The screen and its cells go before the answer comes.
    navigation_->popViewController(false);
    // The pop gives up the stack's hold on the screen and this the test's own, both before the
    // loop runs and an answer can be handled.
    screen.reset();
    ASSERT_TRUE(runUntil([&] { return !ZQCGroupApplyAcceptModel::sharedInstance()->isAccepting("45600"); }));
    auto again = ZQCGroupApplyManageViewController::create();
    navigation_->pushViewController(again, false);
    ASSERT_TRUE(runUntil([&] { return again->applyDataSource()->messageAt({0, 0}) != nullptr; }));
    EXPECT_EQ(storedState(again), "2");
}

} // namespace
