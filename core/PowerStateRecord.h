#pragma once

#include <vector>

// What a power source draws from, as the power-state list writes it.
enum PowerSourceKind : int {
    PowerSourceOnBattery = 0,
    PowerSourceOnAC = 1,
};

// The power-state probe's list: for each present power source its charge in
// percent, followed by its PowerSourceKind when its state is battery or mains
// power. Readers take element 0 as the charge and element 1 as the kind; fewer
// than two elements means no battery.
struct PowerStateRecord {
    std::vector<float> elements;

    bool hasBattery() const { return elements.size() > 1; }

    bool operator==(const PowerStateRecord&) const = default;
};
