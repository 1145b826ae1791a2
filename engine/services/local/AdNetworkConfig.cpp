/*
 * Turns JSON text into per-unit ad settings and looks them up by unit id. Load reads the file and
 * hands its text to Parse, which layers the values: the caller's base, then the "default" entry,
 * then each unit's own entry. The merging is finished at parse time, so a lookup picks one
 * complete record and combines nothing. Bad input surfaces as exceptions inside Parse, which turns
 * them into a false result and a message that Load logs.
 */
#include "engine/services/local/AdNetworkConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/TextFile.h"

namespace tw {
namespace {

using nlohmann::json;

// Reads the fields present in `j` over `b`; throws json errors on wrong types.
void ReadBehaviour(const json& j, AdUnitBehaviour& b) {
    if (!j.is_object()) throw std::invalid_argument("an ad unit entry must be an object");
    if (j.contains("fill")) b.fill = j.at("fill").get<bool>();
    if (j.contains("failures")) b.failures = j.at("failures").get<int>();
    if (j.contains("delay")) b.loadDelay = j.at("delay").get<double>();
    if (j.contains("code")) b.error.code = j.at("code").get<int>();
    if (j.contains("error")) b.error.message = j.at("error").get<std::string>();
    if (j.contains("rewardSeconds")) b.rewardSeconds = j.at("rewardSeconds").get<double>();
    if (j.contains("closeAfter")) b.closeAfter = j.at("closeAfter").get<double>();
    if (j.contains("message")) b.message = j.at("message").get<std::string>();
    if (j.contains("reward")) {
        const json& r = j.at("reward");
        if (r.contains("type")) b.reward.type = r.at("type").get<std::string>();
        if (r.contains("amount")) b.reward.amount = r.at("amount").get<double>();
    }
    // Checked after merging, so a negative value inherited from the base is rejected too; zero is
    // allowed.
    if (b.failures < 0 || b.loadDelay < 0 || b.rewardSeconds < 0 || b.closeAfter < 0)
        throw std::invalid_argument("counts and seconds must not be negative");
}

}  // namespace

// The reference points into this config, so it is good only until the entry or the config is
// replaced.
const AdUnitBehaviour& AdNetworkConfig::For(const std::string& unitId) const {
    auto it = units.find(unitId);
    return it == units.end() ? defaults : it->second;
}

bool AdNetworkConfig::Parse(const std::string& text, AdNetworkConfig& out, std::string& error,
                            const AdUnitBehaviour& base) {
    try {
        const json j = json::parse(text);
        if (!j.is_object()) throw std::invalid_argument("the config must be a JSON object");
        AdNetworkConfig c;
        c.defaults = base;
        // Must come before the units, which start as copies of these defaults: with a default
        // delay of 2, a unit giving only "failures": 1 gets both.
        if (j.contains("default")) ReadBehaviour(j.at("default"), c.defaults);
        if (j.contains("units")) {
            const json& units = j.at("units");
            if (!units.is_object()) throw std::invalid_argument("\"units\" must be an object");
            for (auto it = units.begin(); it != units.end(); ++it) {
                AdUnitBehaviour b = c.defaults;
                ReadBehaviour(it.value(), b);
                c.units[it.key()] = b;
            }
        }
        // Reached only once every entry has been read, so one bad unit rejects the whole text.
        out = std::move(c);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

AdNetworkConfig AdNetworkConfig::Load(const std::string& path, const AdUnitBehaviour& base) {
    AdNetworkConfig config;
    config.defaults = base;
    if (path.empty()) return config;
    std::string text;
    if (!ReadTextFile(path, text)) {
        Log::Warning("Ads config " + path + " cannot be read; every ad unit fills");
        return config;
    }
    std::string error;
    // A failed parse leaves config holding just the base set above.
    if (!Parse(text, config, error, base))
        Log::Warning("Ads config " + path + " is not valid (" + error + "); every ad unit fills");
    return config;
}

}  // namespace tw
