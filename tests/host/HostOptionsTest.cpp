/*
 * Checks how the command line of a host run becomes a HostOptions value or an error. The tests go
 * through parse(), which puts the program's name in front, so the cases list only what follows it.
 * They cover values that are read, fields left unset, and refusals, which carry kInvalidArgument
 * and, where an option stands in a value's place, name the option left without one.
 */
#include "platform/host/HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using host::DisplayMode;
using host::HostOptions;
using host::SimulatedNetwork;

namespace {

// Takes the list by value, so the name can be inserted while the const case tables stay as they
// are.
base::Result<HostOptions> parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "zequa");
    return HostOptions::parse(arguments);
}

TEST(HostOptions, ReadsEveryOption) {
    auto options = parse({"--home", "/tmp/h", "--settings", "s.json", "--window", "--snapshots", "shots", "--open-url",
                          "zequa://thread?id=1", "--push", R"({"aps":{}})", "--network", "mobile"});
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options.value().home, "/tmp/h");
    EXPECT_EQ(options.value().settings, "s.json");
    EXPECT_EQ(options.value().display, DisplayMode::Window);
    EXPECT_EQ(options.value().snapshots, "shots");
    EXPECT_EQ(options.value().openUrl, "zequa://thread?id=1");
    EXPECT_EQ(options.value().push, R"({"aps":{}})");
    EXPECT_EQ(options.value().network, SimulatedNetwork::Mobile);
}

TEST(HostOptions, DefaultsAndLastDisplayWins) {
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        DisplayMode display;
        std::optional<SimulatedNetwork> network;
    };
    // Both display options set one field, so the later one stands. An absent --network stays
    // nullopt, which differs from None, a network asked to be down.
    const Case kCases[] = {
        // A window when there is a display.
        {"nothing", {}, DisplayMode::Automatic, std::nullopt},
        {"window then headless", {"--window", "--headless"}, DisplayMode::Headless, std::nullopt},
        {"headless then window", {"--headless", "--window"}, DisplayMode::Window, std::nullopt},
        {"no network", {"--network", "none"}, DisplayMode::Automatic, SimulatedNetwork::None},
        {"wifi", {"--network", "wifi"}, DisplayMode::Automatic, SimulatedNetwork::Wifi},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto options = parse(c.arguments);
        ASSERT_TRUE(options);
        EXPECT_EQ(options.value().display, c.display);
        EXPECT_EQ(options.value().network, c.network);
        EXPECT_TRUE(options.value().home.empty());
        EXPECT_FALSE(options.value().openUrl);
    }
}

TEST(HostOptions, RefusesMissingValuesAndUnknownOptions) {
    // An empty value counts as a missing one, as in --settings followed by an empty string. In the
    // last case --home takes "a", and "b" is refused because it belongs to no option.
    const std::vector<std::vector<const char*>> kCases = {
        {"--home"},    {"--settings", ""},  {"--snapshots"},  {"--open-url"},       {"--push"},
        {"--network"}, {"--network", "3g"}, {"--frobnicate"}, {"--home", "a", "b"},
    };
    for (const auto& arguments : kCases) {
        SCOPED_TRACE(arguments.back());
        auto options = parse(arguments);
        ASSERT_FALSE(options);
        EXPECT_EQ(options.error().code(), base::Error::kInvalidArgument);
    }
}

TEST(HostOptions, NeverTakesTheNextOptionAsAValue) {
    struct Case {
        std::vector<const char*> arguments;
        const char* option; // the one the error names
    };
    // What is refused as a value may be a known option or another word with a leading dash, such
    // as -x. In the last case --headless is read first without trouble, so the error has to name
    // --home and not simply the first argument.
    const Case kCases[] = {
        {{"--home", "--headless"}, "--home"},        {{"--settings", "--window"}, "--settings"},
        {{"--snapshots", "-h"}, "--snapshots"},      {{"--open-url", "--push", "{}"}, "--open-url"},
        {{"--push", "--network", "wifi"}, "--push"}, {{"--network", "--home", "/tmp/h"}, "--network"},
        {{"--headless", "--home", "-x"}, "--home"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.arguments[0]) + " " + c.arguments[1]);
        auto options = parse(c.arguments);
        ASSERT_FALSE(options);
        EXPECT_EQ(options.error().code(), base::Error::kInvalidArgument);
        // rfind with position 0 can match only at the very start, so the message has to open with
        // the option's name.
        EXPECT_EQ(options.error().localizedDescription().rfind(std::string(c.option) + " needs a value", 0), 0u)
            << options.error();
    }
    // A path that starts with a dash is written so that it does not.
    auto options = parse({"--home", "./-x", "--headless"});
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options.value().home, "./-x");
}

} // namespace
