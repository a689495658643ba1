/*
 * Shows one recommended user as a card whose views are made once in setupUI and refilled on each
 * bind. setObject keeps the item, stores its row height on it and runs three bind steps, for the
 * user, the shared forums and the pictures. Those steps use the views without checking them, so
 * setupUI must have run first. As a cell can be bound again with another item, each step also
 * resets positions, widths and hidden flags that an earlier item may have changed. Taps go out
 * through two optional callbacks together with the stored item.
 */
#include "app/forum/ZQCUserRecommendCell.h"

#include "app/items/ZQCFrsRecommendUserBarInfo.h"
#include "app/items/ZQCFrsRecommendUserInfoItem.h"
#include "app/items/ZQCFrsRecommendUserPostInfo.h"
#include "app/items/ZQCFrsUserInfoItem.h"
#include "app/items/ZQCMedalItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr uint64_t kPersonPictureType = 4;
constexpr int32_t kAbstractsShown = 2;
// The card sits 4 points down and the row height leaves 4 below it: 4 + 232 + 4 = 240 with
// pictures, 4 + 132 + 4 = 140 without. Change these together with tableViewRowHeightForObject.
constexpr double kCardTop = 4;
constexpr double kCardWithPictures = 232;
constexpr double kCardWithoutPictures = 132;
constexpr double kHeadingHeight = 27;
// The vertical positions build on one another: the user block starts at 28, the shared-forums line
// at 28 + 9 + 45 + 9 = 91 and the pictures line at 91 + 0.5 + 40 = 131.5. The short card of 132
// therefore ends right where the picture part would begin.
constexpr double kUserTop = kHeadingHeight + 1;
constexpr double kAvatarSize = 45;
constexpr double kNameLeftOfAvatar = 12 + kAvatarSize + 10;
constexpr double kNameWidth = 160;
constexpr double kCommonLineTop = kUserTop + 9 + kAvatarSize + 9;
constexpr double kCommonRowHeight = 40;
constexpr double kCommonWidth = 150;
constexpr double kPicturesLineTop = kCommonLineTop + 0.5 + kCommonRowHeight;
constexpr double kPictureSize = 68;

} // namespace

// Read from the settings at each call; missing settings count as off. The row height and
// bindPictures ask separately, so after a change the row must be both measured and bound again for
// card and row to agree.
bool ZQCUserRecommendCell::abstractsOn() {
    const auto& config = ZQCSyncSettings::getInstance()->noticeConfig;
    return config && config->abstractOnStatus == kAbstractsShown;
}

double ZQCUserRecommendCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    if (!object || !object->isKindOf<ZQCFrsRecommendUserInfoItem>())
        return 0;
    return abstractsOn() ? 240 : 140;
}

// Adds the label to the card itself, so backgroundImageView_ must exist before the first call. The
// skin colour is looked up once, here.
std::shared_ptr<ui::Label> ZQCUserRecommendCell::makeLabel(const ui::Rect& frame, double fontSize,
                                                           const char* colorKey) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ZQCResColor::contColorForKey(colorKey));
    label->setBackgroundColor(ui::Color::clear());
    backgroundImageView_->addSubview(label);
    return label;
}

void ZQCUserRecommendCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    // The background view may be null, hence the check inside the loop.
    for (ui::View* view : {static_cast<ui::View*>(this), contentView().get(), backgroundView().get()}) {
        if (view)
            view->setBackgroundColor(ui::Color::clear());
    }
    backgroundImageView_ = ui::ImageView::create(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_frs_list"), {10, 154, 10, 154}));
    backgroundImageView_->setFrame({0, kCardTop, width, kCardWithPictures});
    // An image view ignores touches by default, and its subviews then get none either; the add
    // button and the pictures sit inside this one.
    backgroundImageView_->setUserInteractionEnabled(true);
    contentView()->addSubview(backgroundImageView_);

    auto heading = makeLabel({12, 0, 100, kHeadingHeight}, 12, "C");
    heading->setText("好友推荐");
    // Returns the line so that a caller can keep it: the one above the pictures is stored in
    // sepline2_, because bindPictures has to hide it.
    auto line = [&](double top, double height) {
        auto view = ui::View::create({12, top, width - 20, height});
        view->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
        backgroundImageView_->addSubview(view);
        return view;
    };
    line(kHeadingHeight, 1);

    headerView_ = ZQCImageView::create({12, kUserTop + 9, kAvatarSize, kAvatarSize}, kPersonPictureType);
    vipIcon_ = ZQCImageView::create({kNameLeftOfAvatar, kUserTop + 16, 16, 16});
    vipIcon_->setHidden(true);
    userNameLabel_ = makeLabel({kNameLeftOfAvatar, kUserTop + 16, kNameWidth, 17}, 16, "B");
    userNameLabel_->setFont(ui::Font::boldSystemFont(16));
    userIntroLabel_ = makeLabel({kNameLeftOfAvatar, kUserTop + 16 + 17 + 6, 180, 16}, 14, "D");
    userIntroLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    genderIcon_ = ui::ImageView::create({userNameLabel_->frame().maxX() + 6, kUserTop + 20, 11, 11});
    genderIcon_->setHidden(true);
    addButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 90, kUserTop + 16, 60, 30});
    addButton_->setTitle("加好友");
    addButton_->titleLabel()->setFont(ui::Font::systemFont(13));
    addButton_->setTitleColor(ZQCResColor::contColorForKey("B"));
    addButton_->setTitleColor(ZQCResColor::contColorForKey("B"), ui::ControlState::Highlighted);
    for (auto [key, state] : {std::pair{"btn_pass_n", ui::ControlStates(ui::ControlState::Normal)},
                              std::pair{"btn_pass_s", ui::ControlStates(ui::ControlState::Highlighted)}})
        addButton_->setBackgroundImage(
            MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), {7, 7, 7, 7}), state);
    addButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { addContactButtonPressed(); },
        ui::ControlEvent::TouchUpInside);
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{headerView_, vipIcon_, genderIcon_, addButton_})
        backgroundImageView_->addSubview(view);

    line(kCommonLineTop, 0.5);
    auto commonTitle = makeLabel({12, kCommonLineTop + 0.5, 58, kCommonRowHeight}, 14, "C");
    commonTitle->setText("共同关注");
    commonContentLabel_ =
        makeLabel({commonTitle->frame().maxX() + 15, kCommonLineTop + 0.5, kCommonWidth, kCommonRowHeight}, 14, "D");
    commonContentLabel_->setNumberOfLines(1);
    commonContentLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    commonNumberLabel_ =
        makeLabel({commonContentLabel_->frame().maxX() + 10, kCommonLineTop + 0.5, 65, kCommonRowHeight}, 14, "C");

    sepline2_ = line(kPicturesLineTop, 0.5);
    taNameLabel_ = makeLabel({12, kPicturesLineTop + 0.5, 70, 101}, 14, "C");
    // The label ends at 12 + 70 = 82, so the pictures start at 83, 156 and 229, each 68 wide with
    // a gap of 5.
    double left = taNameLabel_->frame().maxX() + 1;
    for (size_t i = 0; i < kPictureCount; ++i) {
        auto picture =
            ZQCImageView::create({left, kPicturesLineTop + 9, kPictureSize, kPictureSize}, kPersonPictureType);
        picture->setHidden(true);
        picture->setUserInteractionEnabled(true);
        std::weak_ptr<ZQCUserRecommendCell> weak = base::weakFrom(*this);
        // The weak pointer keeps the recognizer from holding the cell that owns it, and i fixes
        // which slot was tapped. The views are reused across binds, so the item is looked up at
        // tap time in clickPostImage.
        picture->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak, i](ui::TapGestureRecognizer&) {
            if (auto self = weak.lock())
                self->clickPostImage(i);
        }));
        backgroundImageView_->addSubview(picture);
        postImagePool_[i] = picture;
        left += kPictureSize + 5;
    }
}

void ZQCUserRecommendCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCFrsRecommendUserInfoItem>(object);
    // A null object or one of another type stops here, before item_ and the views are touched.
    if (!item)
        return;
    item_ = item;
    // The item carries its own height from here on, worked out by the same function the table
    // uses.
    item_->recommendUserItemHeight = tableViewRowHeightForObject(nullptr, item.get());
    bindUser();
    bindCommonForums();
    bindPictures();
}

void ZQCUserRecommendCell::bindUser() {
    // Stands in for a missing user, so the code below runs as usual and clears what an earlier
    // user left in the labels and icons.
    static const ZQCFrsUserInfoItem kNobody;
    const auto& user = item_->userInfoItem ? *item_->userInfoItem : kNobody;
    // Without a portrait the placeholder shows, never the bare host.
    std::optional<std::string> portrait;
    if (!user.portrait.value_or("").empty()) {
        // The stored portrait is only the last part of the address and goes behind the host from
        // the sync data. Without sync data the host part is empty.
        const auto& sync = ZQCSyncSettings::getInstance()->syncData;
        portrait = (sync ? sync->userBigPhotoHost.value_or("") : std::string()) + *user.portrait;
    }
    headerView_->setImageWithURL(portrait);

    const auto badge = user.zshowIcon ? user.zshowIcon->iconURL : std::nullopt;
    vipIcon_->setHidden(!badge);
    if (badge)
        vipIcon_->setImageWithURL(badge);
    // Position and width start afresh, since an earlier bind may have moved the name for a badge
    // or narrowed it. With a badge the name starts at 67 + 16 + 6 = 89, otherwise at 67.
    auto nameFrame = userNameLabel_->frame();
    nameFrame.origin.x = badge ? vipIcon_->frame().maxX() + 6 : kNameLeftOfAvatar;
    nameFrame.size.width = kNameWidth;
    userNameLabel_->setText(user.userName.value_or(""));
    userIntroLabel_->setText(user.intro.value_or(""));

    const bool male = user.gender == "1";
    const bool female = user.gender == "2";
    if (male || female) {
        // Only a known gender shrinks the name to its text, so that the icon can follow it
        // closely. The text must be set before this measurement. With a badge and a name 48 wide,
        // the icon lands at 89 + 48 + 6 = 143. Longer names stop at 160.
        nameFrame.size.width = std::min(kNameWidth, userNameLabel_->sizeThatFits(nameFrame.size).width);
        genderIcon_->setImage(ZQCSkinImage::imageForKey(male ? "icon_chat_boy" : "icon_chat_girl"));
    }
    userNameLabel_->setFrame(nameFrame);
    auto genderFrame = genderIcon_->frame();
    genderFrame.origin.x = nameFrame.maxX() + 6;
    genderIcon_->setFrame(genderFrame);
    genderIcon_->setHidden(!male && !female);
    taNameLabel_->setText(male ? "他的贴子" : female ? "她的贴子" : "Ta的贴子");
}

void ZQCUserRecommendCell::bindCommonForums() {
    std::string names;
    if (item_->forumInfo) {
        for (const auto& value : *item_->forumInfo) {
            auto forum = value.objectAs<ZQCFrsRecommendUserBarInfo>();
            if (!forum || !forum->commonForum)
                continue;
            // The separator goes in front of every name but the first, so "A" and "B" become
            // "A、B". Entries without a forum name were skipped above and leave no stray separator.
            names += names.empty() ? *forum->commonForum : "、" + *forum->commonForum;
        }
    }
    auto frame = commonContentLabel_->frame();
    // Back to full width before measuring, because the size passed to sizeThatFits comes from this
    // frame and may still be narrow from an earlier bind.
    frame.size.width = kCommonWidth;
    commonContentLabel_->setText(names);
    commonNumberLabel_->setText(names.empty() ? "" : "等多个吧");
    if (!names.empty())
        frame.size.width = std::min(kCommonWidth, commonContentLabel_->sizeThatFits(frame.size).width);
    commonContentLabel_->setFrame(frame);
    auto number = commonNumberLabel_->frame();
    // The closing words follow the names: the names start at 85, so a list measuring 90 ends at
    // 175 and puts this label at 185.
    number.origin.x = frame.maxX() + 10;
    commonNumberLabel_->setFrame(number);
}

void ZQCUserRecommendCell::bindPictures() {
    // Hidden first, so slots beyond the new item's posts, or the whole row when abstracts are off,
    // do not keep showing an earlier user's pictures.
    for (const auto& picture : postImagePool_)
        picture->setHidden(true);
    const bool shown = abstractsOn();
    taNameLabel_->setHidden(!shown);
    sepline2_->setHidden(!shown);
    auto card = backgroundImageView_->frame();
    card.size.height = shown ? kCardWithPictures : kCardWithoutPictures;
    backgroundImageView_->setFrame(card);
    if (!shown || !item_->postInfo)
        return;
    size_t index = 0;
    for (const auto& value : *item_->postInfo) {
        if (index == kPictureCount)
            break;
        auto post = value.objectAs<ZQCFrsRecommendUserPostInfo>();
        // An entry that is not a post still takes its slot, so the slot number a tap reports is
        // also the entry's index in postInfo. Of five entries, the first three are shown.
        const auto& picture = postImagePool_[index++];
        picture->setHidden(false);
        picture->setImageWithURL(post ? post->commonPostPic : std::nullopt);
    }
}

void ZQCUserRecommendCell::addContactButtonPressed() {
    if (recommendCellButtonBlock_)
        recommendCellButtonBlock_(item_);
}

// Passes the whole item and the slot number, leaving the callback to find the picture. Without an
// item or a callback the tap does nothing.
void ZQCUserRecommendCell::clickPostImage(size_t index) {
    if (item_ && recommendPhotoBrowserBlock_ && index < kPictureCount)
        recommendPhotoBrowserBlock_(item_, index);
}
