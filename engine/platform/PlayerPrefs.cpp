/*
 * Free functions that game code calls for saved values, each passed on to the KeyValueStore that
 * Store() finds. The store is looked up through the engine on each call and no reference is kept
 * here, so a call always reaches the store of the engine that Engine::Get() returns.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/platform/StoreSystem.h"

namespace tw::PlayerPrefs {

// The first call on an engine without a StoreSystem adds one, so even a getter can change the
// engine's set of systems; later calls find that same store.
KeyValueStore& Store() {
    Engine& e = Engine::Get();
    if (auto* s = e.GetSystem<StoreSystem>()) return s->store();
    // No store was installed (a bare engine in a tool or test): keep values for this run only.
    return e.AddSystem(std::make_unique<StoreSystem>(std::string(":memory:"))).store();
}

int GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void GetStringInto(std::string_view key, std::string& out, std::string_view defaultValue) {
    Store().GetStringInto(key, out, defaultValue);
}
bool HasKey(std::string_view key) {
    return Store().Has(key);
}
void SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void DeleteKey(std::string_view key) {
    Store().Delete(key);
}
void Save() {
    Store().Flush();
}

}  // namespace tw::PlayerPrefs
