#pragma once

#include "app/themes/ZQCResColor.h"

#include "platform/base/Value.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCFrsNewsInfo;
class ZQCFrsTopCode;
class ZQCImageView;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The small rows of the forum header area: news, game, ticket and top code.
// Each re-applies its skin colours on a skin change. Main thread.

// "新闻资讯…" with the news teaser of the forum.
class ZQCFrsNewInfoView : public ui::View {
public:
    static constexpr const char* kDefaultSummary = "新闻资讯在这里有好多精彩内容的哦！";
    static std::shared_ptr<ZQCFrsNewInfoView> create(const ui::Rect& frame);

    // Only a ZQCFrsNewsInfo is shown.
    void bindData(const base::Value& item);
    double heightOfView() const { return 41; }
    void resetSkin();

    const std::shared_ptr<ZQCFrsNewsInfo>& item() const { return item_; }
    const std::shared_ptr<ui::Label>& labelNewsSummary() const { return labelNewsSummary_; }

protected:
    using ui::View::View;

private:
    std::shared_ptr<ZQCFrsNewsInfo> item_;
    std::shared_ptr<ui::Label> labelNewsSummary_;
};

// "本吧游戏" (with the game's name once known) and an arrow.
class ZQCFrsGameView : public ui::View {
public:
    static constexpr const char* kTitle = "本吧游戏";

    static std::shared_ptr<ZQCFrsGameView> create(const ui::Rect& frame);

    // Nothing or an empty name keeps the title.
    void setGameName(const std::optional<std::string>& name);
    double heightOfView() const;
    void resetSkin();

    const std::shared_ptr<ui::View>& gameBtmView() const { return gameBtmView_; }
    const std::shared_ptr<ui::Label>& gameLabel() const { return gameLabel_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }

protected:
    using ui::View::View;

private:
    std::shared_ptr<ui::View> gameBtmView_;
    std::shared_ptr<ui::Label> gameLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
};

// A star forum's ticket entry: icon, "票务中心" (users set "<forum>吧巡演票务"),
// an arrow and a red "new" point, shown at creation.
class ZQCFrsTicketView : public ui::View {
public:
    static std::shared_ptr<ZQCFrsTicketView> create(const ui::Rect& frame);

    double heightOfView() const;

    const std::shared_ptr<ui::View>& starTicketView() const { return starTicketView_; }
    const std::shared_ptr<ui::Label>& ticketLabel() const { return ticketLabel_; }
    const std::shared_ptr<ui::ImageView>& redPointIcon() const { return redPointIcon_; }

protected:
    using ui::View::View;

private:
    std::shared_ptr<ui::View> starTicketView_;
    std::shared_ptr<ui::Label> ticketLabel_;
    std::shared_ptr<ui::ImageView> redPointIcon_;
};

// A fixed key ("剩余", "价值") followed by a value.
class ZQCFrsKeyDataView : public ui::View {
public:
    static std::shared_ptr<ZQCFrsKeyDataView> create(const ui::Rect& frame, const std::optional<std::string>& key);

    // Shows the value and widens the pair to it; nothing keeps it.
    void bindData(const std::optional<std::string>& value);

    const std::shared_ptr<ui::Label>& mKeyLabel() const { return mKeyLabel_; }
    const std::shared_ptr<ui::Label>& mDataLabel() const { return mDataLabel_; }

protected:
    using ui::View::View;

private:
    std::shared_ptr<ui::Label> mKeyLabel_;
    std::shared_ptr<ui::Label> mDataLabel_;
};

// A gift-code offer: picture, summary, remaining gifts, worth and the get
// button ("领号" or "淘号").
class ZQCFrsTopCodeView : public ui::View {
public:
    static std::shared_ptr<ZQCFrsTopCodeView> create(const ui::Rect& frame);

    // Only a ZQCFrsTopCode is shown; each non-empty field is applied.
    void bindData(const base::Value& item);
    double heightOfView() const { return 54; }
    void resetSkin();

    const std::shared_ptr<ZQCFrsTopCode>& item() const { return item_; }
    const std::shared_ptr<ZQCImageView>& tcHeaderView() const { return tcHeaderView_; }
    const std::shared_ptr<ui::Label>& tcSummaryLabel() const { return tcSummaryLabel_; }
    const std::shared_ptr<ZQCFrsKeyDataView>& tcSurplusGiftView() const { return tcSurplusGiftView_; }
    const std::shared_ptr<ZQCFrsKeyDataView>& tcGiftWorthView() const { return tcGiftWorthView_; }
    const std::shared_ptr<ui::Button>& tcGetButton() const { return tcGetButton_; }

protected:
    using ui::View::View;

private:
    std::shared_ptr<ZQCFrsTopCode> item_;
    std::shared_ptr<ZQCImageView> tcHeaderView_;
    std::shared_ptr<ui::Label> tcSummaryLabel_;
    std::shared_ptr<ZQCFrsKeyDataView> tcSurplusGiftView_;
    std::shared_ptr<ZQCFrsKeyDataView> tcGiftWorthView_;
    std::shared_ptr<ui::Button> tcGetButton_;
};

// Where the rows hear skin changes.
namespace ZQCFrsHeaderSkin {
constexpr const char* kResSwitchNotification = ZQCResColor::kResSwitchNotification;
// Calls `reset` on the owner for every skin change while the owner lives.
void observe(const std::shared_ptr<ui::View>& owner, std::function<void()> reset);
// The full layout width of the header rows.
double fullWidth();
} // namespace ZQCFrsHeaderSkin
