/*
 * Follows a report that the server refuses until a picture code is typed, through the page that
 * asks for the code, to the second sending of the same call. refusedReportWithPage() makes the
 * refusal happen, reads the code's details from the refused call and presents the page over it;
 * the tests then send a code, go back or edit the field. Results arrive in outcomes_ and refused
 * calls in refused_, both filled by the fixture. The last test leaves the page out and checks how
 * the code fields are merged into a call's parameters.
 */
#include "VcodeFixture.h"

#include "app/composer/ZQCOldVCodeViewController.h"
#include "app/composer/ZQCVcodeCall.h"

#include "platform/base/Digest.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/TextField.h"

namespace {

class ZQCOldVCodeViewControllerTest : public zqtest::VcodeFixture {
protected:
    // The first report, refused for a picture code, and the page the global
    // handling opens for it.
    std::shared_ptr<ZQCOldVCodeViewController> refusedReportWithPage() {
        // The demand has to stand before report() is called, or the first report would go through
        // and there would be nothing to refuse.
        codes_->requireCode(uid(), peer::VerificationCodes::kPictureType);
        model_ = report();
        EXPECT_TRUE(runUntil([&] { return !outcomes_.empty(); }));
        EXPECT_EQ(refused_.size(), 1u);
        // refused_ holds weak pointers, so lock() can give null. As this helper returns a value it
        // can't use ASSERT, and each later step falls back to null or an empty value instead.
        auto api = refused_.empty() ? nullptr : refused_.front().lock();
        EXPECT_TRUE(api);
        const auto info = api ? api->parsedData().dictionary() : nullptr;
        EXPECT_TRUE(info);
        const auto infoValue = info ? info->get("info") : base::Value();
        auto codeInfo = infoValue.dictionary();
        EXPECT_TRUE(codeInfo);
        // Gives nothing when the key is missing and also when its value is not a string.
        auto text = [&](const char* key) -> std::optional<std::string> {
            const auto value = codeInfo ? codeInfo->get(key) : base::Value();
            return value.string() ? std::optional<std::string>(*value.string()) : std::nullopt;
        };
        EXPECT_EQ(text("vcode_type"), "1");
        // Drops the refusal's own outcome, so that a test waiting for a non-empty list sees the
        // answer to the next send.
        outcomes_.clear();
        auto page = ZQCOldVCodeViewController::presentForCall(*root_, api, text("vcode_pic_url"), text("vcode_md5"));
        page->view();
        // The change button is off while a picture is being fetched, so its coming on marks the
        // first picture as done.
        EXPECT_TRUE(runUntil([&] { return page->changeButt()->isEnabled(); }));
        return page;
    }

    std::shared_ptr<ZQCAccusationModel> model_;
};

TEST_F(ZQCOldVCodeViewControllerTest, TheSameCallGoesAgainWithTheCodeAndItsSignatureAndIsHeardOnce) {
    auto page = refusedReportWithPage();
    EXPECT_TRUE(page->vCodeView()->image());
    EXPECT_FALSE(page->sendButt()->isEnabled());
    page->vCodeInput()->setText(peer::VerificationCodes::kSampleCode);
    // The text was set by code and not typed, so the button is brought up to date by hand.
    page->changeSendBtnState();
    EXPECT_TRUE(page->sendButt()->isEnabled());
    page->send();
    ASSERT_TRUE(runUntil([&] { return !outcomes_.empty(); }));
    // Gives a second outcome the chance to arrive before the list is compared with a single one.
    base::RunLoop::main().runUntilIdle();

    EXPECT_EQ(outcomes_, (std::vector<int32_t>{MXPServerAPI::kSucceeded}));
    EXPECT_TRUE(model_->isNetworkRequestSuccessful());
    const auto sent = reportRequests();
    ASSERT_EQ(sent.size(), 2u);
    // Every field of the first call, then the three code fields.
    for (const auto& [name, value] : sent[0].formValues) {
        // The signature, the clock and the network measures change per send.
        if (name == "sign" || name == "_timestamp" || name.starts_with("m_"))
            continue;
        EXPECT_EQ(sent[1].formValue(name), value) << name;
    }
    EXPECT_FALSE(sent[0].formValue("vcode"));
    EXPECT_EQ(sent[1].formValue("vcode"), peer::VerificationCodes::kSampleCode);
    EXPECT_EQ(sent[1].formValue("vcode_md5"), peer::VerificationCodes::kCodeId);
    // The signature covers the id of the code followed by the suffix, not the code the user typed.
    EXPECT_EQ(sent[1].formValue("vcode_sign"),
              base::md5Hex(std::string(peer::VerificationCodes::kCodeId) + kSignSuffix));
    ASSERT_EQ(complaints_->reports().size(), 1u);
}

TEST_F(ZQCOldVCodeViewControllerTest, AWrongCodeIsRefusedAgainAndGoingBackEndsTheCallCancelled) {
    auto page = refusedReportWithPage();
    page->vCodeInput()->setText("1111");
    // send() is called directly and doesn't go through the button.
    page->send();
    ASSERT_TRUE(runUntil([&] { return !outcomes_.empty(); }));
    EXPECT_EQ(outcomes_, (std::vector<int32_t>{MXPServerAPI::kFailed}));
    // The second refusal is a new entry, and its call is the one the next page is built on.
    EXPECT_EQ(refused_.size(), 2u);
    EXPECT_TRUE(complaints_->reports().empty());

    // A page for the second refusal: leaving it tells the requester once.
    outcomes_.clear();
    auto api = refused_.back().lock();
    ASSERT_TRUE(api);
    auto second =
        ZQCOldVCodeViewController::presentForCall(*root_, api, std::nullopt, peer::VerificationCodes::kCodeId);
    second->view();
    // Going back ends the call at once: the outcome is read without a wait, and the request count
    // stays at two.
    second->goBack();
    EXPECT_EQ(outcomes_, (std::vector<int32_t>{MXPServerAPI::kCancelled}));
    EXPECT_EQ(api->state(), MXPServerAPI::kCancelled);
    EXPECT_EQ(reportRequests().size(), 2u);
}

TEST_F(ZQCOldVCodeViewControllerTest, SendFollowsTheFieldAndAFreshPictureEmptiesIt) {
    auto page = refusedReportWithPage();
    auto& field = *page->vCodeInput();
    // One edit as the field's delegate is asked about it: the text before, the range to replace,
    // the new text and the state the button should end in.
    struct Edit {
        std::string before;
        base::Utf16Range range;
        std::string replacement;
        bool enabled;
    };
    // In the second row deleting the lone "7" leaves nothing, so the button goes off. In the last,
    // "9" takes the place of "72" and it stays on.
    const Edit edits[] = {
        {"", {0, 0}, "7", true},
        {"7", {0, 1}, "", false},
        {"72", {1, 1}, "", true},
        {"72", {0, 2}, "9", true},
    };
    for (const auto& edit : edits) {
        field.setText(edit.before);
        // The field still holds the old text when this is asked, so the page has to work out the
        // coming text from the range and the replacement.
        EXPECT_TRUE(page->shouldChangeCharacters(field, edit.range, edit.replacement));
        EXPECT_EQ(page->sendButt()->isEnabled(), edit.enabled) << edit.before << "/" << edit.replacement;
    }
    EXPECT_TRUE(page->shouldClear(field));
    // Off already, although the field itself has not been emptied yet.
    EXPECT_FALSE(page->sendButt()->isEnabled());
    field.setText("5");
    page->changeSendBtnState();
    page->changeVcode();
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(page->sendButt()->isEnabled());
    EXPECT_FALSE(page->changeButt()->isEnabled());
    ASSERT_TRUE(runUntil([&] { return page->changeButt()->isEnabled(); }));
    // One request for the page's first picture and one for the change.
    EXPECT_EQ(server_.requestsTo(peer::VerificationCodes::kPicturePath).size(), 2u);
}

TEST(ZQCVcodeCallTest, CodeFieldsJoinTheCallsOwnParameters) {
    zqtest::AppTestHome home;
    auto settings = base::Dictionary::create({{ZQCServerConfig::kSignSuffixKey, "0123456789abcd"}});
    ZQCServerConfig::setCurrent(base::Value(settings));
    // Old code values are put in on purpose, to show which of them are replaced, removed or kept.
    const auto first = base::Dictionary::create({{"post_id", "9"}, {"vcode", "old"}, {"vcode_sign", "OLD"}});
    struct Case {
        std::optional<std::string> code;
        std::optional<std::string> id;
        bool signed_;
        std::optional<std::string> vcode, md5, sign;
    };
    const std::string sign = base::md5Hex(std::string("id-1") + "0123456789abcd");
    // With signing on, an id yields a new signature, even for an empty code; without an id both
    // vcode_md5 and vcode_sign go, the old "OLD" included. With signing off "OLD" stays. A missing
    // code removes the old vcode, as the last row shows.
    const Case cases[] = {
        {"2468", "id-1", true, "2468", "id-1", sign},
        {"", "id-1", true, "", "id-1", sign},
        {"2468", std::nullopt, true, "2468", std::nullopt, std::nullopt},
        {"1,5,9", "id-1", false, "1,5,9", "id-1", "OLD"},
        {std::nullopt, "id-1", false, std::nullopt, "id-1", "OLD"},
    };
    auto text = [](const std::shared_ptr<base::Dictionary>& params, const char* key) -> std::optional<std::string> {
        const auto value = params->get(key);
        return value.string() ? std::optional<std::string>(*value.string()) : std::nullopt;
    };
    for (const auto& c : cases) {
        const auto params = ZQCVcodeCall::withCode(first, c.code, c.id, c.signed_);
        EXPECT_EQ(text(params, "post_id"), "9");
        EXPECT_EQ(text(params, "vcode"), c.vcode);
        EXPECT_EQ(text(params, "vcode_md5"), c.md5);
        EXPECT_EQ(text(params, "vcode_sign"), c.sign);
    }
    // The call's own parameters stay as they were.
    EXPECT_EQ(text(first, "vcode"), "old");
    // With no settings there is no suffix to sign with, so signOf() gives nothing.
    ZQCServerConfig::setCurrent(base::Value());
    EXPECT_FALSE(ZQCVcodeCall::signOf(std::string("id-1")));
}

} // namespace
