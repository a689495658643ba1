// The native registration form: the name and password rules, the register
// button's rule, the answers it shows (errors, the row in error, the code
// picture, suggested names), with registrations sent to the peer.
#include "app/login/AccountFormTestSupport.h"

#include "app/items/ZQCRegisterRespItem.h"
#include "app/login/ZQCLoadingButton.h"
#include "app/login/ZQCRegisterView.h"

#include "platform/base/Base64.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A host as a registration screen would be: it gets the SMS code for the
// number first (the form has no field for it) and sends the registration.
class RegisterHost final : public ZQCRegisterViewDelegate, public ZQCAccountReqEventDelegate {
public:
    // Registration is answered in every state, other events only while terms is set. That lets a
    // test see the form both with and without a host for the terms.
    bool answersRegisterViewEvent(Event event) const override { return event == Event::kRegister || terms; }
    // Starts a chain of two requests: the info is kept in pending, the SMS code is requested, and
    // the registration goes out once that request's event arrives in onAccountReqEvent. The copy
    // in entities is taken before the SMS code is added, so it shows exactly what the form handed
    // over.
    void onRegButtonEvent(const ZQCRegInfoEntity& info) override {
        entities.push_back(info);
        pending = info;
        // With withSmsCode off, the registration goes out without a code, which makes the peer
        // refuse it with an SMS code error.
        if (withSmsCode)
            pending->SMSCode = peer::AccountCommands::kSmsCode;
        model->requestSMSCodeWithPhoneNumber(info.phoneNumber);
    }
    void onRegProtocolButtonEvent() override { ++termsTaps; }
    void onAccountReqEvent(int32_t type, const std::shared_ptr<ZQCBaseItem>& item) override {
        // The SMS event is a step in between and is not recorded as an answer. Pending is emptied
        // before the registration is sent, so one tap leads to one registration.
        if (type == kReqSMSEvent && pending) {
            auto info = *pending;
            pending.reset();
            model->registerWithInfo(info);
            return;
        }
        // The cast gives null when there is no item or it is of another type. The null is still
        // recorded and passed on, so a failed request also ends the wait in registerAndWait and
        // reaches the form.
        answers.push_back(std::dynamic_pointer_cast<ZQCRegisterRespItem>(item));
        if (auto form = view.lock())
            form->onRegRequestFinished(answers.back());
    }

    // Made once the peer and the request queue are up.
    std::shared_ptr<ZQCAccountModel> model;
    // A weak pointer, because the form belongs to the fixture and the host should not keep it
    // alive.
    std::weak_ptr<ZQCRegisterView> view;
    std::vector<ZQCRegInfoEntity> entities;
    std::optional<ZQCRegInfoEntity> pending;
    std::vector<std::shared_ptr<ZQCRegisterRespItem>> answers;
    bool withSmsCode = true;
    bool terms = false;
    int termsTaps = 0;
};

class RegisterViewTest : public zqtest::AccountFormTest {
protected:
    void SetUp() override {
        // The base class goes first, since the model needs the peer and the request queue it
        // brings up.
        AccountFormTest::SetUp();
        host_ = std::make_shared<RegisterHost>();
        host_->model = ZQCAccountModel::create();
        host_->model->setReqEvntDelegate(host_);
        form_ = ZQCRegisterView::initWithFrame();
        form_->setBtnDelagete(host_);
        host_->view = form_;
    }
    void TearDown() override {
        // The form and the host, which holds the model, are released before the base class takes
        // down what they use.
        form_.reset();
        host_.reset();
        AccountFormTest::TearDown();
    }
    // Clears all three fields before typing, so the result does not depend on what an earlier step
    // left in them.
    void fill(const std::string& name, const std::string& password, const std::string& phone) {
        for (const auto& field : {form_->txtUserName(), form_->txtPassword(), form_->txtPhoneNumber()})
            erase(*field);
        type(*form_->txtUserName(), name);
        type(*form_->txtPassword(), password);
        type(*form_->txtPhoneNumber(), phone);
    }
    void registerAndWait() {
        // The count is taken before the tap, so an answer is noticed however soon it comes. A null
        // answer counts as well. If the wait fails, ASSERT_TRUE leaves this helper only and the
        // calling test goes on.
        const size_t before = host_->answers.size();
        form_->btnRegister()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        ASSERT_TRUE(runUntil([&] { return host_->answers.size() > before; }));
    }
    // The text and its icon belong together; one of them alone does not count as a shown error.
    bool errorShown() const { return !form_->labelErrorInfo()->isHidden() && !form_->errorIconView()->isHidden(); }
    // The top row of the background in its error look.
    bool topRowInError() const {
        // Samples one pixel inside the name row, where the error look is a light red and the
        // normal look is white. Without an image the row counts as not in error.
        auto image = form_->bgImageView()->image();
        return image && image->bitmap().argb(150, 20) == 0xfffff6f6u;
    }

    std::shared_ptr<RegisterHost> host_;
    std::shared_ptr<ZQCRegisterView> form_;
};

TEST(ZQCRegisterViewRules, UserNames) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        bool accepted;
    };
    // A Chinese character weighs 2 and a letter, digit or underscore 1, and the total must lie
    // between 7 and 14. So three Chinese characters (6) fail, two with three letters (7) pass, and
    // fifteen letters (15) fail. The names with a space, a hyphen or an accented letter have an
    // allowed length, so it is the character that rejects them.
    const Case cases[] = {
        {"nothing", std::nullopt, false},
        {"empty", "", false},
        {"four Chinese characters weigh 8", "摄影爱好", true},
        {"three weigh 6", "摄影爱", false},
        {"seven Chinese characters weigh 14", "一二三四五六七", true},
        {"eight weigh 16", "一二三四五六七八", false},
        {"seven letters", "abcdefg", true},
        {"six letters", "abcdef", false},
        {"fourteen letters", "abcdefghijklmn", true},
        {"fifteen letters", "abcdefghijklmno", false},
        {"digits and an underscore", "user_2015", true},
        {"mixed: 2 + 2 + 3", "摄影abc", true},
        {"a space", "user name", false},
        {"a hyphen", "user-name", false},
        {"an accented letter (two UTF-8 bytes)", "josé_garcia", false},
        {"a full-width letter counts as Chinese", "ａｂｃｄ", true},
        // An emoji's halves have no UTF-8 form: the rest is not examined,
        // and the length in units (2 + 6) decides.
        {"an emoji first", "😀a-b c!", true},
        {"an emoji, too short", "😀ab", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQCRegisterView::isValidUserName(c.text), c.accepted);
    }
}

TEST_F(RegisterViewTest, ChecksRunBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        const char* userName;
        const char* password;
        std::optional<int64_t> code;
        const char* text;
    };
    // A case without a code is expected to pass the checks and be sent. Passwords may have 6 to 14
    // characters, hence the failing lengths 5 and 15. The last one has ten Chinese characters and
    // four digits: it counts as 14, so the double weight used for names does not apply to
    // passwords.
    const Case cases[] = {
        {"a short name", "abc", "secret1", 27, "你的用户名不符合要求，请重新输入"},
        {"a five-character password", "newcomer1", "12345", 29, "你的密码不符合要求，请重新输入"},
        {"a fifteen-character password", "newcomer1", "123456789012345", 29, "你的密码不符合要求，请重新输入"},
        {"a six-character password", "newcomer1", "123456", std::nullopt, ""},
        {"a fourteen-character password", "newcomer2", "密码密码密码密码密码1234", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.userName, c.password, "13800000000");
        const size_t sent = host_->entities.size();
        if (c.code) {
            // The handler is called directly because nothing is sent for a refused input, and
            // registerAndWait would wait for an answer that cannot come.
            form_->onRegisterButtonEvent();
            // An unchanged count shows that the form stopped before it called its delegate.
            EXPECT_EQ(host_->entities.size(), sent);
            EXPECT_EQ(form_->currentErrorCode(), *c.code);
            EXPECT_TRUE(errorShown());
            EXPECT_EQ(form_->labelErrorInfo()->text(), c.text);
            EXPECT_TRUE(form_->btnRegister()->isEnabled()) << "no busy state";
            EXPECT_EQ(form_->txtPassword()->text(), c.password) << "input kept";
        } else {
            registerAndWait();
            EXPECT_EQ(host_->entities.size(), sent + 1);
            // The form encodes the password itself, so the host already receives it in Base64.
            EXPECT_EQ(host_->entities.back().password, base::base64Encode(std::string_view(c.password)));
            EXPECT_FALSE(host_->entities.back().verifyCode) << "no code row, no code";
            // The host adds the SMS code to its pending copy and not to this record, so the field
            // is empty as the form left it.
            EXPECT_FALSE(host_->entities.back().SMSCode);
            EXPECT_FALSE(errorShown()) << "accepted by the peer";
        }
    }
    // The password row is the one drawn in error for code 29.
    fill("newcomer3", "12345", "13800000000");
    form_->onRegisterButtonEvent();
    auto image = form_->bgImageView()->image();
    ASSERT_TRUE(image);
    // The point at y 66 lies in the password row and the one at y 20 in the name row. Checking
    // both shows that the error look is limited to the row at fault.
    EXPECT_EQ(image->bitmap().argb(150, 66), 0xfffff6f6u);
    EXPECT_EQ(image->bitmap().argb(150, 20), 0xffffffffu);
}

TEST_F(RegisterViewTest, TheRegisterButtonFollowsTheRequiredInputs) {
    // One character per field is enough here: the button depends on the fields being filled, while
    // the rules for names and passwords are applied at the tap.
    type(*form_->txtUserName(), "n");
    type(*form_->txtPassword(), "p");
    EXPECT_FALSE(form_->btnRegister()->isEnabled());
    type(*form_->txtPhoneNumber(), "1");
    EXPECT_TRUE(form_->btnRegister()->isEnabled()) << "the empty code field does not count while unused";
    form_->txtPassword()->deleteBackward();
    EXPECT_FALSE(form_->btnRegister()->isEnabled());
    type(*form_->txtPassword(), "p");
    EXPECT_TRUE(form_->btnRegister()->isEnabled());

    // From here on the code row is in use, so its empty field counts. The digit typed next gives
    // the form an input change on which the button is seen to turn off.
    form_->setIsShowVerifyCode(true);
    form_->showVcodeView(true);
    type(*form_->txtPhoneNumber(), "3");
    EXPECT_FALSE(form_->btnRegister()->isEnabled());
    type(*form_->txtVerifyCode(), "c");
    EXPECT_TRUE(form_->btnRegister()->isEnabled());
    // The code row pushes everything below it down by one row of 44: the button from 167 to 211
    // and the terms label from 225 to 269.
    EXPECT_EQ(form_->btnRegister()->frame().minY(), 211);
    EXPECT_EQ(form_->labelProtocol()->frame().minY(), 269);

    // An empty code while the row is in use stops the tap.
    erase(*form_->txtVerifyCode());
    fill("newcomer4", "secret1", "13800000000");
    // Name, password and phone number are all acceptable here, so the missing code is the one
    // thing left to stop the tap.
    form_->onRegisterButtonEvent();
    EXPECT_EQ(form_->currentErrorCode(), ZQCRegisterView::kCodeMissingVerifyCode);
    EXPECT_EQ(form_->labelErrorInfo()->text(), "你的验证码不符合要求，请重新输入");
    EXPECT_TRUE(host_->entities.empty());
}

TEST_F(RegisterViewTest, ATakenNameShowsTheSuggestionsUnderTheNameRow) {
    fill(peer::AccountCommands::kSampleName, "secret1", "13800000000");
    registerAndWait();
    // Checks what reached the peer and not just what the form handed over: the name as typed and
    // the password in Base64.
    expectForm(server_.requestsTo("/c/s/regreal").back(), {{"un", peer::AccountCommands::kSampleName},
                                                           {"passwd", base::base64Encode(std::string_view("secret1"))},
                                                           {"phonenum", "13800000000"}});
    EXPECT_EQ(form_->currentErrorCode(), ZQCRegisterView::kCodeNameTaken);
    EXPECT_EQ(form_->labelErrorInfo()->text(), "用户名已被注册");
    auto list = form_->suggestNameView();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->arrayNames().size(), 3u);
    EXPECT_EQ(list->frame().origin, (ui::Point{8, 69}));
    // The list's height is read from the list itself, and each position below is its normal value
    // plus h. A list of another height would therefore not break these checks.
    const double h = list->frame().height();
    EXPECT_GT(h, 0);
    EXPECT_EQ(form_->txtPassword()->frame().minY(), 69 + h);
    EXPECT_EQ(form_->txtPhoneNumber()->frame().minY(), 113 + h);
    EXPECT_EQ(form_->btnRegister()->frame().minY(), 167 + h);
    EXPECT_EQ(form_->btnProtocol()->frame().minY(), 225 + h);
    EXPECT_EQ(form_->txtUserName()->frame().minY(), 25) << "the name row stays";
    // The background is normally three rows of 44, which makes 132, and grows by exactly the
    // height of the list.
    EXPECT_EQ(form_->bgImageView()->frame().height(), 132 + h) << "the first row stretched over the list";
    EXPECT_TRUE(topRowInError());

    // A picked name goes into the field, exactly.
    auto button = std::dynamic_pointer_cast<ui::Button>(list->viewWithTag(ZQCSuggestUNameListView::kButtonTag + 1));
    // The button's tag is kButtonTag plus the index of the name, so kButtonTag + 1 is the second
    // suggestion, arrayNames()[1].
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(form_->txtUserName()->text(), list->arrayNames()[1]);

    // Another error takes the list away and the rows back.
    host_->withSmsCode = false;
    // The name is a new one and the SMS code is now withheld, so the answer is an error that has
    // nothing to do with the name.
    fill("newcomer5", "secret1", "13800000000");
    registerAndWait();
    EXPECT_EQ(form_->labelErrorInfo()->text(), "短信验证码错误");
    EXPECT_FALSE(form_->suggestNameView());
    EXPECT_FALSE(form_->isShowSuggestNameView());
    // All rows are back at the positions they had before the list, without any remainder of h.
    EXPECT_EQ(form_->txtPassword()->frame().minY(), 69);
    EXPECT_EQ(form_->btnRegister()->frame().minY(), 167);
    EXPECT_EQ(form_->bgImageView()->frame().height(), 132);
    EXPECT_FALSE(topRowInError());
}

TEST_F(RegisterViewTest, ACodeAnswerLoadsThePictureOffTheMainThread) {
    const std::string picture = codePictureUrl();
    // Replaces the peer's own answer for this path by one that asks for a code. The address is
    // captured by value, because the handler runs later, on each registration.
    server_.route("/c/s/regreal", [picture](const peer::Request&) {
        return peer::Response::jsonValue(base::Value(base::Dictionary::create({
            {"error_code", "5"},
            {"error_msg", "请输入验证码"},
            {"anti", base::Value(base::Dictionary::create({{"vcode_md5", "md5-5"}, {"vcode_pic_url", picture}}))},
        })));
    });
    form_->setIsShowVerifyCode(true);
    form_->showVcodeView(true);
    fill("newcomer6", "secret1", "13800000000");
    type(*form_->txtVerifyCode(), "old");
    // The picture must be held back before the registration is sent. Otherwise it could arrive
    // first, and the loading state checked below would already be over.
    holdPicture(true);
    registerAndWait();
    EXPECT_EQ(host_->entities.back().verifyCode, "old");
    EXPECT_EQ(form_->verifyCodeImageUrl(), picture);
    EXPECT_EQ(form_->verifyMD5String(), "md5-5");
    // The code typed before belongs to the previous picture, so the answer empties the field.
    EXPECT_EQ(form_->txtVerifyCode()->text(), "");
    EXPECT_EQ(form_->labelErrorInfo()->text(), "请输入验证码");
    EXPECT_EQ(form_->currentErrorCode(), 5);
    // The answer is shown while the peer still holds the picture back.
    ASSERT_TRUE(runUntil([&] { return server_.requestsTo(kCodePicturePath).size() == 1; }));
    // The picture is still loading while the button is enabled again: the end of the registration
    // does not wait for the picture.
    EXPECT_TRUE(form_->isLoadingVerifyCode());
    EXPECT_TRUE(form_->btnRegister()->isEnabled());
    holdPicture(false);
    ASSERT_TRUE(runUntil([&] { return !form_->isLoadingVerifyCode(); }));
    EXPECT_TRUE(isCodePicture(form_->verifyCodeView()->image()));

    // The next registration sends the code with the answer's digest.
    type(*form_->txtVerifyCode(), "k7p2");
    // The route still asks for a code, so this registration succeeds in sending but starts another
    // picture load, which has to end before the fetches are counted.
    registerAndWait();
    expectForm(server_.requestsTo("/c/s/regreal").back(), {{"vcode", "k7p2"}, {"vcode_md5", "md5-5"}});

    // "换一换" without a network says so and fetches nothing.
    ASSERT_TRUE(runUntil([&] { return !form_->isLoadingVerifyCode(); }));
    // Counted once no load is under way, so that a late request cannot be mistaken for one caused
    // by the tap without a network.
    const size_t fetched = server_.requestsTo(kCodePicturePath).size();
    setNetwork(net::NetworkStatus::NotReachable);
    form_->btnChangeVerifyCode()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(form_->labelErrorInfo()->text(), "你的网络有些问题，请重新再试试!");
    EXPECT_FALSE(form_->isLoadingVerifyCode());
    EXPECT_EQ(server_.requestsTo(kCodePicturePath).size(), fetched);

    // A picture that cannot be fetched shows the stand-in.
    setNetwork(net::NetworkStatus::ReachableViaWiFi);
    server_.route(kCodePicturePath, [](const peer::Request&) { return peer::Response::notFound(); });
    form_->onChangeVerifyCodeButtonPressed();
    ASSERT_TRUE(runUntil([&] { return !form_->isLoadingVerifyCode(); }));
    // Together with the next check: an image is there, but it is not the peer's picture.
    EXPECT_FALSE(isCodePicture(form_->verifyCodeView()->image()));
    EXPECT_TRUE(form_->verifyCodeView()->image());
}

TEST_F(RegisterViewTest, NoAnswerShowsTheNetworkTextAndKeepsTheRowInError) {
    fill(peer::AccountCommands::kSampleName, "secret1", "13800000000");
    registerAndWait();
    ASSERT_EQ(form_->currentErrorCode(), ZQCRegisterView::kCodeNameTaken);
    // The first registration left the name row in error. The peer now replies with status 502 and
    // plain text, from which no register item can be made.
    server_.route("/c/s/regreal", [](const peer::Request&) { return peer::Response::text("gone", 502); });
    registerAndWait();
    EXPECT_FALSE(host_->answers.back());
    EXPECT_EQ(form_->labelErrorInfo()->text(), "你的网络有些问题，请重新再试试!");
    EXPECT_TRUE(errorShown());
    // A missing answer changes the text but carries no new error code, so the code and the tinted
    // name row from the previous answer remain.
    EXPECT_EQ(form_->currentErrorCode(), ZQCRegisterView::kCodeNameTaken);
    EXPECT_TRUE(topRowInError());
    EXPECT_EQ(form_->btnRegister()->currentTitle(), "注册") << "the busy state ended";
    EXPECT_TRUE(form_->txtUserName()->isEnabled());
}

TEST_F(RegisterViewTest, ThePasswordSwitchKeepsTheText) {
    type(*form_->txtPassword(), "secret1");
    // The steps below toggle the switch, so they mean something only if the field starts out
    // hidden.
    ASSERT_TRUE(form_->txtPassword()->isSecureTextEntry());
    EXPECT_EQ(form_->btnShowPassword()->currentTitle(), "显示");
    form_->btnShowPassword()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(form_->txtPassword()->isSecureTextEntry());
    EXPECT_EQ(form_->btnShowPassword()->currentTitle(), "隐藏");
    EXPECT_EQ(form_->txtPassword()->text(), "secret1");
    form_->btnShowPassword()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(form_->txtPassword()->isSecureTextEntry());
    EXPECT_EQ(form_->btnShowPassword()->currentTitle(), "显示");
    EXPECT_EQ(form_->txtPassword()->text(), "secret1");
    // The field's description, which could end up in a log, must not contain the password.
    EXPECT_EQ(form_->txtPassword()->description().find("secret1"), std::string::npos);

    // The terms go to the host only when it answers them.
    form_->btnProtocol()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The host's answersRegisterViewEvent returns false for the terms while its flag is off, so
    // the form does not pass the tap on.
    EXPECT_EQ(host_->termsTaps, 0);
    host_->terms = true;
    form_->btnProtocol()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(host_->termsTaps, 1);
}

} // namespace
