/*
 * Draws a forum row in one of three layouts: plain, ranked with a badge or number on the left, and
 * rising with a climb count on the right. setupUI makes the shared views at the plain positions
 * and must run before any bind method, as these use the views unchecked. Each bind method stores
 * the item first, because bindAvatar and tableViewCellSeparatorLocation read it from there. The
 * button opens the forum named in the name label, after a login check.
 */
#include "app/cells/ZQCForumCell.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCForumItem.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/StringFormat.h"
#include "platform/base/Utf16.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <cmath>

namespace {

// The forum avatar's placeholder.
constexpr uint64_t kForumAvatarType = 1;

double forumLayoutWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

// The point size of font key "E", the height of the count lines.
double countLineHeight() {
    // Used as the height of the count lines, so they follow the font key rather than a fixed
    // number.
    return ZQCResFont::fontForKey("E").pointSize();
}

double oneLineWidth(const std::string& text, const ui::Font& font) {
    return ui::TextEngine::current()->sizeOfText(text, font).width;
}

} // namespace

std::shared_ptr<ZQCForumCell> ZQCForumCell::create(const std::string& reuseIdentifier) {
    return std::static_pointer_cast<ZQCForumCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier)));
}

// Shortens by cutting digits off, without rounding: "12345" stays, "129999" becomes "12w", and
// with kwDigits 9 "123456789" becomes "12kw". The text is taken to be all digits, as only its
// length is looked at. kwDigits has to be 8 or more for a digit to remain before "kw"; at 6 or
// less, digits - 7 could wrap below zero. A missing count gives the empty text.
std::string ZQCForumCell::abbreviatedCount(const std::optional<std::string>& count, size_t kwDigits) {
    const auto& text = count.value_or("");
    size_t digits = base::utf16Length(text);
    if (digits < 6)
        return text;
    if (digits < kwDigits)
        return base::substringUtf16(text, 0, digits - 4) + "w";
    return base::substringUtf16(text, 0, digits - 7) + "kw";
}

// Also adds the label to the content view, so callers must not add it again; the font is a default
// they may replace.
std::shared_ptr<ui::Label> ZQCForumCell::captionLabel(const ui::Rect& frame, const char* colorKey) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ZQCResFont::fontForKey("E"));
    label->setTextColor(ZQCResColor::contColorForKey(colorKey));
    label->setTextAlignment(ui::TextAlignment::Left);
    contentView()->addSubview(label);
    return label;
}

// Sets the plain layout. bindNormalData counts on these frames and moves only the name, while
// bindLeftData and bindRightData set many of them anew; a cell passed from those to bindNormalData
// would keep their positions.
void ZQCForumCell::setupUI() {
    double width = forumLayoutWidth();
    double hE = countLineHeight();
    setFrame({0, 0, width, kRowHeight});
    contentView()->setFrame({0, 0, width, kRowHeight});

    forumAvatarImageView_ = ZQCImageView::create({10, 6, 55, 55}, kForumAvatarType);
    contentView()->addSubview(forumAvatarImageView_);
    forumNameLabel_ = captionLabel({75, 8, 170, 17}, "B");
    forumNameLabel_->setFont(ui::Font::systemFont(15));
    memberCountTitleLabel_ = captionLabel({75, 28, 26, hE}, "F");
    memberCountTitleLabel_->setText("关注");
    memberCountLabel_ = captionLabel({105, 28, 42, hE}, "F");
    threadCountTitleLabel_ = captionLabel({167, 28, 28, hE}, "F");
    threadCountTitleLabel_->setText("贴子");
    threadCountLabel_ = captionLabel({199, 28, 80, hE}, "F");
    // The 150 is 75 on the left for the avatar and 75 on the right for the button: at a width of
    // 320 the slogan runs from 75 to 245, where the button starts.
    sloganLabel_ = captionLabel({75, 47, width - 150, hE}, "D");

    enterForumButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 75, 23, 65, 27});
    enterForumButton_->setTitle("进吧");
    enterForumButton_->setTitleColor(ZQCResColor::contColorForKey("I"));
    enterForumButton_->setTitleColor(ZQCResColor::contColorForKey("I"), ui::ControlState::Highlighted);
    enterForumButton_->titleLabel()->setFont(ui::Font::systemFont(15));
    // The caps are the edges that keep their size, so only the middle of the button image
    // stretches.
    const ui::EdgeInsets caps{22, 10, 22, 10};
    enterForumButton_->setBackgroundImage(ZQCSkinImage::imageForKey("btn_personal_blue_n")->resizableImage(caps));
    enterForumButton_->setBackgroundImage(ZQCSkinImage::imageForKey("btn_personal_blue_s")->resizableImage(caps),
                                          ui::ControlState::Highlighted);
    // The cell keeps the button, so the cell is handed over as a weak target and a plain pointer;
    // a shared pointer in the handler would tie the two into an ownership cycle.
    enterForumButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { enterForumBtnClicked(); },
        ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(enterForumButton_);
    setCommonBackgroundColor();
}

// Reads forumItem_, so the item must be stored before the call. The else branch is needed for
// reuse: without it a forum lacking an address would keep the avatar of the one before.
void ZQCForumCell::bindAvatar() {
    if (forumItem_->avatarURLAddress)
        forumAvatarImageView_->setImageWithURL(forumItem_->avatarURLAddress);
    else
        forumAvatarImageView_->bindResourceImage(ZQCSkinImage::imageForKey("avatar_ba_defaul80"));
}

void ZQCForumCell::bindNormalData(const std::shared_ptr<ZQCForumItem>& item) {
    if (!item)
        return;
    forumItem_ = item;
    bindAvatar();
    auto name = forumNameLabel_->frame();
    // Lifts the name from its setup position at 8 to one point above the avatar's top, 6 - 1 = 5.
    // The value does not build up over repeated binds, as it is taken from the avatar.
    name.origin.y = forumAvatarImageView_->frame().origin.y - 1;
    forumNameLabel_->setFrame(name);
    forumNameLabel_->setText(item->forumName.value_or(""));
    memberCountLabel_->setText(abbreviatedCount(item->memberCount));
    threadCountLabel_->setText(abbreviatedCount(item->threadCount));
    sloganLabel_->setText(item->slogan.value_or(""));
}

// Ranked layout: everything but the rank itself moves right to make room for it. A null item
// leaves the row and the stored item as they were.
void ZQCForumCell::bindLeftData(const std::shared_ptr<ZQCForumItem>& item) {
    if (!item)
        return;
    forumItem_ = item;
    double width = forumLayoutWidth();
    double hE = countLineHeight();
    int32_t ranking = item->ranking;

    // One badge shows: a fresh view of the kind this rank takes.
    static constexpr const char* kBadges[] = {"icon_brief_grade_orange", "icon_brief_grade_blue",
                                              "icon_brief_grade_green"};
    // The range check also guards the array index: rank 1 takes entry 0 and rank 3 entry 2. Any
    // other rank, zero and negative ones included, is written as a number.
    if (ranking >= 1 && ranking <= 3) {
        // The earlier view of the same kind is taken out before its successor is added, or badges
        // would pile up in a reused cell. The other kind is only hidden, and is replaced in turn
        // when its own branch next runs.
        if (forumRankingImageView_)
            forumRankingImageView_->removeFromSuperview();
        forumRankingImageView_ = ui::ImageView::create({7, 18.5, 28, 28});
        forumRankingImageView_->setImage(ZQCSkinImage::imageForKey(kBadges[ranking - 1]));
        contentView()->addSubview(forumRankingImageView_);
        if (forumRankingLabel_)
            forumRankingLabel_->setHidden(true);
    } else {
        if (forumRankingLabel_)
            forumRankingLabel_->removeFromSuperview();
        forumRankingLabel_ = ui::Label::create({7, 23, 30, 21});
        forumRankingLabel_->setFont(ui::Font::systemFont(15));
        forumRankingLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
        forumRankingLabel_->setBackgroundColor(ui::Color::clear());
        forumRankingLabel_->setTextAlignment(ui::TextAlignment::Center);
        // Ranks 4 to 9 get a leading zero, so 7 shows as "07" and 12 as "12".
        forumRankingLabel_->setText(base::format(ranking >= 4 && ranking <= 9 ? "0%li" : "%li", int64_t{ranking}));
        contentView()->addSubview(forumRankingLabel_);
        if (forumRankingImageView_)
            forumRankingImageView_->setHidden(true);
    }

    // The avatar moves from 10 to 42, clear of the badge that ends at 7 + 28 = 35; the name and
    // slogan then start at 105, 8 points after the avatar's right edge at 97.
    forumAvatarImageView_->setFrame({42, 6, 55, 55});
    bindAvatar();
    forumNameLabel_->setFrame({105, 7, 170, 17});
    forumNameLabel_->setText(item->forumName.value_or(""));
    memberCountTitleLabel_->setFrame({105, 28, 26, hE});
    auto members = abbreviatedCount(item->memberCount);
    // The thread count follows the measured member count. If that is 40 wide it ends at 174, the
    // thread caption starts at 189 and the thread count at 217.
    double membersWidth = oneLineWidth(members, ZQCResFont::fontForKey("E"));
    memberCountLabel_->setFrame({134, 28, membersWidth, 15});
    memberCountLabel_->setText(members);
    threadCountTitleLabel_->setFrame({134 + membersWidth + 15, 28, 28, hE});
    threadCountLabel_->setFrame({134 + membersWidth + 15 + 28, 28, 80, hE});
    threadCountLabel_->setText(abbreviatedCount(item->threadCount));
    sloganLabel_->setFrame({105, 47, width - 185, 15});
    sloganLabel_->setText(item->slogan.value_or(""));
    enterForumButton_->setFrame({width - 73, 23, 65, 27});
}

// Rising layout: the rise text is measured first, since it decides where the arrow goes, how far
// the name may reach and how low the button sits.
void ZQCForumCell::bindRightData(const std::shared_ptr<ZQCForumItem>& item) {
    if (!item)
        return;
    forumItem_ = item;
    double width = forumLayoutWidth();
    double hE = countLineHeight();
    auto captionFont = ZQCResFont::fontForKey("E");

    const auto& rising = item->rising;
    // A missing or empty rise is written as 0, so the label always has a number.
    auto riseText = base::format("上升%@位", rising && !rising->empty() ? *rising : std::string("0"));
    auto riseSize = ui::TextEngine::current()->sizeOfText(riseText, captionFont);
    // Worked from the right edge: margin 10, text, gap 2, arrow 10. At a width of 320 with text 40
    // wide, the text starts at 270 and the arrow at 258.
    double arrowLeft = width - 10 - riseSize.width - 2 - 10;
    // Exactly one rise label and arrow: those of an earlier binding go.
    if (forumRisingLabel_)
        forumRisingLabel_->removeFromSuperview();
    if (forumRisingImageView_)
        forumRisingImageView_->removeFromSuperview();
    forumRisingLabel_ = ui::Label::create({width - 10 - riseSize.width, 6, riseSize.width, 21});
    forumRisingLabel_->setFont(captionFont);
    forumRisingLabel_->setTextColor(ZQCResColor::linkTipColorForKey("D"));
    forumRisingLabel_->setBackgroundColor(ui::Color::clear());
    forumRisingLabel_->setTextAlignment(ui::TextAlignment::Center);
    forumRisingLabel_->setText(riseText);
    forumRisingImageView_ = ui::ImageView::create({arrowLeft, 9, 10, 14});
    forumRisingImageView_->setImage(ZQCSkinImage::imageForKey("icon_rise"));
    contentView()->addSubview(forumRisingLabel_);
    contentView()->addSubview(forumRisingImageView_);

    bindAvatar();
    forumNameLabel_->setText(item->forumName.value_or(""));
    auto name = forumNameLabel_->frame();
    // Keeps the name from running under the arrow. For a name at 75 and 170 wide, ending at 245,
    // an arrow at 238 cuts the width to 163, while one at 258 changes nothing.
    if (name.maxX() > arrowLeft) {
        name.size.width = arrowLeft - name.origin.x;
        forumNameLabel_->setFrame(name);
    }

    auto members = abbreviatedCount(item->memberCount);
    double membersWidth = oneLineWidth(members, captionFont);
    memberCountLabel_->setFrame({104, 28, membersWidth, hE});
    memberCountLabel_->setText(members);
    threadCountTitleLabel_->setFrame({104 + membersWidth + 8, 28, 28, hE});
    threadCountLabel_->setFrame({104 + membersWidth + 8 + 28, 28, 80, hE});
    // With 9 here the thread count keeps the "w" form up to eight digits: "12345678" shows as
    // "1234w".
    threadCountLabel_->setText(abbreviatedCount(item->threadCount, 9));

    auto slogan = sloganLabel_->frame();
    slogan.size.width = width - 150;
    sloganLabel_->setFrame(slogan);
    sloganLabel_->setText(item->slogan.value_or(""));
    // The button goes below the rise text: the text's top of 6, its height and 7 more, so a height
    // of 14 puts the button at 27.
    enterForumButton_->setFrame({width - 75, riseSize.height + 6 + 7, 65, 27});
}

// Visitor mode goes straight on to the forum. Otherwise a user who is not logged in gets the login
// screen and the tap ends there; nothing here opens the forum afterwards.
void ZQCForumCell::enterForumBtnClicked() {
    auto owner = ownerViewController_.lock();
    // The owner is held weakly and may be gone; the message is then still sent, with a null
    // navigation controller.
    auto navigation = owner ? owner->navigationController() : nullptr;
    const auto& account = ZQCAccountSettings::sharedSettings();
    if (!account->isVisitorMode() && !ZQCAccountSettings::checkLogin()) {
        account->showLogin();
        return;
    }
    // The forum is identified by the label's text, not by the stored item, so the label must hold
    // the full name: shortening or decorating its text would change which forum is asked for.
    auto config =
        ZQCFrsMessageDataConfig::buildWithNavigationController(navigation, forumNameLabel_->text(), std::nullopt, true);
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCFrsMessageDataConfig::kOpenCommand, base::Value(config)));
}

// The place is read from the bound item, so whoever fills the list has to set it there; a cell not
// yet bound draws no separator.
uint64_t ZQCForumCell::tableViewCellSeparatorLocation() {
    return forumItem_ ? forumItem_->itemSeparatorLocation : ZQCCellSeparatorNone;
}
