#include "EmoticonTestSupport.h"

#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCEmoticonScrollView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/Value.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

// Expected frames are worked out from this width. A panel starts at y 808 and is 216 high, so it
// ends at 1024.
constexpr double kPanelTestWidth = 768;

class EmoticonPanelTest : public zqtest::UiTest {
protected:
    EmoticonPanelTest() {
        zqtest::useDevice(zqtest::padProfile());
        zqtest::forgetShopNews();
        ZQCProgressHUD::resetForTesting();
    }
    ~EmoticonPanelTest() override {
        zqtest::forgetShopNews();
        ZQCProgressHUD::resetForTesting();
    }

    // The type and the recommendations must be set before setupUI, which builds the tabs from
    // them. The owner is attached afterwards, through the grid that the panel then holds.
    std::shared_ptr<ZQCEmoticonPanel> panel(uint64_t type, std::shared_ptr<base::Array> recommended = nullptr) {
        auto made = ZQCEmoticonPanel::create({0, 808, kPanelTestWidth, 216});
        made->setEmoticonPanelType(type);
        made->setRecommendEmoticonPackages(recommended ? recommended : base::Array::create());
        made->setupUI();
        made->emoticonScrollView()->setDelegate(owner_);
        window_->addSubview(made);
        return made;
    }

    // Reads the tags in subview order, which the tests take as left to right. The shop entry is
    // not a button and so never appears in the result.
    static std::vector<long> tabTags(const std::shared_ptr<ZQCEmoticonPanel>& made) {
        std::vector<long> tags;
        for (const auto& view : made->emoticonPackages()->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
                tags.push_back(button->tag());
        return tags;
    }

    static std::vector<long> selectedTags(const std::shared_ptr<ZQCEmoticonPanel>& made) {
        std::vector<long> tags;
        for (const auto& view : made->emoticonPackages()->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->isSelected())
                tags.push_back(button->tag());
        return tags;
    }

    // No HUD and a HUD without text both give nullopt, so a test can state "no message" as a
    // value.
    static std::optional<std::string> toast() {
        auto& hud = ZQCProgressHUD::sharedView();
        if (!hud || hud->stringLabel()->text().empty())
            return std::nullopt;
        return hud->stringLabel()->text();
    }

    // Install order decides the tab tags: pack 11 becomes tag 1 and pack 5 becomes tag 2. Call it
    // before building the panel, since the strip is filled then.
    void installTwoPacks() {
        zqtest::installPack("11", {"#(兔_跳)=hop", "#(兔_睡)=nap"}, records_);
        zqtest::installPack("5", {"#(熊_抱)=hug"}, records_, 0xe8505b);
    }

    static std::shared_ptr<base::Array> recommended(std::initializer_list<base::Value> pids) {
        auto list = base::Array::create();
        for (const auto& pid : pids) {
            auto entry = base::Dictionary::create();
            // An empty value leaves the key out altogether, which makes an entry with no pid
            // rather than one with a null pid.
            if (pid.hasValue())
                entry->set("pid", pid);
            entry->set("recmd_url", base::Value(std::string()));
            list->add(base::Value(entry));
        }
        return list;
    }

    zqtest::TempAppHome home_;
    // Grows with each installed pack; the later installs of a test add to the earlier ones.
    std::vector<ZQCEmoticonPackInfo> records_;
    std::shared_ptr<zqtest::RecordingEmoticonOwner> owner_ = std::make_shared<zqtest::RecordingEmoticonOwner>();
};

// Every tab, the shop included, is 53 wide, so the content width is 53 times the number of tabs:
// shop, built-in and two recommended ones give 212. The first recommended tag is minus the number
// of tabs before it, less 2. With two packs there are 4 tabs before it, hence -6; in a chat the
// fun tab makes that 5, hence -7.
TEST_F(EmoticonPanelTest, StripHoldsShopBuiltInFunDownloadedAndRecommendedTabs) {
    struct Case {
        const char* name;
        bool packs;
        bool recommendations;
        uint64_t type;
        std::vector<long> tags; // buttons, left to right; the shop is no button
        double contentWidth;
    };
    const Case kCases[] = {
        {"nothing at all", false, false, ZQCEmoticonPanel::kComposer, {0}, 106},
        {"chat, nothing at all", false, false, ZQCEmoticonPanel::kChat, {0, -1}, 159},
        {"recommendations only", false, true, ZQCEmoticonPanel::kComposer, {0, -4, -5}, 53 * 4},
        {"chat, recommendations only", false, true, ZQCEmoticonPanel::kChat, {0, -1, -5, -6}, 53 * 5},
        {"two packs", true, true, ZQCEmoticonPanel::kThreadReply, {0, 1, 2, -6}, 53 * 5},
        {"chat with two packs", true, true, ZQCEmoticonPanel::kChat, {0, -1, 1, 2, -7}, 53 * 6},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The packs are installed once and stay for the rest of the loop, so rows without packs
        // have to come before rows with them.
        if (c.packs && records_.empty())
            installTwoPacks();
        // 0, -3 and a missing pid are no packages; 11 is one of the two packs.
        auto made = panel(c.type, c.recommendations ? recommended({base::Value(11), base::Value(0), base::Value(-3),
                                                                   base::Value(), base::Value(std::string("2"))})
                                                    : nullptr);
        EXPECT_EQ(tabTags(made), c.tags);
        EXPECT_EQ(selectedTags(made), (std::vector<long>{0})) << "the built-in tab starts selected";
        EXPECT_EQ(made->emoticonPackages()->contentSize().width, c.contentWidth);
        // The strip takes the bottom 40 points of the panel, 216 - 40 = 176, and leaves the last
        // 55 points of width to the delete key.
        EXPECT_EQ(made->emoticonPackages()->frame(), (ui::Rect{0, 176, kPanelTestWidth - 55, 40}));
        EXPECT_EQ(made->deleteView()->frame(), (ui::Rect{kPanelTestWidth - 55, 176, 55, 40}));
        // Package 2 was given as a string and is still found by number, so both forms of pid are
        // accepted.
        EXPECT_EQ(static_cast<bool>(made->recommendedTabForPackage(2)), c.recommendations);
        EXPECT_EQ(static_cast<bool>(made->recommendedTabForPackage(11)), c.recommendations && !c.packs)
            << "a downloaded package is not recommended again";
        made->removeFromSuperview();
    }
}

// A tag and a package id can be the same number. Here 2 is both the second downloaded pack and a
// recommended package, so looking up one must not select or open the other.
TEST_F(EmoticonPanelTest, PackageTabsSwitchTheGridAndKeepTheirTagsApart) {
    installTwoPacks();
    auto made = panel(ZQCEmoticonPanel::kThreadReply, recommended({base::Value(2)}));
    std::string detail;
    made->setEmoticonDetailBlock([&](const std::string& pid) { detail = pid; });

    // The second downloaded pack has tag 2, the recommended package id 2.
    zqtest::tapControl(made->tabWithTag(2));
    EXPECT_EQ(selectedTags(made), (std::vector<long>{2})) << "the recommended package 2 is not drawn selected";
    // This flag is true while the built-in set is shown, and a downloaded pack has to switch it
    // off.
    EXPECT_FALSE(made->emoticonScrollView()->isLoadingEmoticonPanel());
    ASSERT_EQ(made->emoticonScrollView()->noDuplicateEmojiArray().size(), 1u);
    EXPECT_EQ(made->emoticonScrollView()->noDuplicateEmojiArray()[0]->emotionTitle, "#(熊_抱)");
    // Changing tabs also asks the owner to remove a preview bubble that may still be showing.
    EXPECT_EQ(owner_->bubbleRemovals, 1);

    zqtest::tapControl(made->recommendedTabForPackage(2));
    EXPECT_EQ(detail, "2");
    EXPECT_EQ(selectedTags(made), (std::vector<long>{2})) << "a recommended tab opens details, it is not chosen";

    zqtest::tapControl(made->tabWithTag(0));
    EXPECT_EQ(selectedTags(made), (std::vector<long>{0}));
    EXPECT_TRUE(made->emoticonScrollView()->isLoadingEmoticonPanel());
    EXPECT_EQ(made->emoticonScrollView()->emojiKeys().size(), 241u);

    // The chosen built-in tab again: the grid keeps its page.
    const auto scroll = made->emoticonScrollView()->emoticonPackageScrollView();
    zqtest::tapControl(made->tabWithTag(0));
    EXPECT_EQ(made->emoticonScrollView()->emoticonPackageScrollView(), scroll);
}

// A downloaded tab is refused with a message whether or not a detail block is set. A recommended
// tab shows its message only when there is a block, and even then the block is not called. The
// selection stays on the built-in tab in both cases.
TEST_F(EmoticonPanelTest, FloorRepliesAndTailsRefuseAnimatedPackages) {
    installTwoPacks();
    struct Case {
        uint64_t type;
        bool detailBlock;
        std::optional<std::string> toast;
    };
    const Case kCases[] = {
        {ZQCEmoticonPanel::kFloorReply, true, "动画表情尺寸较大，无法在楼中楼使用"},
        {ZQCEmoticonPanel::kTail, true, "动画表情尺寸较大，无法在小尾巴使用"},
        {ZQCEmoticonPanel::kFloorReply, false, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        auto made = panel(c.type, recommended({base::Value(7)}));
        int details = 0;
        if (c.detailBlock)
            made->setEmoticonDetailBlock([&](const std::string&) { ++details; });

        // Cleared before each tap, so that a message left by the tab above cannot pass for one
        // from the next tap.
        ZQCProgressHUD::resetForTesting();
        zqtest::tapControl(made->tabWithTag(1));
        EXPECT_EQ(toast(), c.type == ZQCEmoticonPanel::kTail ? "动画表情尺寸较大，无法在小尾巴使用"
                                                             : "动画表情尺寸较大，无法在楼中楼使用");
        EXPECT_EQ(selectedTags(made), (std::vector<long>{0}));

        ZQCProgressHUD::resetForTesting();
        zqtest::tapControl(made->recommendedTabForPackage(7));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(details, 0);
        made->removeFromSuperview();
    }
}

// The built-in tab ignores a second tap, but the fun tab does not: it makes new entries and asks
// for the bubble to be removed each time, which gives 2 removals after two taps.
TEST_F(EmoticonPanelTest, FunTabRebuildsItsPageOnEveryTap) {
    auto made = panel(ZQCEmoticonPanel::kChat);
    zqtest::tapControl(made->tabWithTag(-1));
    EXPECT_EQ(selectedTags(made), (std::vector<long>{-1}));
    // A copy of the list, so it still holds the first entries after the second tap replaces them.
    const auto firstFun = made->emoticonScrollView()->funEmojiArray();
    zqtest::tapControl(made->tabWithTag(-1));
    ASSERT_EQ(made->emoticonScrollView()->funEmojiArray().size(), 2u);
    EXPECT_NE(made->emoticonScrollView()->funEmojiArray()[0], firstFun[0]) << "built afresh";
    EXPECT_EQ(owner_->bubbleRemovals, 2);
    std::vector<std::shared_ptr<ui::Button>> cells;
    // Counting the buttons in the scroll view shows that the earlier fun page was taken out and
    // not left beneath the new one.
    zqtest::collectButtons(made->emoticonScrollView()->emoticonPackageScrollView(), cells);
    EXPECT_EQ(cells.size(), 2u) << "only the fun page is left in the grid";
}

TEST_F(EmoticonPanelTest, ShopBadgeShowsUntilTheShopIsOpened) {
    auto& defaults = base::UserDefaults::standard();
    // The flag has to be stored before the panel is built, as the badge is put up from it.
    ASSERT_TRUE(defaults.setObject("ZQC_FACESHOP_HAS_NEW_VERSION", base::Value(true)).ok());
    auto made = panel(ZQCEmoticonPanel::kComposer);
    ASSERT_TRUE(made->photoCountIconView());
    EXPECT_EQ(made->photoCountIconView()->superview(), made->emoticonPackages());
    EXPECT_EQ(made->photoCountIconLabel()->text(), "N");

    // The shop is no button, so it is touched by position: about the middle of the first 53-point
    // tab, and 20 points down the 40-point strip that starts 176 below the panel's top.
    const ui::Point shop{26, 808 + 176 + 20};
    // Without a shop block the tap changes nothing.
    touches_.tap(shop);
    EXPECT_FALSE(made->photoCountIconView()->isHidden());
    EXPECT_TRUE(defaults.boolean("ZQC_FACESHOP_HAS_NEW_VERSION"));

    int opened = 0;
    // With a block set, one tap does three things: it opens the shop, hides both parts of the
    // badge and clears the stored flag, so the badge does not come back with the next panel.
    made->setEmoticonStoreTapBlock([&] { ++opened; });
    touches_.tap(shop);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(made->photoCountIconView()->isHidden());
    EXPECT_TRUE(made->photoCountIconLabel()->isHidden());
    EXPECT_FALSE(defaults.boolean("ZQC_FACESHOP_HAS_NEW_VERSION"));
}

TEST_F(EmoticonPanelTest, SendButtonTakesTheDeleteKeysPlace) {
    auto plain = panel(ZQCEmoticonPanel::kComposer);
    plain->showSendButton();
    time_.advance(0.3);
    EXPECT_EQ(plain->emoticonPackages()->frame().width(), kPanelTestWidth);
    plain->hideSendButton();
    time_.advance(0.3);
    EXPECT_EQ(plain->emoticonPackages()->frame().width(), kPanelTestWidth - 55);

    auto chat = panel(ZQCEmoticonPanel::kChat);
    // Setting the enabled state is enough to bring the send button into being and hide the delete
    // key, even before the button is shown.
    chat->sendButtonEnable(false);
    ASSERT_TRUE(chat->sendButton());
    EXPECT_TRUE(chat->deleteView()->isHidden());
    EXPECT_FALSE(chat->sendButton()->isEnabled());
    chat->showSendButton();
    time_.advance(0.3);
    EXPECT_EQ(chat->sendButton()->frame(), (ui::Rect{kPanelTestWidth - 55, 177, 55, 39}));
    EXPECT_EQ(chat->emoticonPackages()->frame().width(), kPanelTestWidth - 55);
    chat->sendButtonEnable(true);
    zqtest::tapControl(chat->sendButton());
    EXPECT_EQ(owner_->sends, 1);
    chat->hideSendButton();
    time_.advance(0.3);
    // Hidden means moved off the right edge, to 768 + 30 = 798, not removed.
    EXPECT_EQ(chat->sendButton()->frame().x(), kPanelTestWidth + 30);
    EXPECT_EQ(chat->emoticonPackages()->frame().width(), kPanelTestWidth) << "the delete key is hidden";
}

TEST_F(EmoticonPanelTest, PackageNotificationsRebuildTheStrip) {
    installTwoPacks();
    auto made = panel(ZQCEmoticonPanel::kComposer);
    // Selecting a pack first makes a rebuild visible, because a rebuilt strip goes back to tab 0.
    zqtest::tapControl(made->tabWithTag(1));
    ASSERT_EQ(selectedTags(made), (std::vector<long>{1}));

    auto post = [](std::initializer_list<base::Dictionary::Entry> info) {
        base::NotificationCenter::defaultCenter().post(kZQCEmoticonManagerNotification, nullptr,
                                                       base::Dictionary::create(info));
    };
    // The pack is already installed when the failed notices arrive, so the unchanged strip shows
    // that the notice, not the stored pack, decides when to rebuild. One notice reports failure
    // and the other has no packId.
    zqtest::installPack("30", {"#(鸟_飞)=fly"}, records_);
    post({{"status", 0}, {"packId", "30"}, {"success", false}});
    post({{"status", 0}, {"success", true}});
    EXPECT_EQ(tabTags(made), (std::vector<long>{0, 1, 2})) << "a failed or incomplete notice changes nothing";
    EXPECT_EQ(selectedTags(made), (std::vector<long>{1}));

    post({{"status", 0}, {"packId", "30"}, {"success", true}});
    EXPECT_EQ(tabTags(made), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(selectedTags(made), (std::vector<long>{0}));
    EXPECT_TRUE(made->emoticonScrollView()->isLoadingEmoticonPanel());
    // A rebuild also starts the built-in grid over, with its first three pages laid out.
    EXPECT_EQ(made->emoticonScrollView()->scrolledPages(), (std::set<long>{0, 1, 2}));
}

TEST_F(EmoticonPanelTest, DeleteKeyAndBuiltInCellsReachTheOwner) {
    auto made = panel(ZQCEmoticonPanel::kThreadReply);
    std::vector<std::shared_ptr<ui::Button>> keys;
    zqtest::collectButtons(made->deleteView(), keys);
    ASSERT_EQ(keys.size(), 1u);
    zqtest::tapControl(keys.front());
    EXPECT_EQ(owner_->deletes, 1);
    // Aims 20 points inside the second cell. Cells start at x 233 and are 43 wide, and the first
    // row begins 7.5 below the panel's top at 808, so this is the second built-in emoticon.
    touches_.tap({233 + 43 + 20, 808 + 7.5 + 20});
    EXPECT_EQ(owner_->symbols, (std::vector<std::string>{"#(哈哈)"}));
}

} // namespace
