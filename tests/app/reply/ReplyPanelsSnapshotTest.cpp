/*
 * Renders the composer's tool, media, member and tail panels, the tail editor and list, and the
 * place picker, and saves the pictures for viewing. Tails and places come from the in-process
 * peer, so those tests show a screen, wait until its data has arrived and only then draw it.
 * Location, media and feature switches are process-wide singletons, which is why they are reset
 * around the tests. The clock for animations is virtual and moved on by hand.
 */
#include "EmoticonTestSupport.h"
#include "TailScreensFixture.h"

#include "app/composer/ZQCInputPanel.h"

#include "app/items/ZQCTailItem.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/reply/ZQCEditTailView.h"
#include "app/reply/ZQCLocationTableViewController.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/reply/ZQCRichMediaPanel.h"
#include "app/reply/ZQCTailListViewController.h"
#include "app/services/ZQCLocationModel.h"
#include "app/services/ZQCLocator.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "mxp/ui/controls/MXPSearchBar.h"

#include "peer/MediaUploads.h"

#include "platform/base/FileManager.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/TextView.h"

#include "support/VirtualTime.h"

#include <filesystem>

namespace {

// Pictures of the composer's panels and tail screens with real fonts, over
// the peer's sample tails and places, written beside the test programs
// (build/<preset>/snapshots/reply) for people to look at.
class ReplyPanelsSnapshotTest : public zqtest::TailScreensFixture {
protected:
    void SetUp() override {
        TailScreensFixture::SetUp();
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        // These services keep their state between tests; a position or search result left over
        // from another test would change the pictures.
        services::LocationManager::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        ZQCRichMediaManager::resetForTesting();
        // Goes up two levels from the running program, so the output folder does not depend on the
        // working directory.
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "reply";
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
        // The root page is blank; tests push the screen to be drawn on top of it and read it back
        // as the top page.
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
    }

    void TearDown() override {
        // The pages are released before the services they use are reset.
        navigation_.reset();
        ZQCRichMediaManager::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        services::LocationManager::resetForTesting();
        // Two tests turn this switch on and leave it on, so it is turned off here for whatever
        // runs next.
        ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingWrite(false);
        TailScreensFixture::TearDown();
    }

    void shoot(ui::View& view, const std::string& name) {
        // Time moves on first, then the layout is brought up to date, so the drawing shows the
        // state after any animation and not a step of it.
        time_.advance(0.5);
        view.layoutIfNeeded();
        auto picture = ui::Renderer::snapshot(view, 1);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
    }

    std::shared_ptr<ZQCTailPanel> loadedPanel() {
        auto panel = ZQCTailPanel::create({0, 0, 768, ZQCTailPanel::kPanelHeight});
        window_->addSubview(panel);
        panel->showTailView();
        // Showing the tails starts a request, and tailIDL stays null until the answer is in.
        // EXPECT is used because ASSERT cannot be used in a function that returns a value; after a
        // timeout the panel is returned without its tails.
        EXPECT_TRUE(runUntil([&] { return panel->tailIDL() != nullptr; }));
        return panel;
    }

    zqtest::VirtualTime time_;
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::shared_ptr<peer::MediaUploads> media_;
    std::filesystem::path folder_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(ReplyPanelsSnapshotTest, TailPanelForMembersAndOthers) {
    auto panel = loadedPanel();
    shoot(*panel, "tail-panel-member");
    // The same panel is shown again after the membership ends, so the second picture checks that
    // it redraws itself for the new status.
    setMember(false);
    panel->showTailView();
    shoot(*panel, "tail-panel-former-member");
}

TEST_F(ReplyPanelsSnapshotTest, TailEditorWithTheColourPicker) {
    auto panel = loadedPanel();
    auto editor = ZQCEditTailView::create();
    editor->setTailIDL(panel->tailIDL());
    editor->setNeedUpdate(true);
    // The editor gets the tail list and one item before its text, font and colour are set up from
    // them. Index 1 is the second tail, so the sample data must hold at least two.
    editor->setTailItem(panel->tailIDL()->tails()[1]);
    editor->setupTailText();
    editor->setupTailFontAndTextColor();
    window_->addSubview(editor);
    shoot(*window_, "tail-editor");
    // The colour picker appears over the open editor, so the whole window is drawn and not just
    // the editor.
    editor->selectedColorPanel();
    shoot(*window_, "tail-editor-colours");
    EXPECT_TRUE(editor->colorPanel());
}

TEST_F(ReplyPanelsSnapshotTest, TailListPage) {
    ZQCTailListViewController::pushTailListViewController(nullptr, true, navigation_);
    // Lets the push finish, so that the new page is on top and in its final place.
    time_.advance(1);
    auto page = std::dynamic_pointer_cast<ZQCTailListViewController>(navigation_->topViewController());
    ASSERT_TRUE(page);
    // The page loads its tails after it appears; drawing earlier would show an empty list.
    ASSERT_TRUE(runUntil([&] { return page->tailIDL() != nullptr; }));
    shoot(*window_, "tail-list-page");
}

TEST_F(ReplyPanelsSnapshotTest, PlacePickerNearbyAndSearched) {
    ZQCLocationTableViewController::pushLocationViewController(
        navigation_, [](bool, const std::shared_ptr<ZQCLocationItem>&) {}, {});
    time_.advance(1);
    auto picker = std::dynamic_pointer_cast<ZQCLocationTableViewController>(navigation_->topViewController());
    ASSERT_TRUE(picker);
    // The position is supplied after the picker is open, so the picker goes through its normal
    // path of waiting for a fix and then asking for nearby places.
    services::LocationManager::simulateFix(30.25, 120.16, 10);
    // Waits for more than one entry, so a list that holds a single row does not end the wait too
    // early.
    ASSERT_TRUE(runUntil([&] { return ZQCRichMediaManager::sharedInstance()->positionInfoArray().size() > 1; }));
    shoot(*window_, "place-picker-nearby");
    // Follows the order of a person's search: start editing, enter the text, press search. The
    // wait below then ends when the model is no longer loading.
    picker->didBeginEditing(*picker->searchBar());
    picker->searchBar()->setText("湖");
    picker->searchButtonClicked(*picker->searchBar());
    ASSERT_TRUE(runUntil([&] { return !picker->locationModel()->isLoading(); }));
    shoot(*window_, "place-picker-search");
}

TEST_F(ReplyPanelsSnapshotTest, RichMediaAndMemberPanels) {
    // Switched on before the panel is created, so that the panel is built with the feature
    // available.
    ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingWrite(true);
    auto media = ZQCRichMediaPanel::create({0, 0, 768, 216});
    // The marks are made visible by hand, so the picture shows them without recordings or attached
    // pictures.
    media->dotImageForAudio()->setHidden(false);
    media->roravaPhotoCountIconView()->setHidden(false);
    shoot(*media, "rich-media-panel");
    auto member = ZQCMemberPanel::create({0, 0, 768, ZQCMemberPanel::kPanelHeight});
    member->dotImageForTail()->setHidden(false);
    shoot(*member, "member-panel");
}

TEST_F(ReplyPanelsSnapshotTest, ToolPanelInBothForms) {
    // A phone, where the video entry is offered, with the hug-picture switch on.
    zqtest::useDevice(zqtest::phoneProfile("iPhone7,2", {375, 667}, 2));
    ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingWrite(true);
    auto& settings = *ZQCSyncSettings::getInstance();
    // The synced settings may not exist yet, so an empty set is created to carry the switch.
    if (!settings.syncData)
        settings.syncData = std::make_shared<SyncData>();
    settings.syncData->isOpenRorAva = true;
    for (const bool threadPage : {true, false}) {
        auto panel = ZQCInputPanel::create({0, 0, 375, ZQCInputPanel::kPanelHeight});
        // The form and the options are set before setupUI, which builds the buttons from them.
        panel->setIsFromPB(threadPage);
        panel->setShowXiaoYing(true);
        panel->setIsUsingTail(true);
        panel->setupUI();
        if (threadPage) {
            // Checked on the thread page form alone, where the voice mark and a photo count of 2
            // are shown as well.
            EXPECT_TRUE(panel->xiaoYingButton());
            panel->recordedVoiceFileReady(true);
            panel->photoCountIconLabel()->setText("2");
            panel->photoCountIconView()->setHidden(false);
        }
        shoot(*panel, threadPage ? "tool-panel-thread-page" : "tool-panel-short-form");
    }
    // The switch and the device are global, so both are put back. The test uses EXPECT and no
    // ASSERT of its own, so a failed check does not skip these lines.
    settings.syncData->isOpenRorAva = false;
    zqtest::useDevice(zqtest::padProfile());
}

} // namespace
