/*
 * Puts up a screen that shows a post's author, title and text, lets the user pick one of four
 * reasons and sends the report through a ZQCAccusationModel. The dictionary handed over on opening
 * fills the labels and later supplies the ids in the form. Picking a reason sets the type to send
 * and enables the submit button. The views are laid out top to bottom, each from the frame of the
 * one above, so the setup order matters. When the model reports success, the screen shows a toast,
 * posts a notification and pops itself.
 */
#include "app/composer/ZQCAccusationViewController.h"

#include "app/composer/ZQCAccusationModel.h"

#include "app/messageconfig/ZQCAccusationMessageDataConfig.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/mvc/MXPServerAPI.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr const char* kUnchosen = "icon_list_choose_ok_n";
constexpr const char* kChosen = "icon_list_choose_ok_s";
constexpr const char* kHint = "提示: 个人攻击,企业诽谤贴子请到电脑版举报; 暂时不提供楼中楼举报。";
constexpr double kSuccessSeconds = 1;

// A row's index plus one becomes its button's tag, and complaintTypeOfTag maps the tag back to the
// row, so the array's order decides both a button's place and the type it sends.
struct Reason {
    const char* title;
    uint64_t complaintType;
};
// "头像" sends the same type as "反动", as the service expects.
constexpr Reason kReasons[] = {{"广告", 3}, {"色情", 4}, {"反动", 5}, {"头像", 5}};

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const char* colorKey, const std::string& text) {
    auto view = ui::Label::create(frame);
    view->setFont(ui::Font::systemFont(size));
    view->setTextColor(ZQCResColor::contColorForKey(colorKey));
    view->setBackgroundColor(ui::Color::clear());
    view->setText(text);
    return view;
}

// A label wrapping at characters, sized to its text, then `width` wide.
void fitWrapping(ui::Label& view, double width, size_t lines) {
    view.setLineBreakMode(ui::LineBreakMode::CharWrap);
    view.setNumberOfLines(lines);
    // sizeToFit may narrow the label to a short text, so only its height is kept and the width is
    // put back.
    view.sizeToFit();
    auto frame = view.frame();
    frame.size.width = width;
    view.setFrame(frame);
}

std::shared_ptr<const ui::Image> capped(const char* key) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), {0, 5, 0, 5});
}

} // namespace

void ZQCAccusationViewController::registerTasks(MXPMessageManager& bus) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCAccusationMessageDataConfig::kOpenCommand,
        [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            // A message whose data is of another type is ignored. The controller is held weakly,
            // so lock() gives null once it is gone, and the page is then created but not shown.
            if (auto config = message->dataConfig.objectAs<ZQCAccusationMessageDataConfig>())
                pushAccusationViewController(config->navigationController.lock(), config->paramDic);
            return nullptr;
        });
    task->isSynchronized = true;
    bus.registerTaskConfig(task);
}

std::shared_ptr<ZQCAccusationViewController>
ZQCAccusationViewController::pushAccusationViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                          std::shared_ptr<base::Dictionary> paramDic) {
    std::shared_ptr<ZQCAccusationViewController> page(new ZQCAccusationViewController());
    // The dictionary must be in place before the push, because viewDidLoad reads it to fill the
    // labels.
    page->paramDic_ = std::move(paramDic);
    if (navigation)
        navigation->pushViewController(page, true);
    return page;
}

ZQCAccusationViewController::~ZQCAccusationViewController() {
    // The model exists only after viewDidLoad, so a page whose view was never loaded has none to
    // cancel.
    if (reportModel_)
        reportModel_->cancel();
}

// Tags count from 1 and are checked before the index is formed: tag 4 reads row 3 and gives 5,
// while 0 and 5 are out of range and give 0.
uint64_t ZQCAccusationViewController::complaintTypeOfTag(long tag) {
    if (tag < 1 || tag > static_cast<long>(std::size(kReasons)))
        return 0;
    return kReasons[tag - 1].complaintType;
}

void ZQCAccusationViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    // setupSelectView needs the final height of contentView_, and setupCommitView needs the frame
    // of selectView_.
    setupTitleView();
    setupSelectView();
    setupCommitView();
    setupModel();
}

void ZQCAccusationViewController::setupTitleView() {
    const double width = static_cast<double>(getZQCScreenWidth());
    setTitle("举报");
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    ZQCCategory::setBackButtonNotPressedStyle(*this);

    contentView_ = ui::View::create({0, 0, width, 146});
    contentView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    auto avatar = ZQCImageView::create({15, 10, 35, 35}, 4);
    const auto portrait = MXPExtension::stringAtPath(paramDic_, "userPortrait");
    // Without a configured host the portrait string is used as the whole address; a missing or
    // empty portrait sets no address at all.
    if (portrait && !portrait->empty()) {
        const auto& sync = ZQCSyncSettings::getInstance()->syncData;
        avatar->setImageWithURL((sync ? sync->userBigPhotoHost.value_or("") : std::string()) + *portrait);
    }
    contentView_->addSubview(avatar);
    const auto avatarFrame = avatar->frame();
    contentView_->addSubview(label({avatarFrame.maxX() + 8, 18, width - 73, 18}, 16, "B",
                                   MXPExtension::stringAtPath(paramDic_, "userName", "")));
    const auto title = MXPExtension::stringAtPath(paramDic_, "postTitle");
    // A missing title prints as a single space, while one that is present but empty stays empty.
    auto titleLabel = label({15, avatarFrame.maxY() + 8, width - 30, 20}, 18, "B",
                            base::format("标题：%@", title ? *title : std::string(" ")));
    contentView_->addSubview(titleLabel);
    auto text = label({15, titleLabel->frame().maxY() + 6, width - 30, 16}, 14, "D",
                      MXPExtension::stringAtPath(paramDic_, "content", ""));
    fitWrapping(*text, width - 30, 3);
    contentView_->addSubview(text);
    auto frame = contentView_->frame();
    // Replaces the starting height of 146. The title ends at 73, so the text starts at 79; a text
    // 16 high ends at 95 and makes the panel 107 high.
    frame.size.height = text->frame().maxY() + 12;
    contentView_->setFrame(frame);
    view()->addSubview(contentView_);
}

void ZQCAccusationViewController::setupSelectView() {
    const double width = static_cast<double>(getZQCScreenWidth());
    selectView_ = ui::View::create({0, contentView_->frame().maxY() + 7, width, 104});
    selectView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    // 315 is two margins of 15 plus three buttons of 95, and half of the rest goes between
    // neighbours. The division is on whole numbers: a width of 320 gives 5 / 2 = 2 and a step of
    // 97, so the buttons start at 15, 112 and 209.
    const double step = static_cast<double>((static_cast<long>(width) - 315) / 2 + 95);
    // The page owns its buttons, so their handlers hold it weakly; a strong pointer would form a
    // cycle and keep the page from being freed.
    std::weak_ptr<ZQCAccusationViewController> weak = std::static_pointer_cast<ZQCAccusationViewController>(
        base::sharedFrom(static_cast<ZQCBaseViewController&>(*this)));
    for (size_t i = 0; i < std::size(kReasons); ++i) {
        // The fourth reason starts a second row at 10 + 42 = 52, which with its own 42 and a
        // margin of 10 fills the height of 104.
        const ui::Point origin = i < 3 ? ui::Point{15 + step * static_cast<double>(i), 10} : ui::Point{15, 52};
        auto button = ui::Button::create(ui::ButtonType::Custom, {origin.x, origin.y, 95, 42});
        button->setTag(static_cast<long>(i + 1));
        button->setBackgroundColor(ui::Color::clear());
        button->setImage(ZQCSkinImage::imageForKey(kUnchosen));
        button->setImageEdgeInsets({0, -12, 0, 0});
        button->setTitleEdgeInsets({0, 10, 0, 0});
        button->setTitle(kReasons[i].title);
        button->setTitleColor(ZQCResColor::contColorForKey("B"), ui::ControlState::Normal);
        button->setTitleColor(ZQCResColor::contColorForKey("B"), ui::ControlState::Highlighted);
        button->titleLabel()->setFont(ui::Font::systemFont(16));
        button->addTarget(
            weak,
            [weak](ui::Control& control, const ui::Event&) {
                if (auto self = weak.lock())
                    self->clickTypeButton(static_cast<ui::Button&>(control));
            },
            ui::ControlEvent::TouchUpInside);
        selectView_->addSubview(button);
        reasonButtons_.push_back(button);
    }
    view()->addSubview(selectView_);
}

void ZQCAccusationViewController::setupCommitView() {
    const double width = static_cast<double>(getZQCScreenWidth());
    commitBtn_ = ui::Button::create(ui::ButtonType::Custom, {15, selectView_->frame().maxY() + 10, width - 30, 47});
    commitBtn_->setTitle("提交", ui::ControlState::Normal);
    commitBtn_->setTitle("提交", ui::ControlState::Highlighted);
    commitBtn_->setBackgroundImage(capped("btn_personal_blue_d"), ui::ControlState::Disabled);
    commitBtn_->setBackgroundImage(capped("btn_personal_blue_n"), ui::ControlState::Normal);
    commitBtn_->setBackgroundImage(capped("btn_personal_blue_n"), ui::ControlState::Selected);
    commitBtn_->setBackgroundImage(capped("btn_personal_blue_s"), ui::ControlState::Highlighted);
    commitBtn_->setTitleColor(ZQCResColor::contColorForKey("E"), ui::ControlState::Disabled);
    commitBtn_->setTitleColor(ZQCResColor::contColorForKey("I"), ui::ControlState::Normal);
    commitBtn_->setTitleColor(ZQCResColor::contColorForKey("I"), ui::ControlState::Highlighted);
    commitBtn_->titleLabel()->setFont(ui::Font::systemFont(16));
    // Submitting stays off until clickTypeButton has set a reason, so a tap can't send the initial
    // type 0.
    commitBtn_->setEnabled(false);
    std::weak_ptr<ZQCAccusationViewController> weak = std::static_pointer_cast<ZQCAccusationViewController>(
        base::sharedFrom(static_cast<ZQCBaseViewController&>(*this)));
    commitBtn_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->clickCommitButton();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(commitBtn_);
    auto hint = label({15, commitBtn_->frame().maxY() + 10, width - 30, 14}, 12, "D", kHint);
    fitWrapping(*hint, width - 30, 0);
    view()->addSubview(hint);
}

void ZQCAccusationViewController::setupModel() {
    reportModel_ = ZQCAccusationModel::create();
    std::weak_ptr<ZQCAccusationViewController> weak = std::static_pointer_cast<ZQCAccusationViewController>(
        base::sharedFrom(static_cast<ZQCBaseViewController&>(*this)));
    // The page owns the model that is given this block, so the block holds the page weakly. The
    // locked pointer also keeps the page alive through reportEnded, even when the pop there drops
    // the navigation stack's hold on it.
    reportModel_->setCompletionBlock([weak] {
        if (auto self = weak.lock())
            self->reportEnded();
    });
}

void ZQCAccusationViewController::reportEnded() {
    const auto& api = reportModel_->serverApi();
    // A failed or cancelled report leaves the screen open with the chosen reason still set. The
    // call object may be null, so it is tested before its state is read.
    if (!reportModel_->isNetworkRequestSuccessful() || (api && api->state() == MXPServerAPI::kCancelled))
        return;
    ZQCProgressHUD::showSuccessWithStatus(kSuccessText, kSuccessSeconds);
    // ZQCCodeView asks to be closed by a notification of the same name, so this post reaches the
    // same listeners and a code panel still open goes away too.
    base::NotificationCenter::defaultCenter().post(kSendReplayFinishNotification);
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void ZQCAccusationViewController::clickTypeButton(ui::Button& button) {
    // Every button is reset first because the tapped one is in the list too; marking it before the
    // loop would lose the mark.
    for (const auto& reason : reasonButtons_)
        reason->setImage(ZQCSkinImage::imageForKey(kUnchosen));
    button.setImage(ZQCSkinImage::imageForKey(kChosen));
    reportType_ = complaintTypeOfTag(button.tag());
    commitBtn_->setEnabled(true);
}

std::shared_ptr<base::Dictionary> ZQCAccusationViewController::reportForm() const {
    auto form = base::Dictionary::create();
    auto put = [&](const char* key, const std::optional<std::string>& value) {
        // A value missing from the dictionary leaves its key out of the form; one that is present
        // but empty is still put in.
        if (value)
            form->set(key, base::Value(*value));
    };
    put("post_uid", MXPExtension::stringAtPath(paramDic_, "postUid"));
    put("forum_id", MXPExtension::stringAtPath(paramDic_, "forumId"));
    put("thread_id", MXPExtension::stringAtPath(paramDic_, "threadId"));
    put("post_id", MXPExtension::stringAtPath(paramDic_, "postId"));
    form->set("cid", "0");
    put("forum_name", MXPExtension::stringAtPath(paramDic_, "forumName"));
    // Sent as decimal text: after a tap on the fourth reason, tag 4 gives type 5 and the form
    // carries "5".
    form->set("complaint_type", std::to_string(reportType_));
    return form;
}

void ZQCAccusationViewController::clickCommitButton() {
    reportModel_->submitReportData(reportForm());
}
