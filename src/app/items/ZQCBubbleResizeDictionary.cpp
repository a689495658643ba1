/*
 * Builds a lookup table from five-value bubble formats to seven-value ones, joining each short
 * format with its two missing values. The constructor does all the work, and readers then share
 * the result through dictionary().
 */
#include "app/items/ZQCBubbleResizeDictionary.h"

#include <string>
#include <utility>

ZQCBubbleResizeDictionary::ZQCBubbleResizeDictionary() {
    // The two values each short format lacks.
    static constexpr std::pair<const char*, const char*> kFormats[] = {
        {"80_100_52_50_190", "100_306"}, {"140_60_50_100_196", "100_322"}, {"80_46_46_46_190", "100_350"},
        {"60_100_50_50_190", "100_272"}, {"80_100_60_50_190", "100_316"},  {"90_100_50_50_190", "100_290"},
        {"31_65_45_40_204", "100_290"},  {"39_51_44_35_204", "100_290"},   {"30_84_25_90_152", "100_290"},
        {"80_100_46_40_190", "100_350"}, {"45_70_40_40_190", "100_120"},   {"30_86_30_80_144", "100_290"},
        {"94_80_60_60_196", "100_292"},  {"100_80_30_30_216", "100_290"},  {"80_104_30_30_200", "100_290"},
        {"30_58_58_128_134", "100_290"},
    };
    auto table = base::Dictionary::create();
    // The short form is both key and front of the value: "31_65_45_40_204" with "100_290" gives
    // "31_65_45_40_204_100_290".
    for (const auto& [shortForm, tail] : kFormats)
        table->set(shortForm, std::string(shortForm) + "_" + tail);
    // Readers share this table, so an immutable copy is kept and the mutable one is dropped.
    dictionary_ = table->copy(false);
}
