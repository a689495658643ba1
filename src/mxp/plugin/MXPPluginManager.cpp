#include "mxp/plugin/MXPPluginManager.h"

#include "mxp/core/MXPLog.h"
#include "mxp/plugin/MXPExtensionPoint.h"
#include "mxp/plugin/MXPPlugin.h"
#include "mxp/plugin/MXPPluginExtension.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"

#include <mutex>
#include <utility>

namespace {

// Declaration files are small; anything larger is not one of ours.
constexpr uint64_t kMaxDeclarationSize = 1 << 20;

struct Shared {
    // Re-entrant: code run while loading may ask for the manager.
    std::recursive_mutex mutex;
    std::filesystem::path installFolder;
    std::shared_ptr<MXPPluginManager> manager;
};

Shared& shared() {
    static auto* state = new Shared;
    return *state;
}

// The array a declaration file holds, or null.
std::shared_ptr<base::Array> readDeclarations(const std::filesystem::path& folder, const char* file) {
    if (folder.empty())
        return nullptr;
    auto bytes = base::FileManager::readFile(folder / file, kMaxDeclarationSize);
    if (!bytes)
        return nullptr;
    const auto& data = bytes.value();
    const base::Value list =
        base::Json::parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    return list.array();
}

// The entry as a declaration with a name, or null (with a warning).
std::shared_ptr<base::Dictionary> namedDeclaration(const base::Value& entry, const char* what) {
    auto declaration = entry.dictionary();
    const base::Value* name = declaration ? declaration->find("name") : nullptr;
    if (!name || !name->isString() || name->string()->empty()) {
        MXP_WARNING(-1, "%s declaration without a name skipped", what);
        return nullptr;
    }
    return declaration;
}

template <class Map> auto valuesOf(const Map& map) {
    std::vector<typename Map::mapped_type> values;
    values.reserve(map.size());
    for (const auto& [name, value] : map)
        values.push_back(value);
    return values;
}

template <class Map> typename Map::mapped_type findNamed(const Map& map, std::string_view name) {
    auto found = map.find(std::string(name));
    return found == map.end() ? nullptr : found->second;
}

} // namespace

void MXPPluginManager::setInstallFolder(std::filesystem::path folder) {
    std::lock_guard lock(shared().mutex);
    shared().installFolder = std::move(folder);
}

std::shared_ptr<MXPPluginManager> MXPPluginManager::shareInstance() {
    auto& state = shared();
    std::lock_guard lock(state.mutex);
    if (!state.manager) {
        state.manager = std::shared_ptr<MXPPluginManager>(new MXPPluginManager(state.installFolder));
        state.manager->loadAll();
    }
    return state.manager;
}

void MXPPluginManager::resetForTesting() {
    auto& state = shared();
    std::lock_guard lock(state.mutex);
    state.manager = nullptr;
    state.installFolder.clear();
}

void MXPPluginManager::loadAll() {
    loadExtensionPoints();
    loadPlugins();
    validatePlugins();
}

void MXPPluginManager::loadExtensionPoints() {
    auto declarations = readDeclarations(installFolder_, "ExtensionPoints.json");
    if (!declarations) {
        MXP_WARNING(-1, "load ExtensionsPoints plist failed");
        return;
    }
    for (const auto& entry : *declarations) {
        if (auto declaration = namedDeclaration(entry, "extension point")) {
            auto point = std::make_shared<MXPExtensionPoint>(declaration);
            allExtentionPoints_[point->name()] = std::move(point);
        }
    }
}

void MXPPluginManager::loadPlugins() {
    auto declarations = readDeclarations(installFolder_, "Plugins.json");
    if (!declarations) {
        MXP_WARNING(-1, "load Plugins plist failed");
        return;
    }
    for (const auto& entry : *declarations) {
        auto declaration = namedDeclaration(entry, "plug-in");
        if (!declaration)
            continue;
        auto plugin = MXPPlugin::create(declaration, *this);
        auto& slot = allPlugins_[plugin->name()];
        // A plug-in declared again replaces the earlier one, whose extensions
        // leave their points with it.
        if (slot) {
            for (const auto& extension : slot->getExtensions()) {
                if (auto point = extension->extensionPoint())
                    point->removeExtension(extension);
            }
        }
        slot = std::move(plugin);
    }
}

void MXPPluginManager::validatePlugins() const {
    for (const auto& [name, plugin] : allPlugins_) {
        for (const auto& required : plugin->getRequirePluginsName()) {
            if (!allPlugins_.contains(required))
                MXP_WARNING(-1, "plugin %@ requires plugin %@ is not exist", name, required);
        }
    }
}

std::shared_ptr<MXPPlugin> MXPPluginManager::getPlugin(std::string_view name) const {
    return findNamed(allPlugins_, name);
}

std::shared_ptr<MXPExtensionPoint> MXPPluginManager::getExtensionPoint(std::string_view name) const {
    return findNamed(allExtentionPoints_, name);
}

std::vector<std::shared_ptr<MXPPlugin>> MXPPluginManager::getAllPlugins() const {
    return valuesOf(allPlugins_);
}

std::vector<std::shared_ptr<MXPExtensionPoint>> MXPPluginManager::getAllExtensions() const {
    return valuesOf(allExtentionPoints_);
}
