/*
 * Stands in for the video kit: start and login report success before they return, camera openings
 * are counted and reported events are kept in order. No camera result comes by itself; a test
 * takes the stored delegate and calls it.
 */
#pragma once

#include "app/media/ZQCXiaoYingKit.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zqtest {

// The video kit: its camera opens on demand, the test gives its result, and
// the events reported to it are kept.
class RecordingVideoKit final : public ZQCXiaoYingKit {
public:
    void start(const std::string&, std::function<void(bool)> done) override { done(true); }
    void loginXiaoYingUser(int32_t, const std::string&, const std::string&, const std::string&,
                           const std::optional<std::string>&, int32_t, std::function<void(int32_t)> done) override {
        done(0);
    }
    void setShareDelegate(std::weak_ptr<XiaoYingShareDelegate> delegate) override { listener = std::move(delegate); }
    void loadCamera(const std::shared_ptr<ui::ViewController>&, int32_t) override { ++cameras; }
    // The delegate is not called, so a test that asks for a source address gets no answer.
    void requestVideoSourceURLFromPageURL(const std::string&, std::weak_ptr<XiaoYingSourceURLDelegate>) override {}
    void reportEvent(const std::string& event, const std::map<std::string, std::string>& data) override {
        events.emplace_back(event, data);
    }

    // Weak, so the kit does not keep the delegate alive: lock it and check for null before giving
    // a result.
    std::weak_ptr<XiaoYingShareDelegate> listener;
    int cameras = 0;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

} // namespace zqtest
