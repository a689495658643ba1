/*
 * Draws one join application and lets the user accept it. The table first asks for the row height,
 * measured from the reason text, and setObject() then fills the controls that setupUI() built.
 * Both read the applicant's data from the JSON in the message content, through the same helpers. A
 * tap on the button goes to the shared accept model, and the cell keeps no progress of its own: it
 * shows the accepted look when setObject() runs again with the new state.
 */
#include "app/groups/ZQCGroupApplyManageCell.h"

#include "app/groups/ZQCGroupApplyAcceptModel.h"
#include "app/groups/ZQCGroupApplyManagerTableViewItem.h"

#include "app/settings/ZQCSyncSettings.h"
#include "app/groups/ZQCGroupCellParts.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/Json.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint64_t kPortraitType = 1;
constexpr double kNameLeft = 80;
constexpr ui::EdgeInsets kApplyButtonCaps{10, 10, 10, 10};

// The parsed value is left in the caller's holder, which stays in scope for as long as the caller
// reads the dictionary.
std::shared_ptr<base::Dictionary> bodyOf(const ZQCIMMsgItem& message, base::Value& holder) {
    holder = base::Json::parse(message.content.value_or(""));
    return holder.dictionary();
}

// The reason sits at the top level of the body, unlike the fields under eventParam. Without one
// the prefix still shows alone.
std::string reasonOf(const std::shared_ptr<base::Dictionary>& body) {
    return "理由：" + MXPExtension::stringAtPath(body, "userMsg", "");
}

} // namespace

using ZQCGroupCellParts::label;
using ZQCGroupCellParts::windowWidth;

double ZQCGroupApplyManageCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    const auto* row = dynamic_cast<const ZQCGroupApplyManagerTableViewItem*>(object);
    if (!row || !row->groupApplyManagerItem)
        return kMinHeight;
    base::Value holder;
    auto measure = ui::Label::create();
    // Font, width and the 999 height limit must match those used for contentLabel_ in setupUI()
    // and setObject(), or the row would be cut short or left too tall.
    measure->setFont(ui::Font::systemFont(14));
    measure->setNumberOfLines(0);
    measure->setText(reasonOf(bodyOf(*row->groupApplyManagerItem, holder)));
    const double height = std::ceil(measure->sizeThatFits({windowWidth() - 90, 999}).height);
    // The reason starts at 52, so 56 leaves 4 below it. A height of 17 gives 73, raised to 78; a
    // height of 34 gives 90.
    return std::max(kMinHeight, height + 56);
}

void ZQCGroupApplyManageCell::setupUI() {
    const double w = windowWidth();
    userImageView_ = ZQCImageView::create({10, 9, 60, 60}, kPortraitType);
    // Name and group stop at w - 90, which leaves 15 before the button at w - 75. On a window 375
    // wide they end at 285 and the button starts at 300.
    userNameLabel_ = label({kNameLeft, 12, w - 170, 16}, "B", 16);
    groupLabel_ = label({kNameLeft, 34, w - 170, 14}, "D", 14);
    contentLabel_ = label({kNameLeft, 52, w - 90, 14}, "D", 14);
    contentLabel_->setNumberOfLines(0);
    confirmButton_ = ui::Button::create(ui::ButtonType::Custom, {w - 75, 22, 66, 27});
    confirmButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    confirmButton_->setTitle(std::string("通过验证"));
    confirmButton_->setTitleColor(ZQCResColor::linkTipColorForKey("C"));
    confirmButton_->setTitle(std::string("已通过"), ui::ControlState::Disabled);
    confirmButton_->setTitleColor(ui::Color::white(0.6), ui::ControlState::Disabled);
    for (const auto& [key, state] : {std::pair{"btn_new_test_n", ui::ControlState::Normal},
                                     std::pair{"btn_new_test_s", ui::ControlState::Highlighted}}) {
        auto image = ZQCSkinImage::imageForKey(key);
        // The caps keep the 10 points at each edge unstretched. A skin without the image leaves
        // that state with no background.
        confirmButton_->setBackgroundImage(image ? image->resizableImage(kApplyButtonCaps) : nullptr, state);
    }
    confirmButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { confirm(); }, ui::ControlEvent::TouchUpInside);
    // The list type is spelled out because the controls have different pointer types and are
    // converted to View here.
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             userImageView_, userNameLabel_, groupLabel_, contentLabel_, confirmButton_})
        contentView()->addSubview(view);
}

void ZQCGroupApplyManageCell::setObject(const std::shared_ptr<base::Object>& object) {
    auto row = std::dynamic_pointer_cast<ZQCGroupApplyManagerTableViewItem>(object);
    // Checked before the base class sees the object, so a wrong one leaves the cell as it was.
    if (!row || !row->groupApplyManagerItem)
        return;
    ZQCTableViewCell::setObject(object);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    msgItem_ = row->groupApplyManagerItem;
    isLast_ = row->isLast;
    noticeId_ = msgItem_->msgId.value_or("");
    base::Value holder;
    const auto body = bodyOf(*msgItem_, holder);
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    // The body holds the portrait without its host, which comes from the sync settings. Until
    // those exist the portrait text is used by itself.
    if (auto portrait = MXPExtension::stringAtPath(body, "eventParam/portrait"))
        userImageView_->setImageWithURL((sync ? sync->userBigPhotoHost.value_or("") : std::string()) + *portrait);
    userNameLabel_->setText(MXPExtension::stringAtPath(body, "eventParam/userName", ""));
    groupLabel_->setText("申请加入：" + MXPExtension::stringAtPath(body, "eventParam/groupName", ""));
    const double w = windowWidth();
    contentLabel_->setFrame({kNameLeft, 52, w - 90, 14});
    contentLabel_->setText(reasonOf(body));
    const ui::Size fitted = contentLabel_->sizeThatFits({w - 90, 999});
    contentLabel_->setFrame({kNameLeft, 52, w - 90, std::ceil(fitted.height)});
    // A reused cell still has the look of its previous row, so the button and background are reset
    // before the state is applied.
    confirmButton_->setEnabled(true);
    setBackgroundView(nullptr);
    const std::string state = msgItem_->state.value_or("");
    if (state == "0") {
        setBackgroundView(ui::ImageView::create(ZQCSkinImage::imageForKey("bg_information_new")));
    } else if (state == "2") {
        confirmButton_->setEnabled(false);
    }
}

void ZQCGroupApplyManageCell::confirm() {
    // The result is not needed: accept() returns false for a null message or one already under
    // way, so repeated taps send nothing more.
    ZQCGroupApplyAcceptModel::sharedInstance()->accept(msgItem_);
}

ui::EdgeInsets ZQCGroupApplyManageCell::tableViewCellBottomSeparatorInset() {
    // The line starts under the name, at 80, except on the last row, where it starts at the left
    // edge.
    return {0, isLast_ ? 0 : kNameLeft, 0, 0};
}
