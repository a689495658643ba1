#include "mxp/plugin/MXPPluginLibrary.h"

#include "mxp/plugin/MXPPlugin.h"
#include "mxp/plugin/MXPPluginTestSupport.h"

#include "platform/base/Error.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using zqtest::PluginTest;

// Copies of the test library: one in the install folder, one where downloads
// land.
class PluginLibraryTest : public PluginTest {
protected:
    PluginLibraryTest() {
        fs::create_directories(install_ / "lib");
        fs::copy_file(ZQ_TEST_PLUGIN_MODULE, install_ / "lib" / "libanswer.so");
        downloaded_ = home_.home().documents() / "libdownloaded.so";
        fs::copy_file(ZQ_TEST_PLUGIN_MODULE, downloaded_);
    }

    static bool isLoaded(const fs::path& path) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    }

    fs::path downloaded_;
};

TEST_F(PluginLibraryTest, LoadsALibraryFromTheInstallFolder) {
    declare("[]", R"([{"name": "answer", "dylibname": "lib/libanswer.so"}])");
    auto plugin = load()->getPlugin("answer");
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->library()) << ::testing::PrintToString(warnings_);
    auto answer = reinterpret_cast<int (*)()>(plugin->library()->symbol("zqTestPluginAnswer"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(plugin->library()->symbol("noSuchSymbol"), nullptr);
}

TEST_F(PluginLibraryTest, DownloadedLibraryNamedByTheDeclarationsIsRefused) {
    declare("[]", base::format(R"([{"name": "downloaded", "dylibname": "%@"}])", downloaded_.string()));
    auto plugin = load()->getPlugin("downloaded");
    ASSERT_TRUE(plugin) << "the plug-in stays registered";
    EXPECT_EQ(plugin->library(), nullptr);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(warnings_[0].starts_with("Unable to open library: ")) << warnings_[0];
    EXPECT_FALSE(isLoaded(downloaded_));
}

TEST_F(PluginLibraryTest, OnlyRegularFilesInsideTheInstallFolderOutsideTheAppHome) {
    // The install folder here is lib/; a library beside it is outside.
    fs::path folder = install_ / "lib";
    fs::copy_file(ZQ_TEST_PLUGIN_MODULE, install_ / "beside.so");
    fs::create_symlink(downloaded_, folder / "link-to-documents.so");
    fs::create_symlink("../beside.so", folder / "link-beside.so");
    fs::create_symlink("libanswer.so", folder / "link-inside.so");
    zqtest::writeFile(folder / "notalibrary.so", "text");

    struct Case {
        const char* name;
        fs::path folder;
        std::string library;
        int64_t code; // 0: loads
    };
    const Case kCases[] = {
        {"inside", folder, "libanswer.so", 0},
        {"symlink staying inside", folder, "link-inside.so", 0},
        {"absolute path into Documents", folder, downloaded_.string(), base::Error::kInvalidArgument},
        {"climbing out with ..", folder, "../beside.so", base::Error::kInvalidArgument},
        {"\"..\" that would stay inside", folder, "../lib/libanswer.so", base::Error::kInvalidArgument},
        {"symlink leaving the folder", folder, "link-beside.so", base::Error::kInvalidArgument},
        {"symlink into Documents", folder, "link-to-documents.so", base::Error::kInvalidArgument},
        {"install folder in the app home", home_.home().documents(), "libdownloaded.so", base::Error::kInvalidArgument},
        {"folder containing the app home", "/", downloaded_.relative_path().string(), base::Error::kInvalidArgument},
        {"no install folder", fs::path(), "libanswer.so", base::Error::kInvalidArgument},
        {"empty name", folder, "", base::Error::kInvalidArgument},
        {"a folder", install_, "lib", base::Error::kInvalidArgument},
        {"missing", folder, "libmissing.so", base::Error::kNotFound},
        {"not a library", folder, "notalibrary.so", base::Error::kIo},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto opened = MXPPluginLibrary::open(c.folder, c.library);
        if (c.code == 0) {
            EXPECT_TRUE(opened && opened.value()->symbol("zqTestPluginAnswer"));
        } else {
            EXPECT_TRUE(!opened && opened.error().is(base::Error::kDomain, c.code));
        }
    }
    EXPECT_FALSE(isLoaded(downloaded_));
    EXPECT_FALSE(isLoaded(install_ / "beside.so"));
}

} // namespace
