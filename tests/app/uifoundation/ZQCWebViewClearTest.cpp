/*
 * Covers the clean-up of a web view before it goes away, the removal of its shadows and
 * background, and the picture loader's promise about when it answers. The first two tests work on
 * bare views without a screen around them. The last one uses the shared picture manager and a
 * counting delegate, and really waits for a download to fail.
 */
#include "app/uifoundation/ZQCWebViewClear.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/WebTestSupport.h"
#include "support/MainLoopWait.h"

#include "platform/base/UserDefaults.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/web/PageEngine.h"
#include "platform/ui/web/WebView.h"

#include <gtest/gtest.h>

namespace {

class CountingPictureDelegate : public ZQCWebImageManagerDelegate {
public:
    // Counts each answer and keeps the picture it brought. After a failed load the picture is
    // null, so calls has to be read along with last to tell a failure from no answer.
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override {
        ++calls;
        last = ZQCImageLoadDescription::loadedImage(success, description);
    }
    int calls = 0;
    std::shared_ptr<const ui::Image> last;
};

class WebViewClearTest : public zqtest::WebScreenTest {};

TEST_F(WebViewClearTest, CleaningStopsTheViewAndEmptiesThePage) {
    auto view = ui::WebView::create({0, 0, 100, 100});
    auto engine = std::make_shared<ui::ScriptedPageEngine>();
    view->setPageEngine(engine);
    view->loadRequest(ui::WebRequest{"https://news.example.org/", {}});
    // Without a load under way, the later check that loading has stopped would prove nothing.
    ASSERT_TRUE(view->isLoading());
    ZQCWebViewClear::cleanForDealloc(*view);
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->delegate(), nullptr);
    ASSERT_FALSE(engine->evaluatedScripts().empty());
    EXPECT_EQ(engine->evaluatedScripts().front(), "document.body.innerHTML = \"\";");
    // The page engine keeps no pages from now on.
    EXPECT_EQ(base::UserDefaults::standard().object(ZQCWebViewClear::kCacheModelPreferenceKey), base::Value(0));
}

TEST_F(WebViewClearTest, ShadowsAndBackgroundGo) {
    auto view = ui::WebView::create({0, 0, 100, 100});
    auto scroller = ui::ScrollView::create({0, 0, 100, 100});
    auto shadow = ui::ImageView::create({0, 0, 10, 10});
    // The image stands in for a shadow. It sits in an image view inside the scroller, two levels
    // below the web view, and is taken off while the image view itself stays.
    shadow->setImage(ZQCSkinImage::imageForKey("shareIcon"));
    scroller->addSubview(shadow);
    view->addSubview(scroller);
    view->setBackgroundColor(ui::Color::opaqueWhite());
    ZQCWebViewClear::makeTransparentAndRemoveShadow(*view);
    EXPECT_EQ(shadow->image(), nullptr);
    EXPECT_EQ(view->backgroundColor(), ui::Color::clear());
    EXPECT_FALSE(view->isOpaque());
}

TEST_F(WebViewClearTest, PictureLoadsAnswerOnALaterTurnAndNotAfterACancel) {
    // A host that can never be reached: the download fails without waiting.
    const std::string address = "https://pictures.unreachable.invalid/card.png";
    auto manager = ZQCWebImageManager::sharedInstance();
    auto delegate = std::make_shared<CountingPictureDelegate>();
    manager->loadImageWithURL(address, delegate);
    EXPECT_EQ(delegate->calls, 0) << "never inside the caller's own call";
    ASSERT_TRUE(zqtest::runUntil([&] { return delegate->calls == 1; }));
    EXPECT_EQ(delegate->last, nullptr);

    manager->loadImageWithURL(address, delegate);
    // The manager is asked to cancel by the delegate's plain pointer. The waiting count drops to 0
    // at once, and draining the loop afterwards leaves the count of answers at 1, from the first
    // load.
    manager->cancelLoad(delegate.get());
    EXPECT_EQ(manager->waitingCount(address), 0u);
    time_.runUntilIdle();
    EXPECT_EQ(delegate->calls, 1);
}

} // namespace
