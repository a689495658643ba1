/*
 * Checks that a people list item builds a portrait view for a user and passes that user to a
 * delete block when the portrait is tapped. The picture is put into the shared image cache
 * beforehand under the user's photo URL, and the portrait is expected to show that same image
 * object. The view is then placed in the window and tapped, first with the item alive and then
 * after it is gone.
 */
#include "app/widgets/ZQCPeopleListItem.h"

#include "app/items/ZQCUserItem.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/support/AppTestHome.h"
#include "app/widgets/ZQCImageView.h"
#include "support/UiTestFixture.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class ZQCPeopleListItemTest : public zqtest::UiTest {
protected:
    // The image manager and cache are shared by the whole process, so they are reset on both sides
    // of a test. As a member, home_ is built before this body runs and destroyed after the
    // destructor's body, so both resets happen while it exists.
    ZQCPeopleListItemTest() { resetPictures(); }
    ~ZQCPeopleListItemTest() override { resetPictures(); }
    static void resetPictures() {
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }

    zqtest::AppTestHome home_;
};

TEST_F(ZQCPeopleListItemTest, PortraitShowsThePersonAndATapHandsThemToTheDeleteBlock) {
    auto person = std::make_shared<ZQCUserItem>();
    person->uID = "42";
    person->uPortrait = "tb.1.abc";
    person->roundStyleHeadImage = true;
    auto picture = ui::Image::create(std::move(*ui::Bitmap::create(4, 4)));
    // Stored before the item is made, so the portrait can find its picture in the cache.
    ZQCWebImageCache::sharedInstance()->storeImage(picture, person->uPhotoURL(), false);

    auto item = ZQCPeopleListItem::initWithUserItem(person, ui::IndexPath(0, 3));
    EXPECT_TRUE(item->roundStyleHeadView());
    EXPECT_EQ(item->fromCellIndexPath(), ui::IndexPath(0, 3));
    auto portrait = item->headerImageView();
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait, item->headerImageView()) << "made once";
    EXPECT_EQ(portrait->frame(), ui::Rect(0, 0, 36, 36));
    EXPECT_EQ(portrait->type(), 3u);
    EXPECT_EQ(portrait->image(), picture) << "the large portrait of the person";

    // An entry of nullopt would mean that the block ran without a user, which keeps that case
    // apart from the block not running.
    std::vector<std::optional<std::string>> removed;
    item->setDeletePersonItemBlock([&](const std::shared_ptr<ZQCUserItem>& user) {
        removed.push_back(user ? user->uID : std::nullopt);
    });
    // The portrait now covers 10 to 46 on both axes, so the tap at (20, 20) lands inside it.
    portrait->setFrame({10, 10, 36, 36});
    window_->addSubview(portrait);
    touches_.tap(ui::Point{20, 20});
    EXPECT_EQ(removed, (std::vector<std::optional<std::string>>{"42"}));

    // The portrait may outlive the item in its bar; a tap then does nothing.
    item.reset();
    touches_.tap(ui::Point{20, 20});
    EXPECT_EQ(removed.size(), 1u);
}

} // namespace
