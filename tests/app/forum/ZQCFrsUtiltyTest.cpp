/*
 * Checks which picture addresses ZQCFrsUtilty::prefetImageArray picks for the rows just below the
 * visible ones, given the visible rows, the model and the number of table rows above the list. An
 * address function set for the test writes the requested size in front of each source, so one
 * string shows choice, size and order together. The result also depends on the notice setting
 * abstractOnStatus: the tests run with 2, and 1 makes the result empty.
 */
#include "app/forum/ForumModelTestSupport.h"
#include "app/forum/ZQCFrsUtilty.h"

#include "app/database/NoticeConfig.h"
#include "app/media/ZQCImageService.h"
#include "app/settings/ZQCSyncSettings.h"

#include "app/support/AppTestHome.h"

#include <gtest/gtest.h>

namespace {

class ZQCFrsUtiltyTest : public testing::Test {
protected:
    void SetUp() override {
        // Addresses that show the size asked for.
        Content::setImageServiceUrl([](const std::string& src, int32_t width, int32_t height) {
            // For example, "p10-0" asked for at 292 by 1600 turns into "292x1600:p10-0".
            return std::optional<std::string>(std::to_string(width) + "x" + std::to_string(height) + ":" + src);
        });
        setAbstracts(2);
    }
    // The address function is set through a static call and would outlive the test, so the image
    // service is installed again afterwards.
    void TearDown() override { ZQCImageService::install(); }

    static void setAbstracts(int32_t status) {
        auto notice = std::make_shared<NoticeConfig>();
        notice->abstractOnStatus = status;
        ZQCSyncSettings::getInstance()->noticeConfig = notice;
    }

    // A thread whose media are pictures "p<id>-<n>" (type 3), or videos
    // where `videos` says so.
    static std::shared_ptr<ZQCFrsDataItem> pictured(const std::string& token, int pictures, bool newCdn = false,
                                                    int videoAt = -1) {
        // The kind letter of the token is cut off for the picture names: "t10" with two pictures
        // gives "p10-0" and "p10-1".
        auto item = forumtest::thread(token);
        item->pMediaArray = base::Array::create();
        for (int i = 0; i < pictures; ++i) {
            auto element = std::make_shared<Content>();
            // With the default videoAt of -1 no index matches, so all media are pictures. In the
            // last size case videoAt is 1, which makes the middle one of three a video.
            element->type = i == videoAt ? 5 : 3;
            element->src = "p" + token.substr(1) + "-" + std::to_string(i);
            element->isNewCDNUrl = newCdn;
            item->pMediaArray->add(base::Value(element));
        }
        return item;
    }

    // The answer starts without threads and the rows are appended directly, so their position in
    // the argument is their position in the list.
    std::shared_ptr<ZQCFrsModel> modelWithRows(const std::vector<base::Value>& rows) {
        auto model = ZQCFrsModel::create();
        auto answer = forumtest::pageAnswer("");
        for (const auto& row : rows)
            answer->threadList->add(row);
        model->handleDataCore(answer, false);
        return model;
    }

    // Both ends are included: visible(0, 9) stands for ten rows, all in section 0.
    static std::vector<ui::IndexPath> visible(long first, long last) {
        std::vector<ui::IndexPath> rows;
        for (long row = first; row <= last; ++row)
            rows.emplace_back(0, row);
        return rows;
    }

    zqtest::AppTestHome home_;
};

TEST_F(ZQCFrsUtiltyTest, PicksThePicturesOfTheSixRowsBelowTheVisibleOnes) {
    std::vector<base::Value> plain;
    for (int i = 0; i < 30; ++i)
        plain.emplace_back(pictured("t" + std::to_string(i), 2));
    auto model = modelWithRows(plain);
    // With rows 0 to 9 visible and nothing above the list, the window covers entries 10 to 15. Two
    // pictures each make twelve addresses, from top to bottom.
    auto urls = ZQCFrsUtilty::prefetImageArray(visible(0, 9), *model, 0);
    std::vector<std::string> expected;
    for (int row = 10; row <= 15; ++row)
        for (int n = 0; n < 2; ++n)
            expected.push_back("292x1600:p" + std::to_string(row) + "-" + std::to_string(n));
    EXPECT_EQ(urls, expected);

    EXPECT_TRUE(ZQCFrsUtilty::prefetImageArray(visible(20, 29), *model, 0).empty()) << "the last row is visible";
    EXPECT_TRUE(ZQCFrsUtilty::prefetImageArray({}, *model, 0).empty());
    // Below row 27 only entries 28 and 29 are left, so the window is cut short and holds two times
    // two pictures.
    EXPECT_EQ(ZQCFrsUtilty::prefetImageArray(visible(26, 27), *model, 0).size(), 4u) << "two rows left";
    // The call below repeats the first one of this test, so its empty result is due to the setting
    // alone.
    setAbstracts(1);
    EXPECT_TRUE(ZQCFrsUtilty::prefetImageArray(visible(0, 9), *model, 0).empty());
}

TEST_F(ZQCFrsUtiltyTest, TableRowsMapToListEntriesBelowThePagesOwnRows) {
    std::vector<base::Value> plain;
    for (int i = 0; i < 30; ++i)
        plain.emplace_back(pictured("t" + std::to_string(i), 1));
    auto model = modelWithRows(plain);
    // Turns entry positions into expected addresses. A single picture is asked for at width 612,
    // where the entries with two pictures used 292.
    auto entries = [](std::initializer_list<int> positions) {
        std::vector<std::string> urls;
        for (int position : positions)
            urls.push_back("612x1600:p" + std::to_string(position) + "-0");
        return urls;
    };
    // The list starts at row 3: rows 0 to 9 show entries up to 6, so the
    // next six rows are entries 7 to 12.
    EXPECT_EQ(ZQCFrsUtilty::prefetImageArray(visible(0, 9), *model, 3), entries({7, 8, 9, 10, 11, 12}));
    // Only the page's own rows are visible: the six rows below them are its
    // last row and the first five entries.
    EXPECT_EQ(ZQCFrsUtilty::prefetImageArray(visible(0, 1), *model, 3), entries({0, 1, 2, 3, 4}));
    // Three rows stand above the list, so row 32 is entry 32 - 3 = 29, the last of thirty, and
    // nothing lies below it.
    EXPECT_TRUE(ZQCFrsUtilty::prefetImageArray(visible(30, 32), *model, 3).empty()) << "the last entry is visible";
}

TEST_F(ZQCFrsUtiltyTest, SizesAndSkips) {
    // Heights of 100 points or more ask the picture service for 1600.
    const std::string single = "612x1600:";
    struct Case {
        const char* name;
        std::vector<base::Value> rows;
        std::vector<std::string> urls;
    };
    // Row 0 is the visible one in all cases, so the window starts at entry 1 and the picture of t0
    // is not expected anywhere. A width of 204 points appears as 408 in the address. An advert
    // stops the search, so t2 behind it gives nothing, while a thread without media is passed over
    // and t2 and t3 still count.
    const Case kCases[] = {
        {"five pictures: the first three at 204 x 193",
         {base::Value(pictured("t0", 1)), base::Value(pictured("t1", 5))},
         {"408x1600:p1-0", "408x1600:p1-1", "408x1600:p1-2"}},
        {"one picture", {base::Value(pictured("t0", 1)), base::Value(pictured("t1", 1))}, {single + "p1-0"}},
        {"an advert ends the window",
         {base::Value(pictured("t0", 1)), base::Value(forumtest::advert("a", "1")), base::Value(pictured("t2", 1))},
         {}},
        {"pinned threads and threads without media are skipped",
         {base::Value(pictured("t0", 1)), base::Value(forumtest::thread("t1")), base::Value(pictured("t2", 2, false)),
          base::Value(pictured("t3", 2))},
         {"292x1600:p2-0", "292x1600:p2-1", "292x1600:p3-0", "292x1600:p3-1"}},
        {"final addresses as they are; videos left out",
         {base::Value(pictured("t0", 1)), base::Value(pictured("t1", 3, true, 1))},
         {"p1-0", "p1-2"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto model = modelWithRows(c.rows);
        EXPECT_EQ(ZQCFrsUtilty::prefetImageArray(visible(0, 0), *model, 0), c.urls);
    }
    // A pinned thread sits in the top list, so pin one inside frsList by hand.
    auto model = modelWithRows({base::Value(pictured("t0", 1)), base::Value(pictured("t1", 1))});
    (*model->frsList())[1].objectAs<ZQCFrsDataItem>()->tIsTop = base::Number(1);
    // t1 is the sole entry below the visible row, so leaving it out as pinned empties the result.
    EXPECT_TRUE(ZQCFrsUtilty::prefetImageArray(visible(0, 0), *model, 0).empty());
}

} // namespace
