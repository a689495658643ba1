#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

// Keeps one observer of a scroll view registered. Dropping the token (or
// calling reset()) removes the observer; a token may outlive its scroll view.
class [[nodiscard]] ScrollViewObservation {
public:
    ScrollViewObservation() = default;
    explicit ScrollViewObservation(std::function<void()> remove) : remove_(std::move(remove)) {}
    ~ScrollViewObservation() { reset(); }
    ScrollViewObservation(ScrollViewObservation&& other) noexcept : remove_(std::exchange(other.remove_, {})) {}
    ScrollViewObservation& operator=(ScrollViewObservation&& other) noexcept {
        if (this != &other) {
            reset();
            remove_ = std::exchange(other.remove_, {});
        }
        return *this;
    }
    ScrollViewObservation(const ScrollViewObservation&) = delete;
    ScrollViewObservation& operator=(const ScrollViewObservation&) = delete;

    bool isActive() const { return static_cast<bool>(remove_); }
    void reset() {
        if (auto remove = std::exchange(remove_, {}))
            remove();
    }

private:
    std::function<void()> remove_;
};

// The observers of one value of a scroll view, called in registration order
// with the new value. An observer removed while others run is not called.
template <class T> class ScrollViewObserverList {
public:
    using Observer = std::function<void(const T&)>;

    ScrollViewObservation add(Observer observer) {
        uint64_t id = ++lastId_;
        entries_->push_back({id, std::make_shared<Observer>(std::move(observer))});
        std::weak_ptr<std::vector<Entry>> entries = entries_;
        return ScrollViewObservation([entries, id] {
            if (auto list = entries.lock())
                std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
        });
    }

    void notify(const T& value) const {
        auto snapshot = *entries_;
        for (const auto& entry : snapshot) {
            bool present =
                std::any_of(entries_->begin(), entries_->end(), [&](const Entry& e) { return e.id == entry.id; });
            if (present)
                (*entry.observer)(value);
        }
    }

    bool empty() const { return entries_->empty(); }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Observer> observer;
    };

    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    uint64_t lastId_ = 0;
};

} // namespace ui
