#pragma once

#include <optional>
#include <string>

class ZQCAudioRecordView;

// Each forum's voice clip of the thread composer, kept with its draft: the
// clip's file name under the recorder's folder of the composer, its length
// and, once uploaded, the service's id for it. A kept name is resolved under
// that folder again on reading, so the cache can never point the send at
// another file. Names are made only from forum ids of digits.
namespace ZQCSendThreadVoiceCache {

inline constexpr const char* kFolder = "ZQCSendThreadViewController";
// The clip of a screen that keeps no draft (the append page).
inline constexpr const char* kUndraftedClip = "ZQCPBContentAppendViewController";

// "ZQCSendThreadViewControllerID=" + the forum id; nothing unless the id is
// digits only.
std::optional<std::string> clipName(const std::optional<std::string>& fid);

// Keeps the recorder's clip for the forum, on disk once it returns; false
// without a clip or when it could not be written.
bool save(ZQCAudioRecordView& view, const std::optional<std::string>& fid);
// Puts the forum's kept clip back into the recorder; false when none is kept.
bool load(ZQCAudioRecordView& view, const std::optional<std::string>& fid);
// Forgets the forum's clip and deletes its file.
void remove(ZQCAudioRecordView& view, const std::optional<std::string>& fid);

} // namespace ZQCSendThreadVoiceCache
