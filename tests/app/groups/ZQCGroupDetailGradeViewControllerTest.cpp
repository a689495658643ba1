// The grade page: its placeholder, the levels of an answer and the bar.
#include "app/groups/ZQCGroupDetailGradeViewController.h"
#include "app/groups/ZQCGroupGradeHeaderView.h"
#include "app/groups/ZQCGroupGradeViewCell.h"

#include "app/items/ZQCIMGroupResultItems.h"
#include "app/request/ZQCMessageData.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gradepagetest {

// One level as the answer's items hold it, in strings: {"1", "30", "200"} is grade 1 with a
// threshold of 30 days and a limit of 200 members.
struct Level {
    const char* grade;
    const char* threshold;
    const char* limit;
};

// Wraps the group's state and its levels in a message, ready for handleMessage(). Each level's
// intro is built from its grade, so the intro a header shows tells which level it was taken from:
// 等级2 can only come from grade 2.
std::shared_ptr<ZQCMessageData> gradeAnswer(const char* grade, const char* activeDay,
                                            const std::vector<Level>& levels) {
    auto answer = std::make_shared<ZQCIMGroupGradeIDL>();
    answer->groupInfo = std::make_shared<ZQCIMGroupGradeInfo>();
    answer->groupInfo->groupId = "810001";
    answer->groupInfo->grade = grade;
    answer->groupInfo->activeDay = activeDay;
    answer->gradeInfos = base::Array::create();
    for (const auto& level : levels) {
        auto item = std::make_shared<ZQCIMGroupGradeItem>();
        item->grade = level.grade;
        item->intro = std::string("等级") + level.grade;
        item->thresholdDay = level.threshold;
        item->maxMemberNum = level.limit;
        answer->gradeInfos->add(base::Value(item));
    }
    auto message = std::make_shared<ZQCMessageData>();
    message->messageType = 103006;
    message->rspItem = answer;
    return message;
}

class GradePageTest : public zqtest::ScreenTest {
protected:
    std::shared_ptr<ZQCGroupDetailGradeViewController> open(const std::string& grade) {
        auto page = ZQCGroupDetailGradeViewController::pushNavigationController(navigation_, "810001", grade);
        // The load started by opening has already failed when this returns, as there is no long
        // connection. Tests then hand their answers straight to handleMessage().
        time_.runUntilIdle();
        return page;
    }
    // What a reader would see of a row: a hidden label counts as an empty string, whatever text it
    // still holds. The defaulted comparison lets whole lists be compared at once.
    struct Row {
        std::string level;
        std::string limit;
        size_t yellow = 0;
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> rows(ZQCGroupDetailGradeViewController& page) {
        std::vector<Row> shown;
        auto& table = *page.tableView();
        const auto yellow = ZQCSkinImage::imageForKey("icon_grade_middle_star_s");
        // The page is asked directly as the table's source, so the rows are complete without any
        // scrolling.
        for (long row = 0; row < page.numberOfRows(table, 0); ++row) {
            auto cell = std::dynamic_pointer_cast<ZQCGroupGradeViewCell>(page.cellForRow(table, {0, row}));
            Row each{cell->labelLV()->isHidden() ? "" : cell->grade(),
                     cell->labelMemberLimit()->isHidden() ? "" : cell->maxMemberNum()};
            // Stars are told apart by their image, which relies on the skin giving an equal image
            // for the same key. The count starts at 0 from the member's default.
            for (const auto& star : cell->imgStars())
                each.yellow += star->image() == yellow ? 1 : 0;
            shown.push_back(each);
        }
        return shown;
    }
};

TEST_F(GradePageTest, BeforeTheAnswerTheOpeningGradeShowsOverThreePlaceholderLevels) {
    auto page = open("2");
    const auto& header = *page->headView();
    EXPECT_EQ(header.grade(), "LV2");
    EXPECT_TRUE(header.labelActiveDay()->isHidden());
    EXPECT_TRUE(header.imgProgBar()->isHidden());
    EXPECT_TRUE(header.labelIntro()->isHidden());
    EXPECT_EQ(rows(*page), (std::vector<Row>{{"LV0", "", 0}, {"LV1", "", 1}, {"LV2", "", 2}}));
    // Without a long connection the page says the load failed and keeps them.
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCGroupDetailGradeViewController::kLoadFailedText);
}

TEST_F(GradePageTest, AnAnswerDropsLevelZeroAndFillsTheHeaderFromTheCurrentLevel) {
    auto page = open("2");
    // Grade 2 picks the level with threshold 60, so the header shows 45 of 60 days and does not
    // look at the next level's 90.
    page->handleMessage(
        gradeAnswer("2", "45", {{"0", "0", "100"}, {"1", "30", "200"}, {"2", "60", "300"}, {"3", "90", "500"}}));
    EXPECT_EQ(rows(*page), (std::vector<Row>{
                               {"LV1", "成员上限200人", 1}, {"LV2", "成员上限300人", 2}, {"LV3", "成员上限500人", 3}}));
    const auto& header = *page->headView();
    EXPECT_EQ(header.grade(), "LV2");
    EXPECT_EQ(header.intro(), "等级2");
    EXPECT_EQ(header.labelActiveDay()->text(), "45");
    EXPECT_EQ(header.labelThresholdDay()->text(), "/60天");
    // The threshold label begins where the day label ends, so the two read as one text, 45/60天.
    EXPECT_EQ(header.labelThresholdDay()->frame().minX(), header.labelActiveDay()->frame().maxX());
    // Integer arithmetic on purpose: 6570 / 60 is 109, not 109.5.
    EXPECT_EQ(header.imgProgBar()->frame().width(), 146 * 45 / 60);

    // At the top level the day labels go and the bar stays.
    page->handleMessage(gradeAnswer("3", "120", {{"1", "30", "200"}, {"2", "60", "300"}, {"3", "90", "500"}}));
    EXPECT_TRUE(header.labelActiveDay()->isHidden());
    EXPECT_FALSE(header.imgProgBar()->isHidden());
    // 120 days lie beyond the level's threshold of 90, and the bar stops at its full width.
    EXPECT_EQ(header.imgProgBar()->frame().width(), ZQCGroupGradeHeaderView::kBarWidth);

    // A grade no level has: its stars, nothing else.
    page->handleMessage(gradeAnswer("7", "120", {{"1", "30", "200"}, {"2", "60", "300"}, {"4", "90", "500"}}));
    // The header was filled by the answers before, so this also shows that the old intro and bar
    // do not linger. Three levels still give three rows, but grade 4 appears in none of them.
    EXPECT_EQ(header.grade(), "LV7");
    EXPECT_TRUE(header.labelIntro()->isHidden());
    EXPECT_TRUE(header.imgProgBar()->isHidden());
    // Rows list grades 1, 2, 3: the missing 3 shows neither level nor limit.
    EXPECT_EQ(rows(*page), (std::vector<Row>{{"LV1", "成员上限200人", 1}, {"LV2", "成员上限300人", 2}, {"", "", 0}}));
}

TEST_F(GradePageTest, BarWidthIsFullAtTheThresholdAndAThresholdOfZeroCountsAsOne) {
    struct Case {
        long active;
        long threshold;
        double width;
    };
    // 100 of 60 days is held at 146 and -5 days at 0, so the bar never leaves its track. A
    // threshold of 0 is taken as 1, which avoids dividing by zero and makes 10 days a full bar.
    for (const Case& c : {Case{0, 60, 0}, Case{45, 60, 109}, Case{60, 60, 146}, Case{100, 60, 146}, Case{10, 0, 146},
                          Case{-5, 30, 0}}) {
        SCOPED_TRACE(std::to_string(c.active) + "/" + std::to_string(c.threshold));
        EXPECT_EQ(ZQCGroupGradeHeaderView::barWidth(c.active, c.threshold), c.width);
    }
}

TEST_F(GradePageTest, AFailedAnswerShowsTheServersTextAndKeepsTheLevels) {
    auto page = open("1");
    auto failed = std::make_shared<ZQCMessageData>();
    failed->messageType = 103006;
    // The answer carries an error and no rspItem; the text to show is the usermsg entry of the
    // error's dictionary.
    failed->error = base::Error("com.zequa.im", 2230001, base::Dictionary::create({{"usermsg", "群组不存在"}}));
    page->handleMessage(failed);
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    EXPECT_EQ(ZQCProgressHUD::current().text, "群组不存在");
    // These are the three placeholder levels from opening the page, untouched by the failure.
    EXPECT_EQ(rows(*page).size(), 3u);
}

} // namespace gradepagetest
