/*
 * Runs the person search screen against a test database of contacts and checks what it lists,
 * filters, reports and shows when there is nobody. Contacts go into the store first; opening the
 * screen then loads them, and the tests read the rows back through the screen's own table methods.
 * Typed text narrows that list, and a tapped row reaches the recorder as the delegate. The screen
 * can also be opened by a bus command that carries its parameters.
 */
#include "app/uifoundation/ZQCPersonSearchViewController.h"

#include "app/cells/ZQCPersonRelationCell.h"
#include "app/imstore/ZQCIMService.h"
#include "app/support/IMStoreTestDB.h"
#include "app/items/ZQCMyFriendItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/ZQCPersonSearchMessageDataConfig.h"
#include "mxp/ui/controls/MXPSearchBar.h"

#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Keeps the names in the order they were chosen; a null person is noted as "none" instead of being
// dereferenced.
class PersonChoiceRecorder : public ZQCPersonSearchViewControllerDelegate {
public:
    void selectedPerson(const std::shared_ptr<ZQCUserItem>& person) override {
        chosen.push_back(person ? person->uNameShow.value_or("") : "none");
    }
    Names chosen;
};

class PersonSearchTest : public zqtest::ScreenTest {
protected:
    // The service is shared by the process, so it is reset on both sides of a test. As constructor
    // and destructor bodies, both resets run while store_ exists.
    PersonSearchTest() { ZQCIMService::sharedInstance()->resetForTesting(); }
    ~PersonSearchTest() override { ZQCIMService::sharedInstance()->resetForTesting(); }

    // A contact row as the contacts answer stores it, filed under the first
    // letter of its pinyin.
    void storeContact(const std::string& name, const std::string& pinyin, const std::string& type = "") {
        // toupper() is undefined for negative values, hence the cast to unsigned char. The pinyin
        // must not be empty, since at(0) would throw. For 小明 the pinyin "xiaoming" files the row
        // under X.
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(pinyin.at(0))));
        store_.insert("zq_contacts_list", base::Dictionary::create({{"uid", name + "-id"},
                                                                    {"uname", name},
                                                                    {"upinyin", pinyin},
                                                                    {"ufirstletter", std::string(1, letter)},
                                                                    {"type", type}}));
    }

    zqtest::IMStoreTestDB store_;

    // Title and delegate are set before the push, and the queue is drained afterwards, so the
    // stored contacts have arrived by the time the screen is returned.
    std::shared_ptr<ZQCPersonSearchViewController> openScreen() {
        auto screen = ZQCPersonSearchViewController::create(1);
        screen->setTitleStr("选择好友");
        screen->setDelegate(recorder_);
        push(screen);
        time_.runUntilIdle();
        return screen;
    }

    // Asks the screen instead of its cells, so the result follows the list currently in force,
    // filtered or full.
    static Names listed(ZQCPersonSearchViewController& screen) {
        Names names;
        auto& table = *screen.tableView();
        for (long row = 0; row < screen.numberOfRows(table, 0); ++row)
            names.push_back(screen.userForIndexPath({0, row})->uNameShow.value_or(""));
        return names;
    }

    // Calls the search bar's callback by hand after setting the text, as typing would, so that the
    // screen filters at once.
    void type(ZQCPersonSearchViewController& screen, const std::string& text) {
        screen.searchBar()->setText(text);
        screen.textDidChange(*screen.searchBar(), text);
    }

    std::shared_ptr<PersonChoiceRecorder> recorder_ = std::make_shared<PersonChoiceRecorder>();
};

// Stored in the order Zoe, alice, Bob, 小明 but listed by letter: A, X, Z. Type "1" hides Bob, while
// "0" and an empty type are listed.
TEST_F(PersonSearchTest, StoredContactsAreListedByLetterWithoutHiddenOnes) {
    storeContact("Zoe", "zoe");
    storeContact("alice", "alice");
    storeContact("Bob", "bob", "1");
    storeContact("小明", "xiaoming", "0");
    auto screen = openScreen();
    EXPECT_EQ(listed(*screen), (Names{"alice", "小明", "Zoe"}));
    EXPECT_EQ(screen->tableView()->tableHeaderView(), screen->searchBar());
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden);
    EXPECT_EQ(screen->emptyPromptView(), nullptr);
}

// "LI" is found inside both Alice and Malik. Row 1 is Malik in the filtered list but bob in the
// full one, so the recorded name shows which list the choice was taken from.
TEST_F(PersonSearchTest, SearchFiltersByNameWhateverTheCaseAndTheChoiceComesFromTheFilteredList) {
    storeContact("Alice", "alice");
    storeContact("bob", "bob");
    storeContact("Malik", "malik");
    auto screen = openScreen();

    type(*screen, "LI");
    EXPECT_EQ(listed(*screen), (Names{"Alice", "Malik"}));
    screen->didSelectRow(*screen->tableView(), {0, 1});
    EXPECT_EQ(recorder_->chosen, Names{"Malik"});

    // Clearing the text brings the full list back, and row 1 is bob again for the cell checks
    // below.
    type(*screen, "");
    EXPECT_EQ(listed(*screen), (Names{"Alice", "bob", "Malik"}));

    auto cell = std::dynamic_pointer_cast<ZQCPersonRelationCell>(screen->cellForRow(*screen->tableView(), {0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->userNameLabel()->text(), "bob");
    EXPECT_EQ(cell->chatButton(), nullptr) << "search rows have no message button";
    EXPECT_EQ(cell->tableViewCellSeparatorLocation(), 3u);
}

// With no contacts the search bar is removed from the table as well, since there is nothing to
// search.
TEST_F(PersonSearchTest, NobodyToListTakesTheSpinnerAwayAndShowsTheEmptyPrompt) {
    auto screen = openScreen();
    EXPECT_TRUE(listed(*screen).empty());
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden);
    ASSERT_NE(screen->emptyPromptView(), nullptr);
    EXPECT_EQ(screen->emptyPromptView()->superview(), screen->view());
    EXPECT_EQ(screen->tableView()->tableHeaderView(), nullptr);

    // A store that answers nothing at all ends the same way.
    auto again = ZQCPersonSearchViewController::create(1);
    push(again);
    // The spinner is put up by hand, so finding it hidden afterwards proves that handling the
    // result took it away.
    ZQCProgressHUD::show();
    auto userInfo = base::Dictionary::create();
    // Names the query that the result answers. The value passed with it is empty, not a list with
    // no entries.
    userInfo->set("method", "getContactsList");
    again->handleIMDBResult(base::Value(), userInfo);
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden);
    EXPECT_NE(again->emptyPromptView(), nullptr);
}

TEST_F(PersonSearchTest, TheBusCommandOpensTheScreenWithItsParameters) {
    auto& bus = *MXPMessageManager::sharedInstance();
    // The command has to be registered before the message is sent, otherwise no one on the bus
    // would answer it.
    ZQCPersonSearchViewController::registerTasks(bus);
    auto config = std::make_shared<ZQCPersonSearchMessageDataConfig>();
    config->navigationController = navigation_;
    config->title = "选择好友";
    config->listType = 1;
    config->delegate = recorder_;
    bus.sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCPersonSearchMessageDataConfig::kOpenCommand, base::Value(config)));
    time_.advance(1);
    auto screen = std::dynamic_pointer_cast<ZQCPersonSearchViewController>(navigation_->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->listType(), 1);
}

} // namespace
