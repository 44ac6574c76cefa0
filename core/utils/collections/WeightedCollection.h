#pragma once

#include <any>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/utils/collections/ListExtensions.h"

class IWeightedCollection {
public:
    virtual ~IWeightedCollection() = default;
    virtual void UpdateWeights() = 0;
    virtual float CalculateSpawnProbability(int32_t index) const = 0;
    virtual int32_t Count() const = 0;
    // The data at index, type-erased; empty outside the collection.
    virtual std::any GetRawElement(int32_t index) const = 0;
};

// Elements with relative weights for weighted random picks. Picks use a
// snapshot of the weights: SetElements takes one, and after editing
// Elements() in place call UpdateWeights (a pick also takes a fresh one when
// the element count no longer matches it).
template <class T>
class WeightedCollection : public IWeightedCollection {
public:
    struct WeightedElement {
        T data{};
        float weight = 0.0f;
    };

    const std::vector<WeightedElement>& Elements() const { return m_elements; }
    std::vector<WeightedElement>& Elements() { return m_elements; }
    void SetElements(std::vector<WeightedElement> elements) {
        m_elements = std::move(elements);
        UpdateWeights();
    }

    void UpdateWeights() override {
        m_weightsArray.resize(m_elements.size());
        m_weightsSum = 0.0f;
        for (size_t i = 0; i < m_elements.size(); ++i) {
            m_weightsArray[i] = m_elements[i].weight;
            m_weightsSum += m_elements[i].weight;
        }
    }

    // A weighted pick; default for an empty collection.
    T GetRandomElement() {
        if (m_weightsArray.size() != m_elements.size()) UpdateWeights();
        return ListExtensions::GetRandomWithWeights(m_elements, m_weightsArray).data;
    }

    // The element's share of the total weight; 0 for a weight or total that is not above 0.
    float CalculateSpawnProbability(int32_t index) const override {
        if (index < 0 || static_cast<size_t>(index) >= m_weightsArray.size()) return 0.0f;
        const float weight = m_weightsArray[static_cast<size_t>(index)];
        if (!(weight > 0.0f) || !(m_weightsSum > 0.0f)) return 0.0f;
        return weight / m_weightsSum;
    }

    int32_t Count() const override { return static_cast<int32_t>(m_elements.size()); }

    std::any GetRawElement(int32_t index) const override {
        if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return {};
        return std::any(m_elements[static_cast<size_t>(index)].data);
    }

private:
    std::vector<WeightedElement> m_elements;
    std::vector<float> m_weightsArray;
    float m_weightsSum = 0.0f;
};
