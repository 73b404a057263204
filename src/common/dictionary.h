#pragma once
// The string-keyed dictionary of the commands: exact, case-sensitive keys, kept in the order added.

#include "common/value.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

class Dictionary final {
public:
    bool exists(const std::string& key) const { return m_index.count(key) != 0; }
    std::size_t count() const noexcept { return m_keys.size(); }
    void removeAll() {
        m_index.clear();
        m_keys.clear();
        m_items.clear();
    }
    // Reading or writing a missing key adds it, as the dictionary of the original does.
    Value& item(const std::string& key) {
        const auto [it, added] = m_index.try_emplace(key, m_keys.size());
        if (added) {
            m_keys.push_back(key);
            m_items.emplace_back();
        }
        return m_items[it->second];
    }
    const std::vector<std::string>& keys() const noexcept { return m_keys; }
    const std::vector<Value>& items() const noexcept { return m_items; }

private:
    std::unordered_map<std::string, std::size_t> m_index;
    std::vector<std::string> m_keys;
    std::vector<Value> m_items;
};

} // namespace tw
