#pragma once

#include <cstdint>

// Process-wide snapshots of the list display statuses of NoticeConfig, one
// pair per kind of list. A screen takes them when it is made and when it
// refreshes its data, so one list is laid out with one value even if the
// setting or the network changes while it shows. Abstracts: 2 shown, other
// values hidden; avatars ("title"): 1 hidden, other values shown. All 0 at
// start; never stored. Main thread.
class ZQCConfigBridge {
public:
    static void setFrsAbstractOnStat(int32_t value) { slots().frsAbstract = value; }
    static int32_t getFrsAbstractOnStat() { return slots().frsAbstract; }
    static void setFrsTitleOnStat(int32_t value) { slots().frsTitle = value; }
    static int32_t getFrsTitleOnStat() { return slots().frsTitle; }
    static void setPbAbstractOnStat(int32_t value) { slots().pbAbstract = value; }
    static int32_t getPBAbstractOnStat() { return slots().pbAbstract; }
    static void setPbTitleOnStat(int32_t value) { slots().pbTitle = value; }
    static int32_t getPBTitleOnStat() { return slots().pbTitle; }
    static void setFriendAbstractOnStat(int32_t value) { slots().friendAbstract = value; }
    static int32_t getFriendAbstractOnStat() { return slots().friendAbstract; }
    static void setFriendTitleOnStat(int32_t value) { slots().friendTitle = value; }
    static int32_t getFriendTitleOnStat() { return slots().friendTitle; }

    // Back to the values of a fresh process.
    static void resetForTesting() { slots() = Slots{}; }

private:
    struct Slots {
        int32_t frsAbstract = 0;
        int32_t frsTitle = 0;
        int32_t pbAbstract = 0;
        int32_t pbTitle = 0;
        int32_t friendAbstract = 0;
        int32_t friendTitle = 0;
    };
    static Slots& slots() {
        static Slots values;
        return values;
    }
};
