/*
 * Walks the whole way from the forum page to a posted thread and back: the post button opens the
 * composer, text is typed, a picture is added, the thread is sent, and the forum list is read
 * again. The forum page, window and navigation come from the page fixture, and SetUp() adds what
 * sending needs: an account, a network status and the composer's registered tasks. Each stage
 * waits for the result of the one before it, because the peer answers in real time. The outcome is
 * checked twice, at the peer and in the forum's own list.
 */
#include "app/forum/BaOrgPageTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/UserAccountData.h"
#include "app/database/ZQCForumDraftList.h"
#include "app/forum/ZQCFrsModel.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/sendthread/ZQCSendThreadViewController.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "peer/AccountCommands.h"
#include "peer/ShellCommands.h"
#include "peer/ThreadCommands.h"

#include "platform/net/Reachability.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

namespace {

// A person on the sample forum's page taps the post button, writes a thread
// with a picture, sends it, and finds it on top of the forum's threads.
class ThreadFromForumTouchTest : public zqtest::BaOrgPageFixture {
protected:
    static constexpr const char* kTicket = "ticket-forum-poster";

    // Registering the composer's tasks with the shared message manager lets messages from the
    // forum page lead to a composer. The id and the uZqs value are derived from the ticket with
    // the peer's helpers, so the peer recognises the account that posts.
    void SetUp() override {
        BaOrgPageFixture::SetUp();
        ZQCForumDraftList::resetForTesting();
        ZQCSendThreadViewController::registerTasks(*MXPMessageManager::sharedInstance());
        auto account = std::make_shared<UserAccountData>();
        account->uID = peer::ShellCommands::uidOfTicket(kTicket);
        account->NXUSS = std::string(kTicket);
        account->pToken = "P-" + std::string(kTicket);
        account->uZqs = peer::AccountCommands::zqsOfTicket(kTicket);
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        // The service learns of the simulated status on its own schedule, so the test starts only
        // after it reports 1.
        ASSERT_TRUE(zqtest::runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
    }

    void TearDown() override {
        ZQCForumDraftList::resetForTesting();
        BaOrgPageFixture::TearDown();
    }

    // The finger rests on real time: the peer answers on it.
    void tapCentre(ui::View& view) {
        // The middle of the view is converted to window coordinates, where the touch is injected.
        // A bounds centre used directly would be right only for a view at the window's origin.
        const auto bounds = view.bounds();
        auto finger = touches_.touchDown(view.convertPointToView({bounds.width() / 2, bounds.height() / 2}, nullptr));
        ASSERT_TRUE(finger);
        // The condition is never true, so this runs for the full 50 ms and keeps the loop going
        // while the finger is down. The touch thus has a real length instead of ending at the
        // moment it began.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(50));
        touches_.touchUp(finger);
    }

    // An 80 by 60 picture: rows 0 to 29 are orange and rows 30 to 59 blue. The bitmap is moved
    // into the image, so it must not be used afterwards.
    static std::shared_ptr<const ui::Image> photo() {
        auto bitmap = ui::Bitmap::create(80, 60);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x)
                bitmap->row(y)[x] = y < 30 ? 0xffe0a040 : 0xff406080;
        }
        return ui::Image::create(std::move(*bitmap), 1);
    }

    // Gives no title when the list is absent or empty, or when its first entry is not a thread
    // item. A caller can therefore poll it while the list is being reloaded.
    static std::optional<std::string> firstThreadTitle(const ZQCBaOrgViewController& page) {
        const auto& list = page.frsModel()->frsList();
        if (!list || list->empty())
            return std::nullopt;
        auto thread = (*list)[0].objectAs<ZQCFrsDataItem>();
        return thread ? thread->tTitle : std::nullopt;
    }

    ui::TouchInjector touches_;
};

TEST_F(ThreadFromForumTouchTest, APersonPostsAThreadWithAPictureAndSeesItInTheForum) {
    auto forum = openByCommand();
    ASSERT_TRUE(forum);
    settle();
    // Rows alone are not enough: the model may still be working on its data, and the layout could
    // shift under the finger. The layout pass that follows puts the post button in its final
    // place.
    ASSERT_TRUE(zqtest::runUntil([&] { return rows(*forum) > 0 && !forum->frsModel()->isProcessData(); }));
    window_->layoutIfNeeded();

    ASSERT_TRUE(forum->sendButton());
    tapCentre(*forum->sendButton());
    // The composer is recognised by its type on top of the stack, since the test does not create
    // it and has no pointer to compare with.
    ASSERT_TRUE(zqtest::runUntil([&] {
        return std::dynamic_pointer_cast<ZQCSendThreadViewController>(navigation_->topViewController()) != nullptr;
    })) << "the post button opens the composer";
    settle();
    auto composer = std::dynamic_pointer_cast<ZQCSendThreadViewController>(navigation_->topViewController());
    window_->layoutIfNeeded();

    tapCentre(*composer->titleField());
    // Typing goes to the view that has the focus, so both fields are checked before their text is
    // typed. Otherwise a missed tap would show up only later, as text in the wrong field.
    ASSERT_TRUE(composer->titleField()->isFirstResponder());
    ui::Keyboard::shared().type("湖边日落");
    tapCentre(*composer->contentView());
    ASSERT_TRUE(composer->contentView()->isFirstResponder());
    ui::Keyboard::shared().type("傍晚的光很好");
    // No picture picker yet: the picture goes into the strip from code.
    composer->multiImageView()->addPhoto(photo());
    ASSERT_TRUE(composer->sendButton()->sendAction());

    // Sending includes the picture and runs against the peer in real time, so the limit is raised
    // to 20 seconds. The forum page being on top again is the sign that the composer closed.
    ASSERT_TRUE(zqtest::runUntil([&] { return navigation_->topViewController() == forum; }, false,
                                 std::chrono::milliseconds(20000)))
        << "the sent composer closes";
    const auto threads = forum_->threadCommands()->threads();
    // Exactly one thread shows that the single press of the send button did not post twice.
    ASSERT_EQ(threads.size(), 1u);
    // The sample forum offers prefixes: the first one stands until another is chosen.
    EXPECT_EQ(threads[0].title, "【风光】湖边日落");
    // Only the beginning is compared, because what follows "#(pic," describes the uploaded picture
    // and is not fixed by this test.
    EXPECT_TRUE(threads[0].content.starts_with("傍晚的光很好#(pic,")) << threads[0].content;
    // The peer having the thread does not mean that the page shows it. This waits for the forum
    // list itself to be loaded again with the new thread in first place.
    ASSERT_TRUE(zqtest::runUntil([&] { return firstThreadTitle(*forum) == "【风光】湖边日落"; }, false,
                                 std::chrono::milliseconds(20000)))
        << "the forum shows the new thread first";
}

} // namespace
