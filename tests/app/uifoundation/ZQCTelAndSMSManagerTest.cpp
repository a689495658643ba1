/*
 * Follows a tapped phone number from the action sheet to what each button does: copying, texting
 * or searching, and checks the direct call as well. One helper taps a number and reads the titles
 * the sheet offers, and another presses a button by its title. The tests then look at the
 * pasteboard, the toast, the presented screen or the addresses the application opened. The manager
 * is one shared instance, so the fixture resets it before and after each test.
 */
#include "app/uifoundation/ZQCTelAndSMSManager.h"
#include "app/uifoundation/WebTestSupport.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/application/Pasteboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TelAndSMSTest : public zqtest::WebScreenTest {
protected:
    TelAndSMSTest() { manager().resetForTesting(); }
    // Sheets, manager and pasteboard outlive the fixture, so each is cleared here. Pending work is
    // run last, so that it does not fire during the next test.
    ~TelAndSMSTest() override {
        for (const auto& sheet : ui::ActionSheet::visibleSheets())
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
        manager().resetForTesting();
        ui::Pasteboard::general().clear();
        time_.runUntilIdle();
    }

    static ZQCTelAndSMSManager& manager() { return *ZQCTelAndSMSManager::sharedInstance(); }

    // Taps a number on the top screen and answers the titles its sheet offers.
    std::vector<std::string> tapNumber(const std::string& number, const char* phoneType) {
        manager().clickTelNumberWithNumber(
            base::Dictionary::create({{"telNumber", number}, {"phoneType", phoneType}}),
            navigation_->topViewController());
        // Lets the sheet come up before its titles are read. Without a sheet the result is an
        // empty list.
        time_.runUntilIdle();
        std::vector<std::string> titles;
        const auto& sheet = manager().actionSheet();
        for (long i = 0; sheet && i < sheet->numberOfButtons(); ++i)
            titles.push_back(sheet->buttonTitleAtIndex(i));
        return titles;
    }
    void choose(const std::string& title) {
        const auto& sheet = manager().actionSheet();
        // In a helper this assertion only returns from the helper. The test that called it carries
        // on, already marked as failed.
        ASSERT_NE(sheet, nullptr);
        for (long i = 0; i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i) == title) {
                sheet->tapButton(i);
                // Less than the 1 s a result toast stays up.
                time_.advance(0.5);
                return;
            }
        }
        FAIL() << "no button " << title;
    }
};

TEST_F(TelAndSMSTest, ATabletOffersNoCallAndTextsOnlyMobileNumbers) {
    // The button lists below hold only for device family 2, so this is settled first.
    ASSERT_EQ(Hardware::deviceFamily(), 2);
    // Phone type "1" offers a text message and gets the mobile tag. Type "0" below has no such
    // button and gets the fixed tag.
    EXPECT_EQ(tapNumber("13800138000", "1"), (std::vector<std::string>{"发送短信", "复制号码", "Nuvex一下", "取消"}));
    EXPECT_EQ(manager().actionSheet()->tag(), ZQCTelAndSMSManager::kMobileTag);
    EXPECT_EQ(manager().actionSheet()->title(), "13800138000 可能是一个号码，你可以选择");
    // Index 3 is the last of the four buttons, the cancel button.
    manager().actionSheet()->dismissWithClickedButtonIndex(3, false);
    EXPECT_EQ(tapNumber("010-1234", "0"), (std::vector<std::string>{"复制号码", "Nuvex一下", "取消"}));
    EXPECT_EQ(manager().actionSheet()->tag(), ZQCTelAndSMSManager::kFixedTag);
}

TEST_F(TelAndSMSTest, CopyTextAndCancel) {
    tapNumber("138 0013 8000", "1");
    choose("复制号码");
    // Copying keeps the spaces as they were given, unlike a call, which removes them.
    EXPECT_EQ(ui::Pasteboard::general().string(), std::optional<std::string>("138 0013 8000"));
    tapNumber("13800138000", "1");
    choose("发送短信");
    EXPECT_EQ(ZQCProgressHUD::current().text, "不支持发送短信");
    tapNumber("13800138000", "1");
    // The pasteboard still holds the number copied earlier, so it is emptied first. Finding it
    // empty afterwards shows that cancelling copied nothing.
    ui::Pasteboard::general().clear();
    choose("取消");
    EXPECT_FALSE(ui::Pasteboard::general().string());
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
}

TEST_F(TelAndSMSTest, TheSearchEscapesTheNumberAsAQueryValue) {
    // The space becomes %20, & becomes %26, = becomes %3D and # becomes %23. Left as they are, &
    // would start another parameter and # would cut the query off.
    EXPECT_EQ(ZQCTelAndSMSManager::searchAddressForNumber("138 0013&x=1#f"),
              "https://m.example.com/s?from=zequa_client&word=138%200013%26x%3D1%23f");
    tapNumber("138 0013", "1");
    choose("Nuvex一下");
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto web = std::dynamic_pointer_cast<ZQCWebViewController>(presented->topViewController());
    ASSERT_NE(web, nullptr);
    // The expected address goes through checkUrl as well, so both sides are compared in the same
    // form.
    EXPECT_EQ(web->url(), ZQCWebNavigation::checkUrl("https://m.example.com/s?from=zequa_client&word=138%200013"));
}

TEST_F(TelAndSMSTest, ACallDialsTheNumberWithoutSpaces) {
    // The list may already hold addresses, so the test counts from here.
    size_t opened = ui::Application::shared().openedURLs().size();
    manager().clickTelNumberWithNumber(base::Dictionary::create({{"telNumber", "138 0013 8000"}}),
                                       navigation_->topViewController());
    // Called directly, since the sheet on this device has no call button. The single new address
    // shows that the tap before it opened nothing.
    manager().makeACall("138 0013 8000");
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), opened + 1);
    EXPECT_EQ(ui::Application::shared().openedURLs().back().absoluteString(), "tel://13800138000");
}

} // namespace
