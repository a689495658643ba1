/*
 * Checks that fonts compare by value and take their metrics from whichever text engine is current.
 * A scope puts an engine in place for its lifetime, and both the lookup of a named family and the
 * line height depend on it.
 */
#include "platform/ui/text/Font.h"

#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/TextEngineScope.h"

#include <gtest/gtest.h>

using ui::Font;

TEST(Font, SystemFontsAndNamesAreValues) {
    zqtest::TextEngineScope scope(std::make_shared<ui::FixedTextEngine>());
    EXPECT_TRUE(Font::systemFont(14).isSystemFont());
    EXPECT_FALSE(Font::systemFont(14).isBold());
    EXPECT_TRUE(Font::boldSystemFont(14).isBold());
    EXPECT_NE(Font::systemFont(14), Font::boldSystemFont(14));
    EXPECT_EQ(Font::systemFont(14).withSize(16), Font::systemFont(16));
    EXPECT_EQ(Font(), Font::systemFont(Font::kDefaultSize));

    // The lookup can fail, so its result is tested before it is read; an empty family name is
    // refused.
    auto named = Font::named("Helvetica Neue", 15);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->familyName(), "Helvetica Neue");
    EXPECT_DOUBLE_EQ(named->pointSize(), 15);
    EXPECT_FALSE(named->isSystemFont());
    EXPECT_FALSE(Font::named("", 15));
}

TEST(Font, MetricsFollowTheCurrentEngine) {
    class TallEngine final : public ui::TextEngine {
    public:
        bool hasFontFamily(std::string_view) const override { return false; }
        ui::FontMetrics metrics(const Font& font) const override { return {font.pointSize(), 1, 2}; }
        std::vector<double> characterAdvances(std::string_view, const Font&) const override { return {}; }
    };
    // Made before either scope, this one font must give 10 + 1 + 2 = 13 under the first engine and
    // 10 under the second, which it could not do if it stored its metrics.
    Font font = Font::systemFont(10);
    {
        zqtest::TextEngineScope scope(std::make_shared<TallEngine>());
        EXPECT_DOUBLE_EQ(font.lineHeight(), 13);
        EXPECT_FALSE(Font::named("Anything", 10));
    }
    zqtest::TextEngineScope scope(std::make_shared<ui::FixedTextEngine>());
    EXPECT_DOUBLE_EQ(font.lineHeight(), 10);
}
