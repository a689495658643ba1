#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The voice clip files: "ZQCRecordVoice" in the Caches folder, one folder per
// caller's namespace, a clip N as N.caf (the recording) and N.amr. Names and
// namespaces come from callers and chats: each must be one plain path
// component, and every path is checked to stay under the root before it is
// made, read or deleted; anything else gives nothing. Any thread.
namespace ZQCVoiceFiles {

std::filesystem::path voiceCacheRootDirectory();
std::optional<std::filesystem::path> voiceCacheDirectoryOfNameSpace(const std::optional<std::string>& nameSpace);
std::optional<std::filesystem::path> voiceFileUrlByName(const std::optional<std::string>& name,
                                                        const std::optional<std::string>& nameSpace);
std::optional<std::filesystem::path> amrFileUrlByName(const std::optional<std::string>& name,
                                                      const std::optional<std::string>& nameSpace);

bool createRecordCacheRootDirectory();
bool createVoiceCacheDirectoryByNameSpace(const std::optional<std::string>& nameSpace);
bool checkIfAudioFileExists(const std::optional<std::string>& name, const std::optional<std::string>& nameSpace);
bool checkIfAMRFileExists(const std::optional<std::string>& name, const std::optional<std::string>& nameSpace);

void removeVoiceFileByName(const std::optional<std::string>& name, const std::optional<std::string>& nameSpace);
void removeAmrFileByName(const std::optional<std::string>& name, const std::optional<std::string>& nameSpace);
void removeRecordFilesByName(const std::optional<std::string>& name, const std::optional<std::string>& nameSpace);
// Deletes a namespace's folder; never the root or anything outside it.
void removeRecordFileByNameSpace(const std::optional<std::string>& nameSpace);
// Deletes an existing file; nothing for none, a missing file or an error.
void removeFileAtUrl(const std::optional<std::filesystem::path>& file);

// Re-encodes the whole recording into the AMR file, synchronously.
bool recreateAmrfile(const std::optional<std::filesystem::path>& amr, const std::optional<std::filesystem::path>& caf);

} // namespace ZQCVoiceFiles
