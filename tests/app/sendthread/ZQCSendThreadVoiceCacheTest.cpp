/*
 * Checks that a voice clip recorded for a forum can be put away, found again and removed, and that
 * stored data cannot lead to a file elsewhere. A clip lives in two places, an audio file in the
 * composer's folder and a cache entry under a key made from the forum id, and the tests look at
 * both. The cache writes in the background, so a test settles after a change before it reads the
 * result.
 */
#include "app/sendthread/ZQCSendThreadVoiceCache.h"

#include "app/media/ZQCVoiceFiles.h"
#include "app/settings/SettingsTestHome.h"
#include "app/widgets/ZQCAudioRecordView.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPStorageQueues.h"

#include "platform/base/FileManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ZQCSendThreadVoiceCacheTest : public ::testing::Test {
protected:
    static constexpr const char* kForum = "2000000017";

    // The cache writes files in the background.
    static void settle() {
        // Waits for an empty task on the cache's queue, which comes back once the writes queued
        // before it are done.
        MXPStorageQueues::asyncQueue()->sync([] {});
    }

    std::shared_ptr<ZQCAudioRecordView> recorder() { return ZQCAudioRecordView::create({0, 0, 320, 216}); }

    // A clip recorded for the forum, in the composer's folder.
    std::filesystem::path recordedClip() {
        const auto name = ZQCSendThreadVoiceCache::clipName(std::string(kForum));
        EXPECT_TRUE(ZQCVoiceFiles::createVoiceCacheDirectoryByNameSpace(std::string(ZQCSendThreadVoiceCache::kFolder)));
        const auto file = ZQCVoiceFiles::amrFileUrlByName(name, std::string(ZQCSendThreadVoiceCache::kFolder));
        EXPECT_TRUE(file);
        EXPECT_TRUE(base::FileManager::writeFileAtomically(*file, base::Data(100, 'a')).ok());
        return *file;
    }

    zqtest::SettingsTestHome home_;
};

TEST_F(ZQCSendThreadVoiceCacheTest, OnlyAForumIdOfDigitsNamesAClip) {
    EXPECT_EQ(ZQCSendThreadVoiceCache::clipName(std::string("123")), "ZQCSendThreadViewControllerID=123");
    // The id becomes part of a file name, so separators and dots must not get through. Signs,
    // blanks, letters and an empty id are turned down as well, with no name as the result.
    for (const char* id : {"", "../1", "1/2", "12a", " 1", "-1"})
        EXPECT_EQ(ZQCSendThreadVoiceCache::clipName(std::string(id)), std::nullopt) << id;
    EXPECT_EQ(ZQCSendThreadVoiceCache::clipName(std::nullopt), std::nullopt);
}

TEST_F(ZQCSendThreadVoiceCacheTest, AKeptClipComesBackWithItsUploadAndGoesWithItsFile) {
    const auto file = recordedClip();
    auto view = recorder();
    view->setAmrFileUrl(file);
    view->setVoiceDuration(12.5);
    view->setVoiceUploadedMD5("md5-of-clip");
    ZQCSendThreadVoiceCache::save(*view, std::string(kForum));
    settle();

    // A second recorder starts without a clip, so each value it shows must have come from the
    // cache.
    auto again = recorder();
    ASSERT_TRUE(ZQCSendThreadVoiceCache::load(*again, std::string(kForum)));
    EXPECT_EQ(again->amrFileUrl(), file);
    EXPECT_DOUBLE_EQ(again->voiceDuration(), 12.5);
    EXPECT_TRUE(again->voiceHasUploaded());
    EXPECT_EQ(again->voiceUploadedMD5(), "md5-of-clip");
    EXPECT_TRUE(again->voiceFileReady());

    ZQCSendThreadVoiceCache::remove(*again, std::string(kForum));
    settle();
    // Removing has to delete the audio file as well as the entry, or the clip would stay on disk
    // with nothing pointing to it.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(ZQCSendThreadVoiceCache::load(*recorder(), std::string(kForum)));
}

TEST_F(ZQCSendThreadVoiceCacheTest, AKeptNameNeverPointsOutsideTheComposersFolder) {
    recordedClip();
    const auto folder = *ZQCVoiceFiles::voiceCacheDirectoryOfNameSpace(std::string(ZQCSendThreadVoiceCache::kFolder));
    const std::string key = *ZQCSendThreadVoiceCache::clipName(std::string(kForum));
    struct Case {
        const char* kept;
        std::optional<std::filesystem::path> clip;
    };
    // Only the last part of a kept path counts and is looked up in the folder: ../../../x.amr
    // becomes x.amr there. The last two entries name no clip in the folder, so nothing may be
    // loaded for them.
    const Case cases[] = {
        {"/home/someone/secret.amr", folder / "secret.amr"},
        {"../../../x.amr", folder / "x.amr"},
        {"/etc/passwd", std::nullopt},
        {"..", std::nullopt},
    };
    // Clips of those names lie in the folder: a name resolves to them only.
    for (const char* name : {"secret.amr", "x.amr"})
        ASSERT_TRUE(base::FileManager::writeFileAtomically(folder / name, base::Data(10, 'a')).ok());
    for (const auto& c : cases) {
        auto view = recorder();
        // Written straight to the cache under the forum's key, past save, to put in paths that
        // save would not be given here.
        view->cache().setObj(base::Value(base::Dictionary::create({{"voiceUrlString", c.kept}, {"durationTime", 3}})),
                             key);
        settle();
        const bool loaded = ZQCSendThreadVoiceCache::load(*view, std::string(kForum));
        EXPECT_EQ(loaded, c.clip.has_value()) << c.kept;
        if (c.clip)
            EXPECT_EQ(view->amrFileUrl(), c.clip) << c.kept;
        else
            EXPECT_FALSE(view->amrFileUrl()) << c.kept;
    }
    // Not a dictionary: no clip, now or later.
    auto view = recorder();
    view->cache().setObj(base::Value("junk"), key);
    settle();
    EXPECT_FALSE(ZQCSendThreadVoiceCache::load(*view, std::string(kForum)));
    // Lets anything the failed load has queued finish, so the second try, with a fresh recorder,
    // sees the final state of the cache.
    settle();
    EXPECT_FALSE(ZQCSendThreadVoiceCache::load(*recorder(), std::string(kForum)));
    EXPECT_FALSE(view->amrFileUrl());
}

} // namespace
