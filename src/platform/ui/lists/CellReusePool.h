#pragma once

#include "platform/ui/view/Geometry.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The cells a list has put aside for reuse, by reuse identifier, and the
// factories registered to make new ones. `Cell` has reuseIdentifier() and
// prepareForReuse().
template <class Cell> class CellReusePool {
public:
    using Factory = std::function<std::shared_ptr<Cell>(const std::string& identifier)>;

    // A null factory removes the one registered for `identifier`.
    void registerFactory(Factory factory, const std::string& identifier) {
        if (factory)
            factories_[identifier] = std::move(factory);
        else
            factories_.erase(identifier);
    }

    // The cell last put aside under `identifier`, prepared for reuse, else a
    // new one from the factory registered for it, else none.
    std::shared_ptr<Cell> dequeue(const std::string& identifier) {
        auto queue = queues_.find(identifier);
        if (queue != queues_.end() && !queue->second.empty()) {
            auto cell = std::move(queue->second.back());
            queue->second.pop_back();
            cell->prepareForReuse();
            return cell;
        }
        auto factory = factories_.find(identifier);
        return factory != factories_.end() ? factory->second(identifier) : nullptr;
    }

    // Keeps `cell` for reuse; a cell without an identifier cannot be asked
    // for again and is let go.
    void enqueue(const std::shared_ptr<Cell>& cell) {
        if (!cell->reuseIdentifier().empty())
            queues_[cell->reuseIdentifier()].push_back(cell);
    }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> queues_;
};

// Readings of a list's visible cells, kept by index path.
template <class Cell> using VisibleCells = std::map<IndexPath, std::shared_ptr<Cell>>;

template <class Cell> std::shared_ptr<Cell> visibleCellAt(const VisibleCells<Cell>& cells, const IndexPath& path) {
    auto found = cells.find(path);
    return found != cells.end() ? found->second : nullptr;
}

template <class Cell> std::vector<std::shared_ptr<Cell>> visibleCellList(const VisibleCells<Cell>& cells) {
    std::vector<std::shared_ptr<Cell>> list;
    list.reserve(cells.size());
    for (const auto& entry : cells)
        list.push_back(entry.second);
    return list;
}

template <class Cell> std::vector<IndexPath> visibleIndexPaths(const VisibleCells<Cell>& cells) {
    std::vector<IndexPath> paths;
    paths.reserve(cells.size());
    for (const auto& entry : cells)
        paths.push_back(entry.first);
    return paths;
}

} // namespace ui
