// The native login form: its layout per tab, the login button's rule, the
// per-tab inputs and states, the code picture, and logins it packs for its
// owner, sent to the peer.
#include "app/login/AccountFormTestSupport.h"

#include "app/items/ZQCLoginRespItem.h"
#include "app/login/ZQCGridImageUtility.h"
#include "app/login/ZQCLoadingButton.h"
#include "app/login/ZQCLoginView.h"

#include "platform/base/Base64.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An owner as a login screen would be: it sends what the form packs and
// reports the answer back through the form's properties.
class LoginOwner final : public ZQCLoginButtonDelegate, public ZQCAccountReqEventDelegate {
public:
    bool answersLoginButtonEvent() const override { return true; }
    // Notes the packed form first, then sends it. If an input is missing, the model answers inside
    // this call, so `onAccountReqEvent` can run before it returns.
    void onloginButtonEvent(const ZQCLoginInfoEntity& info) override {
        entities.push_back(info);
        model->loginWithInfo(info);
    }
    void onAccountReqEvent(int32_t type, const std::shared_ptr<ZQCBaseItem>& item) override {
        events.push_back(type);
        // The owner does not keep the form alive, and an answer may arrive after the form is gone.
        // The event is still recorded in that case.
        auto form = view.lock();
        if (!form)
            return;
        auto answer = std::dynamic_pointer_cast<ZQCLoginRespItem>(item);
        const bool phone = form->currentUIMode() == ZQCLoginView::kPhoneMode;
        // Without an item, or without an error code in it, the value is -1. Only an explicit 0
        // counts as a success, so a lost answer is treated as a failed login.
        const int64_t code = answer && answer->errorCode ? answer->errorCode->int64Value() : -1;
        if (code != 0) {
            (phone ? form->currentInputErrorPhone : form->currentInputErrorNormal) =
                answer ? answer->errorMessage.value_or("") : std::string(ZQCLoginView::kNetworkError);
            (phone ? form->needShowInputErrorPhone : form->needShowInputErrorNormal) = true;
            (phone ? form->lastInputUserNamePhone : form->lastInputUserNameNormal) = form->userName();
        }
        // The error flags and texts above have to be set before this, because the layout is drawn
        // from them. Only then is the form released from its busy state.
        form->resetLayout();
        form->onLoginRequestFinished();
    }

    // Made once the peer and the request queue are up.
    std::shared_ptr<ZQCAccountModel> model;
    std::weak_ptr<ZQCLoginView> view;
    std::vector<ZQCLoginInfoEntity> entities;
    std::vector<int32_t> events;
};

class LoginViewTest : public zqtest::AccountFormTest {
protected:
    // The base comes first so that the peer is up when the model is made. The owner plays both
    // roles: it takes the button event from the form and the answer from the model.
    void SetUp() override {
        AccountFormTest::SetUp();
        owner_ = std::make_shared<LoginOwner>();
        owner_->model = ZQCAccountModel::create();
        owner_->model->setReqEvntDelegate(owner_);
        form_ = ZQCLoginView::initWithLoginUIMode(ZQCLoginView::kNormalMode);
        form_->setLoginButtonDelegate(owner_);
        owner_->view = form_;
    }
    void TearDown() override {
        // Form, then owner with its model, then the peer they talk to.
        form_.reset();
        owner_.reset();
        AccountFormTest::TearDown();
    }
    // Types as a user would, so the form's checks run on each edit. Typing adds to what a field
    // already holds, and a test that uses the form again has to erase first.
    void fill(const std::string& name, const std::string& password) {
        type(*form_->userNameField(), name);
        type(*form_->passwordField(), password);
    }
    // Label and icon count as one: an error is shown only if both are visible.
    bool errorShown() const { return !form_->errorLabel()->isHidden() && !form_->errorIconView()->isHidden(); }
    bool codeRowShown() const {
        return !form_->verifyCodeField()->isHidden() && !form_->verifyCodeLabel()->isHidden() &&
               !form_->changeCodeButton()->isHidden();
    }

    std::shared_ptr<LoginOwner> owner_;
    std::shared_ptr<ZQCLoginView> form_;
};

TEST_F(LoginViewTest, EachTabLaysOutItsOwnRows) {
    struct Case {
        const char* name;
        int32_t mode;
        const char* label;
        const char* placeholder;
        ui::KeyboardType keyboard;
    };
    const Case cases[] = {
        {"ordinary", ZQCLoginView::kNormalMode, "账    号", "用户名/邮箱", ui::KeyboardType::Default},
        {"phone", ZQCLoginView::kPhoneMode, "手机号", "手机号码", ui::KeyboardType::NumberPad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = ZQCLoginView::initWithLoginUIMode(c.mode);
        // Two rows of 44 points. The button's top at 161 is 73 points below them, and with the
        // third row further down it keeps that distance: 132 + 73 = 205.
        EXPECT_EQ(form->backgroundImageView()->frame().height(), 88);
        ASSERT_TRUE(form->backgroundImageView()->image());
        EXPECT_EQ(form->backgroundImageView()->image()->size().height, 88);
        EXPECT_EQ(form->loginButton()->frame().minY(), 161);
        EXPECT_FALSE(form->loginButton()->isEnabled());
        EXPECT_EQ(form->loginButton()->currentTitle(), "登录");
        EXPECT_TRUE(form->verifyCodeField()->isHidden());
        EXPECT_TRUE(form->changeCodeButton()->isHidden());
        EXPECT_TRUE(form->errorLabel()->isHidden());
        EXPECT_EQ(form->userNameLabel()->text(), c.label);
        EXPECT_EQ(form->userNameField()->placeholder(), c.placeholder);
        EXPECT_EQ(form->userNameField()->keyboardType(), c.keyboard);
        // The current tab is the disabled one.
        EXPECT_EQ(form->normalTabButton()->isEnabled(), c.mode != ZQCLoginView::kNormalMode);
        EXPECT_EQ(form->phoneTabButton()->isEnabled(), c.mode == ZQCLoginView::kNormalMode);
    }

    // The owner asks for a code: a third row, the button moves down.
    form_->needShowVerifyCodeNormal = true;
    // Setting the flag alone moves nothing. The owner changes the properties first and then asks
    // for one layout pass.
    form_->resetLayout();
    EXPECT_EQ(form_->backgroundImageView()->frame().height(), 132);
    EXPECT_EQ(form_->backgroundImageView()->image()->size().height, 132);
    EXPECT_EQ(form_->loginButton()->frame().minY(), 205);
    EXPECT_TRUE(codeRowShown());
}

TEST_F(LoginViewTest, TheLoginButtonWaitsForEveryShownInput) {
    type(*form_->userNameField(), "someone");
    EXPECT_FALSE(form_->loginButton()->isEnabled());
    type(*form_->passwordField(), "p");
    EXPECT_TRUE(form_->loginButton()->isEnabled()) << "enabled by the keystroke that completes the inputs";
    form_->passwordField()->deleteBackward();
    EXPECT_FALSE(form_->loginButton()->isEnabled());
    type(*form_->passwordField(), "pw");

    form_->needShowVerifyCodeNormal = true;
    form_->resetLayout();
    // The extra keystroke makes the form judge its inputs again, now with the code row among them.
    type(*form_->passwordField(), "x");
    EXPECT_FALSE(form_->loginButton()->isEnabled()) << "the shown code row needs a code";
    type(*form_->verifyCodeField(), "a");
    EXPECT_TRUE(form_->loginButton()->isEnabled());
}

TEST_F(LoginViewTest, TabsKeepTheirOwnInputsAndStates) {
    fill("user-a", "pass-a");
    form_->needShowInputErrorNormal = true;
    form_->currentInputErrorNormal = "用户名或密码错误";
    form_->resetLayout();
    ASSERT_TRUE(errorShown());

    // Sent through the button's own action, so the wiring from the button to the tab switch is
    // tested as well.
    form_->phoneTabButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(form_->currentUIMode(), ZQCLoginView::kPhoneMode);
    // The phone tab starts empty even though the same fields were just filled on the other tab:
    // the texts are put away and brought back per tab.
    EXPECT_EQ(form_->userNameField()->text(), "");
    EXPECT_EQ(form_->passwordField()->text(), "");
    EXPECT_FALSE(errorShown()) << "the phone tab has no error of its own";
    EXPECT_FALSE(form_->loginButton()->isEnabled());
    type(*form_->userNameField(), "13800000000");

    form_->normalTabButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(form_->userNameField()->text(), "user-a");
    EXPECT_EQ(form_->passwordField()->text(), "pass-a");
    EXPECT_TRUE(errorShown());
    EXPECT_EQ(form_->errorLabel()->text(), "用户名或密码错误");
    // The button follows the inputs that came back with the tab, without a new keystroke.
    EXPECT_TRUE(form_->loginButton()->isEnabled());
    form_->phoneTabButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(form_->userNameField()->text(), "13800000000");
}

TEST_F(LoginViewTest, EditingTheAttemptedNameClearsItsErrorAndCode) {
    // The name of the last failed attempt. The form compares what is typed with it to decide
    // whether the error still applies.
    form_->lastInputUserNameNormal = "someone";
    form_->verifyCodeUrlNormal = codePictureUrl();
    form_->needShowInputErrorNormal = true;
    form_->needShowVerifyCodeNormal = true;
    // Set in code, not typed, so the edit handler does not drop the flags before the first layout.
    form_->userNameField()->setText("someone");
    form_->resetLayout();
    ASSERT_TRUE(errorShown());
    ASSERT_TRUE(codeRowShown());

    // "someonex" is no longer the attempted name, so the form itself takes both flags back and
    // shrinks to two rows.
    type(*form_->userNameField(), "x");
    EXPECT_FALSE(form_->needShowInputErrorNormal);
    EXPECT_FALSE(form_->needShowVerifyCodeNormal);
    EXPECT_FALSE(errorShown());
    EXPECT_FALSE(codeRowShown());
    EXPECT_EQ(form_->backgroundImageView()->frame().height(), 88);

    // Deleting the "x" gives "someone" again, and the error returns. Its text was kept all along;
    // only the flag had been cleared.
    form_->userNameField()->deleteBackward();
    EXPECT_TRUE(form_->needShowInputErrorNormal) << "the attempted name again, with a code address";
    EXPECT_TRUE(errorShown());

    // Without a code address the same name shows no error.
    form_->verifyCodeUrlNormal.reset();
    type(*form_->userNameField(), "y");
    form_->userNameField()->deleteBackward();
    EXPECT_FALSE(errorShown());
}

TEST_F(LoginViewTest, ABusyFormRefusesInput) {
    fill("someone", "pw");
    // With no owner nobody reports the end of the login, which holds the form in its busy state
    // for the checks below.
    form_->setLoginButtonDelegate({});
    form_->onLoginButtonPressed();
    ASSERT_TRUE(form_->isLogining()) << "without an owner the form stays busy";
    EXPECT_EQ(form_->loginButton()->currentTitle(), "登录中...");
    EXPECT_TRUE(form_->loginButton()->loadingImageView()->isAnimating());
    // The field itself turns the edit down. Its text is compared as well, so a refusal that still
    // changed it would be seen.
    EXPECT_FALSE(form_->userNameField()->insertText("x"));
    EXPECT_EQ(form_->userNameField()->text(), "someone");
    form_->phoneTabButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(form_->currentUIMode(), ZQCLoginView::kNormalMode);

    // This call is what ends the busy state: it restores the title and stops the animation. An
    // owner has to make it after a failure too.
    form_->onLoginRequestFinished();
    EXPECT_FALSE(form_->isLogining());
    EXPECT_EQ(form_->loginButton()->currentTitle(), "登录");
    EXPECT_FALSE(form_->loginButton()->loadingImageView()->isAnimating());
}

TEST_F(LoginViewTest, ALoginReachesThePeerWithTheEncodedPassword) {
    struct Case {
        const char* name;
        int32_t mode;
        const char* account;
        const char* password;
        const char* isphone;
        bool accepted;
    };
    const Case cases[] = {
        {"the sample account", ZQCLoginView::kNormalMode, peer::AccountCommands::kSampleName,
         peer::AccountCommands::kSamplePassword, "0", true},
        {"a wrong password", ZQCLoginView::kNormalMode, peer::AccountCommands::kSampleName, "wrong", "0", false},
        {"a phone login with a Chinese password", ZQCLoginView::kPhoneMode, "13800000000", "密码abc", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner_->events.clear();
        // The tab decides `isphone`: the ordinary one sends "0", the phone one "1".
        form_->switchLoginUIMode(c.mode);
        // A tab brings its old texts back, so both fields are emptied first; otherwise the second
        // case would send the first password with "wrong" added to it.
        erase(*form_->userNameField());
        erase(*form_->passwordField());
        fill(c.account, c.password);
        const size_t before = server_.requestsTo("/c/s/login").size();
        form_->loginButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        // The event reaches the owner only after the answer, and the owner releases the form in
        // the same callback. The form's state can be checked right after this wait.
        ASSERT_TRUE(runUntil([&] { return !owner_->events.empty(); }));
        const auto requests = server_.requestsTo("/c/s/login");
        ASSERT_EQ(requests.size(), before + 1);
        const std::string encoded = base::base64Encode(std::string_view(c.password));
        expectForm(requests.back(), {{"un", c.account}, {"passwd", encoded}, {"isphone", c.isphone}});
        EXPECT_EQ(form_->passWord(), encoded) << "the form keeps the encoded text, never the typed one";
        EXPECT_EQ(owner_->entities.back().password, encoded);
        EXPECT_FALSE(owner_->entities.back().verifyCode) << "no code row, no code";
        EXPECT_FALSE(form_->isLogining());
        EXPECT_EQ(errorShown(), !c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(form_->errorLabel()->text(), "用户名或密码错误");
        }
    }
    // The description a log might print never holds the password.
    const std::string description = form_->passwordField()->description() + form_->description();
    EXPECT_EQ(description.find("密码abc"), std::string::npos);
    // Base64 can be turned back by anyone, so the encoded text must be kept out of the description
    // just like the plain one.
    EXPECT_EQ(description.find(base::base64Encode(std::string_view("密码abc"))), std::string::npos);
}

TEST_F(LoginViewTest, ACodeRowSendsTheCodeWithItsDigest) {
    // The owner asks for a code after the first attempt (editing the name
    // afterwards would drop the code row again).
    fill(peer::AccountCommands::kSampleName, peer::AccountCommands::kSamplePassword);
    form_->needShowVerifyCodeNormal = true;
    form_->verifyCodeMD5Normal = "md5-of-code";
    form_->resetLayout();
    type(*form_->verifyCodeField(), "k7p2");
    ASSERT_TRUE(form_->loginButton()->isEnabled());
    // While the code row is shown, return on the password does not start the login. Only return in
    // the code field, the last input, does.
    form_->passwordField()->returnKeyPressed();
    EXPECT_FALSE(form_->isLogining()) << "the password's return key moves on to the code";
    form_->verifyCodeField()->returnKeyPressed();
    ASSERT_TRUE(runUntil([&] { return !owner_->events.empty(); }));
    expectForm(server_.requestsTo("/c/s/login").back(), {{"vcode", "k7p2"}, {"vcode_md5", "md5-of-code"}});
}

TEST_F(LoginViewTest, APressWithMissingInputsSendsNothing) {
    // The button is off, but an owner may still press it in code.
    type(*form_->userNameField(), "someone");
    form_->onLoginButtonPressed();
    // No wait is needed: the model refuses inside the press. The owner's handler then releases the
    // form, so it is not left busy.
    ASSERT_EQ(owner_->events.size(), 1u);
    EXPECT_EQ(owner_->events[0], ZQCAccountReqEventDelegate::kNoAnswerEvent);
    EXPECT_TRUE(server_.requestsTo("/c/s/login").empty());
    EXPECT_FALSE(form_->isLogining());
}

TEST_F(LoginViewTest, WithoutANetworkThePressEndsWithTheNetworkText) {
    fill(peer::AccountCommands::kSampleName, peer::AccountCommands::kSamplePassword);
    setNetwork(net::NetworkStatus::NotReachable);
    // The form finds the network missing by itself and ends within the press. The owner is never
    // called, as its empty list of entities shows.
    form_->onLoginButtonPressed();
    EXPECT_FALSE(form_->isLogining());
    EXPECT_TRUE(owner_->entities.empty());
    EXPECT_TRUE(errorShown());
    EXPECT_EQ(form_->errorLabel()->text(), "你的网络有些问题，请重新再试试!");
    // Not the tab's own error: the next layout pass hides it.
    form_->resetLayout();
    EXPECT_FALSE(errorShown());
}

TEST_F(LoginViewTest, TheCodePictureArrivesWithoutHoldingTheForm) {
    form_->needShowVerifyCodeNormal = true;
    form_->verifyCodeUrlNormal = codePictureUrl();
    form_->resetLayout();
    // What the picture view shows before any code has loaded; it must stay there until the new
    // picture has arrived.
    const auto placeholder = form_->verifyCodeImageView()->image();
    // The peer keeps its answer back until released, so the loading state lasts for as long as the
    // checks need it.
    holdPicture(true);
    form_->changeVerifyCode();
    // The main thread goes on while the peer holds the picture back.
    ASSERT_TRUE(runUntil([&] { return server_.requestsTo(kCodePicturePath).size() == 1; }));
    EXPECT_TRUE(form_->isLoadingVerifyCode());
    // The field has to take input while the picture loads. Editing the name can also drop the code
    // row, which is why the flag is set again further down.
    type(*form_->userNameField(), "a");
    EXPECT_EQ(form_->verifyCodeImageView()->image(), placeholder);
    holdPicture(false);
    ASSERT_TRUE(runUntil([&] { return !form_->isLoadingVerifyCode(); }));
    EXPECT_TRUE(isCodePicture(form_->verifyCodeImageNormal));

    // A picture that does not come keeps the old one.
    form_->needShowVerifyCodeNormal = true;
    // A path with no picture behind it. The loading state has to end on a failure as well, or the
    // form would go on waiting.
    form_->verifyCodeUrlNormal = server_.baseUrl() + "/vcode/missing.png";
    form_->resetLayout();
    form_->changeVerifyCode();
    ASSERT_TRUE(runUntil([&] { return !form_->isLoadingVerifyCode(); }));
    // Both places are checked: the picture stored for the tab and the one in the view.
    EXPECT_TRUE(isCodePicture(form_->verifyCodeImageNormal));
    EXPECT_TRUE(isCodePicture(form_->verifyCodeImageView()->image()));
}

TEST(ZQCGridImageUtility, RowsErrorsAndAGrowingRow) {
    auto two = ZQCGridImageUtility::gridViewImageWithRowCount(2, false);
    auto three = ZQCGridImageUtility::gridViewImageWithRowCount(3, true);
    ASSERT_TRUE(two && three);
    EXPECT_EQ(two->size().height, 88);
    EXPECT_EQ(three->size().height, 132);
    EXPECT_EQ(two->bitmap().argb(150, 20), 0xffffffffu);
    EXPECT_EQ(three->bitmap().argb(150, 66), 0xfffff6f6u) << "every piece in its error look";

    // Row 0 in error and 30 points taller: the rows below move down.
    auto grown = ZQCGridImageUtility::gridViewImageWithRowCount(3, 0, 0, 30);
    ASSERT_TRUE(grown);
    // Three rows of 44 plus the extra 30: 132 + 30 = 162.
    EXPECT_EQ(grown->size().height, 162);
    EXPECT_EQ(grown->bitmap().argb(150, 20), 0xfffff6f6u);
    // Row 0 now ends at 74, so 60 lies in the added part, which is plain white. The error look is
    // found at 20, within the row's first 44 points.
    EXPECT_EQ(grown->bitmap().argb(150, 60), 0xffffffffu);
    // The middle row runs from 74 to 118, which puts its last line at 117, where it would be 87
    // without the growth.
    EXPECT_EQ(grown->bitmap().argb(150, 117), 0xffc8cad0u) << "the middle row's edge, 30 points lower";
    // Without a growing row the height stays.
    EXPECT_EQ(ZQCGridImageUtility::gridViewImageWithRowCount(4, 3, -1, 30)->size().height, 176);
}

} // namespace
