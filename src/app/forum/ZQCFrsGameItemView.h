#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class Label;
}
class ZQCGameCenterDownloadButton;
class ZQCGameCenterGameInfoMessageItem;
class ZQCImageView;

// What a game page tells its card.
class ZQCFrsGameItemViewDelgate {
public:
    virtual ~ZQCFrsGameItemViewDelgate() = default;
    // The start or download button.
    virtual void functionButtonDelegate(const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game) = 0;
    // Anywhere else on the page; `index` is the page's tag.
    virtual void itemViewTapDelegate(const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game, long index) = 0;
};

// One page of the forum game card: the game's icon, name, one-line
// description and its start or download button.
class ZQCFrsGameItemView final : public ui::View {
public:
    static std::shared_ptr<ZQCFrsGameItemView> create(const ui::Rect& frame);

    const std::shared_ptr<ZQCImageView>& cornerImageView() const { return cornerImageView_; }
    const std::shared_ptr<ui::Label>& gameNameLabel() const { return gameNameLabel_; }
    const std::shared_ptr<ui::Label>& gameDesLabel() const { return gameDesLabel_; }
    const std::shared_ptr<ZQCGameCenterDownloadButton>& funcButton() const { return funcButton_; }
    const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& gameInfoItem() const { return gameInfoItem_; }
    void setDelegate(std::weak_ptr<ZQCFrsGameItemViewDelgate> delegate) { delegate_ = std::move(delegate); }

    // Nothing for no game. An installed game (type 1) starts when the system
    // can open its address and is downloaded otherwise; a web game starts.
    void bindData(const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game);
    void funcButtonPressed();
    void tapGestureHandle();

private:
    explicit ZQCFrsGameItemView(const ui::Rect& frame) : ui::View(frame) {}
    void build();

    std::shared_ptr<ZQCImageView> cornerImageView_;
    std::shared_ptr<ui::Label> gameNameLabel_;
    std::shared_ptr<ui::Label> gameDesLabel_;
    std::shared_ptr<ZQCGameCenterDownloadButton> funcButton_;
    std::shared_ptr<ZQCGameCenterGameInfoMessageItem> gameInfoItem_;
    std::weak_ptr<ZQCFrsGameItemViewDelgate> delegate_;
};
