/*
 * Checks which names the peer server serves from its fixture folder and which it refuses. SetUp
 * lays out real files, a file beside the folder and links leading out to it; the tests then start
 * the server themselves, because one of them needs a folder that does not exist.
 */
#include "peer/Server.h"

#include "support/TempAppHome.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class PeerFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path folder = home_.root() / "fixtures";
        zqtest::writeFile(folder / "top.txt", "top");
        zqtest::writeFile(folder / "forums" / "list.json", R"({"list":[]})");
        // Lies next to the fixture folder, not in it, so reading it by any name would mean leaving
        // the folder.
        zqtest::writeFile(home_.root() / "secret.txt", "secret");
        fs::create_symlink(home_.root() / "secret.txt", folder / "link.txt");
        // Points at the folder's parent, which makes "outside/secret.txt" an existing file reached
        // through a linked directory.
        fs::create_directory_symlink(home_.root(), folder / "outside");
        options_.fixtureFolder = folder.string();
    }

    zqtest::TempAppHome home_;
    peer::Options options_;
    peer::Server server_;
};

TEST_F(PeerFixtures, ServesFilesInsideTheFolderOnly) {
    ASSERT_TRUE(server_.start(options_).ok());
    struct Case {
        const char* name;
        const char* contents; // nullptr: refused
        int64_t code;
    };
    // The form of the name is judged as well as its target: "forums/../top.txt" would end at an
    // existing file inside the folder and is still an invalid argument. Well-formed names that
    // lead out through a link get the same code as a missing file.
    const Case kCases[] = {
        {"top.txt", "top", 0},
        {"forums/list.json", R"({"list":[]})", 0},
        {"missing.txt", nullptr, base::Error::kNotFound},
        {"../secret.txt", nullptr, base::Error::kInvalidArgument},
        {"forums/../top.txt", nullptr, base::Error::kInvalidArgument},
        {"./top.txt", nullptr, base::Error::kInvalidArgument},
        {"forums//list.json", nullptr, base::Error::kInvalidArgument},
        {"forums\\list.json", nullptr, base::Error::kInvalidArgument},
        {"/etc/passwd", nullptr, base::Error::kInvalidArgument},
        {"", nullptr, base::Error::kInvalidArgument},
        // Links that lead out of the folder are never read.
        {"link.txt", nullptr, base::Error::kNotFound},
        {"outside/secret.txt", nullptr, base::Error::kNotFound},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto file = server_.fixture(c.name);
        if (c.contents) {
            ASSERT_TRUE(file.ok()) << file.error();
            EXPECT_EQ(file.value(), c.contents);
        } else {
            ASSERT_FALSE(file.ok());
            EXPECT_EQ(file.error().code(), c.code);
        }
    }
}

TEST_F(PeerFixtures, StartFailsWithoutTheFolder) {
    options_.fixtureFolder = (home_.root() / "absent").string();
    auto started = server_.start(options_);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().code(), base::Error::kNotFound);
    // A failed start must not leave the server running.
    EXPECT_FALSE(server_.isRunning());
}

} // namespace
