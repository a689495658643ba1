#pragma once

#include <cstdint>

// Counts the switches from one random chat room straight to another: at most
// two in a row, until the user leaves a room without switching.
class ZQCIMChangeRoomManager {
public:
    static constexpr int32_t kMaxChanges = 2;

    static ZQCIMChangeRoomManager& sharedInstance();

    static void addChangeRoomCount() { ++sharedInstance().currentChangeCount_; }
    static void clearCount() { sharedInstance().currentChangeCount_ = 0; }
    static bool canChangeRoom() { return sharedInstance().currentChangeCount_ < kMaxChanges; }

    int32_t currentChangeCount() const { return currentChangeCount_; }

private:
    ZQCIMChangeRoomManager() = default;

    int32_t currentChangeCount_ = 0;
};
