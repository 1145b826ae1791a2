#pragma once
#include <string>
#include <string_view>

namespace tw {

class KeyValueStore;

// The game's view of the key-value store of the running engine (its StoreSystem).
namespace PlayerPrefs {
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.f);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
// Into `out`, reusing its storage (for readers that poll every frame).
void GetStringInto(std::string_view key, std::string& out, std::string_view defaultValue = {});
bool HasKey(std::string_view key);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
// Commits now (the frame loop commits at the end of each frame anyway).
void Save();
KeyValueStore& Store();
}  // namespace PlayerPrefs

}  // namespace tw
