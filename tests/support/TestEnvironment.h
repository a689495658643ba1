#pragma once

#include "platform/base/Date.h"
#include "platform/base/Locale.h"
#include "platform/base/TimeZone.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zqtest {

// Every test process runs in the fixed time zone (Asia/Shanghai) and locale
// (zh_CN), so expected date texts can be written by hand.
class TestEnvironment : public testing::Environment {
public:
    static constexpr const char* kTimeZone = "Asia/Shanghai";
    static constexpr const char* kLocale = "zh_CN";

    void SetUp() override;
    void TearDown() override;

private:
    // Stands in for the user's data folder, so a test that uses the default
    // app home without making its own never writes into the real one.
    // DISPLAY is unset as well: a client run by a test opens a window only
    // on the display server the test starts.
    std::optional<TempFolder> dataHome_;
    // The same for the user's configuration folder, where a keychain made
    // with default options keeps its key; the session bus is unset, so no
    // test reaches the user's secret service.
    std::optional<TempFolder> configHome_;
};

// Changes the process's default time zone and locale for one test and puts
// the previous ones back, even when the test fails half way.
class ScopedDefaults {
public:
    ScopedDefaults(const base::TimeZone& zone, const base::Locale& locale);
    ~ScopedDefaults();
    ScopedDefaults(const ScopedDefaults&) = delete;
    ScopedDefaults& operator=(const ScopedDefaults&) = delete;

private:
    base::TimeZone previousZone_;
    base::Locale previousLocale_;
};

// Sets an environment variable (or removes it, for null) until destroyed.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A wall-clock time in the process's time zone (the fixed test zone unless a
// test changes it).
base::Date localDate(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);

} // namespace zqtest
