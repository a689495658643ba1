/*
 * Checks the trail of recent user actions: what ZQCUILog keeps, how its text is built, and which
 * touches TouchMark turns into entries. Entries are plain strings in one shared list; logText
 * joins them with "->" and closes with "=>" and the user. As the list outlives a test, the fixture
 * empties it before and after.
 */
#include "app/services/TouchMark.h"
#include "app/services/ZQCUILog.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/application/ViewController.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Views and screens named as the application names its own.
class ZQCTrailToolbar : public ui::View {
public:
    static std::shared_ptr<ZQCTrailToolbar> create(const ui::Rect& frame) {
        return std::shared_ptr<ZQCTrailToolbar>(new ZQCTrailToolbar(frame));
    }

protected:
    using View::View;
};

class ZQCTrailCell : public ui::TableViewCell {
public:
    static std::shared_ptr<ZQCTrailCell> create() {
        return std::shared_ptr<ZQCTrailCell>(new ZQCTrailCell(ui::TableViewCellStyle::Default, "trail"));
    }

protected:
    using TableViewCell::TableViewCell;
};

class ZQCTrailViewController : public ui::ViewController {
public:
    static std::shared_ptr<ZQCTrailViewController> create() {
        return std::shared_ptr<ZQCTrailViewController>(new ZQCTrailViewController());
    }
};

namespace {

std::vector<std::string> entries() {
    std::vector<std::string> texts;
    for (const auto& entry : *ZQCUILog::sharedInstance().uiNameArray())
        texts.push_back(entry.stringOr());
    return texts;
}

class ZQCUILogTest : public zqtest::UiTest {
protected:
    ZQCUILogTest() { ZQCUILog::sharedInstance().resetForTesting(); }
    ~ZQCUILogTest() override { ZQCUILog::sharedInstance().resetForTesting(); }

    zqtest::AppTestHome home_;
    zqtest::TestLogin login_;
};

TEST_F(ZQCUILogTest, KeepsTheLatestEntriesAndNamesTheUser) {
    auto& trail = ZQCUILog::sharedInstance();
    EXPECT_EQ(trail.logText(), "=>UnknowUser");

    trail.viewDidAppear(*ZQCTrailViewController::create());
    trail.appendOtherInfo("s-/c/f/frs/page");
    trail.appendOtherInfo("l-103001");
    EXPECT_EQ(trail.logText(), "ZQCTrailViewController->s-/c/f/frs/page->l-103001=>UnknowUser");
    // The user is looked up when the text is built, not when an entry is added, so the same three
    // entries end in =>42 after the login.
    login_.logInAs("42");
    EXPECT_EQ(trail.logText(), "ZQCTrailViewController->s-/c/f/frs/page->l-103001=>42");

    trail.resetForTesting();
    std::string expected;
    // Of 25 entries the latest 21 stay, e5 to e25, and e1 to e4 fall off the front. The expected
    // text starts at e5, which gets no arrow before it.
    for (int i = 1; i <= 25; ++i) {
        trail.appendOtherInfo("e" + std::to_string(i));
        if (i >= 5)
            expected += (i > 5 ? "->e" : "e") + std::to_string(i);
    }
    EXPECT_EQ(trail.uiNameArray()->count(), ZQCUILog::kMaxEntries);
    EXPECT_EQ(entries().front(), "e5");
    EXPECT_EQ(trail.logText(), expected + "=>42");
}

TEST_F(ZQCUILogTest, TouchesOnButtonsAndCellsAreRecorded) {
    // Installed on the window, so the views added to it afterwards are covered without being
    // registered one by one.
    TouchMark::install(*window_);
    auto toolbar = ZQCTrailToolbar::create({0, 100, 768, 44});
    window_->addSubview(toolbar);
    auto post = ui::Button::create(ui::ButtonType::Custom, {10, 4, 60, 36});
    post->setTitle("发帖");
    int taps = 0;
    post->addTarget([&taps](ui::Control&, const ui::Event&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    toolbar->addSubview(post);
    auto untitled = ui::Button::create(ui::ButtonType::Custom, {100, 4, 60, 36});
    toolbar->addSubview(untitled);

    auto cell = ZQCTrailCell::create();
    cell->setFrame({0, 300, 768, 44});
    cell->textLabel()->setText("a forum");
    auto more = ui::Button::create(ui::ButtonType::Custom, {700, 4, 60, 36});
    more->setTitle("更多");
    cell->contentView()->addSubview(more);
    window_->addSubview(cell);
    window_->layoutIfNeeded();

    // Points are in window coordinates. The toolbar starts at y 100, so the first button covers x
    // 10 to 70 and y 104 to 140. The third tap hits the cell outside its button, the fourth hits
    // the button inside the cell.
    touches_.tap({40.3, 122.5});
    touches_.tap({120, 120});
    touches_.tap({200, 320});
    touches_.tap({720, 320});
    touches_.tap({400, 600}); // neither a button nor a cell

    // A button entry holds title, parent class and the point to one decimal; a missing title reads
    // (null). A tap on a button inside a cell records the button only, not the cell as well.
    EXPECT_EQ(entries(), (std::vector<std::string>{"btn-发帖-ZQCTrailToolbar-x40.3-y122.5",
                                                   "btn-(null)-ZQCTrailToolbar-x120.0-y120.0", "cell-ZQCTrailCell",
                                                   "btn-更多-ui::View-x720.0-y320.0"}));
    EXPECT_EQ(taps, 1) << "the button still gets its touches";
}

TEST_F(ZQCUILogTest, ButtonWithoutParentHasAnEmptyClassName) {
    auto lone = ui::Button::create(ui::ButtonType::Custom, {0, 0, 60, 36});
    lone->setTitle("确定");
    // Without a parent the class name is empty, which leaves two dashes side by side; 4.56 is
    // rounded to 4.6.
    TouchMark::buttonTouchesBegan(*lone, {ui::Touch::create({3, 4.56}, 1, 0)});
    EXPECT_EQ(entries(), (std::vector<std::string>{"btn-确定--x3.0-y4.6"}));
}

} // namespace
