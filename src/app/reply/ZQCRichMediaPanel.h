#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The composer's voice, hug-picture and video buttons, shown in place of the
// keyboard. Each button runs the owner's block; the owner shows the dots and
// the hug-picture badge while the feature is in use.
class ZQCRichMediaPanel : public ui::View {
public:
    static std::shared_ptr<ZQCRichMediaPanel> create(const ui::Rect& frame);

    void setSelectAudioBlock(std::function<void()> block) { selectAudioBlock_ = std::move(block); }
    void setSelectRoravaBlock(std::function<void()> block) { selectRoravaBlock_ = std::move(block); }
    void setSelectXiaoYingBlock(std::function<void()> block) { selectXiaoYingBlock_ = std::move(block); }

    const std::shared_ptr<ui::Button>& audioButton() const { return audioButton_; }
    // Absent below iOS 6.
    const std::shared_ptr<ui::Button>& roravaButton() const { return roravaButton_; }
    const std::shared_ptr<ui::ImageView>& dotImageForAudio() const { return dotImageForAudio_; }
    const std::shared_ptr<ui::ImageView>& roravaPhotoCountIconView() const { return roravaPhotoCountIconView_; }
    const std::shared_ptr<ui::Label>& roravaPhotoCountIconLabel() const { return roravaPhotoCountIconLabel_; }
    // Absent on a pad and while videos may not be posted.
    const std::shared_ptr<ui::Button>& xiaoYingButton() const { return xiaoYingButton_; }
    const std::shared_ptr<ui::ImageView>& dotImageForXiaoYing() const { return dotImageForXiaoYing_; }

    void selectAudio();
    void selectRorava();
    // Logs "c10057" first.
    void selectXiaoYing();

protected:
    explicit ZQCRichMediaPanel(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setupUI();

    std::function<void()> selectAudioBlock_;
    std::function<void()> selectRoravaBlock_;
    std::function<void()> selectXiaoYingBlock_;
    std::shared_ptr<ui::Button> audioButton_;
    std::shared_ptr<ui::Button> roravaButton_;
    std::shared_ptr<ui::ImageView> dotImageForAudio_;
    std::shared_ptr<ui::ImageView> roravaPhotoCountIconView_;
    std::shared_ptr<ui::Label> roravaPhotoCountIconLabel_;
    std::shared_ptr<ui::Button> xiaoYingButton_;
    std::shared_ptr<ui::ImageView> dotImageForXiaoYing_;
};
