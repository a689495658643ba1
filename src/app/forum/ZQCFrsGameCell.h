#pragma once

#include "app/cells/ZQCTableViewCell.h"
#include "app/forum/ZQCFrsGameItemView.h"

#include "platform/base/Value.h"
#include "platform/ui/lists/ScrollViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Button;
class ImageView;
class ScrollView;
} // namespace ui
class MXPPageControl;

// The older forum page's "本吧游戏" card: the game cards of a forum record
// (ZQCFrsBarInfo's gameCardArray; arrays are values, not row objects): up to
// three valid games, one a page, paged sideways without end (a last page
// repeats the first), with "更多 >" to the game centre. Hidden while the page
// shows its good area or when the game centre is not there.
class ZQCFrsGameCell final : public ZQCTableViewCell, public ZQCFrsGameItemViewDelgate, public ui::ScrollViewDelegate {
    ZQC_TABLE_VIEW_CELL(ZQCFrsGameCell)

public:
    static constexpr double kHeight = 135;
    static constexpr size_t kMaxGames = 3;
    using GameBlock = std::function<void(const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>&)>;

    // Shown with the game id, name and type, and a web game's address.
    static bool isValidGame(const base::Value& game);
    // 135 for a forum record with a valid game card while the game centre
    // is there, else 0.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    void setMoreGameBlock(std::function<void()> block) { moreGameBlock_ = std::move(block); }
    void setPlayGameBlock(GameBlock block) { playGameBlock_ = std::move(block); }
    void setGameDetailBlock(GameBlock block) { gameDetailBlock_ = std::move(block); }
    bool isGood() const { return isGood_; }
    void setIsGood(bool isGood) { isGood_ = isGood; }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<MXPPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<ui::ImageView>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }
    const std::vector<std::shared_ptr<ZQCFrsGameItemView>>& itemViewArray() const { return itemViewArray_; }
    int64_t effectCount() const { return effectCount_; }

    void setObject(const std::shared_ptr<base::Object>& object) override;
    // Binds the pages and dots, then shows or hides the card.
    void setGames(const std::shared_ptr<base::Array>& games);
    size_t createItemView(const base::Array& games);
    void bindItemView(size_t index, const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game);
    void moreButtonPressed();

    void functionButtonDelegate(const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game) override;
    void itemViewTapDelegate(const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game, long index) override;
    void didScroll(ui::ScrollView& scrollView) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    long pageAtOffset() const;

    std::function<void()> moreGameBlock_;
    GameBlock playGameBlock_;
    GameBlock gameDetailBlock_;
    bool isGood_ = false;
    bool boundGames_ = false;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<MXPPageControl> pageControl_;
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<ui::Button> moreButton_;
    std::vector<std::shared_ptr<ZQCFrsGameItemView>> itemViewArray_;
    int64_t effectCount_ = 0;
};
