/*
 * Walks the create-group wizard by taps and typed text and takes a picture at each stop.
 * Permissions decide where the walk begins, and the location step is fed a scripted fix and a
 * hand-made place answer in place of a server's. Before a screen's controls are used, the test
 * asserts that this screen is on top, since top() gives null for another type. A second test opens
 * the place editor in edit mode without the wizard before it.
 */
#include "app/groups/CreateGroupTestSupport.h"
#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCGroupIntroduceViewController.h"
#include "app/groups/ZQCGroupLocationIntroViewController.h"
#include "app/groups/ZQCGroupLocationSetViewController.h"
#include "app/groups/ZQCGroupNameSetViewController.h"
#include "app/groups/ZQCGroupPlaceEditViewController.h"
#include "app/groups/ZQCGroupTypeSelectViewController.h"
#include "app/groups/ZQCGroupUploadHeaderViewController.h"

#include "app/items/ZQCQueryGroupPlaceItem.h"
#include "app/request/ZQCMessageData.h"
#include "app/services/ZQCLBSService.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"

#include <gtest/gtest.h>

namespace {

// Each step of the create-group wizard with real fonts, in
// build/<preset>/snapshots/create-group, for people to look at.
class CreateGroupSnapshotTest : public zqtest::SnapshotTest<zqtest::CreateGroupTest> {
protected:
    // The bar is skinned before a screen is pushed, so the first picture already shows it.
    CreateGroupSnapshotTest() : SnapshotTest("create-group") {
        ZQCNavigationBarSkin::applyTo(*navigation_->navigationBar());
    }

    // Hands the service a finished reply as if the place query had been answered. The command
    // number in messageType says which query the reply belongs to, and the pause afterwards lets
    // the screen take it in.
    void answerPlace(ZQCLBSService& service) {
        auto item = std::make_shared<ZQCQueryGroupPlaceItem>();
        item->position = "徐汇区";
        item->business = base::Array::create({"徐家汇", "淮海路", "漕河泾"});
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = static_cast<int32_t>(ZQCLBSService::kQueryPlaceCommand);
        message->rspItem = item;
        service.handleMessage(message);
        settle();
    }
};

TEST_F(CreateGroupSnapshotTest, EveryStep) {
    // An owner who may create a normal group is first asked for the type. The member further down
    // has the same right without being owner, and the flow opens at the location introduction.
    auto permissions = perm(true, true, false, false);
    permissions->createOfficalGroupTip = "本吧已有官方群，不能再创建";
    ZQCCreateGroupFlowController::startCreatingGroup(start("77", permissions), navigation_);
    settle();
    auto typeSelect = top<ZQCGroupTypeSelectViewController>();
    ASSERT_TRUE(typeSelect);
    shoot("step0-type-select");

    // Back to the root first, so the second start does not stack its screens on the first.
    navigation_->popToRootViewController(false);
    settle();
    auto member = perm(false, true, false, false);
    member->canCreateNormalNum = base::Number(2);
    ZQCCreateGroupFlowController::startCreatingGroup(start("77", member), navigation_);
    settle();
    auto intro = top<ZQCGroupLocationIntroViewController>();
    ASSERT_TRUE(intro);
    shoot("step1-location-intro");

    tapView(*intro->createButton());
    auto location = top<ZQCGroupLocationSetViewController>();
    ASSERT_TRUE(location);
    // The numbers in the picture names are not the order of the walk: step5 comes straight after
    // step1 here.
    shoot("step5-location-locating");
    // A fix alone is not enough for a place. The screen is pictured as failed until answerPlace
    // supplies the district and its business areas.
    services::LocationManager::simulateFix(31.2, 121.4, 10);
    settle();
    shoot("step5-location-failed");
    answerPlace(*location->lbsService());
    shoot("step5-location-found");

    tapView(*location->btnEditPlace());
    ASSERT_TRUE(top<ZQCGroupPlaceEditViewController>());
    shoot("place-editor-create");
    // Called directly and not through tapView, so it needs its own settle().
    top<ZQCGroupPlaceEditViewController>()->onBackButtonPressed();
    settle();

    tapRightButton();
    auto name = top<ZQCGroupNameSetViewController>();
    ASSERT_TRUE(name);
    shoot("step2-name-empty");
    // The shared keyboard is not told which view to type into, so the field has to be tapped
    // first.
    tapView(*name->nameTextField());
    ui::Keyboard::shared().type("外滩摄影小分队");
    settle();
    shoot("step2-name-typed");

    tapRightButton();
    auto introduce = top<ZQCGroupIntroduceViewController>();
    ASSERT_TRUE(introduce);
    shoot("step3-introduce-empty");
    tapView(*introduce->introTextView());
    std::string text;
    // 26 times 11 characters make 286, a text long enough to picture with its counter.
    for (int i = 0; i < 26; ++i)
        text += "周末一起去外滩拍夜景。";
    ui::Keyboard::shared().type(text);
    settle();
    shoot("step3-introduce-counter");

    tapRightButton();
    ASSERT_TRUE(top<ZQCGroupUploadHeaderViewController>());
    shoot("step4-upload-header");
}

TEST_F(CreateGroupSnapshotTest, PlaceEditorEditMode) {
    auto item = std::make_shared<ZQCQueryGroupPlaceItem>();
    item->position = "徐汇区";
    item->business = base::Array::create({"徐家汇", "淮海路"});
    // The selected name is one of the item's own business areas, so the editor opens on an
    // existing choice.
    auto editor =
        ZQCGroupPlaceEditViewController::create(item, "徐家汇", true, {}, ZQCGroupPlaceEditViewController::kModeEdit);
    navigation_->pushViewController(editor, false);
    settle();
    shoot("place-editor-edit");
}

} // namespace
