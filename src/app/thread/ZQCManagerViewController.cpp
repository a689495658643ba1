/*
 * Runs the page on which a forum manager bans an account for a number of days and for a chosen
 * reason. A bus message or a direct call fills in the ids and pushes the page, which then asks its
 * model for the reasons and builds the form when they arrive. Picking a day and a reason enables
 * the commit button, and the ban goes out through the same model. One completion block hears both
 * requests and tells them apart by the model's action type. The form finds its controls by tag, so
 * the tag ranges must not overlap.
 */
#include "app/thread/ZQCManagerViewController.h"

#include "app/thread/ZQCManagerViewModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/messageconfig/ZQCManagerMessageDataConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/mvc/MXPServerAPI.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <array>

namespace {

constexpr const char* kBanId = "banid";
constexpr const char* kCommitTitle = "封禁";
// Positions matter: a day button's tag less kFirstDayTag is an index into this list, and an
// assistant manager is offered the first entry alone.
constexpr std::array<int, 3> kDays{1, 3, 10};
constexpr double kCaptionHeight = 42;
constexpr double kFontSize = 16;

// A missing dictionary, a missing key and a value that is not a string all give nullopt, so an id
// passed as a number counts as absent.
std::optional<std::string> stringOf(const std::shared_ptr<base::Dictionary>& info, const char* key) {
    if (!info)
        return std::nullopt;
    if (const auto* text = info->lookup(key).string())
        return *text;
    return std::nullopt;
}

std::shared_ptr<ui::Label> caption(const ui::Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::systemFont(kFontSize));
    label->setTextColor(ZQCResColor::contColorForKey("B"));
    label->setText(text);
    return label;
}

// The server's message for the user, when the failure carried one.
std::string failureMessage(const ZQCManagerViewModel& model) {
    // The model's own error comes before the server call's. An empty result tells commitComplete
    // to fall back on its fixed text.
    const auto& error = model.error() ? model.error() : (model.serverApi() ? model.serverApi()->error() : std::nullopt);
    if (!error)
        return {};
    // The order is the preference: "errmsg" is read when "usermsg" is missing or empty.
    for (const char* key : {"usermsg", "errmsg"}) {
        auto text = MXPExtension::stringAtPath(error->userInfo(), key, "");
        if (!text.empty())
            return text;
    }
    return {};
}

} // namespace

ZQCManagerViewController::~ZQCManagerViewController() {
    // The completion block holds the page weakly and could not reach it any more; cancelling also
    // ends the interest in a request still under way.
    if (managerModel_)
        managerModel_->cancel();
}

void ZQCManagerViewController::registerTasks(MXPMessageManager& bus) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCManagerMessageDataConfig::kOpenCommand,
        [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            // The message holds the navigation controller weakly. If that is gone, the page is
            // created but not pushed, and it is released at once because the result is not kept
            // here.
            if (auto config = message->dataConfig.objectAs<ZQCManagerMessageDataConfig>())
                pushManagerViewController(config->navigationController.lock(), config->info, config->managerType);
            return nullptr;
        });
    task->isSynchronized = true;
    bus.registerTaskConfig(task);
}

std::shared_ptr<ZQCManagerViewController>
ZQCManagerViewController::pushManagerViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                    const std::shared_ptr<base::Dictionary>& info,
                                                    int64_t managerType) {
    std::shared_ptr<ZQCManagerViewController> page(new ZQCManagerViewController());
    // The fields are filled before the push, since loading the view starts the reason request with
    // forumId_, and the form later reads userId_ and managerType_.
    page->userId_ = stringOf(info, "userId");
    page->fName_ = stringOf(info, "forumName");
    page->forumId_ = stringOf(info, "forumId");
    page->tid_ = stringOf(info, "tId");
    page->pid_ = stringOf(info, "pId");
    page->setIsSimultaneouslyWithGestureRecognizer(true);
    page->managerType_ = managerType;
    // Without a navigation controller the page is returned unshown, and the caller has to hold it
    // to keep it alive.
    if (navigation)
        navigation->pushViewController(page, true);
    return page;
}

void ZQCManagerViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::opaqueWhite());
    setUpManagerViewModel();
    setUpNavi();
}

void ZQCManagerViewController::setUpNavi() {
    setTitle(kTitle);
    // The closures below are kept by controls that the page itself holds; a strong pointer in them
    // would keep the page alive for good.
    std::weak_ptr<ZQCManagerViewController> weak = base::weakFrom(*this);
    ZQCCategory::setBackButtonNotPressedStyle(*this, [weak] {
        if (auto self = weak.lock())
            self->onBack();
    });
    auto item = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), kCommitTitle, ZQCNavigationItemTypeRight);
    rightItemButton_ = item ? item->contentBarItem() : nullptr;
    if (!rightItemButton_)
        return;
    rightItemButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->doCommit();
        },
        ui::ControlEvent::TouchUpInside);
    // Stays off until enableCommitWhenChosen() finds both a day and a reason.
    rightItemButton_->setEnabled(false);
}

void ZQCManagerViewController::setUpManagerViewModel() {
    // Keeps the first model and its block if this is called again, so the reasons are asked for
    // once.
    if (managerModel_)
        return;
    managerModel_ = ZQCManagerViewModel::create();
    std::weak_ptr<ZQCManagerViewController> weak = base::weakFrom(*this);
    // This block is called for the reason list and for the ban alike; onModelAnswer sorts them
    // out.
    managerModel_->setCompletionBlock([weak] {
        if (auto self = weak.lock())
            self->onModelAnswer();
    });
    managerModel_->loadPrisonReasonListWithFid(forumId_);
}

void ZQCManagerViewController::onModelAnswer() {
    // Comes first, so that it cannot take away the success or failure notice that commitComplete
    // may put up below.
    ZQCProgressHUD::dismiss();
    const auto& model = *managerModel_;
    const bool succeeded =
        model.serverApi() && model.serverApi()->state() == MXPServerAPI::kSucceeded && !model.error();
    if (model.actionType() == ZQCManagerViewModel::kReasonList) {
        // The built-in reasons stand in when the forum's could not be read.
        setUpSubviews(model.reasonList());
        return;
    }
    // A ban needs more than a completed call: the answer must carry an error number and it must be
    // 0. A missing number counts as failure.
    commitComplete(succeeded && model.errorNum() && base::longLongValue(*model.errorNum()) == 0);
}

// Text up to 51 high shares one row height of 51, and anything taller gets 20 more than its own
// height. So 19 and 51 both give 51, while 60 gives 80.
double ZQCManagerViewController::reasonRowHeight(double textHeight) {
    return textHeight <= 51 ? 51 : textHeight + 20;
}

void ZQCManagerViewController::setUpSubviews(const std::vector<std::string>& reasons) {
    // A second reason list replaces the form instead of laying another one over it, where the tags
    // would occur twice.
    if (scrollView_)
        scrollView_->removeFromSuperview();
    const double windowWidth = static_cast<double>(getZQCWindowWidth());
    const double windowHeight = static_cast<double>(getZQCWindowHeight());
    const double viewWidth = view()->bounds().width();
    scrollView_ = ui::ScrollView::create({0, 0, windowWidth, windowHeight - 66});
    view()->addSubview(scrollView_);

    auto header = ui::Label::create({0, 0, viewWidth, 37});
    header->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    header->setFont(ui::Font::systemFont(kFontSize));
    header->setTextColor(ZQCResColor::contColorForKey("B"));
    header->setText("    请选择封禁时间和封禁理由");
    scrollView_->addSubview(header);

    // Each row hangs from the one above. The header ends at 37, so the account row runs from 42 to
    // 84, the time row to 126 and the reason caption to 168, with the line at 169.
    auto account = caption({16, header->frame().maxY() + 5, 80, kCaptionHeight}, "封禁账号：");
    scrollView_->addSubview(account);
    userLabel_ = ui::Label::create({105, account->frame().y(), viewWidth, kCaptionHeight});
    userLabel_->setBackgroundColor(ui::Color::clear());
    userLabel_->setFont(ui::Font::systemFont(kFontSize));
    userLabel_->setTextColor(ZQCResColor::linkTipColorForKey("A"));
    userLabel_->setText(userId_.value_or(""));
    scrollView_->addSubview(userLabel_);

    auto time = caption({16, account->frame().maxY(), 80, kCaptionHeight}, "封禁时间：");
    scrollView_->addSubview(time);
    // The loop takes entries from the front of kDays, so an assistant manager sees the 1-day
    // button and others see 1, 3 and 10.
    const size_t dayCount = managerType_ == kAssistantManagerType ? 1 : kDays.size();
    std::weak_ptr<ZQCManagerViewController> weak = base::weakFrom(*this);
    for (size_t i = 0; i < dayCount; ++i) {
        // The buttons start at 105, 175 and 245, with a gap of 12 between them. The y given here
        // is provisional: centring on the time row, whose middle is 105, puts them from 90 to 120.
        auto button = ui::Button::create(ui::ButtonType::Custom, {105 + 70.0 * i, time->frame().y(), 58, 30});
        button->setTag(kFirstDayTag + static_cast<long>(i));
        button->setCenter({button->center().x, time->frame().midY()});
        button->layer().setCornerRadius(3);
        button->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
        button->titleLabel()->setFont(ui::Font::boldSystemFont(14));
        button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
        button->setTitleColor(ZQCResColor::contColorForKey("C"));
        button->setTitle(base::format("%d天", kDays[i]));
        button->addTarget(
            weak,
            [weak](ui::Control& sender, const ui::Event&) {
                // The cast to Button holds because this handler is attached to the day buttons
                // alone.
                if (auto self = weak.lock())
                    self->selectDay(static_cast<ui::Button&>(sender));
            },
            ui::ControlEvent::TouchUpInside);
        scrollView_->addSubview(button);
    }

    auto reasonCaption = caption({16, time->frame().maxY(), viewWidth, kCaptionHeight}, "封禁理由：");
    scrollView_->addSubview(reasonCaption);
    auto line =
        ui::View::create({16, reasonCaption->frame().maxY() + 1, viewWidth - 32, ui::Screen::main().hairline()});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    scrollView_->addSubview(line);

    // selectReason walks the tags from 1 to this count to clear the earlier choice, so it must
    // match the rows built below.
    reasonCount_ = reasons.size();
    const ui::Font font = ui::Font::systemFont(kFontSize);
    // The label begins at 54, right of the button, so taking off 70 leaves 16 free at the right
    // edge.
    const double textWidth = scrollView_->bounds().width() - 70;
    double y = line->frame().maxY() + 10;
    for (size_t i = 0; i < reasons.size(); ++i) {
        // Label n gets tag n and its button -n, so either one leads to the other. Counting starts
        // at 1 because 0 has no distinct negative. The day tags live in the same scroll view and
        // must stay outside this range.
        const long tag = static_cast<long>(i) + 1;
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, y, 54, 54});
        button->setImage(ZQCSkinImage::imageForKey("icon_list_choose_ok_n"));
        button->setTag(-tag);
        button->addTarget(
            weak,
            [weak](ui::Control& sender, const ui::Event&) {
                if (auto self = weak.lock())
                    self->selectReason(sender);
            },
            ui::ControlEvent::TouchUpInside);
        // Measured with the label's own font and wrap mode; if one of them changes, the other has
        // to follow or the text will be cut.
        const ui::Size needed =
            ui::TextEngine::current()->sizeOfText(reasons[i], font, {textWidth, 1000}, ui::LineBreakMode::CharWrap);
        auto label = ui::Label::create({button->frame().maxX(), y, needed.width, reasonRowHeight(needed.height)});
        label->setBackgroundColor(ui::Color::clear());
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::CharWrap);
        label->setTextColor(ZQCResColor::contColorForKey("C"));
        label->setText(reasons[i]);
        label->setUserInteractionEnabled(true);
        label->setTag(tag);
        label->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer& tap) {
            auto self = weak.lock();
            auto view = tap.view();
            if (self && view)
                self->selectReason(*view);
        }));
        // The button is 54 high, so beside a row of 51 it reaches 1.5 past the row at top and
        // bottom. It follows the label's middle, which keeps it level with longer reasons too.
        button->setCenter({button->center().x, label->frame().midY()});
        scrollView_->addSubview(button);
        scrollView_->addSubview(label);
        // Steps by the label's height, not the button's, so short rows follow each other every 51.
        y = label->frame().maxY();
    }
    // y is now the bottom of the last row, or just under the line when there are no reasons.
    scrollView_->setContentSize({scrollView_->bounds().width(), y});
}

void ZQCManagerViewController::selectDay(ui::Button& button) {
    // Resets the whole set, the tapped button included, which is why the highlight comes after the
    // loop. For an assistant manager the tags of the missing buttons find nothing and are skipped.
    for (size_t i = 0; i < kDays.size(); ++i) {
        auto day = std::dynamic_pointer_cast<ui::Button>(scrollView_->viewWithTag(kFirstDayTag + static_cast<long>(i)));
        if (!day)
            continue;
        day->setTitleColor(ZQCResColor::contColorForKey("C"));
        day->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    }
    button.setTitleColor(ZQCResColor::contColorForKey("I"));
    button.setBackgroundColor(ZQCResColor::linkTipColorForKey("A"));
    // The third button has tag kFirstDayTag + 2, which gives index 2 and the day "10". A tag
    // outside the list leaves the earlier choice as it was.
    const long index = button.tag() - kFirstDayTag;
    if (index >= 0 && static_cast<size_t>(index) < kDays.size())
        prisonDay_ = std::to_string(kDays[static_cast<size_t>(index)]);
    enableCommitWhenChosen();
}

// Takes a tap on either half of a row and finds the other half by the negated tag: label 3 leads
// to button -3 and back.
void ZQCManagerViewController::selectReason(ui::View& sender) {
    if (!scrollView_)
        return;
    std::shared_ptr<ui::Label> label = std::dynamic_pointer_cast<ui::Label>(base::sharedFrom(sender));
    std::shared_ptr<ui::Button> button;
    if (label)
        button = std::dynamic_pointer_cast<ui::Button>(scrollView_->viewWithTag(-label->tag()));
    else if (dynamic_cast<ui::Button*>(&sender)) {
        button = std::static_pointer_cast<ui::Button>(base::sharedFrom(sender));
        label = std::dynamic_pointer_cast<ui::Label>(scrollView_->viewWithTag(-button->tag()));
    }
    // With half a row missing, nothing is changed and the earlier choice stands.
    if (!label || !button)
        return;
    for (size_t i = 1; i <= reasonCount_; ++i) {
        const long tag = static_cast<long>(i);
        if (auto other = std::dynamic_pointer_cast<ui::Label>(scrollView_->viewWithTag(tag)))
            other->setTextColor(ZQCResColor::contColorForKey("C"));
        if (auto other = std::dynamic_pointer_cast<ui::Button>(scrollView_->viewWithTag(-tag)))
            other->setImage(ZQCSkinImage::imageForKey("icon_list_choose_ok_n"));
    }
    label->setTextColor(ZQCResColor::linkTipColorForKey("A"));
    button->setImage(ZQCSkinImage::imageForKey("icon_list_choose_ok_s"));
    // Taken from the label, so the reason sent is word for word the one shown.
    prisonReason_ = label->text();
    enableCommitWhenChosen();
}

// Called after each choice, in whichever order they come. A choice can be replaced but is not
// cleared here, so the button never needs to be turned off again.
void ZQCManagerViewController::enableCommitWhenChosen() {
    if (rightItemButton_ && prisonDay_ && prisonReason_)
        rightItemButton_->setEnabled(true);
}

void ZQCManagerViewController::doCommit() {
    // An enabled button implies that a day and a reason have been chosen, so this check also
    // covers those two values.
    if (!rightItemButton_ || !rightItemButton_->isEnabled() || !managerModel_)
        return;
    // Several of these arguments are strings of the same kind, so a swapped pair would still
    // compile; keep to the model's order. The result comes back through onModelAnswer.
    managerModel_->commitPrisonWithDay(prisonDay_, forumId_, kBanId, prisonReason_, userId_, fName_,
                                       ZQCAccountSettings::sharedSettings()->getUserZQS(), tid_, pid_);
}

void ZQCManagerViewController::commitComplete(bool success) {
    // A failure leaves the page and both choices in place, so the user can commit again without
    // filling in the form anew.
    if (!success) {
        const std::string message = managerModel_ ? failureMessage(*managerModel_) : std::string();
        ZQCProgressHUD::showErrorWithStatus(message.empty() ? kBanFailed : message);
        return;
    }
    ZQCProgressHUD::showSuccessWithStatus(kBanSucceeded);
    // Leaves only while the page is still the top of its own stack: a user who
    // went back meanwhile keeps the screen now shown.
    std::weak_ptr<ZQCManagerViewController> weak = base::weakFrom(*this);
    // If the page is released before the delay is over, the weak pointer is empty and the timer
    // does nothing.
    base::RunLoop::main().performAfter(kPopDelay, [weak] {
        auto self = weak.lock();
        auto navigation = self ? self->navigationController() : nullptr;
        if (navigation && navigation->topViewController() == self)
            navigation->popViewController(true);
    });
}

void ZQCManagerViewController::onBack() {
    // Cancelling gives up the answer, but a ban that has already reached the server may still take
    // effect.
    if (managerModel_)
        managerModel_->cancel();
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}
