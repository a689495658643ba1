/*
 * Drives a ZQCTailPanel on a window against the peer, through taps, change notifications and the
 * editor. A tap sends a request through the panel's model, while a posted notification changes the
 * rows at once. The results are read in three places: the row views in the scroll view, the in-use
 * values the panel reports to its block, and the tails stored on the server. A test loads the
 * panel first and waits for a request before it compares what the answer changed.
 */
#include "TailScreensFixture.h"

#include "app/items/ZQCTailItem.h"
#include "app/reply/ZQCEditTailView.h"
#include "app/reply/ZQCTailItemView.h"
#include "app/reply/ZQCTailModel.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextView.h"

#include <algorithm>

namespace {

class TailPanelTest : public zqtest::TailScreensFixture {
protected:
    // The block is set before any test shows the panel, so the report of the first load is
    // recorded too.
    void SetUp() override {
        TailScreensFixture::SetUp();
        panel_ = ZQCTailPanel::create({0, 0, 768, ZQCTailPanel::kPanelHeight});
        panel_->setTailPanelBlock([this](bool inUse) { reports_.push_back(inUse); });
        window_->addSubview(panel_);
    }

    // The panel goes first, while the base fixture's parts that it works with are still up.
    void TearDown() override {
        panel_.reset();
        TailScreensFixture::TearDown();
    }

    // Shows the panel and waits for its list.
    void showLoaded() {
        // Waits for the first load only: once the panel holds a list, the condition is true at
        // once.
        panel_->showTailView();
        ASSERT_TRUE(runUntil([&] { return panel_->tailIDL() != nullptr; }));
    }

    // Call it after the tap that sends the request, since it returns at once when nothing is
    // loading.
    void finishRequest() {
        ASSERT_TRUE(runUntil([&] { return !panel_->tailModel()->isLoading(); }));
    }

    // Collects the rows from the scroll view's children, in their order there, so tests compare
    // what is on display and not the panel's list.
    std::vector<std::shared_ptr<ZQCTailItemView>> rows() const {
        std::vector<std::shared_ptr<ZQCTailItemView>> out;
        for (const auto& view : panel_->tailListScrollView()->subviews())
            if (auto row = std::dynamic_pointer_cast<ZQCTailItemView>(view))
                out.push_back(row);
        return out;
    }

    // The rows as "content:on/off".
    std::vector<std::string> rowShapes() const {
        // The on or off part comes from the row's own selected state, not from the flag in its
        // tail item.
        std::vector<std::string> out;
        for (const auto& row : rows())
            out.push_back(row->tailItem()->tailContent.value_or("") + (row->isSelected() ? ":on" : ":off"));
        return out;
    }

    // Gathers the loose labels that make up a prompt. The info label is left out because it is a
    // text of its own.
    std::vector<std::string> promptTexts() const {
        std::vector<std::string> out;
        for (const auto& view : panel_->tailListScrollView()->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label != panel_->tailInfoLabel())
                out.push_back(label->text());
        return out;
    }

    // Deletes through a separate model, so the panel is not told and only sees the shorter list
    // when it loads.
    void deleteOnPeer(const std::string& id) {
        auto model = ZQCTailModel::create();
        bool done = false;
        model->setCompletionBlock([&] { done = true; });
        model->deleteTailWithParams(base::Dictionary::create({{"tailId", id}}));
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    // Looks only at the window's direct children, which is where the editor is added.
    bool editorOnWindow() const {
        const auto& views = window_->subviews();
        return std::any_of(views.begin(), views.end(), [](const std::shared_ptr<ui::View>& view) {
            return std::dynamic_pointer_cast<ZQCEditTailView>(view) != nullptr;
        });
    }

    std::shared_ptr<ZQCTailPanel> panel_;
    // Holds the values in the order they were reported, so back() is the latest one.
    std::vector<bool> reports_;
};

// These must match the content the peer gives tails 1 and 2 at the start.
const std::string kFirstTail = "来自Zequa平板客户端 #(呵呵)";
const std::string kSecondTail = "摄影让生活更美好#(太阳)#(彩虹)";

TEST_F(TailPanelTest, AMemberSeesTheTailsTheSwitchedOnOneAndTheEditButton) {
    showLoaded();
    EXPECT_EQ(rowShapes(), (std::vector<std::string>{kFirstTail + ":on", kSecondTail + ":off"}));
    // Rows are 60 apart below a margin of 12, so the second starts at 60 + 12 = 72. The width is
    // 768 less 10 on each side, 748.
    EXPECT_EQ(rows()[1]->frame(), (ui::Rect{10, 72, 748, 55}));
    EXPECT_FALSE(panel_->editButton()->isHidden());
    EXPECT_EQ(panel_->editButton()->frame().origin.y, 2 * 60 + 12);
    EXPECT_TRUE(panel_->addButton()->isHidden());
    EXPECT_TRUE(panel_->vipButton()->isHidden());
    // Compares the whole record, so a second report for the same load would fail here.
    EXPECT_EQ(reports_, (std::vector<bool>{true}));
}

TEST_F(TailPanelTest, TappingTheSwitchedOnRowSwitchesItOffOnTheServer) {
    showLoaded();
    // Drops the report of the load, so that back() can only come from the taps.
    reports_.clear();
    tap(*rows()[0]->bgButton());
    // Read before the loop runs, while the request is still on its way.
    EXPECT_FALSE(panel_->loadingIndicator()->isHidden());
    finishRequest();
    EXPECT_EQ(rowShapes(), (std::vector<std::string>{kFirstTail + ":off", kSecondTail + ":off"}));
    EXPECT_TRUE(panel_->loadingIndicator()->isHidden());
    EXPECT_EQ(reports_.back(), false);
    EXPECT_FALSE(serverTails()[0].selected);

    tap(*rows()[1]->bgButton());
    finishRequest();
    EXPECT_EQ(rowShapes(), (std::vector<std::string>{kFirstTail + ":off", kSecondTail + ":on"}));
    EXPECT_EQ(reports_.back(), true);
    EXPECT_TRUE(serverTails()[1].selected);
}

TEST_F(TailPanelTest, ASelectAnswerForATailNoLongerListedSelectsNoRow) {
    showLoaded();
    // Sends the switch to tail 2 without running the loop, so its answer is still to come when the
    // row is removed.
    tap(*rows()[1]->bgButton());
    // The list page deleted the tail while the switch was on its way.
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kTailChangedNotification,
                                                   std::make_shared<std::string>("2"));
    // The answer is for tail 2, which has no row any more. The first row must still lose its
    // check, because the switch moved away from it.
    finishRequest();
    EXPECT_EQ(rowShapes(), (std::vector<std::string>{kFirstTail + ":off"}));
    EXPECT_EQ(reports_.back(), false) << "no tail is switched on";
}

TEST_F(TailPanelTest, AnUpdateFromTheEditorKeepsTheSelection) {
    showLoaded();
    // The posted item carries no selected flag, so the ":on" expected below has to come from what
    // the panel already knew about tail 1.
    auto edited = std::make_shared<ZQCTailItem>();
    edited->tailId = "1";
    edited->tailContent = "改过的小尾巴";
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kTailChangedNotification, edited);
    EXPECT_EQ(rowShapes(), (std::vector<std::string>{"改过的小尾巴:on", kSecondTail + ":off"}));
    EXPECT_EQ(reports_.back(), true);
}

TEST_F(TailPanelTest, DeletionsReportWhetherATailIsStillSwitchedOn) {
    showLoaded();
    auto& center = base::NotificationCenter::defaultCenter();
    // A string names a deleted tail, while a tail item stands for a changed one. The loop is not
    // run in this test, so rows and reports must follow within post().
    center.post(ZQCTailPanel::kTailChangedNotification, std::make_shared<std::string>("2"));
    EXPECT_EQ(reports_.back(), true) << "the switched-on tail remains";
    center.post(ZQCTailPanel::kTailChangedNotification, std::make_shared<std::string>("1"));
    EXPECT_EQ(reports_.back(), false);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(panel_->addButton()->isHidden());
}

TEST_F(TailPanelTest, TheFirstTailWrittenInTheEditorShowsSwitchedOnAndTheEditorDoesNotComeBack) {
    // Both deletions end before the panel loads, so its first list is empty.
    deleteOnPeer("1");
    deleteOnPeer("2");
    showLoaded();
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(panel_->addButton()->isHidden());
    EXPECT_TRUE(panel_->addButton()->isEnabled());
    EXPECT_FALSE(panel_->tailInfoLabel()->isHidden());
    EXPECT_EQ(panel_->tailInfoLabel()->text(), "你可以添加三条小尾巴");
    EXPECT_TRUE(panel_->editButton()->isHidden());
    EXPECT_EQ(reports_, (std::vector<bool>{false}));

    tap(*panel_->addButton());
    // This pointer keeps the editor alive for the test even after the panel lets go of it.
    auto editor = panel_->editTailView();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editorOnWindow());
    editor->textView()->insertText("第一条小尾巴");
    editor->addOrUpdateTail();
    // The editor leaves the window only after the loop has run, so its removal serves as the sign
    // that the save is through.
    ASSERT_TRUE(runUntil([&] { return !editorOnWindow(); }));
    EXPECT_EQ(rowShapes(), (std::vector<std::string>{"第一条小尾巴:on"}));
    EXPECT_EQ(reports_.back(), true);
    EXPECT_TRUE(serverTails()[0].selected) << "the service switches a first tail on";
    EXPECT_FALSE(panel_->editTailView());
    // A further show must not put the finished editor back on the window.
    panel_->showTailView();
    EXPECT_FALSE(editorOnWindow());
}

TEST_F(TailPanelTest, NonMembersAreOfferedMembership) {
    // Membership ends before the first show, so the panel has no list to fall back on and offers
    // membership alone.
    setMember(false);
    panel_->showTailView();
    EXPECT_EQ(callsTo("/c/u/tail/getTails"), 0u) << "a non-member's tails are not loaded";
    EXPECT_EQ(promptTexts(), (std::vector<std::string>{"开通会员", "，立即使用彩色个性发贴小尾巴"}));
    EXPECT_EQ(panel_->vipButton()->frame().origin.y, 92);
    EXPECT_FALSE(panel_->vipButton()->isHidden());
    EXPECT_TRUE(panel_->addButton()->isHidden());
}

TEST_F(TailPanelTest, AFormerMembersTailsShowDisabledWithoutChecks) {
    // Loads as a member first, so the panel already holds two tails when membership ends and the
    // next show can display them.
    showLoaded();
    setMember(false);
    panel_->showTailView();
    ASSERT_EQ(rows().size(), 2u);
    for (const auto& row : rows()) {
        EXPECT_FALSE(row->bgButton()->isEnabled());
        // The check view is taken out of the row, not just hidden, so it has no superview.
        EXPECT_FALSE(row->checkImageView()->superview());
    }
    EXPECT_EQ(promptTexts(), (std::vector<std::string>{"你的小尾巴权限已过期，", "开通会员", "即可使用"}));
    // Two rows and the margins give 120 + 10 + 12 = 142, ten lower than the edit button sits for a
    // member with two tails.
    EXPECT_EQ(panel_->vipButton()->frame().origin.y, 2 * 60 + 10 + 12);
    EXPECT_TRUE(panel_->editButton()->isHidden());
}

} // namespace
