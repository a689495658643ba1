/*
 * Draws the reply preview of a thread with three replies, saves the picture and then checks the
 * rows and the line for the remaining replies. The preview's frame gets the height that calHeight
 * works out from the thread alone, before bindData fills the view, so the last check shows whether
 * measuring and layout agree.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forum/ZQCFrsCellCommentView.h"
#include "app/forum/ZQCFrsCellFloorView.h"
#include "app/items/Content.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

// The replies differ in name and text; the author ID is the same for all of them.
std::shared_ptr<ZQCFrsDataItem> previewFloor(const char* name, const char* text) {
    auto floor = std::make_shared<ZQCFrsDataItem>();
    floor->authorInfo = std::make_shared<ZQCUserItem>();
    floor->authorInfo->uNameShow = name;
    floor->authorInfo->uID = "7";
    auto piece = std::make_shared<Content>();
    piece->text = text;
    floor->pContentArray = base::Array::create({base::Value(piece)});
    return floor;
}

// A thread's reply preview with real fonts, written into
// build/<preset>/snapshots/forum for people to look at.
class ReplyPreviewSnapshotTest : public zqtest::SnapshotTest<zqtest::CellTest> {
protected:
    ReplyPreviewSnapshotTest() : SnapshotTest("forum") {}
};

TEST_F(ReplyPreviewSnapshotTest, ThreeFloorsAndTheMoreLine) {
    auto thread = std::make_shared<ZQCFrsDataItem>();
    thread->tReplyNum = base::Number(128);
    thread->postList = base::Array::create({
        base::Value(previewFloor("阿青", "  今天的比赛太精彩了，最后一分钟的进球简直不可思议！ ")),
        base::Value(previewFloor("photo_fan", "同意楼上 Great game, see you next week")),
        base::Value(previewFloor("夜航船", "有没有人一起去现场看下一场？我这里还有两张票，先到先得，欢迎私信联系")),
    });
    const double height = ZQCFrsCellCommentView::calHeight(*thread);
    auto page = ui::View::create({0, 0, 768, 1024});
    page->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    auto preview = ZQCFrsCellCommentView::create({0, 40, 768, height});
    preview->setBackgroundColor(ui::Color::white(1));
    page->addSubview(preview);
    show(page);
    preview->bindData(thread);
    // Shot before the checks, so the picture is there to look at even when an ASSERT below ends
    // the test.
    shoot("reply_preview");

    ASSERT_EQ(preview->floorViews().size(), 3u);
    EXPECT_EQ(preview->floorViews()[2]->label()->text(),
              ZQCFrsCellFloorView::getText(*(*thread->postList)[2].objectAs<ZQCFrsDataItem>()));
    // ASSERT, because the next lines dereference the view. The number in its text is what the
    // preview leaves out: 128 replies less the 3 shown gives 125.
    ASSERT_TRUE(preview->moreComment());
    EXPECT_EQ(preview->moreComment()->text(), "更多125条回复...");
    // The more line lies inside the preview's height.
    EXPECT_LE(preview->moreComment()->frame().maxY(), height);
}

} // namespace
