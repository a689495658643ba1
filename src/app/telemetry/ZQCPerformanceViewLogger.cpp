/*
 * Turns page records into items of text pairs and hands them to the base logger under the record's
 * sub-type. Each method first makes sure there is a sub-type word, then fills a fresh item whose
 * "action" tells time, cache and fluency records apart. The sampling switch is not asked here.
 */
#include "app/telemetry/ZQCPerformanceViewLogger.h"

#include "app/telemetry/ZQCPerfFluencyLogData.h"
#include "app/telemetry/ZQCPerfViewLogData.h"

#include "platform/base/StringFormat.h"

#include <vector>

namespace {

// Seconds as milliseconds.
std::string perfViewMilliseconds(double seconds) {
    return base::format("%lf", seconds * 1000);
}

// "(60_58_59)"; nothing for no samples.
std::optional<std::string> perfViewSamples(const std::vector<std::string>& samples) {
    // Nothing, rather than "()", lets the caller leave the key out.
    if (samples.empty())
        return std::nullopt;
    std::string text = "(";
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i > 0)
            text += '_';
        text += samples[i];
    }
    return text + ")";
}

} // namespace

// Unlike the cache records, this one is written even when its times are 0: a stage that was never
// filled goes out as "0.000000", and a failed load is logged with "issuccess" 0.
void ZQCPerformanceViewLogger::viewCostTimeLogger(const ZQCPerfViewLogData& record,
                                                  const std::optional<std::string>& type) {
    if (!type)
        return;
    auto item = getLogItem();
    item->set("action", "time");
    item->set("ishttp", record.isHttp ? "1" : "0");
    item->set("qt", perfViewMilliseconds(record.queneTime));
    // The fluency record carries the same key, while the two cache records have no id.
    item->set("logid", base::format("%d", record.logID));
    item->set("issuccess", record.isSuccess ? "1" : "0");
    // Asked for when the record is written, not when the load ran.
    item->set("nettype", getNetType());
    item->set("ct", perfViewMilliseconds(record.viewCreateTime));
    item->set("wt", perfViewMilliseconds(record.whiteTime));
    item->set("connt", perfViewMilliseconds(record.netConTime));
    item->set("rwt", perfViewMilliseconds(record.netRWTime));
    item->set("dect", perfViewMilliseconds(record.dataDeCompressTime));
    item->set("parset", perfViewMilliseconds(record.dataParseTime));
    item->set("rendert", perfViewMilliseconds(record.drawTime));
    // Byte counts, unscaled.
    item->set("ss", base::format("%lf", record.socketSize));
    item->set("hs", base::format("%lf", record.httpSize));
    logItem(item, record.subType, *type);
}

void ZQCPerformanceViewLogger::viewReadCacheLogger(const ZQCPerfViewLogData& record,
                                                   const std::optional<std::string>& type) {
    // The negated comparison refuses a time that is not a number, along with 0 and negative ones.
    if (!type || !(record.readCacheTime > 0))
        return;
    auto item = getLogItem();
    item->set("action", "readCache");
    // A read of 0.004 seconds is written as "4.000000".
    item->set("rct", perfViewMilliseconds(record.readCacheTime));
    logItem(item, record.subType, *type);
}

void ZQCPerformanceViewLogger::viewWriteCacheLogger(const ZQCPerfViewLogData& record,
                                                    const std::optional<std::string>& type) {
    // The same test as for reads, but on the write's own time, so a load can log either cache
    // record without the other.
    if (!type || !(record.writeCacheTime > 0))
        return;
    auto item = getLogItem();
    item->set("action", "writeCache");
    item->set("wct", perfViewMilliseconds(record.writeCacheTime));
    logItem(item, record.subType, *type);
}

// Takes the sub-type word from the record itself, where the other methods get it from their
// caller.
void ZQCPerformanceViewLogger::viewScrollFluencyLog(const ZQCPerfFluencyLogData& record) {
    const auto type = record.getSubTypeString();
    if (!type)
        return;
    auto item = getLogItem();
    item->set("action", "fluency");
    item->set("logid", base::format("%d", record.logID));
    // A sample may come without a frame rate, so the three lists are handled one by one and an
    // empty list leaves out only its own key.
    if (auto fps = perfViewSamples(record.fpsArray))
        item->set("fps", *fps);
    if (auto memory = perfViewSamples(record.memoryArray))
        item->set("memp", *memory);
    if (auto cpu = perfViewSamples(record.cpuArray))
        item->set("cpu", *cpu);
    logItem(item, record.subType, *type);
}
