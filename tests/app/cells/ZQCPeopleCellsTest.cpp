/*
 * Checks the rows that show people, and the star rating view. The relation cell comes in three
 * variants from separate factories, compared through one table; the friend row places its views
 * around the measured name. Much of the rest is about reuse: a row is bound to one user, then to
 * another with fewer details, and nothing of the first may remain. Both kinds of row must colour a
 * search match on the name in the same way.
 */
#include "app/cells/ZQCFriendListCell.h"
#include "app/cells/ZQCPersonRelationCell.h"
#include "app/cells/ZQCRankLevelView.h"
#include "app/cells/ZQCSearchMatch.h"

#include "app/cells/CellTestSupport.h"
#include "app/items/ZQCUserItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

// The introduction is optional so that a test can tell a missing one from an empty one.
std::shared_ptr<ZQCUserItem> person(const std::string& name, std::optional<std::string> intro = std::nullopt) {
    auto user = std::make_shared<ZQCUserItem>();
    user->uNameShow = name;
    user->uPortrait = "tb." + name;
    user->uIntro = std::move(intro);
    return user;
}

// Compares image handles, not pixels, so it relies on the skin giving the same image each time a
// key is looked up.
bool showsSkinImage(const ui::ImageView& view, const char* key) {
    return view.image() == ZQCSkinImage::imageForKey(key);
}

// The colour of each UTF-16 unit of a label's attributed text, "B" for the
// name's own colour and "A" for the match.
std::string colourMarks(const ui::Label& label) {
    std::string marks;
    // The text is read without a check, so a caller must first make sure that it is set.
    const auto& text = *label.attributedText();
    for (size_t i = 0; i < text.length(); ++i) {
        const auto& colour = text.attributesAt(i).foregroundColor;
        // Any colour other than the match colour is marked B, so B does not prove which colour the
        // rest of the name has.
        marks += colour == ZQCResColor::linkTipColorForKey("A") ? 'A' : 'B';
    }
    return marks;
}

// Keeps the users in the order reported, so a test can see both how often the delegate was called
// and for whom.
class ChatDelegateRecorder : public ZQCPersonRelationCellDelegate {
public:
    void selectedPerson(const std::shared_ptr<ZQCUserItem>& user) override { chosen.push_back(user); }
    std::vector<std::shared_ptr<ZQCUserItem>> chosen;
};

class PeopleCellsTest : public zqtest::CellTest {};

TEST_F(PeopleCellsTest, EachVariantPlacesItsLinesAndOnlyItsOwnExtras) {
    struct Case {
        const char* name;
        // A pointer to the factory, so that one loop can run the same checks on all three
        // variants.
        std::shared_ptr<ZQCPersonRelationCell> (*make)(const std::string&);
        Rect nameFrame, introFrame;
        bool boldIntro, chatButton, checkMark;
    };
    const Case kCases[] = {
        {"fellow",
         &ZQCPersonRelationCell::ZQCPersonRelationCellForFellow,
         {65, 12, 198, 18},
         {65, 37, 198, 16},
         true,
         true,
         false},
        {"chat",
         &ZQCPersonRelationCell::ZQCPersonRelationCellForChat,
         {65, 23, 243, 18},
         {65, 36, 243, 16},
         false,
         false,
         false},
        {"at",
         &ZQCPersonRelationCell::ZQCPersonRelationCellForAt,
         {65, 12, 207, 18},
         {65, 37, 207, 16},
         false,
         false,
         true},
    };
    // The frames are checked on unbound cells: the places come from the factory, not from the
    // data. In the fellow variant the lines end at 65 + 198 = 263, short of the message button at
    // 270.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto cell = c.make("person");
        EXPECT_EQ(cell->frame(), Rect(0, 0, 768, 63));
        EXPECT_EQ(cell->userPhotoView()->frame(), Rect(10, 10, 45, 45));
        EXPECT_EQ(cell->userPhotoView()->type(), 5u);
        EXPECT_EQ(cell->userNameLabel()->frame(), c.nameFrame);
        EXPECT_EQ(cell->userIntroLabel()->frame(), c.introFrame);
        EXPECT_EQ(cell->userIntroLabel()->font().isBold(), c.boldIntro);
        EXPECT_EQ(cell->userIntroLabel()->textColor(), ZQCResColor::contColorForKey("D"));
        // A variant without an extra has a null pointer for it, not a hidden view, so code shared
        // by the variants must test for null.
        EXPECT_EQ(cell->chatButton() != nullptr, c.chatButton);
        EXPECT_EQ(cell->checkMarkImage() != nullptr, c.checkMark);
    }
    auto picker = ZQCPersonRelationCell::ZQCPersonRelationCellForAt("person");
    // The mark starts at 725 and is 23 wide, which leaves 20 points to the right edge of 768.
    EXPECT_EQ(picker->checkMarkImage()->frame(), Rect(768 - 43, 15, 23, 23));
    EXPECT_TRUE(showsSkinImage(*picker->checkMarkImage(), "icon_checkmark_n")) << "until bound";
}

TEST_F(PeopleCellsTest, BindingFillsEveryLineSoAReusedRowKeepsNothingOfTheLastUser) {
    // This variant is used because it also has the check mark, one more thing that could be left
    // over from the last user.
    auto cell = ZQCPersonRelationCell::ZQCPersonRelationCellForAt("person");
    auto first = person("alice", "hello");
    first->isMemberSelected = true;
    cell->bindData(first, true);
    EXPECT_EQ(cell->userNameLabel()->text(), "alice");
    EXPECT_EQ(cell->userIntroLabel()->text(), "hello");
    EXPECT_TRUE(showsSkinImage(*cell->checkMarkImage(), "btn_choice_Friends_s"));

    // A missing and an empty introduction must give the same result: an empty line that stays
    // visible, not the "hello" of the user before.
    for (const auto& intro : {std::optional<std::string>(), std::optional<std::string>("")}) {
        cell->bindData(person("bob", intro), true);
        EXPECT_EQ(cell->userNameLabel()->text(), "bob");
        EXPECT_EQ(cell->userIntroLabel()->text(), "");
        EXPECT_FALSE(cell->userIntroLabel()->isHidden());
        EXPECT_TRUE(showsSkinImage(*cell->checkMarkImage(), "btn_choice_Friends_n"));
    }
    // A null user is a valid binding. It empties the name and sets the separator value for no
    // line.
    cell->bindData(nullptr, true);
    EXPECT_EQ(cell->userNameLabel()->text(), "");
    EXPECT_EQ(cell->tableViewCellSeparatorLocation(), 4u) << "no user, no line";
    auto user = person("carol");
    // The separator comes from the user item, so the value set for the null user must give way to
    // this one.
    user->itemSeparatorLocation = 3;
    cell->bindData(user, true);
    EXPECT_EQ(cell->tableViewCellSeparatorLocation(), 3u);
    EXPECT_EQ(cell->tableViewCellBottomSeparatorInset(), ui::EdgeInsets{});
}

TEST_F(PeopleCellsTest, TheMessageButtonShowsByTheFlagAndTellsTheDelegateOncePerTap) {
    auto cell = ZQCPersonRelationCell::ZQCPersonRelationCellForFellow("person");
    EXPECT_EQ(cell->chatButton()->frame(), Rect(270, 10, 50, 50));
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::Gray);
    auto user = person("alice");
    // The flag works in the negative: true hides the button, false shows it. Binding the same user
    // twice shows that only the flag matters.
    cell->bindData(user, true);
    EXPECT_TRUE(cell->chatButton()->isHidden());
    cell->bindData(user, false);
    EXPECT_FALSE(cell->chatButton()->isHidden());

    cell->chatButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); // no delegate: nothing
    auto recorder = std::make_shared<ChatDelegateRecorder>();
    cell->setDelegate(recorder);
    cell->chatButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Exactly one entry also means that the press made before a delegate was set is not delivered
    // later.
    ASSERT_EQ(recorder->chosen.size(), 1u);
    EXPECT_EQ(recorder->chosen[0], user);
}

TEST_F(PeopleCellsTest, SearchMatchIsColouredOnTheNameAsItStands) {
    struct Case {
        const char* name;
        std::optional<std::string> search;
        const char* marks; // nullptr: the name stays as bound
    };
    // Marks are one letter per UTF-16 unit, and the search ignores case. An empty search still
    // sets attributed text, all in the name's colour, while no search sets none. For "İx" the
    // lower-cased copy has its "x" at index 2 but the name has it at 1, so an index found in the
    // copy cannot be used on the name directly.
    const Case kCases[] = {
        {"xabx", "AB", "BAAB"},
        {"xabx", "zz", "BBBB"},
        {"xabx", "", "BBBB"},
        {"xabx", std::nullopt, nullptr},
        // A character outside the basic plane counts two units and is never split.
        {"a😀b", "😀B", "BAAA"},
        // "İ" lower-cases to two code points; the match still covers the "x" itself.
        {"İx", "x", "BA"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name + (" / " + c.search.value_or("nil")));
        // Both kinds of row run through the same table, so a change to the matching in one of them
        // alone will show here.
        for (int kind = 0; kind < 2; ++kind) {
            std::shared_ptr<ui::Label> label;
            if (kind == 0) {
                auto cell = ZQCPersonRelationCell::ZQCPersonRelationCellForAt("person");
                cell->bindData(person(c.name), true);
                cell->configureContactSearchText(c.search);
                label = cell->userNameLabel();
            } else {
                auto cell = ZQCFriendListCell::create("friend");
                cell->bindData(person(c.name));
                cell->configureContactSearchText(c.search);
                label = cell->nameLabel();
            }
            // With no search the label must be left as bound, so there are no marks to compare.
            if (!c.marks) {
                EXPECT_FALSE(label->attributedText());
                continue;
            }
            ASSERT_TRUE(label->attributedText());
            EXPECT_EQ(colourMarks(*label), c.marks);
            // The name is bold whether or not its first character belongs to the match.
            EXPECT_TRUE(label->attributedText()->attributesAt(0).font->isBold());
        }
    }
    // The range is a position and a length: one unit, starting at index 1.
    EXPECT_EQ(ZQCSearchMatch::rangeInName("aXbx", "X"), (base::Utf16Range{1, 1}));
}

TEST_F(PeopleCellsTest, FriendRowPlacesItsViewsAroundTheMeasuredName) {
    auto cell = ZQCFriendListCell::create("friend");
    EXPECT_EQ(cell->frame().size.height, 56);
    EXPECT_EQ(cell->photoView()->type(), 5u);
    // Eight wide characters of 16 points measure 128 × 16 with the fixed engine.
    auto user = person("一二三四五六七八");
    user->uSex = "1";
    cell->bindData(user);
    EXPECT_EQ(cell->checkMarkImageView()->frame(), Rect(15, 15, 25, 25));
    EXPECT_EQ(cell->photoView()->frame(), Rect(55, 8, 40, 40));
    // The name starts 14 points after the photo, which ends at 95, and is centred in the row: (56
    // - 16) / 2 = 20. The gender icon follows without a gap at 109 + 128 = 237.
    EXPECT_EQ(cell->nameLabel()->frame(), Rect(109, 20, 128, 16));
    EXPECT_EQ(cell->genderIcon()->frame(), Rect(237, 16, 18, 18));
    EXPECT_EQ(cell->tableViewCellSeparatorLocation(), 3u);
    EXPECT_EQ(cell->tableViewCellBottomSeparatorInset(), (ui::EdgeInsets{0, 54, 0, 0}));

    // The name is measured within 190 × 32: a long one wraps to two lines.
    cell->bindData(person("wwwwwwwwww wwwwwwwwww wwwwwwwwww"));
    // Three words with two spaces need 32 × 8 = 256 points, more than 190. The first line keeps 21
    // characters, 21 × 8 = 168, and the third word goes to the second line. At 32 high the name is
    // centred at (56 - 32) / 2 = 12.
    EXPECT_EQ(cell->nameLabel()->frame().size, ui::Size(168, 32)) << "two words and their space";
    EXPECT_EQ(cell->nameLabel()->frame().origin.y, 12);
}

TEST_F(PeopleCellsTest, FriendGenderIconFollowsTheUserAndAReusedRowDropsIt) {
    struct Case {
        std::optional<std::string> sex;
        const char* key;
    };
    // Only "1" gives the boy's icon. The other two values, "0" and "2", both give the girl's, and
    // a missing value gives none.
    const Case kCases[] = {
        {"1", "cent_icon_boy_n"}, {"0", "cent_icon_girl_n"}, {"2", "cent_icon_girl_n"}, {std::nullopt, nullptr}};
    auto cell = ZQCFriendListCell::create("friend");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sex.value_or("none"));
        // Each binding follows one of a boy, as a reused row would.
        auto boy = person("boy");
        // The boy is also selected, so that both the gender icon and the check mark have something
        // to lose in the next binding.
        boy->uSex = "1";
        boy->isMemberSelected = true;
        cell->bindData(boy);
        EXPECT_TRUE(showsSkinImage(*cell->checkMarkImageView(), "btn_choice_Friends_s"));
        auto user = person("friend");
        user->uSex = c.sex;
        cell->bindData(user);
        EXPECT_TRUE(showsSkinImage(*cell->checkMarkImageView(), "btn_choice_Friends_n"));
        if (c.key) {
            EXPECT_TRUE(showsSkinImage(*cell->genderIcon(), c.key));
        } else {
            // The image itself must be gone. It is not enough that the user has no gender, since
            // the boy's icon was just there.
            EXPECT_EQ(cell->genderIcon()->image(), nullptr);
        }
    }
}

TEST_F(PeopleCellsTest, RatingShowsFullHalfAndEmptyStarsAndReplacesEarlierOnes) {
    struct Case {
        int32_t level;
        const char* stars; // F full, H half, E empty
    };
    // The level counts half stars: 7 is three full ones and a half, then one empty. A negative
    // level is treated as 0, but a level above 10 shows no stars at all.
    const Case kCases[] = {{0, "EEEEE"},  {1, "HEEEE"}, {4, "FFEEE"}, {7, "FFFHE"},
                           {10, "FFFFF"}, {11, ""},     {-3, "EEEEE"}};
    auto view = ZQCRankLevelView::create({0, 0, 100, 11});
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.level);
        // Five full stars are put in first. Stars that were added and not replaced would make the
        // string longer than five letters.
        view->bindRankLevel(10);
        view->bindRankLevel(c.level);
        std::string stars;
        for (size_t i = 0; i < view->subviews().size(); ++i) {
            // The cast is unchecked and holds only as long as the view has nothing but star images
            // as subviews.
            auto& star = static_cast<ui::ImageView&>(*view->subviews()[i]);
            // Stars are 11 wide with 2 points between them, so each starts 13 after the last.
            EXPECT_EQ(star.frame(), Rect(13.0 * i, 0, 11, 11));
            // An image that is none of the three becomes a question mark, so the failed comparison
            // shows which star is wrong.
            stars += showsSkinImage(star, "icon_frs_game_grade")        ? 'F'
                     : showsSkinImage(star, "icon_frs_game_grade_half") ? 'H'
                     : showsSkinImage(star, "icon_frs_game_grade_d")    ? 'E'
                                                                        : '?';
        }
        EXPECT_EQ(stars, c.stars);
    }
}

} // namespace
