#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace engine::render {

// A vector of plain values that keeps its first N in place and only goes to
// the heap past them: a frame builds hundreds of draw commands with one or
// two sub-mesh looks each, and a heap block apiece showed in every frame.
template <class T, size_t N>
class InlineVector {
    static_assert(std::is_trivially_copyable_v<T>, "kept by byte copies");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    InlineVector() = default;
    InlineVector(const InlineVector& other) { *this = other; }
    InlineVector(InlineVector&& other) noexcept { *this = std::move(other); }
    InlineVector& operator=(const InlineVector& other) {
        if (this == &other) return *this;
        m_size = other.m_size;
        if (other.spilled()) {
            m_heap = other.m_heap;
        } else {
            m_heap.clear();
            std::memcpy(m_inline, other.m_inline, m_size * sizeof(T));
        }
        return *this;
    }
    InlineVector& operator=(InlineVector&& other) noexcept {
        if (this == &other) return *this;
        m_size = other.m_size;
        if (other.spilled()) {
            m_heap = std::move(other.m_heap);
        } else {
            m_heap.clear();
            std::memcpy(m_inline, other.m_inline, m_size * sizeof(T));
        }
        other.m_heap.clear();
        other.m_size = 0;
        return *this;
    }

    void push_back(const T& value) {
        if (m_size < N) {
            ::new (static_cast<void*>(m_inline + m_size * sizeof(T))) T(value);
            ++m_size;
            return;
        }
        if (m_size == N) m_heap.assign(Inline(), Inline() + N);
        m_heap.push_back(value);
        ++m_size;
    }
    void clear() {
        m_heap.clear();
        m_size = 0;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return spilled() ? m_heap.data() : Inline(); }
    const T* data() const { return spilled() ? m_heap.data() : Inline(); }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[m_size - 1]; }
    const T& back() const { return data()[m_size - 1]; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }

private:
    bool spilled() const { return m_size > N; }
    T* Inline() { return std::launder(reinterpret_cast<T*>(m_inline)); }
    const T* Inline() const { return std::launder(reinterpret_cast<const T*>(m_inline)); }

    size_t m_size = 0;
    // Raw room, so an empty list costs no set-up of values it never holds.
    alignas(T) unsigned char m_inline[N * sizeof(T)];
    std::vector<T> m_heap;  // every value once there are more than N
};

}  // namespace engine::render
