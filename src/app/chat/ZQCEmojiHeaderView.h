#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>
#include <string>

class ZQCEmojiDetailItem;
class ZQCImageView;
class ZQCProgressView;

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
} // namespace ui

// The table header of an emoticon pack's page: the pack's cover, name with
// an optional tag picture, price and description on a card, and one action
// area that is either the download button (its title telling the pack's
// state) or, while the pack downloads, a progress bar with a close button.
// Its height follows the description. Taps go back through one callback:
// true for the close button, false for the download button. Main thread.
class ZQCEmojiHeaderView final : public ui::View {
public:
    using DownloadButtonClickCallBack = std::function<void(bool close)>;
    static constexpr long kDeleteButtonTag = 100;
    static constexpr long kDownloadButtonTag = 200;

    static std::shared_ptr<ZQCEmojiHeaderView> create(const ui::Rect& frame, DownloadButtonClickCallBack callback);
    ~ZQCEmojiHeaderView() override;

    // Fills and lays out the header from a pack and sets the button's state.
    void setEmojiDescription(const std::shared_ptr<ZQCEmojiDetailItem>& item);
    // The progress face: bar and close button.
    void hiddenDownloadButton();
    // The button face.
    void showDownloadButton();
    void updateProgress(float progress);
    // The button face with the button enabled or not, `tips` its title in
    // that state.
    void setDownloadButtonClickEnabled(bool enabled, const std::string& tips);
    void downloadButtonClick(ui::Control& control);
    void clearCallback() { callback_ = nullptr; }

    const std::shared_ptr<ZQCEmojiDetailItem>& emojiDetailItem() const { return emojiDetailItem_; }
    const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ZQCImageView>& coverImageView() const { return coverImageView_; }
    const std::shared_ptr<ui::Label>& coverTitleLabel() const { return coverTitleLabel_; }
    const std::shared_ptr<ZQCImageView>& tagIcon() const { return tagIcon_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Button>& downLoadButton() const { return downLoadButton_; }
    const std::shared_ptr<ZQCProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<ui::Label>& descriptionLabel() const { return descriptionLabel_; }
    const std::shared_ptr<ui::View>& separateLineLabel() const { return separateLineLabel_; }
    const std::shared_ptr<ui::Label>& previewTipLabel() const { return previewTipLabel_; }

private:
    ZQCEmojiHeaderView(const ui::Rect& frame, DownloadButtonClickCallBack callback);
    void buildViews();
    void applyButtonState();

    DownloadButtonClickCallBack callback_;
    std::shared_ptr<ZQCEmojiDetailItem> emojiDetailItem_;
    std::shared_ptr<ui::ImageView> backgroundView_;
    std::shared_ptr<ZQCImageView> coverImageView_;
    std::shared_ptr<ui::Label> coverTitleLabel_;
    std::shared_ptr<ZQCImageView> tagIcon_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::ImageView> progressTrack_;
    std::shared_ptr<ui::Button> downLoadButton_;
    std::shared_ptr<ZQCProgressView> progressView_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<ui::View> thinLine_;
    std::shared_ptr<ui::Label> descriptionLabel_;
    std::shared_ptr<ui::View> separateLineLabel_;
    std::shared_ptr<ui::Label> previewTipLabel_;
};
