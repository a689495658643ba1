/*
 * Checks the forum header, plain and star, inside a real window. The fixture creates a header,
 * gives it a delegate, shows it, binds a forum record and forces a layout; the tests then read
 * frames, titles, images and hidden flags from the subviews. Taps are followed to where they leave
 * the view: commands caught in sent_, or calls recorded by the page or a delegate. Visitor mode
 * sits in a shared settings object, so the fixture resets it before and after a test.
 */
#include "app/cells/CellTestSupport.h"
#include "app/forumheader/FrsHeaderTestSupport.h"

#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsLevelView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCActivityHeadImgItem.h"
#include "app/items/ZQCActivityHeadInfo.h"
#include "app/messageconfig/ZQCForumDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCSignCalendarMessageDataConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/controls/MXPPageControl.h"
#include "mxp/ui/controls/MXPProgressView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

namespace {

class FrsHeaderViewTest : public zqtest::CellTest {
protected:
    FrsHeaderViewTest() { ZQCAccountSettings::resetForTesting(); }
    ~FrsHeaderViewTest() override { ZQCAccountSettings::resetForTesting(); }

    // Delegate, window, data, layout: the tests rely on this order. The last step forces the
    // layout pass, so callers can read frames and texts at once. headType selects the banner and
    // is given only at creation; 0 means none.
    std::shared_ptr<ZQCFrsHeaderView> bound(std::shared_ptr<ZQCFrsBarInfo> info, int64_t headType = 0) {
        auto header = ZQCFrsHeaderView::create({0, 0, 768, 105}, headType);
        header->setSubViewDelegate(page_, page_);
        show(header);
        header->bindData(std::move(info), std::string("0"));
        window_->layoutIfNeeded();
        return header;
    }

    // Builds one picture per title. A null title leaves the field unset, which is a different
    // input from an empty text. The pictures share the same two addresses, so a recorded link
    // shows which address was used, not which picture.
    static std::shared_ptr<ZQCActivityHeadInfo> headWith(std::vector<const char*> titles) {
        auto head = std::make_shared<ZQCActivityHeadInfo>();
        head->headImgs = base::Array::create();
        for (const char* title : titles) {
            auto image = std::make_shared<ZQCActivityHeadImgItem>();
            image->imgUrl = "http://pictures.example.com/a.jpg";
            image->pcUrl = "http://www.example.com/activity";
            if (title)
                image->title = std::string(title);
            head->headImgs->add(base::Value(image));
        }
        return head;
    }

    std::shared_ptr<zqtest::RecordingHeaderPage> page_ = std::make_shared<zqtest::RecordingHeaderPage>();
};

// The expected height is the top of the button row plus 104 and a hairline. On a plain header the
// banner heights are fixed, 124 for the picture and 30 more for a title bar, giving 154. A star
// header scales its picture with the width, except for type 3, where the row starts at 152.
TEST_F(FrsHeaderViewTest, HeightPerHeadType) {
    const double hairline = ui::Screen::main().hairline();
    // Star header pictures keep a 320 to 124 shape: at 768 wide that is 2.4 times 124, or 297.6.
    // With the 30 point title bar the row starts at 327.6.
    const double pictures = 768.0 / 320 * 124;
    struct Case {
        const char* name;
        bool star;
        int64_t headType;
        double rowTop;
    };
    const Case kCases[] = {
        {"plain", false, 0, 0},
        {"activity pictures with a title bar", false, 1, 154},
        {"one untitled picture", false, 2, 124},
        {"star with activity title bar", true, 1, pictures + 30},
        {"star with one untitled picture", true, 2, pictures},
        {"star top picture", true, 3, 152},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<ZQCFrsHeaderView> header;
        if (c.star) {
            // bound() builds only the plain class. The star header takes its forum record inside a
            // dictionary, under the baInfo key.
            auto star = ZQCFrsStarHeaderView::create({0, 0, 768, 105}, c.headType);
            show(star);
            star->bindStarData(base::Dictionary::create({{"baInfo", base::Value(zqtest::makeBarInfo())}}), "0");
            header = star;
        } else {
            header = bound(zqtest::makeBarInfo(), c.headType);
        }
        EXPECT_DOUBLE_EQ(header->frameHeight(), c.rowTop + 104 + hairline);
        header->setExtensionData(base::Value());
        EXPECT_DOUBLE_EQ(header->frame().height(), header->frameHeight());
        // The like, level and sign-in row ends level with the avatar, below
        // any banner.
        const auto row = header->starView() ? header->starView()->frame().y() : c.rowTop;
        EXPECT_DOUBLE_EQ(row, c.rowTop);
        // On a star header the button's frame counts from the star view, so that view's top is
        // added first; on a plain header it already counts from the header's top. With a row top
        // of 154 the bottom edge is at 246.
        EXPECT_DOUBLE_EQ(header->likeBtn()->frame().maxY() + (header->starView() ? row : 0), c.rowTop + 92);
        header->removeFromSuperview();
    }
}

// A visitor or an unsigned record gets the plain sign-in title. A signed record needs a day count
// above zero, or the title says only that it is signed. With 5 days signed and 3 missed, the
// missed days win and the button offers re-signing; with none missed it shows the 5 days.
TEST_F(FrsHeaderViewTest, LikeAndSignStateFromForumInfo) {
    // Every input of the like and sign state, on the common header and on a
    // star forum's header.
    struct Case {
        const char* name;
        bool liked;
        zqtest::SignState sign;
        bool visitor;
        const char* title;
        // The number the header keeps, not the text it shows: 1000 missed days read 999+ on the
        // button while resignNum() stays 1000. It is 0 where missed days are ignored, as with a
        // count of 0 and 3 missed.
        int32_t missed;
        const char* image;
    };
    const Case kCases[] = {
        {"not signed", false, {"0", std::nullopt, std::nullopt}, false, "签到", 0, "icon_sign"},
        {"no sign record", true, {std::nullopt, std::nullopt, std::nullopt}, false, "签到", 0, "icon_sign"},
        {"signed 5 days", true, {"1", "5", "0"}, false, "已签到5天", 0, "icon_sign"},
        {"signed 999 days", true, {"1", "999", std::nullopt}, false, "已签到999天", 0, "icon_sign"},
        {"signed long ago", true, {"1", "1200", "0"}, false, "已签到999+天", 0, "icon_sign"},
        {"signed, count 0, missed 3", true, {"1", "0", "3"}, false, "已签到", 0, "icon_sign"},
        {"signed with missed days", true, {"1", "5", "3"}, false, "漏签3天", 3, "icon_bu"},
        {"signed, 1000 missed days", true, {"1", "5", "1000"}, false, "漏签999+天", 1000, "icon_bu"},
        {"signed without count", false, {"1", std::nullopt, std::nullopt}, false, "已签到", 0, "icon_sign"},
        {"signed, count not a number", false, {"1", "abc", "3"}, false, "已签到", 0, "icon_sign"},
        {"visitor", true, {"1", "5", "0"}, true, "签到", 0, "icon_sign"},
    };
    for (const bool star : {false, true}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (star ? " (star forum)" : ""));
            ZQCAccountSettings::sharedSettings()->setVisitorMode(c.visitor);
            auto info = zqtest::makeBarInfo("12", "电影", c.liked, c.sign);
            std::shared_ptr<ZQCFrsHeaderView> header;
            if (star) {
                auto starHeader = ZQCFrsStarHeaderView::create({0, 0, 768, 105}, 0);
                starHeader->setSubViewDelegate(page_, page_);
                show(starHeader);
                starHeader->bindStarData(base::Dictionary::create({{"baInfo", base::Value(info)}}), "0");
                window_->layoutIfNeeded();
                header = starHeader;
            } else {
                header = bound(info);
            }
            EXPECT_EQ(header->signBtn()->currentTitle(), c.title);
            EXPECT_EQ(header->resignNum(), c.missed);
            const auto shown = header->signBtn()->imageForState(ui::ControlState::Normal);
            // A star header's layout always gives the sign button the sign
            // icon, also over the re-sign one.
            const char* icon = star ? "icon_sign" : c.image;
            const auto wanted = ZQCSkinImage::imageForKey(icon);
            ASSERT_TRUE(shown && wanted);
            EXPECT_TRUE(shown->bitmap() == wanted->bitmap()) << "image " << icon;
            EXPECT_TRUE(header->signBtn()->isEnabled());
            EXPECT_FALSE(header->signBtn()->isHidden());
            // The record's liked flag does not count for a visitor. The like button and the level
            // view exclude each other, so exactly one of them is visible.
            const bool shownLiked = c.liked && !c.visitor;
            EXPECT_EQ(header->isLike(), shownLiked);
            EXPECT_EQ(header->likeBtn()->isHidden(), shownLiked);
            EXPECT_EQ(header->levelView()->isHidden(), !shownLiked);
            if (shownLiked) {
                EXPECT_EQ(header->levelView()->dataInfo()->get("level_id").stringOr(), "3");
                EXPECT_DOUBLE_EQ(header->levelView()->levelProgress()->progress(), 0.5);
            }
            header->removeFromSuperview();
        }
    }
    // The last row leaves visitor mode on, and a visitor is shown as not liked and not signed
    // anyway. Left on, it would hide what the header does with missing forum info.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);

    // Without forum info: not liked, not signed.
    auto header = ZQCFrsHeaderView::create({0, 0, 768, 105}, 0);
    header->setSubViewDelegate(page_, page_);
    show(header);
    header->bindData(nullptr, std::nullopt);
    window_->layoutIfNeeded();
    EXPECT_FALSE(header->isLike());
    EXPECT_FALSE(header->isSign());
    EXPECT_EQ(header->signBtn()->currentTitle(), "签到");
}

TEST_F(FrsHeaderViewTest, LayoutShowsTheForumAndForgetsThePreviousOne) {
    auto info = zqtest::makeBarInfo();
    info->isBlueV = base::Number(1);
    auto header = bound(info);
    EXPECT_EQ(header->baNameLabel()->text(), "电影吧");
    // If both keys gave one colour, the next check would pass whichever of them the label used.
    ASSERT_NE(ZQCResColor::contColorForKey("F"), ZQCResColor::contColorForKey("B"));
    EXPECT_EQ(header->baNameLabel()->textColor(), ZQCResColor::contColorForKey("F"));
    EXPECT_EQ(header->memberNumLabel()->text(), "123456");
    EXPECT_EQ(header->threadNumLabel()->text(), "7890");
    EXPECT_FALSE(header->blueVImageView()->isHidden());
    EXPECT_EQ(header->followLabel()->frame().x(), 101);
    EXPECT_DOUBLE_EQ(header->postLabel()->frame().x(), header->memberNumLabel()->frame().maxX() + 5);
    EXPECT_DOUBLE_EQ(header->threadNumLabel()->frame().maxX(), 768);

    // The same view bound to another forum without counts shows none of
    // the first forum's texts.
    auto other = std::make_shared<ZQCFrsBarInfo>();
    // Just the id and name are set, so the absent counts, flag and sign record must clear what the
    // first binding showed, not be skipped.
    other->barId = "99";
    other->barName = "音乐";
    header->bindData(other, std::nullopt);
    window_->layoutIfNeeded();
    EXPECT_EQ(header->baNameLabel()->text(), "音乐吧");
    EXPECT_EQ(header->memberNumLabel()->text(), "");
    EXPECT_EQ(header->threadNumLabel()->text(), "");
    EXPECT_TRUE(header->blueVImageView()->isHidden());
    EXPECT_EQ(header->signBtn()->currentTitle(), "签到");
}

// Badges are found among the header's subviews by a tag above kBadgeTagBase. At 180 wide some of
// the four pictures fit but not all, and the rest must be left out instead of crossing the edge.
TEST_F(FrsHeaderViewTest, BadgesStayInsideAndNeverPileUp) {
    auto info = zqtest::makeBarInfo();
    info->badges = base::Array::create();
    for (int i = 0; i < 4; ++i)
        info->badges->add(base::Value(base::Dictionary::create({{"badge_url", "http://pictures.example.com/b.png"}})));
    info->badges->add(base::Value(base::Dictionary::create()));
    auto header = ZQCFrsHeaderView::create({0, 0, 180, 105});
    show(header);
    header->bindData(info, std::nullopt);
    auto badges = [&] {
        size_t count = 0;
        for (const auto& view : header->subviews())
            if (view->tag() > ZQCFrsHeaderView::kBadgeTagBase) {
                ++count;
                EXPECT_LT(view->frame().maxX(), 180);
            }
        return count;
    };
    window_->layoutIfNeeded();
    const size_t shown = badges();
    EXPECT_GT(shown, 0u);
    EXPECT_LT(shown, 4u);
    // Without this mark the next call would find no layout to do. The second pass may replace or
    // keep the badges, but adding to them would raise the count.
    header->setNeedsLayout();
    window_->layoutIfNeeded();
    EXPECT_EQ(badges(), shown);
}

TEST_F(FrsHeaderViewTest, TapsOpenForumDetailCalendarAndActivity) {
    recordCommand(ZQCForumDetailMessageDataConfig::kOpenCommand);
    recordCommand(ZQCSignCalendarMessageDataConfig::kOpenCommand);
    auto header = bound(zqtest::makeBarInfo("12", "电影", true, {"1", "3", "0"}), 1);
    header->gotoBarInfo();
    header->signBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(sent_.size(), 2u);
    auto detail = std::dynamic_pointer_cast<ZQCForumDetailMessageDataConfig>(sent_[0].config);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->forumId, "12");
    EXPECT_EQ(detail->forumName, "电影");
    auto calendar = std::dynamic_pointer_cast<ZQCSignCalendarMessageDataConfig>(sent_[1].config);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->forumId, "12");

    header->gotoBarDetail();
    // A single call on the page also shows that the two earlier taps, which went out as commands,
    // did not reach it.
    EXPECT_EQ(page_->calls, std::vector<std::string>{"intoBarDetail"});
}

class ActivityTaps : public ZQCFrsHeaderViewDelegate {
public:
    bool answersGotoDetailVC() const override { return true; }
    void gotoDetailVC(const std::string& link) override { links.push_back(link); }
    std::vector<std::string> links;
};

// The title bar view exists for head type 1 and not for type 2, so the expected flags and width
// are read only for type 1. Page dots show for three pictures and stay hidden for one.
TEST_F(FrsHeaderViewTest, ActivityBannerTitlesAndTaps) {
    struct Case {
        const char* name;
        int64_t headType;
        std::vector<const char*> titles;
        bool titleBarHidden;
        bool dotsHidden;
        double dotsWidth;
    };
    const Case kCases[] = {
        {"one untitled picture", 2, {nullptr}, true, true, 0},
        {"one titled picture", 1, {"活动"}, false, true, 0},
        {"three pictures", 1, {"一", "二", "三"}, false, false, 60},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto header = ZQCFrsHeaderView::create({0, 0, 768, 105}, c.headType);
        auto taps = std::make_shared<ActivityTaps>();
        header->setDelegate(taps);
        header->setHeadInfo(headWith(c.titles));
        show(header);
        header->bindData(zqtest::makeBarInfo(), std::nullopt);
        if (c.headType == 1) {
            EXPECT_EQ(header->bannerTitleBKGView()->isHidden(), c.titleBarHidden);
            EXPECT_EQ(header->pageControl()->isHidden(), c.dotsHidden);
            if (!c.dotsHidden) {
                EXPECT_EQ(header->pageControl()->frame().width(), c.dotsWidth);
                EXPECT_EQ(header->pageControl()->frame().maxX(), 768);
            }
            // The label starts with the first picture's title. This comparison needs a non-null
            // title, which holds because the null one is in the type 2 row.
            EXPECT_EQ(header->bannerLabel()->text(), c.titles.front());
        } else {
            EXPECT_FALSE(header->bannerTitleBKGView());
        }
        header->gotoDetailVC(0);
        // Index 7 is past the end of even the longest list and must do nothing. The one link
        // recorded comes from index 0 and is the picture's pcUrl, not its imgUrl.
        header->gotoDetailVC(7);
        EXPECT_EQ(taps->links, std::vector<std::string>{"http://www.example.com/activity"});
        header->removeFromSuperview();
    }
}

// Each accepted notification lowers the missed days, stopping at zero: 5 minus 2 leaves 3, minus 3
// leaves 0, and 9 more still leaves 0. At zero the title changes from the missed days to the
// signed count sent along, where 1200 reads 999+.
TEST_F(FrsHeaderViewTest, ResignedDaysCountDownWithoutUnderflow) {
    auto header = bound(zqtest::makeBarInfo("12", "电影", true, {"1", "10", "5"}));
    EXPECT_EQ(header->signBtn()->currentTitle(), "漏签5天");
    // Sends the days made up, the new signed count and the forum id, in that order. A null forum
    // gives a two-element array.
    auto post = [](int64_t days, const char* count, const char* forum = "12") {
        base::NotificationCenter::defaultCenter().post(
            ZQCFrsHeaderView::kUpdateSignInfoNotification,
            forum ? base::Array::create({days, std::string(count), std::string(forum)})
                  : base::Array::create({days, std::string(count)}));
    };
    // Another forum's calendar, or one that names none, counts nothing here.
    post(2, "30", "99");
    post(2, "30", nullptr);
    EXPECT_EQ(header->resignNum(), 5);
    post(2, "30");
    EXPECT_EQ(header->signBtn()->currentTitle(), "漏签3天");
    EXPECT_EQ(header->resignNum(), 3);
    post(3, "30");
    EXPECT_EQ(header->signBtn()->currentTitle(), "已签到30天");
    post(9, "1200");
    EXPECT_EQ(header->resignNum(), 0);
    EXPECT_EQ(header->signBtn()->currentTitle(), "已签到999+天");
    // A dictionary in place of the array must be ignored, so the title stays as it was.
    base::NotificationCenter::defaultCenter().post(ZQCFrsHeaderView::kUpdateSignInfoNotification,
                                                   std::make_shared<base::Dictionary>());
    EXPECT_EQ(header->signBtn()->currentTitle(), "已签到999+天");
}

} // namespace
