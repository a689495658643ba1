/*
 * Tests the bar in two halves. The first sends the model's follow request to a test server and
 * checks what is sent, when the completion runs and who owns whom while it is under way. The
 * second builds the bar on a host view and checks its count text, the sliding strip and its taps,
 * with a simulated clock and network status. The strip is a subview of the host, not of the bar,
 * so it has a lifetime of its own.
 */
#include "app/models/UserModelFixture.h"
#include "app/support/AppTestHome.h"
#include "app/support/PictureMatch.h"

#include "app/cells/ZQCPBTopBar.h"
#include "app/cells/ZQCPBTopBarModel.h"
#include "app/models/ZQCFollowModel.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/net/Reachability.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

namespace {

// The follow request of the bar's model, against the forum peer.
class PBTopBarFollowTest : public zqtest::UserModelFixture {};

TEST_F(PBTopBarFollowTest, FollowSendsOneRequestAndReportsSuccess) {
    login();
    // The reply is prepared before the request goes out, so the answer is ready whenever the loop
    // gets to it.
    replyJson("/c/c/forum/like");
    auto model = ZQCPBTopBarModel::create();
    int completions = 0;
    model->followComplet = [&] {
        ++completions;
    };
    model->follow(std::string("12"), std::string("电影吧"), std::string("pb"));
    // A second press while the first request is under way sends nothing.
    const auto first = model->followModel();
    // The request object serves as the witness: the same pointer after this press means that no
    // new request was begun.
    model->follow(std::string("12"), std::string("电影吧"), std::string("pb"));
    EXPECT_EQ(model->followModel(), first);
    // The three arguments become fid, kw and pagefrom, in that order. The form must also carry the
    // token.
    expectForm(requestTo("/c/c/forum/like"), {{"fid", "12"}, {"kw", "电影吧"}, {"zqs", kToken}, {"pagefrom", "pb"}});
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    EXPECT_EQ(model->barID(), "12");
    // Counted only after the completion has run, so a second request sent by the ignored press
    // would have had time to arrive.
    EXPECT_EQ(server_.requestsTo("/c/c/forum/like").size(), 1u);

    // Once it has ended, the next press makes a fresh request.
    model->follow(std::string("12"), std::string("电影吧"), std::nullopt);
    // A different pointer shows that an ended request is not used again.
    EXPECT_NE(model->followModel(), first);
    ASSERT_TRUE(runUntil([&] { return completions == 2; }));
}

TEST_F(PBTopBarFollowTest, FailedFollowRunsNoCompletion) {
    login();
    replyJson("/c/c/forum/like", R"({"error_code": "3", "error_msg": "吧不存在"})");
    auto model = ZQCPBTopBarModel::create();
    int completions = 0;
    model->followComplet = [&] {
        ++completions;
    };
    model->follow(std::string("12"), std::string("f"), std::nullopt);
    // The wait is on the loading state, because the completion counter is expected to stay at 0
    // and could never end it.
    ASSERT_TRUE(runUntil([&] { return !model->followModel()->isLoading(); }));
    // A refused follow leaves the state at none, so the bar has no success to show.
    EXPECT_EQ(model->followModel()->followState(), ZQCFollowModel::kNone);
    EXPECT_EQ(completions, 0);
}

// The request does not keep the bar model alive, and a model gone before the
// answer hears nothing.
TEST_F(PBTopBarFollowTest, CompletionDoesNotOwnTheModel) {
    login();
    replyJson("/c/c/forum/like");
    auto model = ZQCPBTopBarModel::create();
    std::weak_ptr<ZQCPBTopBarModel> weak = model;
    auto request = model->followModel();
    model->follow(std::string("12"), std::string("f"), std::nullopt);
    // Read again after the press, because following may put a new request object in place of the
    // earlier one. This reference lets the test watch the request once the model is gone.
    request = model->followModel();
    model.reset();
    // Checked while the answer is still outstanding: if the request or its callback held the model
    // strongly, the model would still be alive here.
    EXPECT_TRUE(weak.expired());
    // Lets the answer arrive with no model left to receive it.
    ASSERT_TRUE(runUntil([&] { return !request->isLoading(); }));
}

class PBTopBarTest : public zqtest::UiTest {
protected:
    // Network status is process-wide and one test switches it off, so both layers are reset before
    // and after each test.
    PBTopBarTest() { resetNetwork(); }
    ~PBTopBarTest() override { resetNetwork(); }

    static void resetNetwork() {
        net::Reachability::resetForTesting();
        ZQCReachabilityService::sharedInstance()->resetForTesting();
    }

    // The model is filled before the bar is built, so the tests see what the constructor makes of
    // it without calling setData. The bar is 55 high, which the strip tests rely on.
    std::unique_ptr<ZQCPBTopBar> makeBar(const char* count, bool followed = false) {
        auto model = ZQCPBTopBarModel::create();
        model->title = "电影吧";
        model->followCount = count;
        model->isFlow = followed;
        return std::make_unique<ZQCPBTopBar>(model, host_, ui::Rect{0, 0, host_->frame().width(), 55});
    }

    // A label without attributed text gives an empty string, so a missing count fails the
    // comparison instead of throwing.
    static std::string shownCount(const ZQCPBTopBar& bar) {
        return bar.followLabel()->attributedText().value_or(ui::AttributedString()).text();
    }

    zqtest::AppTestHome home_;
    // Built in place by a lambda that uses the fixture's window. That works because base class
    // members are constructed before those of this class. The host is as wide as the screen and
    // takes its place in the window at once.
    std::shared_ptr<ui::View> host_ = [this] {
        auto view = ui::View::create({0, 0, static_cast<double>(ZQCScreenWidth()), 400});
        window_->addSubview(view);
        return view;
    }();
};

TEST_F(PBTopBarTest, FollowedForumAndCountUpdates) {
    auto bar = makeBar("41", true);
    EXPECT_FALSE(bar->faveButton()->isEnabled());
    EXPECT_EQ(bar->faveButton()->currentTitle(), "已关注");
    EXPECT_EQ(shownCount(*bar), "关注：41");
    // Raises the model's count by one and redraws the label: "41" is parsed, becomes 42 and is
    // stored as text again.
    bar->updataFollowCount();
    EXPECT_EQ(bar->topBarModel()->followCount, "42");
    EXPECT_EQ(shownCount(*bar), "关注：42");

    // In each row, shown is the label before the update and after is the model's text following
    // it. Negative or unreadable counts are taken as 0, so one more gives "1". Large counts are
    // cut, not rounded: 123456 / 10000 gives 12w, and 12345678901 / 10000000 gives 1234kw. The
    // last one does not fit in 32 bits.
    struct Case {
        const char* count;
        const char* after;
        const char* shown;
    };
    // Counts never go below zero, whatever the server sent.
    const Case kCases[] = {{"-3", "1", "关注：0"},
                           {"abc", "1", "关注：0"},
                           {"123456", "123457", "关注：12w"},
                           {"12345678901", "12345678902", "关注：1234kw"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.count);
        auto other = makeBar(c.count);
        EXPECT_TRUE(other->faveButton()->isEnabled());
        EXPECT_EQ(other->faveButton()->currentTitle(), "关注");
        EXPECT_EQ(shownCount(*other), c.shown);
        other->updataFollowCount();
        EXPECT_EQ(other->topBarModel()->followCount, c.after);
    }
}

TEST_F(PBTopBarTest, CountLabelColoursItsPrefix) {
    auto bar = makeBar("7");
    const auto text = bar->followLabel()->attributedText().value();
    // The prefix is three characters long, so positions 0 and 2 are its ends and position 3 is the
    // first digit, with its own colour and size.
    EXPECT_EQ(text.attributesAt(0).foregroundColor, ZQCResColor::contColorForKey("C"));
    EXPECT_EQ(text.attributesAt(2).foregroundColor, ZQCResColor::contColorForKey("C"));
    EXPECT_EQ(text.attributesAt(3).foregroundColor, ZQCResColor::linkTipColorForKey("D"));
    EXPECT_EQ(text.attributesAt(3).font->pointSize(), 13);
}

TEST_F(PBTopBarTest, StripOpensByTheBarHeightAndCutsLongNames) {
    auto bar = makeBar("1");
    const auto& strip = bar->forumInfoView();
    EXPECT_EQ(strip->superview(), host_);
    EXPECT_EQ(strip->frame().height(), 0);
    // Closing a strip that has no height must not take it below 0.
    bar->hidden();
    EXPECT_EQ(strip->frame().height(), 0);
    // Each call adds the bar's 55 points and does not look whether the strip is open: two give
    // 110, and one closing call brings it back to 55. Callers must keep the calls paired.
    bar->show();
    bar->show();
    EXPECT_EQ(strip->frame().height(), 110);
    bar->hidden();
    EXPECT_EQ(strip->frame().height(), 55);

    // The name is wider than any strip here. The label keeps its full width and runs past the
    // edge, and clipping by the strip does the cutting.
    bar->topBarModel()->title = std::string(200, 'W');
    bar->setData(bar->topBarModel());
    const ui::Rect name = bar->forumLable()->frame();
    EXPECT_EQ(name.x(), 60);
    EXPECT_DOUBLE_EQ(name.midY(), 18);
    EXPECT_GT(name.maxX(), strip->frame().width());
    EXPECT_TRUE(strip->clipsToBounds());
}

TEST_F(PBTopBarTest, SlidesOpenAndClosedInAnAnimation) {
    auto bar = makeBar("1");
    std::vector<std::pair<double, double>> calls;
    // The block gets the old and the new height. It has run, and the strip has its final height,
    // before the clock moves at all.
    bar->showWithBlock([&](double from, double to) { calls.emplace_back(from, to); });
    EXPECT_EQ(calls, (std::vector<std::pair<double, double>>{{0, 55}}));
    EXPECT_EQ(bar->forumInfoView()->frame().height(), 55);
    bar->hiddeWithBlock([&](double from, double to) { calls.emplace_back(from, to); });
    // The strip counts as hidden only once the closing animation has run, hence the step in time
    // before the check.
    time_.advance(0.35);
    EXPECT_TRUE(bar->forumInfoView()->isHidden());
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PBTopBarTest, FollowButtonAndStripTaps) {
    auto bar = makeBar("1");
    int follows = 0, taps = 0;
    bar->setClickFlowButtonBlock([&] { ++follows; });
    bar->setClickTopBarBlock([&] { ++taps; });
    bar->show();
    window_->layoutIfNeeded();

    // One press is one follow, although the button hears touch-down too.
    const ui::Rect button = bar->faveButton()->convertRectToView(bar->faveButton()->bounds(), nullptr);
    touches_.tap(button.center());
    time_.advance(1);
    EXPECT_EQ(follows, 1);
    // This point is inside the open strip but off the button. The follow count is read again
    // further down and is still 1, so a strip tap is no follow.
    touches_.tap({30, 30});
    time_.advance(1);
    EXPECT_EQ(taps, 1);

    // Without a network the button does nothing and shows no pressed look.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // Lets the change of network status reach its listeners before the next touch.
    time_.runUntilIdle();
    touches_.tap(button.center());
    time_.advance(1);
    EXPECT_EQ(follows, 1);
    // Compared by picture content: with no network, the highlighted background looks the same as
    // the normal one.
    EXPECT_TRUE(zqtest::samePicture(bar->faveButton()->backgroundImageForState(ui::ControlState::Highlighted),
                                    bar->faveButton()->backgroundImageForState(ui::ControlState::Normal)));

    // The strip outlives the bar, and its taps then reach nobody.
    auto strip = bar->forumInfoView();
    // The host and the local variable keep the strip alive. The bar's end must cut its tap
    // handling, or the block would run for a bar that no longer exists.
    bar.reset();
    touches_.tap({30, 30});
    time_.advance(1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(strip->superview(), host_);
}

} // namespace
