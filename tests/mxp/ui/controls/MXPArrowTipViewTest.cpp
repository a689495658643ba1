#include "mxp/ui/controls/MXPArrowTipView.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/ImageLibrary.h"
#include "support/TempAppHome.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::Rect;

namespace {

// A 14 × 8 arrow and a 40 × 40 bubble as the resources.
class MXPArrowTipViewTest : public zqtest::UiTest {
protected:
    MXPArrowTipViewTest() {
        folder_ = home_.root() / "images";
        ui::ImageLibrary::shared().setFolder(folder_);
        write(MXPArrowTipView::kArrowImageName, 14, 8);
        write(MXPArrowTipView::kBubbleImageName, 40, 40);
    }
    ~MXPArrowTipViewTest() override { ui::ImageLibrary::resetForTesting(); }

    void write(const std::string& name, int width, int height) {
        auto bitmap = ui::Bitmap::create(width, height);
        bitmap->fill(ui::Color::rgba(0.2, 0.2, 0.2));
        auto bytes = ui::ImageEncoder::png(*bitmap).ensureOk();
        ASSERT_TRUE(base::FileManager::createDirectory(folder_).ok());
        ASSERT_TRUE(base::FileManager::writeFileAtomically(folder_ / (name + ".png"), bytes).ok());
    }

    zqtest::TempAppHome home_;
    std::filesystem::path folder_;
};

std::vector<std::shared_ptr<ui::Label>> rowLabels(const MXPArrowTipView& tip) {
    std::vector<std::shared_ptr<ui::Label>> labels;
    for (const auto& view : tip.tipLabelView()->subviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view))
            labels.push_back(label);
    }
    return labels;
}

TEST_F(MXPArrowTipViewTest, BubbleAndArrowMeetOnTheArrowsSide) {
    struct Case {
        const char* name;
        int64_t orientation;
        Rect bubble;
        Rect arrow;
    };
    // A 100 × 50 tip with the arrow 20 from the bubble's start.
    const Case kCases[] = {
        {"top: the bubble overlaps the arrow by half a point", 0, Rect(0, 7.5, 100, 42), Rect(20, 0, 14, 8)},
        {"bottom", 1, Rect(0, 0, 100, 42), Rect(20, 42, 14, 8)},
        {"left", 2, Rect(8, 0, 92, 50), Rect(0, 20, 8, 14)},
        {"right", 3, Rect(0, 0, 92, 50), Rect(92, 20, 8, 14)},
        {"unknown side", 7, Rect(0, 0, 40, 40), Rect(0, 0, 14, 8)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto tip = MXPArrowTipView::create(Rect(0, 0, 100, 50), "提示", ui::Font::systemFont(12), 20, c.orientation);
        EXPECT_EQ(tip->tipImageView()->frame(), c.bubble);
        Rect arrow = tip->arrowImageView()->frame();
        EXPECT_NEAR(arrow.x(), c.arrow.x(), 1e-9);
        EXPECT_NEAR(arrow.y(), c.arrow.y(), 1e-9);
        EXPECT_NEAR(arrow.width(), c.arrow.width(), 1e-9);
        EXPECT_NEAR(arrow.height(), c.arrow.height(), 1e-9);
        EXPECT_EQ(tip->tipImageView()->image()->capInsets(), (ui::EdgeInsets{17, 7, 17, 7}));
        ASSERT_EQ(tip->subviews().size(), 3u);
        EXPECT_EQ(tip->subviews()[0], tip->arrowImageView());
        EXPECT_EQ(tip->subviews()[1], tip->tipImageView());
    }
}

TEST_F(MXPArrowTipViewTest, SingleTextIsWhiteAndATapDismissesIt) {
    auto tip = MXPArrowTipView::create(Rect(50, 100, 100, 50), "签到", ui::Font::systemFont(12), 20, 1);
    const auto& label = tip->tipLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->frame(), Rect(8, 0, 100, 42));
    EXPECT_EQ(label->text(), "签到");
    EXPECT_EQ(label->textColor(), ui::Color::opaqueWhite());
    EXPECT_EQ(label->font(), ui::Font::systemFont(12));
    EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::CharWrap);
    EXPECT_EQ(label->numberOfLines(), 0u);
    EXPECT_EQ(tip->tipLabelView(), nullptr);

    window_->addSubview(tip);
    touches_.tap({120, 120});
    time_.advance(1);
    EXPECT_EQ(tip->superview(), nullptr);
}

TEST_F(MXPArrowTipViewTest, RowColoursTheSecondTextAndAddsAnExistingIcon) {
    write("sort_icon", 12, 14);
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::string icon;
        ui::Point origin;
        std::vector<Rect> labels;
        bool hasIcon;
    };
    // Bubble 42 high: the row sits at y 13; 14-point text, "ab" 14 wide and
    // a line 15 high.
    const Case kCases[] = {
        {"three texts",
         {"ab", "中", "ab"},
         "",
         {},
         {Rect(10, 13, 14, 15), Rect(24, 13, 14, 15), Rect(38, 13, 14, 15)},
         false},
        {"one text with an icon", {"ab"}, "sort_icon", {}, {Rect(10, 13, 14, 15)}, true},
        {"an icon that does not exist", {"ab"}, "missing", {}, {Rect(10, 13, 14, 15)}, false},
        {"a label origin", {"ab", "ab"}, "", {30, 99}, {Rect(30, 13, 14, 15), Rect(30, 13, 14, 15)}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto tip =
            MXPArrowTipView::create(Rect(0, 0, 100, 50), c.texts, ui::Font::systemFont(12), 20, 1, c.icon, c.origin);
        ASSERT_NE(tip->tipLabelView(), nullptr);
        EXPECT_EQ(tip->tipLabel(), nullptr);
        EXPECT_EQ(tip->tipLabelView()->frame(), tip->tipImageView()->frame());
        EXPECT_EQ(tip->subviews().back(), tip->tipLabelView());
        auto labels = rowLabels(*tip);
        ASSERT_EQ(labels.size(), c.labels.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->frame(), c.labels[i]);
            EXPECT_EQ(labels[i]->font(), ui::Font::systemFont(14));
            EXPECT_EQ(labels[i]->textColor(), i == 1 ? ui::Color::hex(0xf25824) : ui::Color::opaqueWhite());
        }
        size_t views = tip->tipLabelView()->subviews().size();
        EXPECT_EQ(views, labels.size() + (c.hasIcon ? 1 : 0));
        if (c.hasIcon) {
            EXPECT_EQ(tip->tipLabelView()->subviews().back()->frame(), Rect(24, 15, 12, 14));
        }
    }

    // A row tip stays when tapped.
    auto tip = MXPArrowTipView::create(Rect(50, 100, 100, 50), {"ab"}, ui::Font::systemFont(12), 20, 1, "");
    window_->addSubview(tip);
    touches_.tap({120, 120});
    time_.advance(1);
    EXPECT_EQ(tip->superview(), window_);
}

} // namespace
