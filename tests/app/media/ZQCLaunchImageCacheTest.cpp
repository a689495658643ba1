/*
 * Runs the launch picture loader against a local picture server and checks what it leaves behind:
 * the settings record in memory and in the database, the launch picture file and the loader's own
 * cache. Each run hands the loader to the settings holder, starts it and turns the main loop until
 * the holder has let go of it. An advert and a launch picture list take different paths: the
 * advert is kept in the file and the cache, the list's picture in the file alone. Request counts
 * on the server show whether the network was used.
 */
#include "app/media/ZQCLaunchImageCache.h"

#include "app/database/ZQCDBService.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/AppTestHome.h"

#include "mxp/core/storage/MXPStorageQueues.h"
#include "peer/PictureHost.h"
#include "peer/SampleMedia.h"
#include "platform/base/FileManager.h"
#include "platform/ui/image/ImageDecoder.h"
#include "support/HttpPeerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The launch picture loader against the peer's picture host, with the
// settings holder as its delegate.
class LaunchImageCacheTest : public zqtest::HttpPeerFixture {
protected:
    void SetUp() override {
        // The base class comes first because the picture host and the server address below need
        // its server.
        HttpPeerFixture::SetUp();
        pictures_ = peer::PictureHost::install(server_);
        ZQCServerConfig::setCurrent(base::Dictionary::create({{"forumServer", server_.baseUrl()}}));
        reset();
        holder_ = ZQCSyncSettings::getInstance();
    }
    void TearDown() override {
        // Downloads are cancelled and the queued file work is finished while the server and the
        // test home still exist; the base class ends last.
        reset();
        MXPStorageQueues::asyncQueue()->sync([] {});
        ZQCServerConfig::setCurrent(base::Value());
        HttpPeerFixture::TearDown();
    }
    static void reset() {
        // Running downloads are cancelled before the shared manager is dropped, so that they do
        // not report into the next test.
        ZQCWebImageManager::sharedInstance()->cancelAll();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }

    std::string add(const std::string& name, peer::PictureHost::Picture picture) {
        pictures_->add(name, std::move(picture));
        return peer::PictureHost::urlOf(server_, name);
    }
    // Starts the loader and waits until it tells the holder it is done.
    void runLoader(const std::shared_ptr<ZQCLaunchImageCache>& loader, bool advert) {
        // The loader is set before it starts because it may finish at once, as with an empty list.
        // Set afterwards, it would stay in the holder and the wait below would not end as
        // expected.
        holder_->lauchImage = loader;
        if (advert)
            loader->startDownloadADImage();
        else
            loader->startDownload();
        EXPECT_TRUE(runUntil([&] { return !holder_->lauchImage; }));
        // The cache's files are written and removed on its own queue.
        MXPStorageQueues::asyncQueue()->sync([] {});
    }
    ConfigData& record() { return *holder_->configInfo; }
    static std::shared_ptr<ConfigData> stored() { return ZQCDBService::sharedInstance()->loadConfigData(); }
    // Gives null for a missing path, an unreadable file and bytes that do not decode alike, so a
    // non-null result means a usable picture is on disk.
    static std::shared_ptr<const ui::Image> launchFile() {
        const auto path = ZQCLaunchImageCache::launchImageFilePath();
        if (!path)
            return nullptr;
        auto bytes = base::FileManager::readFile(*path);
        return bytes.ok() ? ui::ImageDecoder::decode(bytes.value()) : nullptr;
    }

    zqtest::AppTestHome home_;
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<ZQCSyncSettings> holder_;
};

TEST_F(LaunchImageCacheTest, ADownloadedAdvertIsRecordedWithItsTimesAndKeptInTheLoadersCache) {
    const auto url = add("advert.jpg", {peer::SampleMedia::jpeg(64, 96, 7), "image/jpeg"});
    record().adImageDownloaded = true;
    runLoader(ZQCLaunchImageCache::initWithUrl(url, holder_, 1500000000, 1600000000, 3), true);
    // The holder's record and the one read back from the database are held to the same values, so
    // a change that was made but not saved would fail here.
    for (const auto& config : {holder_->configInfo, stored()}) {
        ASSERT_TRUE(config);
        EXPECT_TRUE(config->adImageDownloaded);
        EXPECT_TRUE(config->isDownedLaunchImage);
        EXPECT_EQ(config->adUrl, url);
        EXPECT_EQ(config->adStartTime, 1500000000);
        EXPECT_EQ(config->adEndTime, 1600000000);
        EXPECT_EQ(config->adDuration, 3);
        // The advert has start and end times of its own; those of the launch picture stay at 0.
        EXPECT_EQ(config->launchStart, 0);
        EXPECT_EQ(config->launchEnd, 0);
    }
    // The picture is where the start-up looks, and the launch file holds it.
    auto cached =
        ZQCLaunchImageCache::openLaunchImageCache()->imageFromKey(ZQCLaunchImageCache::cacheKeyForAddress(url));
    ASSERT_TRUE(cached && cached->image());
    EXPECT_EQ(cached->image()->pixelWidth(), 64);
    auto file = launchFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->pixelHeight(), 96);
    EXPECT_EQ(server_.requestsTo("/pic/advert.jpg").size(), 1u);
    // A second loader of the same picture answers from the cache.
    runLoader(ZQCLaunchImageCache::initWithUrl(url, holder_, 1500000000, 1600000000, 3), true);
    // Still one request after two runs. The flag must also be set on this path, where nothing was
    // downloaded.
    EXPECT_EQ(server_.requestsTo("/pic/advert.jpg").size(), 1u);
    EXPECT_TRUE(stored()->adImageDownloaded);
}

TEST_F(LaunchImageCacheTest, BytesThatAreNoPictureOrAFailedDownloadDoNotCount) {
    struct Case {
        const char* name;
        peer::PictureHost::Picture picture;
    };
    // The first answer has a GIF's signature and type but no picture behind it. The second carries
    // a valid PNG, so there it is the status 404 that makes it fail.
    const Case cases[] = {
        {"a GIF that does not decode",
         {"GIF89a" + std::string(80, 'g'), "image/gif", {{"Src-Content-Type", "image/gif"}}}},
        {"not found", {peer::SampleMedia::png(8, 8, 1), "image/png", {}, 404}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own address, bad0 and bad1, so the second cannot be answered with
        // anything remembered from the first.
        const auto url = add("bad" + std::to_string(n++), c.picture);
        // Set to true beforehand so that false afterwards is the loader's doing and not a default
        // value.
        record().adImageDownloaded = true;
        runLoader(ZQCLaunchImageCache::initWithUrl(url, holder_, 1, 2, 3), true);
        // Marked not downloaded before the network, and left so.
        EXPECT_FALSE(stored()->adImageDownloaded);
        EXPECT_FALSE(launchFile());
        EXPECT_FALSE(
            ZQCLaunchImageCache::openLaunchImageCache()->imageFromKey(ZQCLaunchImageCache::cacheKeyForAddress(url)));
    }
}

TEST_F(LaunchImageCacheTest, TheLaunchPictureListTakesTheFirstPictureOfTheScreensTypeAndKeepsItInItsFileOnly) {
    const auto tall = add("tall.png", {peer::SampleMedia::png(32, 57, 2), "image/png"});
    const auto ordinary = add("ordinary.png", {peer::SampleMedia::png(48, 64, 3), "image/png"});
    const auto second = add("second.png", {peer::SampleMedia::png(10, 10, 4), "image/png"});
    // The type may be a number or a string. The wanted type here is 1: the first entry is passed
    // over, the second matches, and the third matches too but comes too late.
    auto list = base::Array::create({
        base::Value(base::Dictionary::create({{"type", "2"}, {"url", tall}})),
        base::Value(base::Dictionary::create({{"type", 1}, {"url", ordinary}})),
        base::Value(base::Dictionary::create({{"type", "1"}, {"url", second}})),
    });
    runLoader(ZQCLaunchImageCache::initWithLauchImageDict(list, holder_, std::string("2.1"), 100, 200), false);
    auto config = stored();
    EXPECT_TRUE(config->isDownedLaunchImage);
    EXPECT_EQ(config->launchImageVersion, "2.1");
    EXPECT_EQ(config->launchStart, 100);
    EXPECT_EQ(config->launchEnd, 200);
    // A launch picture leaves the advert's address unset.
    EXPECT_FALSE(config->adUrl);
    auto file = launchFile();
    ASSERT_TRUE(file);
    // The widths of the three pictures are 32, 48 and 10, so 48 identifies the second entry.
    EXPECT_EQ(file->pixelWidth(), 48);
    EXPECT_TRUE(server_.requestsTo("/pic/second.png").empty());
    // Unlike an advert, this picture is not put into the loader's cache.
    EXPECT_FALSE(
        ZQCLaunchImageCache::openLaunchImageCache()->imageFromKey(ZQCLaunchImageCache::cacheKeyForAddress(ordinary)));

    // Nothing of the wanted type (or no address for it): the holder is told
    // at once and nothing is marked.
    record().isDownedLaunchImage = true;
    // One entry has an address but the wrong type, the other the right type but an empty address.
    auto none = base::Array::create({base::Value(base::Dictionary::create({{"type", "2"}, {"url", tall}})),
                                     base::Value(base::Dictionary::create({{"type", "1"}, {"url", ""}}))});
    runLoader(ZQCLaunchImageCache::initWithLauchImageDict(none, holder_, std::nullopt, 0, 0), false);
    EXPECT_TRUE(record().isDownedLaunchImage);
    // An advert with an empty address ends the same way, at once and with the holder told;
    // otherwise the wait in runLoader would fail.
    runLoader(ZQCLaunchImageCache::initWithUrl("", holder_, 0, 0, 0), true);
    // Covers the whole test: the type 2 picture was offered in both lists and requested in neither
    // run.
    EXPECT_TRUE(server_.requestsTo("/pic/tall.png").empty());
}

} // namespace
