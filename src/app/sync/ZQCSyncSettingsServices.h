#pragma once

class SyncData;

// What the synchronised record configures in the services that stand above
// the settings holder: the performance sampling and the portrait CDN switch.
// The holder announces a record it loads; the sync applies each reply.
namespace ZQCSyncSettingsServices {

void applyPerformanceSampling(const SyncData& data);
void applyTelemetry(const SyncData& data);

// Hands every record the holder loads to applyTelemetry, and gives the notice
// settings the network status. Start-up calls it once, before the holder is
// first made; calling it again is harmless.
void registerObservers();

} // namespace ZQCSyncSettingsServices
