/*
 * Draws the forum strip and a signature on white pages, saves each as a PNG and checks a few
 * sizes, titles and colours. Both tests put their page into the window and then call shoot, which
 * lays the window out before it draws. The rich text state is shared between tests, so it is reset
 * before and after each one, and the test emoticons are installed after the first reset.
 */
#include "app/richtext/RichTextTestSupport.h"

#include "app/cells/ZQCPBSignatureView.h"
#include "app/cells/ZQCPBTopBar.h"
#include "app/cells/ZQCPBTopBarModel.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/support/AppTestHome.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/FileManager.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/PangoTextEngine.h"

#include "support/UiTestFixture.h"

#include <filesystem>

namespace {

// Pictures of the thread page's small views with real fonts, written beside
// the test programs (build/<preset>/snapshots/cells) for people to look at;
// the checks only guard what the pictures must show.
class CellsSnapshotTest : public zqtest::UiTest {
protected:
    CellsSnapshotTest() {
        zqtest::resetRichTextState();
        zqtest::installTestEmoticons();
        // The link names the running program, and taking the parent twice drops the file name and
        // its folder: build/x/bin/tests gives build/x. The path exists on Linux; where it can't be
        // read, read_symlink throws.
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "cells";
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
    }
    ~CellsSnapshotTest() override { zqtest::resetRichTextState(); }

    // The view must already be in the window, or the layout pass doesn't reach it. The picture has
    // two pixels to a point, so point (x, y) is read at (2x, 2y).
    ui::Bitmap shoot(const ui::View& view, const std::string& name) {
        time_.advance(0.05);
        window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshot(view, 2);
        EXPECT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
        return *picture;
    }

    zqtest::AppTestHome home_;
    std::filesystem::path folder_;
    // As a member it is in place before the constructor's body runs, and it stays until the
    // fixture is destroyed.
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
};

TEST_F(CellsSnapshotTest, ForumBar) {
    const double width = static_cast<double>(ZQCScreenWidth());
    auto page = ui::View::create({0, 0, width, 80});
    page->setBackgroundColor(ui::Color::opaqueWhite());
    window_->addSubview(page);
    auto model = ZQCPBTopBarModel::create();
    model->title = "摄影吧";
    model->followCount = "123456";
    ZQCPBTopBar bar(model, page, {0, 0, width, 55});
    bar.show();
    const auto picture = shoot(*page, "forum-bar");
    EXPECT_EQ(bar.forumInfoView()->frame().height(), 55);
    // The strip's background reaches under the name.
    EXPECT_EQ(picture.argb(2 * 300, 2 * 5), ZQCResColor::bgLineColorForKey("E").argb32());

    // The same model object is changed in place and handed over again, so the bar has to move from
    // the unfollowed to the followed title without being rebuilt.
    model->isFlow = true;
    bar.setData(model);
    bar.updataFollowCount();
    shoot(*page, "forum-bar-followed");
    EXPECT_EQ(bar.faveButton()->currentTitle(), "已关注");
}

TEST_F(CellsSnapshotTest, Signature) {
    auto card = ui::View::create({0, 0, 380, 120});
    card->setBackgroundColor(ui::Color::opaqueWhite());
    window_->addSubview(card);
    const auto& facade = ZQRichTextDataParser::sharedZQRichTextDataParser();
    auto vo = facade->richTextVOWithArray(
        zqtest::elements(
            {zqtest::element({{"type", 0}, {"text", "签名：天天开心 "}}),
             zqtest::element({{"type", 1}, {"text", "www.example.com/me"}, {"link", "http://www.example.com/me"}}),
             zqtest::element({{"type", 0}, {"text", " 欢迎来玩"}})}),
        340, 0, 28, true);
    // Measuring writes the height into `vo`, which is read below, so it is done before the view is
    // made from it.
    facade->richTextHightWithVO(*vo, std::nullopt);
    auto signature = ZQCPBSignatureView::createWithIdentifier("post-1", vo);
    // Only the origin is replaced. The view keeps the size it chose, so the last check compares
    // its own height with the static measure.
    ui::Rect frame = signature->frame();
    frame.origin = {20, 20};
    signature->setFrame(frame);
    card->addSubview(signature);
    shoot(*card, "signature");
    EXPECT_GT(vo->richTextHight, 0);
    EXPECT_EQ(signature->frame().height(), ZQCPBSignatureView::signatureHeight(vo));
}

} // namespace
