#pragma once

#include "app/media/ZQCXiaoYingKit.h"

#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
} // namespace ui

class ZQCAudioRecordView;
class ZQCEmoticonPanelDelegate;
class ZQCInputPanel;
class ZQCLocationItem;
class ZQCMultiImageView;
class ZQCMultiImageViewDelegate;
class ZQCPictureItem;
class ZQCPostInputBar;
class ZQCRoravaPicDisplayView;
class ZQCRoravaPicDisplayViewDelegate;
class ZQCXiaoYingDisplayView;

// What the tool panel tells the reply box; held weakly.
class ZQCInputPanelEventDelegate {
public:
    virtual ~ZQCInputPanelEventDelegate() = default;
    virtual void recordedVoiceFileReady(bool /*ready*/) {}
    virtual void onRecordViewBeginRecording() {}
    virtual void onRecordViewEndRecording() {}
    virtual void setInputBarSendButtonState() {}
    virtual bool zqcInputPanelShouldRespondVoice(ZQCInputPanel& /*panel*/) { return true; }
    virtual void needShowLocation(bool /*show*/, const std::shared_ptr<ZQCLocationItem>& /*place*/) {}
};

// The tool panel under the reply box (216 points high): entries for
// pictures and voice, and the sub-panels that hold what the reply carries:
// the picture strip, the voice recorder, the hug picture and the attached
// video. Sub-panels are made on first use and placed in the panel's
// superview, never inside the panel. So far only the state the send path
// reads, and the picture and voice entries; the composer's other entries
// come with the panel's own work. Main thread.
class ZQCInputPanel : public ui::View {
public:
    static constexpr double kPanelHeight = 216;

    static std::shared_ptr<ZQCInputPanel> create(const ui::Rect& frame);
    ~ZQCInputPanel() override;

    // Builds the entries; the configuration below is read here.
    void setupUI();

    bool isFromPB() const { return isFromPB_; }
    void setIsFromPB(bool value) { isFromPB_ = value; }
    bool isUsingTail() const { return isUsingTail_; }
    void setIsUsingTail(bool value) { isUsingTail_ = value; }
    bool isShowXiaoYing() const { return showXiaoYing_; }
    void setShowXiaoYing(bool value) { showXiaoYing_ = value; }
    std::shared_ptr<ui::ViewController> fatherViewController() const { return father_.lock(); }
    void setFatherViewController(std::weak_ptr<ui::ViewController> father) { father_ = std::move(father); }
    std::shared_ptr<ZQCPostInputBar> inputBar() const { return inputBar_.lock(); }
    void setInputBar(std::weak_ptr<ZQCPostInputBar> bar) { inputBar_ = std::move(bar); }

    void setDelegate(std::weak_ptr<ZQCEmoticonPanelDelegate> delegate) { delegate_ = std::move(delegate); }
    void setMultiImageViewDelegate(std::weak_ptr<ZQCMultiImageViewDelegate> delegate);
    void setRoravaImageDisplayViewDelegate(std::weak_ptr<ZQCRoravaPicDisplayViewDelegate> delegate);
    std::shared_ptr<ZQCInputPanelEventDelegate> eventDelegate() const { return eventDelegate_.lock(); }
    void setEventDelegate(std::weak_ptr<ZQCInputPanelEventDelegate> delegate) { eventDelegate_ = std::move(delegate); }

    // The sub-panels; null until made.
    const std::shared_ptr<ZQCMultiImageView>& multiImageView() const { return multiImageView_; }
    const std::shared_ptr<ZQCAudioRecordView>& audioRecordView() const { return audioRecordView_; }
    const std::shared_ptr<ZQCRoravaPicDisplayView>& roravaImageView() const { return roravaImageView_; }
    const std::shared_ptr<ZQCXiaoYingDisplayView>& xiaoYingDisplayView() const { return xiaoYingDisplayView_; }
    // Made when missing, in the panel's place.
    const std::shared_ptr<ZQCMultiImageView>& loadMultiImageView();
    const std::shared_ptr<ZQCAudioRecordView>& loadAudioRecordView();
    const std::shared_ptr<ZQCRoravaPicDisplayView>& loadRoravaImageView();
    // Shows the hug picture's preview in the panel's place.
    void loadRoravaDisplayView();
    // The entries' taps: show the picture strip, the voice recorder.
    void showMultiImageView();
    void showAudioRecordView();

    // The attached video and its picture.
    const std::optional<XiaoYingVideoShareInfo>& xiaoYingInfo() const { return xiaoYingInfo_; }
    void setXiaoYingInfo(std::optional<XiaoYingVideoShareInfo> info) { xiaoYingInfo_ = std::move(info); }
    const std::shared_ptr<ZQCPictureItem>& xiaoYingPictureItem() const { return xiaoYingPictureItem_; }
    void setXiaoYingPictureItem(std::shared_ptr<ZQCPictureItem> item) { xiaoYingPictureItem_ = std::move(item); }

    const std::shared_ptr<ui::ImageView>& photoCountIconView() const { return photoCountIconView_; }
    const std::shared_ptr<ui::Label>& photoCountIconLabel() const { return photoCountIconLabel_; }
    const std::shared_ptr<ui::ImageView>& roravaCountIconView() const { return roravaCountIconView_; }
    const std::shared_ptr<ui::Label>& roravaCountIconLabel() const { return roravaCountIconLabel_; }
    const std::shared_ptr<ui::ImageView>& dotImageForBubble() const { return dotImageForBubble_; }
    const std::shared_ptr<ui::ImageView>& dotImageForXiaoYing() const { return dotImageForXiaoYing_; }
    const std::shared_ptr<ui::Button>& photoButton() const { return photoButton_; }
    const std::shared_ptr<ui::Button>& voiceButton() const { return voiceButton_; }

protected:
    explicit ZQCInputPanel(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::shared_ptr<ui::Button> addEntry(const std::string& title, int index);
    void placeInPanelsPlace(ui::View& view);
    std::pair<std::shared_ptr<ui::ImageView>, std::shared_ptr<ui::Label>> addBadge(const ui::Button& entry);

    bool isFromPB_ = false;
    bool isUsingTail_ = false;
    bool showXiaoYing_ = false;
    std::weak_ptr<ui::ViewController> father_;
    std::weak_ptr<ZQCPostInputBar> inputBar_;
    std::weak_ptr<ZQCEmoticonPanelDelegate> delegate_;
    std::weak_ptr<ZQCMultiImageViewDelegate> multiImageViewDelegate_;
    std::weak_ptr<ZQCRoravaPicDisplayViewDelegate> roravaImageDisplayViewDelegate_;
    std::weak_ptr<ZQCInputPanelEventDelegate> eventDelegate_;

    std::shared_ptr<ZQCMultiImageView> multiImageView_;
    std::shared_ptr<ZQCAudioRecordView> audioRecordView_;
    std::shared_ptr<ZQCRoravaPicDisplayView> roravaImageView_;
    std::shared_ptr<ZQCXiaoYingDisplayView> xiaoYingDisplayView_;
    std::optional<XiaoYingVideoShareInfo> xiaoYingInfo_;
    std::shared_ptr<ZQCPictureItem> xiaoYingPictureItem_;

    std::shared_ptr<ui::Button> photoButton_;
    std::shared_ptr<ui::Button> voiceButton_;
    std::shared_ptr<ui::ImageView> photoCountIconView_;
    std::shared_ptr<ui::Label> photoCountIconLabel_;
    std::shared_ptr<ui::ImageView> roravaCountIconView_;
    std::shared_ptr<ui::Label> roravaCountIconLabel_;
    std::shared_ptr<ui::ImageView> dotImageForBubble_;
    std::shared_ptr<ui::ImageView> dotImageForXiaoYing_;
};
