#pragma once

// Heap objects the program holds right now (made by new, not yet deleted).
long long liveAllocations();
