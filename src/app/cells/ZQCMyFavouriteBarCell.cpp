/*
 * Shows one liked forum in a reusable row. setupUI creates the subviews at provisional places,
 * bindData fills them and asks for a layout, and layoutSubviews sets the final horizontal
 * positions from the width of the name. The official flag taken at bind time decides whether the
 * mark and the chat button appear. A press on that button hands the bound item to the delegate.
 */
#include "app/cells/ZQCMyFavouriteBarCell.h"

#include "app/cells/ZQCLevelIconView.h"
#include "app/items/ZQCBarDataItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

namespace {

std::shared_ptr<ui::Label> favouriteLabel(const ui::Rect& frame, const ui::Font& font, const char* colorKey) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(font);
    label->setTextColor(ZQCResColor::contColorForKey(colorKey));
    return label;
}

void moveLeftEdge(ui::View& view, double left) {
    auto frame = view.frame();
    frame.origin.x = left;
    view.setFrame(frame);
}

} // namespace

std::shared_ptr<ZQCMyFavouriteBarCell> ZQCMyFavouriteBarCell::create(const std::string& reuseIdentifier) {
    return std::static_pointer_cast<ZQCMyFavouriteBarCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier)));
}

void ZQCMyFavouriteBarCell::setupUI() {
    double width = static_cast<double>(ZQCScreenWidth());
    setFrame({0, 0, width, kRowHeight});
    contentView()->setFrame({0, 0, width, kRowHeight});
    barImageView_ = ZQCImageView::create({10, 10, 45, 45}, 0);
    barNameLabel_ = favouriteLabel({65, 10, 300, 18}, ui::Font::boldSystemFont(16), "B");
    auto name = barNameLabel_->frame();
    // The name frame is still its full 300 pt here, so the badge and the mark start far right
    // until layoutSubviews moves them.
    levelIcon_ = ZQCLevelIconView::create({name.maxX() + 2, name.y() + 2, 25, 15});
    // The second line starts at 10 + 18 + 8 = 36, and the score follows its caption at x = 65 + 32
    // = 97.
    scoreInfoLabel_ = favouriteLabel({65, name.maxY() + 8, 32, 16}, ui::Font::systemFont(14), "C");
    auto caption = scoreInfoLabel_->frame();
    scoreLabel_ = favouriteLabel({caption.maxX(), caption.y(), 150, 16}, ui::Font::systemFont(14), "C");
    officialForumIcon_ = ui::ImageView::create({name.maxX(), name.y(), 20, 20});
    officialForumIcon_->setImage(ZQCSkinImage::imageForKey("blue_v_icon"));
    officialChatButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 60, 1, 60, 60});
    officialChatButton_->setImage(ZQCSkinImage::imageForKey("icon_reply_number"));
    // The cell is passed as a weak target and the lambda holds a plain this, so the button adds no
    // strong reference back to the cell that owns it.
    officialChatButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { handleOfficialChatButtonPressed(); },
        ui::ControlEvent::TouchUpInside);
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{barImageView_, barNameLabel_, levelIcon_, scoreInfoLabel_,
                                                          scoreLabel_, officialForumIcon_, officialChatButton_})
        contentView()->addSubview(view);
}

void ZQCMyFavouriteBarCell::bindData(const std::shared_ptr<ZQCBarDataItem>& item) {
    dataItem_ = item;
    barImageView_->setImageWithURL(item ? item->avatar : std::nullopt);
    barNameLabel_->setText(item ? item->barName.value_or("") : "");
    // layoutSubviews places the mark and badge from the label's right edge, so the label must
    // first shrink or grow to its new text; this also undoes a cut made for an earlier name.
    barNameLabel_->sizeToFit();
    levelIcon_->setLevelId(item ? item->uLevel : std::nullopt, 1);
    scoreInfoLabel_->setText("经验");
    // Scores "120" and "200" read "120/200"; a missing one leaves its side of the slash empty.
    scoreLabel_->setText(item ? item->curr_score.value_or("") + "/" + item->levelup_score.value_or("") : "");
    isOfficialForum_ = item && item->isOfficialForum;
    setNeedsLayout();
}

void ZQCMyFavouriteBarCell::handleOfficialChatButtonPressed() {
    // With the delegate gone or not set, a press does nothing.
    if (auto delegate = delegate_.lock())
        delegate->chatWithOfficialForum(dataItem_);
}

uint64_t ZQCMyFavouriteBarCell::tableViewCellSeparatorLocation() {
    return dataItem_ ? dataItem_->itemSeparatorLocation : ZQCCellSeparatorNone;
}

void ZQCMyFavouriteBarCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    double width = static_cast<double>(ZQCScreenWidth());
    officialForumIcon_->setHidden(!isOfficialForum_);
    officialChatButton_->setHidden(!isOfficialForum_);
    if (isOfficialForum_) {
        // A name ending at 165 puts the mark at 171 to 191 and the badge at 195 to 220.
        moveLeftEdge(*officialForumIcon_, barNameLabel_->frame().maxX() + 6);
        moveLeftEdge(*levelIcon_, officialForumIcon_->frame().maxX() + 4);
    } else {
        moveLeftEdge(*levelIcon_, barNameLabel_->frame().maxX() + 6);
    }

    double limit = width - (isEditing() ? kEditingInset : 0);
    double nameWidth = ui::TextEngine::current()->sizeOfText(barNameLabel_->text(), barNameLabel_->font()).width;
    if (nameWidth > width || levelIcon_->frame().maxX() >= limit) {
        auto name = barNameLabel_->frame();
        // On a 320 pt screen, a plain forum's name ending at 300 puts the badge at 306 to 331, so
        // the name loses 331 − 320 + 6 = 17 and ends at 283. A second pass puts the badge's end at
        // 314, where the same sum gives 0: the extra 6 keeps repeated layouts from cutting
        // further.
        name.size.width -= levelIcon_->frame().maxX() - limit + 6;
        barNameLabel_->setFrame(name);
        if (isOfficialForum_) {
            moveLeftEdge(*officialForumIcon_, name.maxX());
            moveLeftEdge(*levelIcon_, officialForumIcon_->frame().maxX() + 4);
        } else {
            moveLeftEdge(*levelIcon_, name.maxX());
        }
    }
    // Has to follow the flag-based setting above, which would show the button again in edit mode.
    if (isEditing())
        officialChatButton_->setHidden(true);
    setCommonBackgroundColor();
}
