#include "app/composer/ZQCInputPanel.h"

#include "app/items/ZQCPictureItem.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/richtext/ZQCXiaoYingDisplayView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCAudioRecordView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kPanelEntrySide = 60;
constexpr double kPanelEntryTop = 24;
constexpr const char* kPanelVoiceFileName = "reply_voice";
// The recorder's state callback codes: idle 0, recorded 1, recording 2, playing 3.
constexpr int32_t kRecorderIdleCode = 0;
constexpr int32_t kRecorderRecordedCode = 1;
constexpr int32_t kRecorderRecordingCode = 2;

} // namespace

std::shared_ptr<ZQCInputPanel> ZQCInputPanel::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCInputPanel>(new ZQCInputPanel(frame));
}

ZQCInputPanel::~ZQCInputPanel() {
    if (audioRecordView_) {
        audioRecordView_->setFileReadyCallBack(nullptr);
        audioRecordView_->setStateChangedCallBack(nullptr);
    }
}

void ZQCInputPanel::setupUI() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
    auto weak = base::weakFrom(*this);
    int index = 0;
    if (isFromPB_) {
        photoButton_ = addEntry("图片", index++);
        photoButton_->addTarget(
            weak, [this](ui::Control&, const ui::Event&) { showMultiImageView(); }, ui::ControlEvent::TouchUpInside);
        std::tie(photoCountIconView_, photoCountIconLabel_) = addBadge(*photoButton_);
    }
    voiceButton_ = addEntry("语音", index++);
    voiceButton_->addTarget(
        weak,
        [this](ui::Control&, const ui::Event&) {
            auto owner = eventDelegate();
            if (!owner || owner->zqcInputPanelShouldRespondVoice(*this))
                showAudioRecordView();
        },
        ui::ControlEvent::TouchUpInside);
    if (isFromPB_) {
        auto hug = addEntry("抱抱", index + 2);
        std::tie(roravaCountIconView_, roravaCountIconLabel_) = addBadge(*hug);
    }
    dotImageForBubble_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_maintab_prompt_new"));
    dotImageForBubble_->setHidden(true);
    addSubview(dotImageForBubble_);
    dotImageForXiaoYing_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_maintab_prompt_new"));
    dotImageForXiaoYing_->setHidden(true);
    addSubview(dotImageForXiaoYing_);
}

std::shared_ptr<ui::Button> ZQCInputPanel::addEntry(const std::string& title, int index) {
    const double gap = (bounds().width() - 4 * kPanelEntrySide) / 5;
    const int row = index / 4;
    const int column = index % 4;
    auto entry = ui::Button::create(ui::ButtonType::Custom,
                                    {gap + column * (kPanelEntrySide + gap),
                                     kPanelEntryTop + row * (kPanelEntrySide + 36), kPanelEntrySide, kPanelEntrySide});
    entry->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    entry->setTitle(title);
    entry->setTitleColor(ZQCResColor::contColorForKey("B"));
    entry->titleLabel()->setFont(ui::Font::systemFont(13));
    addSubview(entry);
    return entry;
}

std::pair<std::shared_ptr<ui::ImageView>, std::shared_ptr<ui::Label>> ZQCInputPanel::addBadge(const ui::Button& entry) {
    auto badge = ui::ImageView::create(ZQCSkinImage::imageForKey("news_remind_orange"));
    badge->setFrame({entry.frame().maxX() - 12, entry.frame().y() - 6, 18, 18});
    badge->setHidden(true);
    auto label = ui::Label::create({0, 0, 18, 18});
    label->setFont(ui::Font::boldSystemFont(10));
    label->setTextColor(ui::Color::opaqueWhite());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setHidden(true);
    badge->addSubview(label);
    addSubview(badge);
    return {badge, label};
}

void ZQCInputPanel::placeInPanelsPlace(ui::View& view) {
    view.setFrame(frame());
    if (auto parent = superview())
        parent->addSubview(base::sharedFrom(view));
}

void ZQCInputPanel::setMultiImageViewDelegate(std::weak_ptr<ZQCMultiImageViewDelegate> delegate) {
    multiImageViewDelegate_ = std::move(delegate);
    if (multiImageView_)
        multiImageView_->setDelegate(multiImageViewDelegate_);
}

void ZQCInputPanel::setRoravaImageDisplayViewDelegate(std::weak_ptr<ZQCRoravaPicDisplayViewDelegate> delegate) {
    roravaImageDisplayViewDelegate_ = std::move(delegate);
    if (roravaImageView_)
        roravaImageView_->setDelegate(roravaImageDisplayViewDelegate_);
}

const std::shared_ptr<ZQCMultiImageView>& ZQCInputPanel::loadMultiImageView() {
    if (!multiImageView_) {
        multiImageView_ = ZQCMultiImageView::create(frame());
        multiImageView_->setDelegate(multiImageViewDelegate_);
        multiImageView_->setHidden(true);
        placeInPanelsPlace(*multiImageView_);
    }
    return multiImageView_;
}

const std::shared_ptr<ZQCAudioRecordView>& ZQCInputPanel::loadAudioRecordView() {
    if (!audioRecordView_) {
        audioRecordView_ = ZQCAudioRecordView::create(frame());
        audioRecordView_->setRecordFileName(kPanelVoiceFileName, ZQCAudioRecordView::kCacheNameSpace);
        auto weak = base::weakFrom(*this);
        audioRecordView_->setFileReadyCallBack([weak](bool ready) {
            auto self = weak.lock();
            if (auto owner = self ? self->eventDelegate() : nullptr)
                owner->recordedVoiceFileReady(ready);
        });
        audioRecordView_->setStateChangedCallBack([weak](int32_t state) {
            auto self = weak.lock();
            auto owner = self ? self->eventDelegate() : nullptr;
            if (!owner)
                return;
            if (state == kRecorderRecordingCode)
                owner->onRecordViewBeginRecording();
            else if (state == kRecorderRecordedCode || state == kRecorderIdleCode)
                owner->onRecordViewEndRecording();
        });
        audioRecordView_->setHidden(true);
        placeInPanelsPlace(*audioRecordView_);
    }
    return audioRecordView_;
}

const std::shared_ptr<ZQCRoravaPicDisplayView>& ZQCInputPanel::loadRoravaImageView() {
    if (!roravaImageView_) {
        roravaImageView_ = ZQCRoravaPicDisplayView::create(frame());
        roravaImageView_->setDelegate(roravaImageDisplayViewDelegate_);
        roravaImageView_->setHidden(true);
        placeInPanelsPlace(*roravaImageView_);
    }
    return roravaImageView_;
}

void ZQCInputPanel::loadRoravaDisplayView() {
    auto& view = loadRoravaImageView();
    view->setFrame(frame());
    view->setHidden(false);
    setHidden(true);
}

void ZQCInputPanel::showMultiImageView() {
    auto& view = loadMultiImageView();
    view->setFrame(frame());
    view->setHidden(false);
    setHidden(true);
}

void ZQCInputPanel::showAudioRecordView() {
    auto& view = loadAudioRecordView();
    view->setFrame(frame());
    view->setHidden(false);
    setHidden(true);
}
