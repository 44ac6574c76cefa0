#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Balancy::Data {

// A list held by a profile record: of nested records (T = std::shared_ptr<R>)
// or of texts. Every change marks the owning record changed, and an added
// record joins the owner's place in the storage. Indices out of range are
// ignored.
template <class T>
class ProfileList {
public:
    using value_type = T;

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const T& operator[](size_t index) const { return m_items[index]; }
    typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_items.end(); }
    const std::vector<T>& Items() const { return m_items; }

    void Add(T item) {
        m_items.push_back(std::move(item));
        Changed();
    }
    void Insert(size_t index, T item) {
        if (index > m_items.size()) return;
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        Changed();
    }
    void Set(size_t index, T item) {
        if (index >= m_items.size()) return;
        m_items[index] = std::move(item);
        Changed();
    }
    void RemoveAt(size_t index) {
        if (index >= m_items.size()) return;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        Changed();
    }
    void Clear() {
        if (m_items.empty()) return;
        m_items.clear();
        Changed();
    }

    // Internal: the record holding the list, and loading without a change report.
    void Bind(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }
    void Replace(std::vector<T> items) { m_items = std::move(items); }
    std::vector<T>& MutableItems() { return m_items; }

private:
    void Changed() {
        if (m_onChanged) m_onChanged();
    }

    std::vector<T> m_items;
    std::function<void()> m_onChanged;
};

}  // namespace Balancy::Data
