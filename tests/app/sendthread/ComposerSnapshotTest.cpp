#include "ComposerTestSupport.h"

#include "app/uifoundation/SnapshotTestSupport.h"

#include "app/items/ZQCPBAddPostItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/messageconfig/ZQCPbAppendContentMessageDataConfig.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/sendthread/ZQCPBContentAppendViewController.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/base/FileManager.h"
#include "platform/ui/text/TextField.h"

#include <gtest/gtest.h>

namespace {

// The composer and the append page as a person sees them, with real fonts.
class ComposerSnapshotTest : public zqtest::SnapshotTest<composertest::ComposerOverPeer> {
protected:
    ComposerSnapshotTest() : SnapshotTest("composer") {}

    static std::shared_ptr<const ui::Image> landscape(uint32_t sky) {
        auto bitmap = ui::Bitmap::create(160, 120);
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 160; ++x)
                bitmap->row(y)[x] = y < 60 ? sky : 0xff406080;
        }
        return ui::Image::create(std::move(*bitmap), 1);
    }
};

TEST_F(ComposerSnapshotTest, TheComposerWithAPrefixEmoticonsMentionsPhotosAndAVoiceClip) {
    auto composer = open(*forumParameters(true));
    composer->titleField()->setText("湖边日落");
    composer->contentView()->setText("今天的日落#(呵呵) 和 @摄影小王 一起拍的#(太开心)");
    shoot("composer_prefix_text");

    composer->showPrefixPicker();
    shoot("composer_prefix_wheel");
    composer->finishPickPrefix();

    composer->multiImageView()->addPhoto(landscape(0xffe0a040));
    composer->multiImageView()->addPhoto(landscape(0xff60a0e0));
    composer->multiImageView()->setHidden(false);
    const auto clip = home_.root() / "clip.amr";
    ASSERT_TRUE(base::FileManager::writeFileAtomically(clip, base::Data(4000, 'v')).ok());
    composer->voiceView()->setAmrFileUrl(clip);
    composer->voiceView()->setVoiceDuration(12);
    composer->voiceView()->existDraftAfterLoadDraft();
    shoot("composer_photos_voice");
}

TEST_F(ComposerSnapshotTest, TheAppendPage) {
    auto config = std::make_shared<ZQCPbAppendContentMessageDataConfig>();
    auto list = std::make_shared<ZQCPBListItem>();
    list->threadId = std::to_string(forum_->threadIds().front());
    list->forumId = std::to_string(peer::SampleForum::kForumId);
    list->barName = std::string(peer::SampleForum::kForumName);
    config->pbListItem = list;
    auto add = std::make_shared<ZQCPBAddPostItem>();
    add->createTime = "1420070400";
    add->alreadyCount = "2";
    add->totalCount = "10";
    add->lastAdditionContent = "补充一下拍摄参数：f/8，1/250s，ISO 100。";
    add->lastAdditionTime = "1421070400";
    config->addPostItem = add;
    auto screen = ZQCPBContentAppendViewController::create();
    screen->takeAppendParameters(*config);
    composer_ = screen;
    navigation_->pushViewController(screen, false);
    screen->view();
    shoot("append_page");
}

} // namespace
