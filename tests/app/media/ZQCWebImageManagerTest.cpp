/*
 * Runs the web image manager, its downloader and its cache against a local HTTP peer and checks
 * what callers hear, what is sent and what is counted. A test publishes a picture under a name,
 * loads its address through the manager and reads the answers from a LoadRecorder. Stalled answers
 * hold a download open while callers join, leave or ask again. Disk work runs on a storage queue,
 * so tests drain that queue before they look for a file. Manager, cache and host settings are
 * process-wide and are put back around each test.
 */
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageDownloader.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"
#include "app/telemetry/ZQCCDNIPDirectConnect.h"
#include "app/telemetry/ZQCCDNProblemUploader.h"
#include "app/telemetry/ZQCDNImageHelper.h"
#include "app/telemetry/ZQCImageLogger.h"
#include "app/telemetry/ZQCPerformImageLogger.h"
#include "app/telemetry/ZQCPerformanceHelper.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/core/storage/MXPStorageQueues.h"
#include "peer/PictureHost.h"
#include "platform/base/RunLoop.h"
#include "platform/net/HttpError.h"
#include "platform/net/Reachability.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/ImageEncoder.h"
#include "support/HttpPeerFixture.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Gives the bytes of a real one-colour PNG, so a load of them passes the decoder. They come as a
// string because the peer takes its bodies in that form.
std::string pngText(int width, int height) {
    auto bitmap = ui::Bitmap::create(width, height);
    bitmap->fill(ui::Color::rgba(0, 1, 0));
    auto png = ui::ImageEncoder::png(*bitmap).ensureOk();
    return std::string(png.begin(), png.end());
}

// What one caller heard.
class LoadRecorder : public ZQCWebImageManagerDelegate {
public:
    struct Finish {
        bool success;
        ZQCImageLoadDescription description;
    };
    // The description is copied rather than shared, so a test compares the fields as they were at
    // the moment of the call. The optional order list gets this recorder's own address, which lets
    // one list show the sequence across many callers.
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override {
        finishes.push_back({success, *description});
        if (order)
            order->push_back(this);
    }
    void imageCacheDidNotFind() override { ++notFound; }

    std::vector<Finish> finishes;
    int notFound = 0;
    // Not owned: the list must outlive the last answer this recorder can get. Null means that the
    // test does not look at the order between callers.
    std::vector<LoadRecorder*>* order = nullptr;
};

class ZQCWebImageManagerTest : public zqtest::HttpPeerFixture {
protected:
    // The base comes first because it provides the server that the picture host and the
    // configuration need. Naming the peer as forumServer is what the header test builds on: there
    // the peer's own address gets the client headers and another name for it does not.
    void SetUp() override {
        HttpPeerFixture::SetUp();
        pictures_ = peer::PictureHost::install(server_);
        ZQCServerConfig::setCurrent(base::Dictionary::create({{"forumServer", server_.baseUrl()}}));
        reset();
    }
    // Loads are cancelled before the queue is drained, so that no new disk work follows, and the
    // base ends last because it owns the server. The home directory is a member and still exists
    // at this point.
    void TearDown() override {
        reset();
        // An empty task run synchronously returns only after the work queued before it, so no late
        // write reaches the next test.
        MXPStorageQueues::asyncQueue()->sync([] {});
        ZQCServerConfig::setCurrent(base::Value());
        ZQCDNImageHelper::setHostWords("", "", "");
        HttpPeerFixture::TearDown();
    }
    static void reset() {
        // Cancelling has to come before the manager is replaced, while its waiting callers and
        // downloads can still be reached through it.
        ZQCWebImageManager::sharedInstance()->cancelAll();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }

    // The returned address has the path /pic/ plus the name, so "own" is found among the peer's
    // requests as "/pic/own".
    std::string add(const std::string& name, peer::PictureHost::Picture picture) {
        pictures_->add(name, std::move(picture));
        return peer::PictureHost::urlOf(server_, name);
    }
    // Loads with the default options and waits for the answer.
    LoadRecorder::Finish load(const std::string& url) {
        auto recorder = std::make_shared<LoadRecorder>();
        ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, recorder);
        // EXPECT is used because ASSERT cannot leave a function that returns a value. After a
        // timeout the caller therefore gets an empty Finish with success false, and front() is
        // never called on an empty list.
        EXPECT_TRUE(runUntil([&] { return !recorder->finishes.empty(); })) << url;
        return recorder->finishes.empty() ? LoadRecorder::Finish{} : recorder->finishes.front();
    }

    zqtest::AppTestHome home_;
    std::shared_ptr<peer::PictureHost> pictures_;
};

TEST_F(ZQCWebImageManagerTest, StatusLengthAndTypeRulesOfTheDownload) {
    const auto png = pngText(3, 2);
    // 6 + 65 = 71 bytes, one more than the 70-byte body that is refused below, so the two rows
    // mark both sides of the length limit.
    const std::string gif = "GIF89a" + std::string(65, 'g');
    struct Case {
        const char* name;
        peer::PictureHost::Picture picture;
        bool success;
        // Empty means that no errorInfo is expected, which is not the same as success: bytes that
        // do not decode fail without one.
        std::optional<int64_t> errorCode;
        bool hasImage;
        int32_t contentType;
        std::string data;
    };
    // The 404 row carries a valid PNG, so only the status can make it fail. The GIF rows succeed
    // without a decoded image: they keep their raw bytes and report content type 1, whether the
    // type comes from the bytes or from the server. The wrapped row expects the plain PNG back,
    // without the header in front.
    const Case cases[] = {
        {"404", {png, "image/png", {}, 404}, false, 404, false, 0, ""},
        {"70 bytes", {std::string(70, 'x')}, false, 600, false, 0, ""},
        {"71 bytes of a GIF without a type", {gif}, true, std::nullopt, false, 1, gif},
        {"a picture", {png}, true, std::nullopt, true, 0, png},
        {"a wrapped picture", {std::string(ZQCImageData::kWrapHeader) + png}, true, std::nullopt, true, 0, png},
        {"bytes that do not decode", {std::string(100, 'z')}, false, std::nullopt, false, 0, ""},
        {"a GIF the server calls a GIF",
         {gif, "image/gif", {{"Src-Content-Type", "image/gif"}}},
         true,
         std::nullopt,
         false,
         1,
         gif},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a name of its own, case0, case1 and so on, so none is answered from what
        // an earlier one left in the cache.
        auto finish = load(add("case" + std::to_string(n++), c.picture));
        EXPECT_EQ(finish.success, c.success);
        EXPECT_EQ(finish.description.errorInfo.has_value(), c.errorCode.has_value());
        if (c.errorCode && finish.description.errorInfo) {
            EXPECT_EQ(finish.description.errorInfo->domain(), ZQCWebImageDownloader::kErrorDomain);
            EXPECT_EQ(finish.description.errorInfo->code(), *c.errorCode);
        }
        const auto& record = finish.description.imageData;
        EXPECT_EQ(record && record->image(), c.hasImage);
        EXPECT_EQ(finish.description.content_type, c.contentType);
        if (c.success) {
            ASSERT_TRUE(record && record->data());
            EXPECT_EQ(std::string(record->data()->begin(), record->data()->end()), c.data);
        }
    }
}

TEST_F(ZQCWebImageManagerTest, BrokenPicturesStayOffTheDiskAndHugeDeclaredLengthsAreRefused) {
    peer::PictureHost::Picture broken{pngText(2, 2)};
    broken.headers.set("Error-Message", "bad picture");
    auto url = add("broken", broken);
    EXPECT_TRUE(load(url).success);
    // Without this drain the disk check below could pass merely because a write had not run yet.
    MXPStorageQueues::asyncQueue()->sync([] {});
    auto cache = ZQCWebImageCache::sharedInstance();
    EXPECT_TRUE(cache->imageFromKey(url, false));
    EXPECT_FALSE(cache->findDisk(url));

    // A declared length is only a hint: one beyond the hard limit ends the
    // load before any body is kept.
    peer::PictureHost::Picture lying{pngText(2, 2)};
    // The body is a tiny PNG, so only the declared 40000000000 bytes, a number too big for 32
    // bits, can trip the limit.
    lying.headers.set("Content-Length", "40000000000");
    lying.headers.set("Connection", "close");
    auto finish = load(add("lying", lying));
    EXPECT_FALSE(finish.success);
    ASSERT_TRUE(finish.description.errorInfo);
    EXPECT_EQ(finish.description.errorInfo->code(), net::HttpError::kTooLarge);
}

TEST_F(ZQCWebImageManagerTest, ClientHeadersGoOnlyToTheServicesOwnHosts) {
    zqtest::TestLogin login("4242");
    auto own = add("own", {pngText(2, 2)});
    ASSERT_TRUE(load(own).success);
    // The headers are read from what the peer received, not from the request as it was built.
    auto request = server_.requestsTo("/pic/own").at(0);
    EXPECT_EQ(request.headers.get("client_user_token"), "4242");
    EXPECT_FALSE(request.headers.get("sid").value_or("").empty());
    EXPECT_EQ(request.headers.get("net"), "3");
    EXPECT_FALSE(request.headers.has("Accept-Encoding"));

    // Another host (the same peer under another name) hears neither, and
    // without a network no "net" goes either.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // The reachability service takes over the new status on the main loop. The check that follows
    // makes sure it did, or the missing "net" header would prove nothing.
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(ZQCReachabilityService::sharedInstance()->netStatus(), 0);
    add("other", {pngText(2, 2)});
    // Server and port stay the same and only the host name differs, so the choice to leave the
    // headers out must rest on the name.
    auto other = "http://localhost:" + std::to_string(server_.port()) + "/pic/other";
    ASSERT_TRUE(load(other).success);
    request = server_.requestsTo("/pic/other").at(0);
    EXPECT_FALSE(request.headers.has("client_user_token"));
    EXPECT_FALSE(request.headers.has("sid"));
    EXPECT_FALSE(request.headers.has("net"));
}

TEST_F(ZQCWebImageManagerTest, AMeasuredCdnServerIsReachedWithoutChangingTheAddress) {
    zqtest::TestLogin login("7");
    ZQCDNImageHelper::setHostWords("cdn.example.com", "portrait.example.com", "img.cdn.example.com");
    ZQCCDNIPDirectConnect::sharedInstance()->setAvailableIps({"127.0.0.1"});
    add("c.png", {pngText(2, 2)});
    const std::string url = "http://pic.cdn.example.com:" + std::to_string(server_.port()) + "/pic/c.png";
    ASSERT_TRUE(load(url).success);
    auto request = server_.requestsTo("/pic/c.png").at(0);
    EXPECT_EQ(request.headers.get("host"), "img.cdn.example.com");
    EXPECT_EQ(request.headers.get("client_user_token"), "7");

    // Connecting to a measured server and sending client headers are decided separately. The
    // second row shows it: the CDN word occurs in its host, so it gets a connect address, but the
    // host is not the service's own and gets no token or sid.
    struct Case {
        const char* name;
        std::string url;
        bool connects;
        bool clientHeaders;
    };
    const Case cases[] = {
        {"CDN host over https", "https://pic.cdn.example.com/a.jpg", true, true},
        {"CDN word inside a stranger's host", "https://cdn.example.com.evil.test/a.jpg", true, false},
        {"another host", "https://img.test/a.jpg", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ip = ZQCCDNIPDirectConnect::sharedInstance()->getAvailableIpWithPos(0, c.url);
        auto built = ZQCWebImageDownloader::makeRequest(c.url, ip);
        // The address, and so the TLS name check, is always the caller's.
        EXPECT_EQ(built.url, c.url);
        EXPECT_EQ(built.connectAddress.has_value(), c.connects);
        bool token = false;
        for (const auto& [name, value] : built.headers)
            token = token || name == "client_user_token" || name == "sid";
        EXPECT_EQ(token, c.clientHeaders);
    }
}

TEST_F(ZQCWebImageManagerTest, ManyCallersShareOneDownloadAndHearInOrder) {
    auto url = add("shared", {pngText(4, 4)});
    // The answer is held back until all twenty callers have joined, or the late ones would find a
    // memory hit instead of a running download.
    auto gate = server_.stallUntilReleased("/pic/shared", peer::Response::binary(pngText(4, 4), "image/png"));
    std::vector<std::shared_ptr<LoadRecorder>> callers;
    std::vector<LoadRecorder*> order;
    auto manager = ZQCWebImageManager::sharedInstance();
    for (int i = 0; i < 20; ++i) {
        callers.push_back(std::make_shared<LoadRecorder>());
        callers.back()->order = &order;
        if (i >= 10) {
            // Callers without options keep what the earlier ones asked for.
            manager->loadImageWithURL(url, callers.back(), nullptr);
            continue;
        }
        // Callers 0 to 9 each carry their own number as userInfo, which later shows that every
        // answer holds the data of the caller it goes to.
        auto options = ZQCWebImageLoadOptions{};
        options.userInfo = int64_t{i};
        options.cache = ZQCWebImageLoadOptions::kCacheMemoryOnly;
        manager->loadImageWithURL(url, callers.back(), options);
    }
    ASSERT_TRUE(runUntil([&] { return manager->isDownloading(url); }));
    ASSERT_TRUE(server_.waitForRequestsTo("/pic/shared", 1, kPeerWait));
    // One caller leaves and one goes away: the rest still get the picture.
    manager->cancelLoad(callers[3].get());
    // This was the only owner of that recorder. The manager must not keep it alive, or it would
    // still be told and the count below would be 19.
    callers[5].reset();
    gate->release();
    // Callers are told in the order they joined, so once the last one has heard, the others have
    // too.
    ASSERT_TRUE(runUntil([&] { return !callers[19]->finishes.empty(); }));
    EXPECT_EQ(server_.requestsTo("/pic/shared").size(), 1u);
    // Twenty callers less the one that cancelled and the one that was destroyed.
    ASSERT_EQ(order.size(), 18u);
    // Each neighbouring pair is turned back into positions in callers, which must rise. The gaps
    // at 3 and 5 do no harm, as only the order is compared.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(std::find_if(callers.begin(), callers.end(), [&](auto& c) { return c.get() == order[i - 1]; }),
                  std::find_if(callers.begin(), callers.end(), [&](auto& c) { return c.get() == order[i]; }));
    EXPECT_TRUE(callers[3]->finishes.empty());
    for (int i : {0, 7, 19}) {
        ASSERT_EQ(callers[i]->finishes.size(), 1u);
        EXPECT_TRUE(callers[i]->finishes[0].success);
        // Caller 7 gets its 7 back. Caller 19 gave no options, and its empty userInfo reads as 0.
        EXPECT_EQ(callers[i]->finishes[0].description.userInfo.int64Value(), i < 10 ? i : 0);
        EXPECT_EQ(callers[i]->finishes[0].description.cache_type, 0);
    }
    // The picture is now a memory hit, told before the call returns.
    MXPStorageQueues::asyncQueue()->sync([] {});
    EXPECT_FALSE(ZQCWebImageCache::sharedInstance()->findDisk(url)) << "the callers with options asked for memory";
    auto late = std::make_shared<LoadRecorder>();
    manager->loadImageWithURL(url, late);
    ASSERT_EQ(late->finishes.size(), 1u);
    EXPECT_EQ(late->finishes[0].description.cache_type, 1);
    EXPECT_EQ(late->finishes[0].description.source_type, 1);
}

// A header bound again on every change of its page asks its picture view
// for the same address many times while the picture is on its way: the one
// download goes on and the picture arrives.
TEST_F(ZQCWebImageManagerTest, APictureViewAskedAgainForItsAddressKeepsItsDownload) {
    auto url = add("again", {pngText(4, 4)});
    auto gate = server_.stallUntilReleased("/pic/again", peer::Response::binary(pngText(4, 4), "image/png"));
    auto manager = ZQCWebImageManager::sharedInstance();
    auto view = ZQCImageView::create({0, 0, 40, 40});
    view->setImageWithURL(url);
    ASSERT_TRUE(runUntil([&] { return manager->isDownloading(url); }));
    ASSERT_TRUE(server_.waitForRequestsTo("/pic/again", 1, kPeerWait));
    // The view is the only caller here, so leaving and joining again for the same address would
    // stop the download and start another. The single request counted below rules that out.
    for (int i = 0; i < 3; ++i)
        view->setImageWithURL(url);
    EXPECT_TRUE(manager->isWaiting(url, view.get()));
    gate->release();
    ASSERT_TRUE(runUntil([&] { return view->currentURL() == url; }));
    EXPECT_EQ(server_.requestsTo("/pic/again").size(), 1u);
    // Another address still replaces the load.
    auto other = add("other", {pngText(2, 2)});
    view->setImageWithURL(other);
    // Checked before the loop runs again: the view leaves the old address within the call itself,
    // not when the new picture arrives.
    EXPECT_FALSE(manager->isWaiting(url, view.get()));
    ASSERT_TRUE(runUntil([&] { return view->currentURL() == other; }));
}

TEST_F(ZQCWebImageManagerTest, WhenTheLastCallerLeavesTheDownloadStopsAndNobodyHears) {
    auto url = add("left", {pngText(2, 2)});
    auto gate = server_.stallUntilReleased("/pic/left", peer::Response::binary(pngText(2, 2), "image/png"));
    auto manager = ZQCWebImageManager::sharedInstance();
    auto first = std::make_shared<LoadRecorder>();
    auto second = std::make_shared<LoadRecorder>();
    manager->loadImageWithURL(url, first);
    manager->loadImageWithURL(url, second);
    ASSERT_TRUE(runUntil([&] { return manager->isDownloading(url); }));
    // One caller is left, so the download must go on. Only when the second leaves does it stop,
    // and that call names no address.
    manager->cancelLoadWithURL(url, first.get());
    EXPECT_TRUE(manager->isDownloading(url));
    manager->cancelLoad(second.get());
    EXPECT_FALSE(manager->isDownloading(url));
    EXPECT_EQ(manager->waitingCount(url), 0u);
    // The answer is let go after the cancel and the loop is run dry, so a late delivery would have
    // its chance to show up.
    gate->release();
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(first->finishes.empty());
    EXPECT_TRUE(second->finishes.empty());
}

TEST_F(ZQCWebImageManagerTest, ACallerThatLeftBeforeTheDiskAnsweredHearsNothing) {
    auto cache = ZQCWebImageCache::sharedInstance();
    auto manager = ZQCWebImageManager::sharedInstance();
    // Not on disk: the caller leaves while the disk is read; nothing is
    // downloaded for nobody.
    auto url = add("miss", {pngText(2, 2)});
    auto gone = std::make_shared<LoadRecorder>();
    manager->loadImageWithURL(url, gone);
    // The main loop has not turned since the load began, so no answer from the disk can have been
    // delivered yet.
    manager->cancelLoad(gone.get());
    // On disk: one caller leaves, the other hears the disk hit.
    const auto text = pngText(2, 2);
    auto png = std::make_shared<const base::Data>(text.begin(), text.end());
    // Only the encoded bytes are stored, and only on disk. A memory copy would answer inside the
    // call and the test would never reach the disk path.
    cache->storeImageOnlyToDisk(nullptr, png, "http://img.test/on-disk", true);
    MXPStorageQueues::asyncQueue()->sync([] {});
    auto leaving = std::make_shared<LoadRecorder>();
    auto staying = std::make_shared<LoadRecorder>();
    manager->loadImageWithURL("http://img.test/on-disk", leaving);
    manager->loadImageWithURL("http://img.test/on-disk", staying);
    manager->cancelLoad(leaving.get());
    EXPECT_TRUE(staying->finishes.empty()) << "a disk hit is told on a later turn";
    ASSERT_TRUE(runUntil([&] { return !staying->finishes.empty(); }));
    // Across these tests cache_type is 0 for a download, 1 for a memory hit and 2 for a disk hit.
    EXPECT_EQ(staying->finishes[0].description.cache_type, 2);
    EXPECT_TRUE(leaving->finishes.empty());
    // These checks come after the wait for a lookup started later, which gives the first lookup
    // time to finish and to show a wrong answer or request.
    EXPECT_EQ(gone->notFound, 0);
    EXPECT_TRUE(gone->finishes.empty());
    EXPECT_FALSE(manager->isDownloading(url));
    EXPECT_TRUE(server_.requestsTo("/pic/miss").empty());

    // An empty address only says "not found"; no delegate, nothing at all.
    auto blank = std::make_shared<LoadRecorder>();
    // An address of blanks counts as empty, and the caller is told before the call returns.
    manager->loadImageWithURL("  ", blank);
    EXPECT_EQ(blank->notFound, 1);
    EXPECT_TRUE(blank->finishes.empty());
}

TEST_F(ZQCWebImageManagerTest, EveryDownloadAndDecodeIsCounted) {
    ZQCPerformanceHelper::sharedInstance()->setSmallFolowTime(600);
    ZQCPerformanceHelper::sharedInstance()->setIsSmallFlow(true);
    // The peer's address counts as a CDN address.
    ZQCDNImageHelper::setHostWords("127.0.0.1", "portrait.example.com", "pics.example.com");
    const auto png = pngText(4, 4);
    // The three loads end at different stages: the first downloads and decodes, the second fails
    // in the download and so never reaches the decoder, the third downloads but fails to decode.
    ASSERT_TRUE(load(add("good", {png})).success);
    ASSERT_FALSE(load(add("missing", {png, "image/png", {}, 404})).success);
    ASSERT_FALSE(load(add("junk", {std::string(100, 'z')})).success);

    const auto& totals = *ZQCPerformImageLogger::sharedInstance();
    // Three downloads, the 404 failed; two decodes, the junk failed.
    EXPECT_EQ(totals.downloads().num, 3);
    EXPECT_EQ(totals.downloads().failNum, 1);
    // Only bodies of successful downloads add to the size: the PNG and the 100 junk bytes, not the
    // body sent with the 404.
    EXPECT_EQ(totals.downloads().totalSize, static_cast<int64_t>(png.size() + 100));
    EXPECT_EQ(totals.decodes().num, 2);
    EXPECT_EQ(totals.decodes().failNum, 1);
    const auto& wifi = ZQCImageLogger::sharedInstance()->counters(ZQCImageLogger::Network::Wifi);
    // The good picture and the 404 make two. The junk is left out of num and of failnum alike.
    EXPECT_EQ(wifi.num, 2) << "a download that decodes to nothing is not a picture load";
    EXPECT_EQ(wifi.failnum, 1);
    EXPECT_EQ(ZQCCDNProblemUploader::sharedInstance()->errorNumString(), "404");

    // Failures without a network say nothing about the servers.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    ASSERT_TRUE(runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 0; }));
    // The simulated status does not cut the connection to the peer, so the 500 really arrives. It
    // raises the download failures from 1 to 2, while the per-network counter and the problem
    // uploader stay as they were.
    ASSERT_FALSE(load(add("offline", {png, "image/png", {}, 500})).success);
    EXPECT_EQ(totals.downloads().failNum, 2);
    EXPECT_EQ(ZQCImageLogger::sharedInstance()->counters(ZQCImageLogger::Network::None).num, 0);
    EXPECT_EQ(ZQCCDNProblemUploader::sharedInstance()->errorNum(), 1);
}

// On virtual time the decode of a finished download waits in its queue,
// so the test can start the address over before it runs.
class ZQCWebImageManagerVirtualTimeTest : public ZQCWebImageManagerTest {
protected:
    // Created before SetUp and destroyed after TearDown, so the base's cleanup also runs while
    // virtual time is in force.
    zqtest::VirtualTime time_;
};

TEST_F(ZQCWebImageManagerVirtualTimeTest, ADecodeOfACycleThatWasStartedOverIsDropped) {
    auto url = add("stale", {pngText(3, 3)});
    // The first answer waits until the disk lookup has run on the virtual
    // clock; after that only the main loop runs, so its decode stays queued.
    auto gate = server_.stallUntilReleased("/pic/stale", peer::Response::binary(pngText(3, 3), "image/png"));
    auto manager = ZQCWebImageManager::sharedInstance();
    auto first = std::make_shared<LoadRecorder>();
    manager->loadImageWithURL(url, first);
    // Runs the disk lookup, which finds nothing and so lets the download start.
    time_.runUntilIdle();
    ASSERT_TRUE(server_.waitForRequestsTo("/pic/stale", 1, kPeerWait));
    gate->release();
    // The bytes are in; the decode is queued but has not run.
    ASSERT_TRUE(runUntil([&] { return !manager->isDownloading(url); }, true));
    EXPECT_TRUE(first->finishes.empty());

    // Without a caller argument this drops the address for everyone, which ends the first cycle
    // while its decode is still queued.
    manager->cancelLoadWithURL(url);
    auto second = std::make_shared<LoadRecorder>();
    manager->loadImageWithURL(url, second);
    // Now the old decode runs while a new load of the same address is waiting. The address alone
    // cannot tell the two cycles apart, so the result has to be matched to the cycle it came from.
    time_.runUntilIdle();
    EXPECT_TRUE(first->finishes.empty()) << "the earlier cycle's decode reached nobody";
    ASSERT_TRUE(runUntil([&] {
        time_.runUntilIdle();
        return !second->finishes.empty();
    }));
    EXPECT_TRUE(second->finishes[0].success);
    EXPECT_TRUE(first->finishes.empty());
    // The second cycle fetched the picture itself and did not take over the bytes of the dropped
    // one.
    EXPECT_EQ(server_.requestsTo("/pic/stale").size(), 2u);
}

// A low-priority load (prefetching) runs in the default mode only: while a
// list is dragged its download's answers wait, and a normal load's do not.
TEST_F(ZQCWebImageManagerVirtualTimeTest, LowPriorityDownloadsWaitWhileAListScrolls) {
    auto low = add("low", {pngText(2, 2)});
    auto normal = add("normal", {pngText(2, 2)});
    auto manager = ZQCWebImageManager::sharedInstance();
    auto lowCaller = std::make_shared<LoadRecorder>();
    auto normalCaller = std::make_shared<LoadRecorder>();
    auto& loop = base::RunLoop::main();
    loop.enterTracking();
    manager->loadImageWithURL(low, lowCaller,
                              base::Dictionary::create({{ZQCWebImageLoadOptions::kRunloopModeOptionKey, 1},
                                                        {ZQCWebImageLoadOptions::kCacheOptionsKey, 2}}));
    // The request goes out even while the list is dragged. What has to wait is the handling of its
    // answer.
    ASSERT_TRUE(runUntil([&] { return !server_.requestsTo("/pic/low").empty(); }, true));
    manager->loadImageWithURL(normal, normalCaller);
    ASSERT_TRUE(runUntil([&] {
        time_.runUntilIdle();
        return !normalCaller->finishes.empty();
    }));
    // Runs the queues dry once more, so that a missing answer cannot be put down to work that was
    // merely still queued.
    time_.runUntilIdle();
    EXPECT_TRUE(lowCaller->finishes.empty());
    EXPECT_TRUE(manager->isDownloading(low));

    loop.exitTracking();
    ASSERT_TRUE(runUntil([&] {
        time_.runUntilIdle();
        return !lowCaller->finishes.empty();
    }));
    EXPECT_TRUE(lowCaller->finishes[0].success);
    // The held answer was delivered after the drag. The picture was not asked for a second time.
    EXPECT_EQ(server_.requestsTo("/pic/low").size(), 1u);

    // Cancelled while it waits: nothing of it arrives afterwards.
    auto later = add("later", {pngText(2, 2)});
    auto laterCaller = std::make_shared<LoadRecorder>();
    loop.enterTracking();
    manager->loadImageWithURL(later, laterCaller,
                              base::Dictionary::create({{ZQCWebImageLoadOptions::kRunloopModeOptionKey, 1}}));
    ASSERT_TRUE(runUntil([&] { return !server_.requestsTo("/pic/later").empty(); }, true));
    // The cancel falls between the request and the end of the drag. Leaving the tracking mode then
    // gives any held answer its chance to run, and it must find nobody to tell.
    manager->cancelLoad(laterCaller.get());
    loop.exitTracking();
    time_.runUntilIdle();
    EXPECT_TRUE(laterCaller->finishes.empty());
    EXPECT_FALSE(manager->isDownloading(later));
}

} // namespace
