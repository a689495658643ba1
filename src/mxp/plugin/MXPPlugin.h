#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class MXPPluginExtension;
class MXPPluginLibrary;
class MXPPluginManager;

// One declared plug-in: its version, the plug-ins it needs, its optional
// native library and its extensions.
class MXPPlugin : public base::SharedRoot {
public:
    // From a declaration ("name", "version", "requires", "dylibname",
    // "extensions"): each extension is linked to the manager's extension point
    // of its "extensionpointname" (kept without one when the point does not
    // exist), then the native library, when named, is loaded from the
    // manager's install folder.
    static std::shared_ptr<MXPPlugin> create(const std::shared_ptr<base::Dictionary>& param,
                                             const MXPPluginManager& manager);

    const std::string& name() const { return name_; }
    const std::string& version() const { return version_; }
    const std::string& dylibName() const { return dylibName_; }
    // The extensions in declaration order.
    std::vector<std::shared_ptr<MXPPluginExtension>> getExtensions() const { return extensions_; }
    const std::vector<std::string>& getRequirePluginsName() const { return requirePluginNames_; }
    // The loaded native library, or null.
    const std::shared_ptr<MXPPluginLibrary>& library() const { return library_; }

    // Loads dylibName from `installFolder`; a library that cannot be or may
    // not be loaded is reported as a warning and the plug-in stays.
    void loadFromDylib(const std::filesystem::path& installFolder);

private:
    explicit MXPPlugin(const std::shared_ptr<base::Dictionary>& param);

    std::string name_;
    std::string version_;
    std::vector<std::string> requirePluginNames_;
    std::vector<std::shared_ptr<MXPPluginExtension>> extensions_;
    std::string dylibName_;
    std::shared_ptr<MXPPluginLibrary> library_;
};
