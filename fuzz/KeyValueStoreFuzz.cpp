// The player's record is kept under keys the game makes from names and ids, with values of any
// bytes; whatever is written, the store must keep exactly that, in memory and across a reopen of
// its file.
//
// Input: a list of operations, each one byte (what to do) then its key and value:
//   set int, set float, set string, delete, end of frame, reopen the file.
// Keys and string values are a length byte and that many bytes (NULs and broken UTF-8 included).
#include <stdlib.h>
#include <algorithm>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string Bytes(size_t n) {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    std::string Text() { return Bytes(Byte()); }
    template <typename T>
    T Raw() {
        T v{};
        const std::string b = Bytes(sizeof(T));
        std::memcpy(&v, b.data(), b.size());
        return v;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A folder of this process's own, removed at exit: in shared memory where there is some, since
// every input commits and some reopen the file. Where this user may not write there (a chroot's
// bare /dev/shm, a TMPDIR of another user's), the next place is tried and the reason told once.
class Folder {
public:
    Folder() {
        std::vector<fs::path> places{"/dev/shm"};
        if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) places.emplace_back(tmp);
        places.emplace_back("/tmp");
        for (const fs::path& place : places) {
            std::string pattern = (place / "tw-fuzz-store-XXXXXX").string();
            if (mkdtemp(pattern.data())) {
                dir_ = pattern;
                break;
            }
            std::fprintf(stderr, "fuzz_KeyValueStore: no folder of its own in %s (%s)%s\n",
                         place.c_str(), std::strerror(errno),
                         &place == &places.back() ? "" : "; trying the next place");
        }
        if (dir_.empty()) {
            std::fprintf(stderr,
                         "fuzz_KeyValueStore: set TMPDIR to a folder this user may write\n");
            std::exit(1);
        }
        tw::Log::SetStderrEnabled(false);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string StorePath() const { return (dir_ / "store.db").string(); }

private:
    fs::path dir_;
};

bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The store reads back exactly the model, for every key ever touched.
void Expect(const tw::KeyValueStore& store,
            const std::map<std::string, std::optional<Value>>& model) {
    for (const auto& [key, value] : model) {
        if (store.Has(key) != value.has_value()) std::abort();
        if (!value) continue;
        if (const int* i = std::get_if<int>(&*value)) {
            if (store.GetInt(key, ~*i) != *i) std::abort();
            if (store.GetString(key, "-") != "-") std::abort();  // another type reads the default
        } else if (const float* f = std::get_if<float>(&*value)) {
            if (!SameFloat(store.GetFloat(key, 0.5f), *f)) std::abort();
            if (store.GetInt(key, 7) != 7) std::abort();
        } else {
            const std::string& s = std::get<std::string>(*value);
            if (store.GetString(key, s + "x") != s) std::abort();
            if (!SameFloat(store.GetFloat(key, 0.5f), 0.5f)) std::abort();
        }
    }
}

}  // namespace

// At most this many reopens per input: each costs an open with its integrity check.
constexpr int kMaxReopens = 4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    // One file for the whole run; every input begins with it empty and leaves it empty.
    static auto store = std::make_unique<tw::KeyValueStore>(folder.StorePath());
    if (!store->IsPersistent()) std::abort();
    std::map<std::string, std::optional<Value>> model;

    Input in(data, size);
    int reopens = 0;
    while (!in.empty()) {
        const uint8_t op = in.Byte() % 6;
        if (op == 4) {
            store->CommitFrame();
            continue;
        }
        if (op == 5) {
            if (++reopens > kMaxReopens) continue;
            store.reset();
            store = std::make_unique<tw::KeyValueStore>(folder.StorePath());
            if (!store->IsPersistent()) std::abort();
            Expect(*store, model);
            continue;
        }
        const std::string key = in.Text();
        switch (op) {
            case 0: {
                const int v = in.Raw<int32_t>();
                store->SetInt(key, v);
                model[key] = v;
                break;
            }
            case 1: {
                const float v = in.Raw<float>();
                store->SetFloat(key, v);
                model[key] = v;
                break;
            }
            case 2: {
                std::string v = in.Text();
                store->SetString(key, v);
                model[key] = std::move(v);
                break;
            }
            default:
                store->Delete(key);
                model[key] = std::nullopt;
                break;
        }
        Expect(*store, model);
    }
    // Empty again for the next input, and the emptying itself must hold.
    for (auto& [key, value] : model) {
        store->Delete(key);
        value = std::nullopt;
    }
    store->CommitFrame();
    Expect(*store, model);
    return 0;
}
