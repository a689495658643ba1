/*
 * Maps clip names and namespaces to paths in the voice cache, and creates, checks, deletes and
 * re-encodes the files there. Name-based calls go through clipFile, which builds on the
 * namespace's folder, so a rejected name or namespace yields an empty optional that the checks
 * report as false and the removals ignore. Nothing is cached between calls; each one works the
 * path out again.
 */
#include "app/media/ZQCVoiceFiles.h"

#include "app/media/ZQCAMRNBUtility.h"
#include "app/media/ZQCPathComponents.h"

#include "platform/base/AppHome.h"
#include "platform/base/StringUtils.h"

#include <system_error>

namespace ZQCVoiceFiles {

namespace {

using ZQCPathComponents::isPlainComponent;
using ZQCPathComponents::staysUnder;

// Checks the name before joining it and the finished path after, since the extension is added in
// between.
std::optional<std::filesystem::path> clipFile(const std::optional<std::string>& name,
                                              const std::optional<std::string>& nameSpace, std::string_view extension) {
    if (!name || !isPlainComponent(*name))
        return std::nullopt;
    auto folder = voiceCacheDirectoryOfNameSpace(nameSpace);
    if (!folder)
        return std::nullopt;
    std::string file = *name;
    // A name that already ends in the extension is kept: "a" and "a.caf" both give a.caf, but
    // "a.amr" asked for as a recording gives a.amr.caf.
    if (!file.ends_with(extension))
        file += extension;
    auto path = *folder / file;
    if (!staysUnder(path, voiceCacheRootDirectory()))
        return std::nullopt;
    return path;
}

} // namespace

std::filesystem::path voiceCacheRootDirectory() {
    return base::AppHome::current()->caches() / "ZQCRecordVoice";
}

std::optional<std::filesystem::path> voiceCacheDirectoryOfNameSpace(const std::optional<std::string>& nameSpace) {
    if (!nameSpace || !isPlainComponent(*nameSpace))
        return std::nullopt;
    auto folder = voiceCacheRootDirectory() / *nameSpace;
    if (!staysUnder(folder, voiceCacheRootDirectory()))
        return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> voiceFileUrlByName(const std::optional<std::string>& name,
                                                        const std::optional<std::string>& nameSpace) {
    return clipFile(name, nameSpace, ".caf");
}

std::optional<std::filesystem::path> amrFileUrlByName(const std::optional<std::string>& name,
                                                      const std::optional<std::string>& nameSpace) {
    return clipFile(name, nameSpace, ".amr");
}

bool createRecordCacheRootDirectory() {
    std::error_code error;
    std::filesystem::create_directories(voiceCacheRootDirectory(), error);
    // The error is tested, not the return value, because create_directories returns false for a
    // folder that already exists.
    return !error;
}

bool createVoiceCacheDirectoryByNameSpace(const std::optional<std::string>& nameSpace) {
    // No namespace means the root itself, while a namespace that is present but rejected fails.
    if (!nameSpace)
        return createRecordCacheRootDirectory();
    auto folder = voiceCacheDirectoryOfNameSpace(nameSpace);
    if (!folder)
        return false;
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    return !error;
}

bool checkIfAudioFileExists(const std::optional<std::string>& name, const std::optional<std::string>& nameSpace) {
    auto file = voiceFileUrlByName(name, nameSpace);
    return file && std::filesystem::exists(*file);
}

bool checkIfAMRFileExists(const std::optional<std::string>& name, const std::optional<std::string>& nameSpace) {
    auto file = amrFileUrlByName(name, nameSpace);
    return file && std::filesystem::exists(*file);
}

void removeVoiceFileByName(const std::optional<std::string>& name, const std::optional<std::string>& nameSpace) {
    removeFileAtUrl(voiceFileUrlByName(name, nameSpace));
}

void removeAmrFileByName(const std::optional<std::string>& name, const std::optional<std::string>& nameSpace) {
    removeFileAtUrl(amrFileUrlByName(name, nameSpace));
}

// Either file may be missing; each removal ignores that, so the other still goes.
void removeRecordFilesByName(const std::optional<std::string>& name, const std::optional<std::string>& nameSpace) {
    removeVoiceFileByName(name, nameSpace);
    removeAmrFileByName(name, nameSpace);
}

void removeRecordFileByNameSpace(const std::optional<std::string>& nameSpace) {
    auto folder = voiceCacheDirectoryOfNameSpace(nameSpace);
    // A namespace folder that is a symbolic link is left in place.
    if (!folder || std::filesystem::is_symlink(*folder))
        return;
    std::error_code error;
    std::filesystem::remove_all(*folder, error);
}

void removeFileAtUrl(const std::optional<std::filesystem::path>& file) {
    if (!file)
        return;
    std::error_code error;
    std::filesystem::remove(*file, error);
}

// Takes the AMR path first, but the encoder wants the source first, so the two swap places in the
// call. A missing or blank path fails before any encoding.
bool recreateAmrfile(const std::optional<std::filesystem::path>& amr, const std::optional<std::filesystem::path>& caf) {
    if (!amr || !caf || base::trim(amr->string()).empty() || base::trim(caf->string()).empty())
        return false;
    return ZQCAMRNBUtility().encodeAudio2AmrFile(*caf, *amr);
}

} // namespace ZQCVoiceFiles
