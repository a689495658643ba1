/*
 * Builds tab strips in a window, picks tabs and checks the scroll offset, the underline and what
 * the delegate hears. A tap goes through didSelectTagAtScrollMenu and reports to the delegate,
 * while changeScrollMenu selects silently for an owner that pages by itself. Offsets and line
 * frames are animated, so the clock is moved past the duration before they are read.
 */
#include "app/widgets/ZQCScrollMenuView.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <gtest/gtest.h>

namespace {

class TabRecorder : public ZQCScrollMenuViewDelegate {
public:
    std::vector<long> tags;
    void didSelectTag(long index) override { tags.push_back(index); }
};

class ZQCScrollMenuViewTest : public zqtest::ScreenTest {
protected:
    std::shared_ptr<ZQCScrollMenuView> menu(int tabs, double tabWidth, double width) {
        auto view = ZQCScrollMenuView::create({0, 0, width, 40}, tabWidth);
        // The delegate has to be set before setupScrollMenu, which already reports tab 0 while
        // building.
        view->setSmDeleagte(recorder_);
        view->setHasLine(true);
        std::vector<std::string> titles;
        for (int i = 0; i < tabs; ++i)
            titles.push_back("分区" + std::to_string(i));
        view->setupScrollMenu(titles);
        window_->addSubview(view);
        time_.advance(1);
        return view;
    }
    std::shared_ptr<TabRecorder> recorder_ = std::make_shared<TabRecorder>();
};

TEST_F(ZQCScrollMenuViewTest, ChosenTabIsKeptInView) {
    auto fitting = menu(4, 71, 300);
    EXPECT_EQ(recorder_->tags, (std::vector<long>{0})) << "building announces the initial choice";
    // Four tabs of 71 take 284 of the 300 points, and the last starts at 3 x 71 = 213.
    EXPECT_EQ(fitting->tagButtonArray()[3]->frame(), ui::Rect(213, 0, 71, ZQCScrollMenuView::tabHeight()));
    fitting->didSelectTagAtScrollMenu(fitting->tagButtonArray()[3]);
    time_.advance(1);
    EXPECT_EQ(fitting->contentOffset().x, 0) << "tabs that fit never scroll";

    auto strip = menu(12, 80, 768);
    EXPECT_EQ(strip->contentSize().width, 960);
    // The offset stays between 0 and 960 - 768 = 192. For tab 5 the strip's middle, 136 + 384 =
    // 520, lies on the centre of tab 6. The same sum gives 536 for tab 10, cut to 192, and -184
    // for tab 1, raised to 0.
    const std::pair<long, double> cases[] = {{10, 192}, {5, 136}, {1, 0}};
    for (auto [index, offset] : cases) {
        SCOPED_TRACE(index);
        strip->didSelectTagAtScrollMenu(strip->tagButtonArray()[index]);
        time_.advance(ZQCScrollMenuView::kScrollDuration + 0.1);
        EXPECT_EQ(strip->contentOffset().x, offset);
        EXPECT_EQ(strip->selectedIndex(), index);
        EXPECT_TRUE(strip->tagButtonArray()[index]->isSelected());
    }
}

TEST_F(ZQCScrollMenuViewTest, UnderlineFitsTheTitleInSceneZero) {
    auto strip = menu(3, 80, 768);
    const auto& buttons = strip->tagButtonArray();
    double titleWidth =
        ui::TextEngine::current()->sizeOfText("分区0", buttons[0]->titleLabel()->font()).width;
    EXPECT_EQ(strip->bottomLine()->frame(),
              ui::Rect(0, ZQCScrollMenuView::tabHeight() - 3, titleWidth + 40, 3));
    strip->didSelectTagAtScrollMenu(buttons[2]);
    time_.advance(ZQCScrollMenuView::kLineDuration + 0.05);
    // After a choice the line is 20 wider than the title, not 40 as when built, and centred on tab
    // 2: 2 x 80 + 40 = 200. The width measured for tab 0 serves here too, as the titles differ
    // only in their digit.
    EXPECT_DOUBLE_EQ(strip->bottomLine()->frame().size.width, titleWidth + 20);
    EXPECT_DOUBLE_EQ(strip->bottomLine()->frame().midX(), 200);

    // Paging from the owner selects without calling back; a negative offset
    // changes nothing; a tap on the chosen tab calls back again.
    recorder_->tags.clear();
    strip->changeScrollMenu(1, -1);
    EXPECT_EQ(strip->selectedIndex(), 2);
    strip->changeScrollMenu(1, 0);
    EXPECT_EQ(strip->selectedIndex(), 1);
    EXPECT_TRUE(recorder_->tags.empty());
    strip->didSelectTagAtScrollMenu(buttons[1]);
    strip->didSelectTagAtScrollMenu(buttons[1]);
    EXPECT_EQ(recorder_->tags, (std::vector<long>{1, 1}));
}

} // namespace
