#include "platform/ui/text/PangoTextEngine.h"

#include "platform/ui/text/FontRegistry.h"
#include "platform/ui/text/PangoTextEngineContext.h"
#include "platform/ui/text/PangoTextEngineDrawing.h"
#include "platform/ui/text/TextEngineCharacters.h"
#include "platform/ui/TextEngineScope.h"
#include "support/TempAppHome.h"

#include "platform/base/Utf16.h"

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using ui::AttributedString;
using ui::Font;
using ui::FontRegistry;
using ui::PangoTextEngine;
using ui::TextAttributes;

namespace {

// Installed with fonts-dejavu-core.
const std::filesystem::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void replaceAll(std::string& bytes, const std::string& from, const std::string& to) {
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
}

std::string utf16be(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out.push_back('\0');
        out.push_back(c);
    }
    return out;
}

// A copy of DejaVu Sans whose name table says "Zequa Probe" (same length),
// a family no installed font has, so its registration can be seen.
std::filesystem::path writeRenamedFont(const std::filesystem::path& folder) {
    std::ifstream in(kDejaVuSans, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    replaceAll(bytes, "DejaVu Sans", "Zequa Probe");
    replaceAll(bytes, utf16be("DejaVu Sans"), utf16be("Zequa Probe"));
    auto path = folder / "probe.ttf";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

class PangoTextEngineTest : public ::testing::Test {
protected:
    std::shared_ptr<PangoTextEngine> engine_ = std::make_shared<PangoTextEngine>();
    zqtest::TextEngineScope scope_{engine_};
};

TEST_F(PangoTextEngineTest, MeasuresRealTextMonotonically) {
    Font font = Font::systemFont(10);
    auto hello = engine_->sizeOfText("Hello", font);
    EXPECT_GT(hello.width, 0);
    EXPECT_DOUBLE_EQ(hello.height, engine_->metrics(font).lineHeight());
    EXPECT_GT(engine_->metrics(font).ascent, engine_->metrics(font).descent);

    // Unhinted metrics scale with the size.
    auto twice = engine_->sizeOfText("Hello", Font::systemFont(20));
    EXPECT_NEAR(twice.width, 2 * hello.width, 0.01 * hello.width);
    EXPECT_GT(engine_->sizeOfText("Hello world", font).width, hello.width);
    EXPECT_GT(engine_->sizeOfText("Hello", Font::boldSystemFont(10)).width, hello.width);

    auto advances = engine_->characterAdvances("e\u0301\U0001F600中a", Font::systemFont(20));
    ASSERT_EQ(advances.size(), 4u);
    for (double advance : advances)
        EXPECT_GT(advance, 0);
    EXPECT_NEAR(advances[2], 20, 2); // a Chinese character is about one em
}

// Each character's advance as a layout of its own shows it: Pango's
// logical extents of every glyph cluster, added to the composed character
// (as ICU splits the text) that holds the cluster's first byte.
std::vector<double> advancesOfAFreshLayout(PangoTextEngine& engine, const std::string& text, const Font& font) {
    const std::string valid = base::wellFormedUtf8(text);
    const auto boundaries = base::composedCharacterBoundaries(valid);
    std::vector<size_t> starts;
    for (size_t i = 0; i + 1 < boundaries.size(); ++i)
        starts.push_back(base::utf16OffsetToUtf8(valid, boundaries[i]));
    std::vector<double> advances(starts.size(), 0.0);
    auto& pango = engine.context();
    auto lock = pango.lock();
    auto layout = pango.layout(pango.context(), valid, font);
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    do {
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
        auto byte = static_cast<size_t>(pango_layout_iter_get_index(iter));
        auto holder = std::upper_bound(starts.begin(), starts.end(), byte);
        if (holder != starts.begin() && byte < valid.size())
            advances[static_cast<size_t>(std::prev(holder) - starts.begin())] +=
                static_cast<double>(logical.width) / PANGO_SCALE;
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    return advances;
}

// The engine shapes a text's items without laying out a paragraph, keeps
// each font's description and attributes, and splits plain texts without
// ICU: none of it changes a result. Fonts alternate, and every text is
// measured twice, so kept objects meet other texts and fonts.
TEST_F(PangoTextEngineTest, AdvancesAreThoseOfAFreshLayoutOfTheText) {
    const std::string kTexts[] = {
        "Hello, world",
        "这组照片在below the bridge拍的，photographed at dusk然后跑进了树林里面。",
        "「引号」（括号）——破折号…… ～全角ＡＢＣ",
        "e\u0301\U0001F600中a",                            // a combining accent, an emoji
        "\U0001F468\u200D\U0001F469\u200D\U0001F467 family", // joined emoji
        "\u3007\u302A\u3005", // a CJK tone mark extends its base
        "\u0645\u0631\u062D\u0628\u0627 abc",                // right to left, then left to right
        "\uD55C\uAE00 \u1100\u1161\u11A8",                   // Hangul syllables and jamo
        "first\nsecond\r\nthird\u2028fourth\u2029fifth\u0085sixth\fseventh\vend",
        "name:\tvalue\t\tend",
        "bad \xC3( bytes \xF0\x9F",
        " ",
    };
    const Font kFonts[] = {Font::systemFont(14), Font::boldSystemFont(17), Font::systemFont(9.5)};
    for (int round = 0; round < 2; ++round) {
        for (const auto& text : kTexts) {
            for (const auto& font : kFonts) {
                SCOPED_TRACE(text + " at " + std::to_string(font.pointSize()));
                const auto expected = advancesOfAFreshLayout(*engine_, text, font);
                EXPECT_EQ(engine_->characterAdvances(text, font), expected);
            }
        }
    }
}

// Texts of characters that stand alone split one to a code point without
// ICU; the split is ICU's all the same, and texts with a character that
// may join its neighbours take ICU's rules.
TEST_F(PangoTextEngineTest, ComposedCharactersAreIcusSplit) {
    const std::string kTexts[] = {
        "",
        "plain ASCII ~!@#",
        "中文，标点。「引号」〜〰〽",
        "café ×÷ «»",
        "soft\u00ADhyphen",
        "\u3007\u302A\u302F",
        "a\u0308\u20DD",
        "\U0001F1E8\U0001F1F3\U0001F1FA",
        "\r\n\n\r",
        "\uFF21\uFF9E",
        "\xE4\xB8 bad",
    };
    for (const auto& text : kTexts) {
        SCOPED_TRACE(text);
        const auto characters = ui::composedCharacters(text);
        const auto boundaries = base::composedCharacterBoundaries(text);
        ASSERT_EQ(characters.size() + 1, boundaries.size());
        for (size_t i = 0; i < characters.size(); ++i) {
            EXPECT_EQ(characters[i].start, boundaries[i]);
            EXPECT_EQ(characters[i].end, boundaries[i + 1]);
            EXPECT_EQ(characters[i].startByte, i == 0 ? 0 : characters[i - 1].endByte);
        }
        EXPECT_EQ(characters.empty() ? 0 : characters.back().endByte, text.size());
    }
}

TEST_F(PangoTextEngineTest, WrapsRealTextWithinTheWidth) {
    AttributedString text("The quick brown fox jumps over the lazy dog, 然后跑进了树林里面。", {});
    auto laidOut = engine_->layout(text, {120});
    ASSERT_GT(laidOut.lines().size(), 2u);
    size_t next = 0;
    for (const auto& line : laidOut.lines()) {
        EXPECT_EQ(line.range.location, next);
        EXPECT_LE(line.width - line.trailingWhitespaceWidth, 120 + 1e-6);
        next = line.range.end();
    }
    EXPECT_EQ(next, text.length());
}

// Mixed text wraps at word boundaries in both wrapping modes: a Latin word
// never ends one line and goes on at the start of the next.
TEST_F(PangoTextEngineTest, MixedTextWrapsAtWordBoundaries) {
    const std::string text = "这组照片在below the bridge拍的，photographed at dusk然后跑进了树林里面。";
    for (auto mode : {ui::LineBreakMode::WordWrap, ui::LineBreakMode::CharWrap}) {
        for (double width : {90.0, 120.0, 150.0}) {
            SCOPED_TRACE(width);
            ui::ParagraphStyle style;
            style.lineBreakMode = mode;
            TextAttributes attributes;
            attributes.paragraphStyle = style;
            auto laidOut = engine_->layout(AttributedString(text, attributes), {width});
            const auto& lines = laidOut.lines();
            ASSERT_GT(lines.size(), 1u);
            for (size_t i = 0; i + 1 < lines.size(); ++i) {
                auto isLetter = [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                };
                const std::string end = lines[i].displayedText();
                const std::string next = lines[i + 1].displayedText();
                EXPECT_FALSE(!end.empty() && !next.empty() && isLetter(end.back()) && isLetter(next.front()))
                    << "\"" << end << "\" / \"" << next << "\"";
            }
        }
    }
}

TEST_F(PangoTextEngineTest, ChineseIsSetInWenQuanYi) {
    auto chinese = engine_->resolvedFamilies("中文", Font::systemFont(14));
    EXPECT_NE(std::find(chinese.begin(), chinese.end(), "WenQuanYi Micro Hei"), chinese.end());
    EXPECT_EQ(engine_->resolvedFamilies("Hello", Font::systemFont(14)), std::vector<std::string>{"DejaVu Sans"});
}

TEST_F(PangoTextEngineTest, NamedFontsAreThoseInstalled) {
    EXPECT_TRUE(Font::named("DejaVu Sans", 12));
    EXPECT_TRUE(Font::named("System", 12));
    EXPECT_FALSE(Font::named("No Such Family Zq", 12));
    EXPECT_FALSE(Font::named("", 12));
    // PostScript names resolve to their family.
    EXPECT_EQ(FontRegistry::familyName("DejaVuSans"), "DejaVu Sans");
}

TEST_F(PangoTextEngineTest, RegisteredFontFileBecomesUsable) {
    zqtest::TempAppHome home;
    auto path = writeRenamedFont(home.root());
    EXPECT_FALSE(FontRegistry::isRegistered("Zequa Probe"));
    EXPECT_FALSE(Font::named("Zequa Probe", 14));
    // The engine has loaded its font list before the file arrives.
    EXPECT_FALSE(engine_->resolvedFamilies("abc", Font::systemFont(14)).empty());

    ASSERT_TRUE(FontRegistry::registerFontFile(path));
    EXPECT_TRUE(FontRegistry::isRegistered("Zequa Probe"));
    auto font = Font::named("Zequa Probe", 14);
    ASSERT_TRUE(font);
    EXPECT_EQ(engine_->resolvedFamilies("abc", *font), std::vector<std::string>{"Zequa Probe"});
}

TEST_F(PangoTextEngineTest, RegistrationRefusesWhatIsNoFont) {
    zqtest::TempAppHome home;
    auto text = home.root() / "notes.ttf";
    std::ofstream(text) << "not a font";
    struct Case {
        const char* name;
        std::filesystem::path path;
        int64_t code;
    };
    const Case kCases[] = {
        {"missing", home.root() / "missing.ttf", base::Error::kNotFound},
        {"not a font", text, base::Error::kUnsupported},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = FontRegistry::registerFontFile(c.path);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code(), c.code);
    }
}

TEST_F(PangoTextEngineTest, DrawsALayoutInItsColour) {
    TextAttributes red;
    red.font = Font::systemFont(20);
    red.foregroundColor = ui::Color::rgba(1, 0, 0);
    auto laidOut = engine_->layout(AttributedString("中", red), {});
    const auto& frame = laidOut.lines().at(0).runs.at(0).frame;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 40);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    ui::drawLayout(cairo, laidOut, {10, 5});
    cairo_surface_flush(surface);

    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    };
    int redInside = 0;
    int markedOutside = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            uint32_t argb = pixel(x, y);
            bool inside = frame.offsetBy(10, 5).contains({x + 0.5, y + 0.5});
            bool white = argb == 0xFFFFFFFF;
            bool reddish = ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) < 100;
            redInside += inside && reddish ? 1 : 0;
            markedOutside += !inside && !white ? 1 : 0;
        }
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    EXPECT_GT(redInside, 20);
    EXPECT_EQ(markedOutside, 0);
}

} // namespace
