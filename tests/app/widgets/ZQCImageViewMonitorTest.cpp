/*
 * Checks the load records that image views keep and the log lines made from them. Pictures are put
 * into the shared cache beforehand, so a load is answered at once and leaves its record in
 * perfResorceData(). A page then marks that record as first screen, and logResourcePerf() writes
 * it to the statistics service. The last test looks instead at the user info a stretched load
 * carries, through a subclass that keeps what each load answered with.
 */
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQNetImageView.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/support/AppTestHome.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerformanceHelper.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the user info each load answered with.
class UserInfoImageView final : public ZQCImageView {
public:
    // setUp() runs after construction, when a shared_ptr already owns the view; inside the base
    // constructor, virtual calls would not reach this class.
    static std::shared_ptr<UserInfoImageView> create() {
        std::shared_ptr<UserInfoImageView> view(new UserInfoImageView());
        view->setUp();
        return view;
    }
    // The info is stored before the base class handles the result, so it is kept for failed loads
    // too.
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override {
        userInfos.push_back(description->userInfo);
        ZQCImageView::loadFinish(success, description);
    }
    std::vector<base::Value> userInfos;

private:
    UserInfoImageView() : ZQCImageView({0, 0, 40, 40}, 0) {}
};

class ZQCImageViewMonitorTest : public testing::Test {
protected:
    // The body runs after the members exist, so the shared singletons are reset with the virtual
    // clock and the test home already in place; the destructor resets them again before those two
    // go.
    ZQCImageViewMonitorTest() {
        reset();
        ZQCPerformanceHelper::sharedInstance()->setSmallFolowTime(600);
        ZQCPerformanceHelper::sharedInstance()->setIsSmallFlow(true);
    }
    ~ZQCImageViewMonitorTest() override { reset(); }
    static void reset() {
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }
    // The stored picture is served from memory, as the kFromMemory checks below rely on.
    static std::shared_ptr<const ui::Image> cachedPicture(const std::string& url) {
        auto bitmap = ui::Bitmap::create(4, 4);
        auto image = ui::Image::create(std::move(*bitmap));
        ZQCWebImageCache::sharedInstance()->storeImage(image, url, false);
        return image;
    }
    // The performance records logged so far.
    static std::vector<std::string> records() {
        std::vector<std::string> texts;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records()) {
            if (record.kind == ZQCNewStatisticLogService::Kind::Performance)
                texts.push_back(record.text);
        }
        return texts;
    }

    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
};

TEST_F(ZQCImageViewMonitorTest, WhereTheFirstScreenPictureCameFrom) {
    struct Case {
        const char* name;
        int32_t sourceType;
        int32_t cacheType;
        int32_t from;
    };
    // Source type 0 means the network whatever the cache type; with source type 1 the cache type
    // decides, 1 for memory and 2 for disk. A cache type of 0 leaves the origin at 0.
    const Case kCases[] = {
        {"network", 0, 0, ZQCPerfResourceLogData::kFromNetwork},
        {"disk", 1, 2, ZQCPerfResourceLogData::kFromDisk},
        {"memory", 1, 1, ZQCPerfResourceLogData::kFromMemory},
        {"a cache of no kind", 1, 0, 0},
    };
    // One view takes all the cases in turn, so each finished request must overwrite the origin
    // recorded before it.
    auto view = ZQCImageView::create({0, 0, 40, 40}, 4);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view->imageRequestDone(true, c.sourceType, c.cacheType);
        ASSERT_TRUE(view->perfResorceData());
        EXPECT_EQ(view->perfResorceData()->resurceFrom, c.from);
        EXPECT_TRUE(view->perfResorceData()->isScuess);
    }
}

TEST_F(ZQCImageViewMonitorTest, TheSecondRequestLogsAFirstScreenRecord) {
    const std::string url = "http://img.test/portrait.jpg";
    cachedPicture(url);
    auto view = ZQCImageView::create({0, 0, 40, 40}, 4);
    // These 2 s pass before the load starts and must not be counted: the record below has
    // ct=0.000000.
    time_.advance(2);
    view->setImageWithURL(url);
    // The picture arrived: the view armed itself and logged nothing.
    ASSERT_TRUE(view->perfResorceData());
    EXPECT_EQ(view->perfResorceData()->resurceFrom, ZQCPerfResourceLogData::kFromMemory);
    EXPECT_TRUE(records().empty());
    // Not marked by the page: still nothing.
    view->logResourcePerf();
    EXPECT_TRUE(records().empty());
    // The flag is the only thing changed between the two calls, so it alone decides whether the
    // line is written.
    view->perfResorceData()->isFirstScreen = true;
    view->logResourcePerf();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0], "action=resource&actype=head&issuccess=1&isfs=1&ct=0.000000&from=memory");

    // A network picture view logs its record as a post picture.
    auto net = ZQNetImageView::create({0, 0, 40, 40});
    net->loadFromURL(url);
    ASSERT_TRUE(net->perfResorceData());
    net->perfResorceData()->isFirstScreen = true;
    net->logResourcePerf();
    ASSERT_EQ(records().size(), 2u);
    // The same address logs actype=img here and actype=head above, so the field depends on the
    // view and not on the picture.
    EXPECT_EQ(records()[1], "action=resource&actype=img&issuccess=1&isfs=1&ct=0.000000&from=memory");
}

TEST_F(ZQCImageViewMonitorTest, OnlyTheFirstCacheOnlyPictureOfANetworkViewIsTimed) {
    auto view = ZQNetImageView::create({0, 0, 40, 40});
    view->loadOnlyFromCache("http://img.test/none.jpg", std::nullopt, true);
    EXPECT_FALSE(view->perfResorceData()) << "nothing found, nothing timed";
    cachedPicture("http://img.test/first.jpg");
    cachedPicture("http://img.test/second.jpg");
    time_.advance(1);
    view->loadOnlyFromCache("http://img.test/first.jpg", std::nullopt, true);
    auto first = view->perfResorceData();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->resurceFrom, ZQCPerfResourceLogData::kFromMemory);
    EXPECT_TRUE(first->isScuess);
    EXPECT_EQ(first->costTime, 0);
    view->loadOnlyFromCache("http://img.test/second.jpg", std::nullopt, true);
    // The pointers are compared: the second cached picture neither replaces the record nor creates
    // a new one.
    EXPECT_EQ(view->perfResorceData(), first);
    EXPECT_TRUE(records().empty()) << "the page reads the record; the view does not log it";
}

TEST_F(ZQCImageViewMonitorTest, AStretchedLoadCarriesItsInsetsAndWidth) {
    const std::string url = "http://img.test/bubble.png";
    cachedPicture(url);
    auto view = UserInfoImageView::create();
    // The four insets all differ, so two swapped sides would show in the array, which keeps the
    // order they were given in.
    view->setImageWithURL(url, ui::EdgeInsets{30, 20, 15, 10}, nullptr, 200);
    ASSERT_EQ(view->userInfos.size(), 1u);
    const auto& request = view->userInfos[0].dictionary();
    ASSERT_TRUE(request);
    const auto insets = request->lookup(ZQCWebImageLoadOptions::kStretchInsetsKey).array();
    ASSERT_TRUE(insets);
    ASSERT_EQ(insets->count(), 4u);
    EXPECT_EQ((*insets)[0].doubleValue(), 30);
    EXPECT_EQ((*insets)[1].doubleValue(), 20);
    EXPECT_EQ((*insets)[2].doubleValue(), 15);
    EXPECT_EQ((*insets)[3].doubleValue(), 10);
    EXPECT_EQ(request->get(ZQCWebImageLoadOptions::kStretchStandardWidthKey).int64Value(), 200);
}

} // namespace
