/*
 * Fixes the process-wide settings tests depend on: time zone, locale and the folders and variables
 * that lead to the user's session. The environment sets them once for the whole run, while the
 * scoped helpers change them for a while and restore what they found.
 */
#include "support/TestEnvironment.h"

#include "platform/base/Calendar.h"

#include <cstdlib>
#include <ctime>

namespace zqtest {

void TestEnvironment::SetUp() {
    // The C library and ICU are both told, so localtime() and our formatters
    // agree.
    setenv("TZ", kTimeZone, 1);
    // The C library takes up the new TZ value here; localtime_r, for one, need not look at it by
    // itself.
    tzset();
    auto zone = base::TimeZone::named(kTimeZone);
    ASSERT_TRUE(zone) << "time zone data lacks " << kTimeZone;
    base::TimeZone::setDefaultZone(*zone);
    base::Locale::setCurrent(base::Locale(kLocale));

    dataHome_.emplace("zequa-data");
    setenv("XDG_DATA_HOME", dataHome_->path().c_str(), 1);
    unsetenv("DISPLAY");
    configHome_.emplace("zequa-config");
    setenv("XDG_CONFIG_HOME", configHome_->path().c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void TestEnvironment::TearDown() {
    configHome_.reset();
    dataHome_.reset();
}

// The previous values are read in the initialisers, before the body replaces them.
ScopedDefaults::ScopedDefaults(const base::TimeZone& zone, const base::Locale& locale)
    : previousZone_(base::TimeZone::defaultZone()), previousLocale_(base::Locale::current()) {
    base::TimeZone::setDefaultZone(zone);
    base::Locale::setCurrent(locale);
}

ScopedDefaults::~ScopedDefaults() {
    base::TimeZone::setDefaultZone(previousZone_);
    base::Locale::setCurrent(previousLocale_);
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer getenv returned. The name
    // is kept as a pointer only, so it must outlive this object.
    if (const char* old = std::getenv(name))
        old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment() {
    old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_);
}

// Seconds are added afterwards because they may have a fraction. The date must exist in the
// calendar, as the result is dereferenced unchecked.
base::Date localDate(int year, int month, int day, int hour, int minute, double second) {
    auto date = base::Calendar::current()->date(year, month, day, hour, minute, 0);
    return date->addingSeconds(second);
}

} // namespace zqtest
