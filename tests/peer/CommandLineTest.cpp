/*
 * Checks how the peer's command line is parsed: accepted options land in their fields, and bad
 * input gives an error instead of a partly filled result. Both tests go through one helper that
 * supplies the program name.
 */
#include "peer/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

base::Result<peer::CommandLine> parsePeerLine(std::vector<const char*> arguments) {
    // The parser expects the program name first, as in argv, so the tests list only what follows
    // it.
    arguments.insert(arguments.begin(), "zequa-peer");
    return peer::CommandLine::parse(arguments);
}

TEST(PeerCommandLine, ReadsEveryOptionAndHelp) {
    auto line = parsePeerLine({"--port", "8080", "--fixtures", "/tmp/f", "--settings", "s.json"});
    ASSERT_TRUE(line) << line.error();
    EXPECT_EQ(line.value().port, 8080);
    EXPECT_EQ(line.value().fixtureFolder, "/tmp/f");
    EXPECT_EQ(line.value().settingsFile, "s.json");
    EXPECT_FALSE(line.value().showHelp);

    auto defaults = parsePeerLine({});
    ASSERT_TRUE(defaults);
    // Without options the port is 0 and the fixture folder is unset, which callers can tell from a
    // given value.
    EXPECT_EQ(defaults.value().port, 0);
    EXPECT_FALSE(defaults.value().fixtureFolder);

    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        auto asked = parsePeerLine({help});
        ASSERT_TRUE(asked) << asked.error();
        EXPECT_TRUE(asked.value().showHelp);
    }
    EXPECT_NE(std::string(peer::CommandLine::usage()).find("usage: zequa-peer"), std::string::npos);
}

TEST(PeerCommandLine, RefusesUnknownOptionsAndBadValues) {
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
    };
    // 70000 lies above 65535, the highest port, and "80x" starts with a valid number but must be
    // read to its end. An option without its value fails just like an unknown one.
    const Case kCases[] = {
        {"unknown", {"--verbose"}},
        {"no port", {"--port"}},
        {"port not a number", {"--port", "http"}},
        {"port too large", {"--port", "70000"}},
        {"port with a tail", {"--port", "80x"}},
        {"empty fixtures", {"--fixtures", ""}},
        {"no settings", {"--settings"}},
        {"a stray value", {"8080"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto line = parsePeerLine(c.arguments);
        ASSERT_FALSE(line);
        EXPECT_EQ(line.error().code(), base::Error::kInvalidArgument);
    }
}

} // namespace
