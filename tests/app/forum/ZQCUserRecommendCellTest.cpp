/*
 * Binds one recommend cell to made-up users and reads back what it shows: row height, pictures,
 * label places and texts, and the blocks its taps call. Items come from recommendedUser(), and the
 * switches the cell looks at live in the ZQCSyncSettings singleton, so a test fills those settings
 * before it binds an item. Each fixture keeps a single cell through several setObject() calls, so
 * state left over from an earlier user would show up as a failure.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forum/ZQCUserRecommendCell.h"

#include "app/items/ZQCFrsRecommendUserBarInfo.h"
#include "app/items/ZQCFrsRecommendUserInfoItem.h"
#include "app/items/ZQCFrsRecommendUserPostInfo.h"
#include "app/items/ZQCFrsUserInfoItem.h"
#include "app/items/ZQCMedalItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ZQCFrsRecommendUserInfoItem> recommendedUser(const char* gender, int forums, int pictures,
                                                             bool badge = false) {
    auto item = std::make_shared<ZQCFrsRecommendUserInfoItem>();
    item->userInfoItem = std::make_shared<ZQCFrsUserInfoItem>();
    item->userInfoItem->userName = "阿青";
    item->userInfoItem->intro = "爱拍照";
    item->userInfoItem->portrait = "p1";
    // A null gender leaves the field as it was constructed, which is a separate case from "0"; the
    // name test binds both.
    if (gender)
        item->userInfoItem->gender = gender;
    if (badge) {
        item->userInfoItem->zshowIcon = std::make_shared<ZQCMedalItem>();
        item->userInfoItem->zshowIcon->iconURL = "https://pic.example.com/vip.png";
    }
    item->forumInfo = base::Array::create();
    const char* names[] = {"摄影", "旅行", "美食"};
    for (int i = 0; i < forums; ++i) {
        auto forum = std::make_shared<ZQCFrsRecommendUserBarInfo>();
        // The index wraps after three names: forums = 2 gives 摄影 and 旅行, and a fourth forum would
        // be 摄影 again.
        forum->commonForum = names[i % 3];
        item->forumInfo->add(base::Value(forum));
    }
    // Created even for zero pictures, so the cell gets an empty list rather than a missing one.
    item->postInfo = base::Array::create();
    for (int i = 0; i < pictures; ++i) {
        auto post = std::make_shared<ZQCFrsRecommendUserPostInfo>();
        post->commonPostPic = "https://pic.example.com/" + std::to_string(i) + ".jpg";
        item->postInfo->add(base::Value(post));
    }
    return item;
}

class ZQCUserRecommendCellTest : public zqtest::CellTest {
protected:
    void showAbstracts(bool on) {
        auto config = std::make_shared<NoticeConfig>();
        // 2 stands for abstracts on and 1 for off; the pictures, the name label and the second
        // line follow it.
        config->abstractOnStatus = on ? 2 : 1;
        ZQCSyncSettings::getInstance()->noticeConfig = config;
    }
    // The cast is unchecked and holds because the class's own cellClass() makes the cell.
    // GoogleTest builds a new fixture per test, so no cell is carried from one test to the next.
    std::shared_ptr<ZQCUserRecommendCell> cell_ = std::static_pointer_cast<ZQCUserRecommendCell>(
        ZQCUserRecommendCell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "user")));

    // Counts the image views in the pool that are not hidden, since the pool may hold more views
    // than the user has pictures.
    size_t shownPictures() const {
        size_t shown = 0;
        for (const auto& picture : cell_->postImagePool())
            shown += picture->isHidden() ? 0 : 1;
        return shown;
    }
};

TEST_F(ZQCUserRecommendCellTest, PicturesShowOnlyWithAbstracts) {
    struct Case {
        bool abstracts;
        int pictures;
        double height;
        double card;
        size_t shown;
    };
    // With abstracts on the row grows from 140 to 240, whatever the number of pictures, and the
    // card stays 8 lower than the row. Five pictures show as three. The last rows go from 3 to 1
    // to 0 on the same cell, so views used before must be hidden again.
    const Case kCases[] = {
        {false, 5, 140, 132, 0},
        {true, 5, 240, 232, 3},
        {true, 1, 240, 232, 1},
        {true, 0, 240, 232, 0},
    };
    for (const auto& c : kCases) {
        // The trace number tells the cases apart: 5 is the one without abstracts, then 105, 101
        // and 100.
        SCOPED_TRACE(c.pictures + (c.abstracts ? 100 : 0));
        showAbstracts(c.abstracts);
        auto item = recommendedUser("1", 1, c.pictures);
        // The height is asked for before the item is bound, as a table would do it; setObject()
        // must then store the same height in the item.
        EXPECT_EQ(ZQCUserRecommendCell::tableViewRowHeightForObject(nullptr, item.get()), c.height);
        cell_->setObject(item);
        EXPECT_EQ(item->recommendUserItemHeight, c.height);
        EXPECT_EQ(cell_->backgroundImageView()->frame().height(), c.card);
        EXPECT_EQ(shownPictures(), c.shown);
        EXPECT_EQ(cell_->taNameLabel()->isHidden(), !c.abstracts);
        EXPECT_EQ(cell_->sepline2()->isHidden(), !c.abstracts);
    }
    EXPECT_EQ(ZQCUserRecommendCell::tableViewRowHeightForObject(nullptr, nullptr), 0);
}

TEST_F(ZQCUserRecommendCellTest, NameBadgeGenderAndCommonForums) {
    showAbstracts(true);
    auto sync = std::make_shared<SyncData>();
    sync->userBigPhotoHost = "https://portrait.example.com/big/";
    ZQCSyncSettings::getInstance()->syncData = sync;
    // The address is the big photo host followed by the item's portrait "p1". It is prepared
    // before setObject(), which is when the cell picks its picture.
    cachedPicture("https://portrait.example.com/big/p1");
    cell_->setObject(recommendedUser("2", 2, 0, true));
    EXPECT_EQ(cell_->headerView()->currentURL(), "https://portrait.example.com/big/p1");
    const auto& name = cell_->userNameLabel();
    EXPECT_FALSE(cell_->vipIcon()->isHidden());
    // The places form a chain: the name starts 6 after the badge, and the gender icon 6 after the
    // name. That works only if the name's width shrinks from 160 to its text.
    EXPECT_EQ(name->frame().x(), cell_->vipIcon()->frame().maxX() + 6);
    EXPECT_EQ(name->frame().width(), name->sizeThatFits({160, 17}).width) << "narrowed to the name";
    EXPECT_FALSE(cell_->genderIcon()->isHidden());
    EXPECT_EQ(cell_->genderIcon()->frame().x(), name->frame().maxX() + 6);
    EXPECT_EQ(cell_->taNameLabel()->text(), "她的贴子");
    EXPECT_EQ(cell_->commonContentLabel()->text(), "摄影、旅行");
    EXPECT_EQ(cell_->commonNumberLabel()->text(), "等多个吧");
    EXPECT_EQ(cell_->commonNumberLabel()->frame().x(), cell_->commonContentLabel()->frame().maxX() + 10);

    // The same cell for a user without badge, gender, common forums or
    // portrait: the placeholder shows, never the bare portrait host.
    auto plain = recommendedUser("0", 0, 0);
    plain->userInfoItem->portrait = std::nullopt;
    cell_->setObject(plain);
    EXPECT_FALSE(cell_->headerView()->currentURL());
    EXPECT_EQ(cell_->headerView()->image(), cell_->headerView()->getPlaceHolder());
    EXPECT_TRUE(cell_->vipIcon()->isHidden());
    EXPECT_EQ(name->frame().x(), cell_->headerView()->frame().maxX() + 10);
    // With no gender icon to follow it, the name keeps the full 160.
    EXPECT_EQ(name->frame().width(), 160);
    EXPECT_TRUE(cell_->genderIcon()->isHidden());
    EXPECT_EQ(cell_->taNameLabel()->text(), "Ta的贴子");
    EXPECT_EQ(cell_->commonContentLabel()->text(), "");
    EXPECT_EQ(cell_->commonNumberLabel()->text(), "");
    cell_->setObject(recommendedUser(nullptr, 0, 0));
    EXPECT_EQ(cell_->taNameLabel()->text(), "Ta的贴子");
}

TEST_F(ZQCUserRecommendCellTest, TapsGoToTheOwnersBlocks) {
    showAbstracts(true);
    auto item = recommendedUser("1", 1, 2);
    std::vector<std::string> heard;
    // Neither a block nor an item is set yet, so these two taps must pass quietly. The final
    // comparison with exactly two entries shows that they left no trace.
    cell_->clickPostImage(0);
    cell_->addContactButtonPressed();
    // Compares pointers, so the block must receive the very item that was bound and not a copy;
    // otherwise a "?" lands in the list.
    cell_->setRecommendCellButtonBlock([&](const auto& user) { heard.push_back(user == item ? "add" : "add ?"); });
    cell_->setRecommendPhotoBrowserBlock([&](const auto& user, size_t index) {
        heard.push_back((user == item ? "photo " : "photo ? ") + std::to_string(index));
    });
    cell_->setObject(item);
    cell_->addContactButtonPressed();
    cell_->clickPostImage(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"add", "photo 1"}));
}

} // namespace
