// The tool panel's video entry: the kit's camera, the cover made a post
// picture, the preview, and the video deleted.
#include "app/composer/ZQCInputPanel.h"

#include "app/composer/ZQCInputPanelInputBar.h"
#include "app/items/ZQCPictureItem.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/messageconfig/ZQCPbQueryMessageDataConfig.h"
#include "app/models/ZQCPictureModel.h"
#include "app/services/ZQCClassName.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/ui/application/ViewController.h"

namespace {

constexpr const char* kForumNameAnswerer = "ZQCPBViewController";

// The forum of the thread page the panel stands on; nothing on other pages.
std::optional<std::string> threadPageForumName(const std::shared_ptr<ui::ViewController>& father) {
    // Tested before the query is sent, since the query is built around a thread page and has no
    // use for another kind.
    if (!father || ZQCClassName(*father) != kForumNameAnswerer)
        return std::nullopt;
    auto answer = MXPMessageManager::sharedInstance()->runTask(std::make_shared<MXPCustomRequestMessage>(
        ZQCPbQueryMessageDataConfig::kForumNameCommand,
        base::Value(ZQCPbQueryMessageDataConfig::buildWithPBViewController(father))));
    // No answer, an answer of another type and a config without the name all come out as no forum
    // name, so the caller has a single case to handle.
    auto config = answer ? answer->dataConfig.objectAs<ZQCBaseMessageDataConfig>() : nullptr;
    return config ? MXPExtension::stringAtPath(config->dataInfo, ZQCPbQueryMessageDataConfig::kForumNameKey)
                  : std::nullopt;
}

} // namespace

void ZQCInputPanel::handleTapXiaoYing() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("c10057", 2);
    // The panel holds one video at a time. While its info is kept, a tap shows that video; the
    // camera opens again only after a failed transfer or a delete has cleared the info.
    if (xiaoYingInfo_) {
        handleXiaoYingShow(true);
        return;
    }
    ZQCXiaoYingManager::sharedInstance()->loadXiaoYing(std::static_pointer_cast<XiaoYingShareDelegate>(self()),
                                                       fatherViewController());
}

void ZQCInputPanel::videoShareResult(int32_t result, const XiaoYingVideoShareInfo& info) {
    // Only 0 is success. Any other result returns before a field is touched, so what the panel
    // held stays as it was.
    if (result != 0) {
        ZQCProgressHUD::showErrorWithStatus("录制视频失败");
        return;
    }
    // Stored before the transfer starts, because onXiaoYingVideoSuccess later reads the duration
    // and the size from it.
    xiaoYingInfo_ = info;
    // Without a cover there is nothing to turn into the post's picture: the
    // video is dropped as a failed transfer, so no spinner waits for ever.
    if (!info.videoThumbnailURL || info.videoThumbnailURL->empty()) {
        onXiaoYingVideoFail();
        return;
    }
    // The model and its completion block are made once and serve later videos too. The block holds
    // the panel weakly because the panel holds the model.
    if (!pictureModel_) {
        pictureModel_ = ZQCPictureModel::create();
        std::weak_ptr<ZQCInputPanel> weak = self();
        pictureModel_->setCompletionBlock([weak] {
            auto panel = weak.lock();
            if (!panel)
                return;
            // Takes down the spinner shown at the start of the transfer before either handler puts
            // up its own message.
            ZQCProgressHUD::dismiss();
            if (panel->pictureModel_->isNetworkRequestSuccessful())
                panel->onXiaoYingVideoSuccess();
            else
                panel->onXiaoYingVideoFail();
        });
    }
    auto urls = base::Array::create();
    // One cover goes in, which is why the success handler looks only at the first picture that
    // comes back.
    urls->add(base::Value(*info.videoThumbnailURL));
    ZQCProgressHUD::show();
    const auto forumName = threadPageForumName(fatherViewController());
    pictureModel_->transferPicturesToPid(base::Value(urls),
                                         forumName && !forumName->empty() ? *forumName : std::string(kNoForumName));
}

void ZQCInputPanel::onXiaoYingVideoSuccess() {
    // A duration of 0 is not logged; the rest of the handler runs regardless.
    if (xiaoYingInfo_ && xiaoYingInfo_->videoDuration != 0)
        ZQCNewStatisticLogService::sharedInstance()->logStatEvent(
            "c10068", 100, {{"c10144", std::to_string(xiaoYingInfo_->videoDuration)}});
    ZQCProgressHUD::showSuccessWithStatus("录制视频成功");
    const auto& pictures = pictureModel_ ? pictureModel_->pictures : nullptr;
    // A missing or empty list leaves the item null. The preview is still built, only without a
    // url.
    xiaoYingPictureItem_ =
        pictures && !pictures->empty() ? (*pictures)[0].objectAs<ZQCPictureItem>() : std::shared_ptr<ZQCPictureItem>();
    if (xiaoYingDisplayView_) {
        // The old preview loses its delegate before it goes, so a late tap on it cannot delete the
        // video that replaces it.
        xiaoYingDisplayView_->setDelegate({});
        xiaoYingDisplayView_->removeFromSuperview();
    }
    auto parent = superview();
    xiaoYingDisplayView_ = ZQCXiaoYingDisplayView::create();
    // Starts just below the parent's bottom edge, or the screen's when there is no parent.
    xiaoYingDisplayView_->setFrame({0, parent ? parent->bounds().height() : static_cast<double>(ZQCScreenHeight()),
                                    static_cast<double>(ZQCScreenWidth()), kPanelHeight});
    xiaoYingDisplayView_->setDelegate(std::static_pointer_cast<TZQCXiaoYingDisplayViewDelegate>(self()));
    if (parent)
        parent->addSubview(xiaoYingDisplayView_);
    handleXiaoYingDot(true);
    const int32_t width = xiaoYingInfo_ ? xiaoYingInfo_->videoWidth : 0;
    const int32_t height = xiaoYingInfo_ ? xiaoYingInfo_->videoHeight : 0;
    // The second argument tells the shape: 1280 by 720 gives 2, 720 by 1280 gives 1, and equal
    // sides give 0, as does missing info, where both sides count as 0.
    xiaoYingDisplayView_->bindUrl(xiaoYingPictureItem_ ? xiaoYingPictureItem_->url : std::nullopt, width > height ? 2
                                                                                                   : width < height
                                                                                                       ? 1
                                                                                                       : 0);
    handleXiaoYingShow(true);
    setInputBarSendButtonState();
}

// Clears both the info and the picture, so no half-transferred video stays behind and the next tap
// opens the camera again. The send button is set last, once the fields are empty.
void ZQCInputPanel::onXiaoYingVideoFail() {
    xiaoYingInfo_.reset();
    xiaoYingPictureItem_ = nullptr;
    ZQCProgressHUD::showErrorWithStatus("上传视频失败，请重新再试");
    setInputBarSendButtonState();
}

// Empty on purpose of the interface alone: a tap on play changes no state in the panel.
void ZQCInputPanel::zqcXiaoYingDisplayViewDidClickPlay(ZQCXiaoYingDisplayView&) {
}

// Drops the video's data first, then the mark and the preview, and sets the send button last so
// that it is judged without the video. The hidden view itself is kept until the next success
// replaces it.
void ZQCInputPanel::zqcXiaoYingDisplayViewDidClickDelete(ZQCXiaoYingDisplayView&) {
    xiaoYingInfo_.reset();
    xiaoYingPictureItem_ = nullptr;
    handleXiaoYingDot(false);
    handleXiaoYingShow(false);
    setInputBarSendButtonState();
}
