#pragma once

#include <string>

// The processor-load probe's answer: the load in percent and the same value
// as text ("12.34%"), or 0 and the error text when the load cannot be read.
struct CPUUsageRecord {
    float percent = 0.0f;
    std::string text;
    // False when no counter moved since the previous sample (nothing measured).
    bool measured = true;

    bool operator==(const CPUUsageRecord&) const = default;
};
