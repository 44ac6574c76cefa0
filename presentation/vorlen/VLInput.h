#pragma once

#include <cstdint>

// The input twin of Vorlen: the input gate's finger queries. False while
// input is blocked and when there is no input gate.
class VLInput {
public:
    VLInput() = delete;

    static bool GetMouseButtonDown(int32_t fingerIndex);
    static bool GetMouseButton(int32_t fingerIndex);
    static bool GetMouseButtonUp(int32_t fingerIndex);
};
