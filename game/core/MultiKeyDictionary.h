#pragma once
#include <unordered_map>

// A map of maps addressed by two keys. It is the outer map itself; indexing an absent first key
// adds an empty inner map, as the plain map does.
template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::unordered_map<T1, std::unordered_map<T2, T3>> {
public:
    using Inner = std::unordered_map<T2, T3>;
    using Base = std::unordered_map<T1, Inner>;
    using Base::Base;

    // Never adds anything.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto it = this->find(key1);
        return it != this->end() && it->second.count(key2) > 0;
    }
    bool ContainsKey(const T1& key1) const { return this->count(key1) > 0; }
};
