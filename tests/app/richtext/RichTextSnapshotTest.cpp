/*
 * Turns rich text into views with real fonts and renders two scenes, a forum floor and a chat
 * bubble, to PNG files. Elements become a value object through a parser facade, the facade
 * measures its height, and a view then receives the object and a frame before
 * drawRichTextContent() fills it with subviews. The last test stops there and counts the subviews
 * instead of taking a picture. Emoticon tables and the bundle folder are global, so both fixtures
 * reset what they use.
 */
#include "RichTextTestSupport.h"

#include "app/media/ZQCGifImageView.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQCRichTextUtility.h"
#include "app/utils/ZQCMainBundle.h"

#include "platform/ui/TextEngineScope.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/base/FileManager.h"

#include "support/TestFiles.h"
#include "support/UiTestFixture.h"

#include <filesystem>

namespace {

// A 1 × 1 GIF that turns from orange to blue and back, for the animated
// emoticon of the pictures.
std::vector<uint8_t> blinkingGif() {
    std::vector<uint8_t> out = {'G',  'I', 'F', '8',  '9',  'a',  1,    0,    1,   0,
                                0x80, 0,   0,   0xFF, 0x7F, 0x3E, 0x3D, 0x85, 0xE0};
    // Both passes append the same frame block except for one byte, which makes the two frames
    // differ.
    for (uint8_t code : {0x44, 0x4C})
        out.insert(out.end(), {0x21, 0xF9, 4, 0, 20, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, code, 0x01, 0});
    out.push_back(0x3B);
    return out;
}

// Pictures of rich text with real fonts, written beside the test programs
// (build/<preset>/snapshots/richtext) for people to look at; the checks only
// guard what the pictures must show.
class RichTextSnapshotTest : public zqtest::UiTest {
protected:
    // The reset comes first because it would otherwise wipe the tables set after it. The two
    // tables work together: a face such as "跳舞" leads to the name "dance", and that name to the
    // kind "gif". The bundle folder is then pointed at a temporary folder holding dance.gif.
    RichTextSnapshotTest() {
        zqtest::resetRichTextState();
        ZQCEmojiInfo::sharedInstance()->setTableForTesting({{"pic_emotion08", "png"}, {"dance", "gif"}});
        ZQCZQCEmojiChange::sharedInstance()->setTableForTesting({{"呵呵", "pic_emotion08"}, {"跳舞", "dance"}});
        EXPECT_TRUE(base::FileManager::writeFileAtomically(bundle_.path() / "dance.gif", blinkingGif()).ok());
        ZQCMainBundle::setFolder(bundle_.path());
        // Goes two levels up from the running program: build/debug/tests/app gives
        // build/debug/snapshots/richtext. The link under /proc exists on Linux only.
        folder_ =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "richtext";
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
    }
    // The bundle is reset while bundle_ still exists, since members are destroyed after this body.
    // The global folder setting thus does not outlast the temporary folder.
    ~RichTextSnapshotTest() override {
        ZQCMainBundle::resetForTesting();
        zqtest::resetRichTextState();
    }

    // Writes the view as <name>.png and returns the same bitmap for pixel checks. It is rendered
    // at scale 2, so a point (x, y) of the view lies at pixel (2x, 2y).
    ui::Bitmap shoot(const ui::View& view, const std::string& name) {
        time_.advance(0.05);
        auto picture = ui::Renderer::snapshot(view, 2);
        // EXPECT rather than ASSERT, because the fatal form needs a function that returns void.
        EXPECT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
        return *picture;
    }

    zqtest::TempFolder bundle_;
    std::filesystem::path folder_;
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
};

TEST_F(RichTextSnapshotTest, FloorWithEmoticonsLinkPictureAndGif) {
    auto card = ui::View::create({0, 0, 380, 420});
    card->setBackgroundColor(ui::Color::opaqueWhite());
    window_->addSubview(card);
    auto facade = ZQRichTextDataParser::create();
    auto floor = zqtest::elements(
        {zqtest::element({{"type", 0}, {"text", "楼主的照片拍得真好 "}}),
         zqtest::element({{"type", 2}, {"text", "pic_emotion08"}, {"c", "呵呵"}}),
         zqtest::element({{"type", 2}, {"text", "dance"}, {"c", "跳舞"}}),
         zqtest::element({{"type", 0}, {"text", " 原图在这里："}}),
         zqtest::element(
             {{"type", 1}, {"text", "http://www.example.com/p/42"}, {"link", "http://www.example.com/p/42"}}),
         zqtest::element({{"type", 3}, {"bsize", "640,360"}, {"src", "http://p.example.com/1.jpg"}}),
         zqtest::element({{"type", 0}, {"text", "@小明 你也来看看"}})});
    // The text is laid out for a width of 340, so the frame below has to use 340 too, or the
    // measured height would not fit it.
    auto vo = facade->richTextVOWithArray(floor, 340, 0, 28, true);
    const double height = facade->richTextHightWithVO(*vo, std::nullopt);
    auto view = facade->productRichTextView();
    view->setRichTextVO(vo);
    view->setFrame({20, 20, 340, height});
    view->setVoiceViewType(2);
    auto delegate = std::make_shared<zqtest::CallbackRichTextDelegate>();
    // The view leaves the drawing of pictures to its delegate. Each record gives the size as text
    // in picsize and the top edge in ypositon, relative to the view; a plain colour is painted
    // there so that the pixel check has a known value.
    delegate->onDrawImageWithArray = [](const ZQCRichTextRecords& records, ZQRichTextView& owner) {
        for (const auto& record : records) {
            const ui::Size size = ui::sizeFromString(record->get("picsize").stringOr());
            auto bitmap = ui::Bitmap::create(static_cast<int>(size.width), static_cast<int>(size.height));
            bitmap->fill(ui::Color::hex(0x9cc3e6));
            auto picture = ui::ImageView::create(ui::Image::create(std::move(*bitmap)));
            picture->setFrame({0, record->get("ypositon").doubleValue(), size.width, size.height});
            owner.addSubview(picture);
        }
    };
    // Has to be set before drawRichTextContent(), which is what asks the delegate for the
    // pictures.
    view->setIDelegate(delegate);
    card->addSubview(view);
    view->drawRichTextContent();
    ASSERT_EQ(vo->iImageArray.size(), 1u);
    ASSERT_EQ(vo->iEmojiArray.size(), 2u);
    // The fixed index ties the check to the order in which the view adds its subviews; a new
    // subview placed earlier would shift it.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCGifImageView>(view->subviews()[2]));
    const auto picture = shoot(*card, "floor");
    // The view starts at 20 in the card, so 20 is added to the picture's own position. The sample
    // is taken at x 40, 20 points inside the picture, and 20 points below its top, with both
    // doubled for the scale.
    const double pictureTop = 20 + vo->iImageArray[0]->get("ypositon").doubleValue();
    EXPECT_EQ(picture.argb(2 * 40, static_cast<int>(2 * (pictureTop + 20))), ui::Color::hex(0x9cc3e6).argb32());
}

TEST_F(RichTextSnapshotTest, ChatBubble) {
    auto card = ui::View::create({0, 0, 500, 120});
    card->setBackgroundColor(ui::Color::hex(0xf2f2f2));
    window_->addSubview(card);
    auto elements = base::Array::create();
    ZQCRichTextUtility::sharedInstance()->parserSendText("周末一起去爬山吗？路线在 www.example.com/hike #(呵呵)",
                                                         *elements);
    const auto& facade = ZQCIMRichTextDataParser::sharedZQRichTextDataParser();
    auto vo = facade->richTextVOWithArray(*elements, 300, 0, 36, true);
    const double height = facade->richTextHightForIMWithVO(*vo, ui::Font::systemFont(16));
    // The bubble hugs the text: 24 extra points of width are 12 on either side, and 20 of height
    // are 10 above and below, matching the view's origin of (12, 10). The view itself keeps the
    // layout width, which may exceed the real width of the text.
    auto bubble = ui::View::create({20, 20, vo->richRealWidth + 24, height + 20});
    bubble->setBackgroundColor(ui::Color::opaqueWhite());
    bubble->layer().setCornerRadius(8);
    card->addSubview(bubble);
    auto view = facade->productRichTextView();
    view->setRichTextVO(vo);
    view->setFrame({12, 10, vo->richTextWidth, height});
    bubble->addSubview(view);
    view->drawRichTextContent();
    EXPECT_EQ(vo->attributedString.text().find("www.example.com/hike") != std::string::npos, true);
    shoot(*card, "chat-bubble");
}

// The emoticons as the program's own bundle describes them: a typed face of
// an animated emoticon plays its GIF, a still one shows its picture.
class ShippedEmoticonsTest : public zqtest::UiTest {
protected:
    // No test tables and no test folder are installed, so names and pictures have to come from the
    // program's own bundle.
    ShippedEmoticonsTest() {
        zqtest::resetRichTextState();
        ZQCMainBundle::resetForTesting();
    }
    ~ShippedEmoticonsTest() override { zqtest::resetRichTextState(); }
};

TEST_F(ShippedEmoticonsTest, AnAnimatedEmoticonTypedAsItsFacePlaysItsGif) {
    auto elements = base::Array::create();
    ZQCRichTextUtility::sharedInstance()->parserSendText("#(蹦蹦跳跳)#(呵呵)", *elements);
    const auto& facade = ZQCIMRichTextDataParser::sharedZQRichTextDataParser();
    auto vo = facade->richTextVOWithArray(*elements, 300, 0, 36, true);
    ASSERT_EQ(vo->iEmojiArray.size(), 2u);
    auto view = facade->productRichTextView();
    view->setRichTextVO(vo);
    view->setFrame({0, 0, 300, 40});
    window_->addSubview(view);
    view->drawRichTextContent();
    size_t gifs = 0, stills = 0;
    for (const auto& subview : view->subviews()) {
        // The GIF class is asked first, so an animated view is not counted as a still one even if
        // it is an ImageView too. Subviews of other kinds are ignored.
        if (std::dynamic_pointer_cast<ZQCGifImageView>(subview))
            ++gifs;
        else if (std::dynamic_pointer_cast<ui::ImageView>(subview))
            ++stills;
    }
    EXPECT_EQ(gifs, 1u);
    EXPECT_EQ(stills, 1u);
}

} // namespace
