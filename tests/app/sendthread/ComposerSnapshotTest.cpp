/*
 * Drives the thread composer and the append page into chosen states and calls shoot() with a name
 * for each. The first two tests keep one composer open and change it step by step, so the order of
 * steps matters: a later picture can still hold the text, photos or location that an earlier step
 * put in. The content is set straight on the views and singletons rather than by touch. The video
 * step is the one that waits for the peer, which has to serve the cover before the picture is
 * taken.
 */
#include "ComposerTestSupport.h"

#include "app/uifoundation/SnapshotTestSupport.h"

#include "app/items/ZQCPBAddPostItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/messageconfig/ZQCPbAppendContentMessageDataConfig.h"
#include "app/cells/ZQCRichMediaTipView.h"
#include "app/items/ZQCLocationItem.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/richtext/ZQCXiaoYingDisplayView.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/widgets/ZQCImageView.h"
#include "app/sendthread/ZQCPBContentAppendViewController.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "peer/PictureHost.h"
#include "peer/ThreadCommands.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/text/TextField.h"

#include <gtest/gtest.h>

namespace {

// The composer and the append page as a person sees them, with real fonts.
class ComposerSnapshotTest : public zqtest::SnapshotTest<composertest::ComposerOverPeer> {
protected:
    ComposerSnapshotTest() : SnapshotTest("composer") {}

    // The lower colour is fixed and the caller picks the other, so two calls with different values
    // give photos that can be told apart in the strip.
    static std::shared_ptr<const ui::Image> landscape(uint32_t sky) {
        return zqtest::twoTonePicture(sky, 0xff406080, 160, 120);
    }
};

// Three stages share one composer: text with a prefix, then photos, then the voice clip. The text
// mixes an emoticon code, a mention and plain characters so that one picture covers them together.
TEST_F(ComposerSnapshotTest, TheComposerWithAPrefixEmoticonsMentionsPhotosAndAVoiceClip) {
    auto composer = open(*forumParameters(true));
    composer->titleField()->setText("湖边日落");
    composer->contentView()->setText("今天的日落#(呵呵) 和 @摄影小王 一起拍的#(太开心)");
    shoot("composer_prefix_text");

    // The wheel is shot between showPrefixPicker() and finishPickPrefix(); the pick has to be
    // finished before the photo steps, or the wheel would still be in play for their pictures.
    composer->showPrefixPicker();
    shoot("composer_prefix_wheel");
    composer->finishPickPrefix();

    composer->multiImageView()->addPhoto(landscape(0xffe0a040));
    composer->multiImageView()->addPhoto(landscape(0xff60a0e0));
    composer->multiImageView()->setHidden(false);
    // The clip is 4000 bytes of the letter v, not sound. It gives the voice view a path to a file
    // that exists, and the 12 for the duration is set by hand because nothing could be measured
    // from such bytes.
    const auto clip = home_.root() / "clip.amr";
    ASSERT_TRUE(base::FileManager::writeFileAtomically(clip, base::Data(4000, 'v')).ok());
    composer->voiceView()->setAmrFileUrl(clip);
    composer->voiceView()->setVoiceDuration(12);
    composer->voiceView()->existDraftAfterLoadDraft();
    shoot("composer_photos");
    composer->selectAudio();
    shoot("composer_voice_clip");
}

TEST_F(ComposerSnapshotTest, TheComposerWithTheLocationLineEachPanelAndAVideo) {
    ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingWrite(true);
    auto composer = open(*forumParameters());
    composer->titleField()->setText("断桥残雪");
    composer->contentView()->setText("雪后的西湖，游人很少。");
    // The place goes to the shared manager and also to the tip itself: the manager holds the
    // location and the flag to show it, while the tip is told to stop locating and to show this
    // place.
    auto place = std::make_shared<ZQCLocationItem>();
    place->name = "西湖断桥";
    place->lat = "30.26";
    place->lng = "120.15";
    auto& places = *ZQCRichMediaManager::sharedInstance();
    places.updateLocationInfo(place);
    places.updateShowLocationInfo(true);
    composer->locationTip()->finishLocating();
    composer->locationTip()->resetTipWithType(ZQCRichMediaTipView::kShown, place);
    shoot("composer_location_line");

    composer->selectRichMedia();
    shoot("composer_rich_media_panel");

    composer->roravaView()->setRoravaImage(landscape(0xffe08080));
    composer->roravaView()->setRoravaString(std::string("抱抱你"));
    composer->showRorAvaViewController();
    shoot("composer_hug_picture");
    // The hug picture is taken out again so that the video step does not start with it in the
    // composer.
    composer->roravaView()->removePhotos();

    // The clip's cover, once the forum has it, from the peer.
    auto bitmap = ui::Bitmap::create(320, 180);
    ASSERT_TRUE(bitmap);
    // Rows 0 to 109 get the light colour and rows 110 to 179 the dark one. The width of 320 is
    // what the wait further down looks for.
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            bitmap->row(y)[x] = y < 110 ? 0xff90b0d0 : 0xff406080;
    auto png = ui::ImageEncoder::png(*bitmap);
    ASSERT_TRUE(png.ok());
    // The picture has to be at the peer before videoShareResult() is called, since the composer
    // asks for the cover after that. It is filed under the name for the first cover id, which fits
    // because this test shares a single video.
    pictures_->add(peer::ThreadCommands::coverName(peer::ThreadCommands::kFirstCoverPid),
                   peer::PictureHost::Picture(std::string(png.value().begin(), png.value().end()), "image/png"));
    // The size given here, 1280 by 720, has the same 16:9 shape as the 320 by 180 cover, so the
    // cover fits the video's proportions.
    XiaoYingVideoShareInfo info;
    info.videoPageURL = "http://video.example.com/page/1";
    info.videoThumbnailURL = "http://video.example.com/cover/1.jpg";
    info.videoWidth = 1280;
    info.videoHeight = 720;
    info.videoDuration = 15;
    composer->videoShareResult(0, info);
    ASSERT_TRUE(runUntil([&] { return composer->xiaoYingDisplayView() != nullptr; }));
    time_.advance(1);
    // The cover itself, not the placeholder.
    ASSERT_TRUE(runUntil([&] {
        // The wait tests the width as well as the presence of an image, because a placeholder is
        // an image too and would end the wait too early.
        const auto& cover = composer->xiaoYingDisplayView()->backgroundImageView()->image();
        return cover && cover->size().width == 320;
    }));
    shoot("composer_video");
    // Both managers are shared singletons that outlive the composer. Without the resets, the
    // enabled video writing and the shown location would carry over into later tests.
    ZQCXiaoYingManager::sharedInstance()->resetForTesting();
    ZQCRichMediaManager::resetForTesting();
}

TEST_F(ComposerSnapshotTest, TheAppendPage) {
    auto config = std::make_shared<ZQCPbAppendContentMessageDataConfig>();
    auto list = std::make_shared<ZQCPBListItem>();
    list->threadId = std::to_string(forum_->threadIds().front());
    list->forumId = std::to_string(peer::SampleForum::kForumId);
    list->barName = std::string(peer::SampleForum::kForumName);
    config->pbListItem = list;
    auto add = std::make_shared<ZQCPBAddPostItem>();
    // The creation time is 2015-01-01 00:00 UTC, and the last addition comes 1,000,000 seconds
    // later, on 2015-01-12 at 13:46:40 UTC. With 2 appends already made, the page asks for the
    // third.
    add->createTime = "1420070400";
    add->alreadyCount = "2";
    add->totalCount = "10";
    add->lastAdditionContent = "补充一下拍摄参数：f/8，1/250s，ISO 100。";
    add->lastAdditionTime = "1421070400";
    config->addPostItem = add;
    auto screen = ZQCPBContentAppendViewController::create();
    screen->takeAppendParameters(*config);
    // The append page is kept in the fixture's composer_ slot, so TearDown() releases it like any
    // other composer.
    composer_ = screen;
    navigation_->pushViewController(screen, false);
    screen->view();
    shoot("append_page");
}

} // namespace
