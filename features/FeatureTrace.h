#pragma once

// Where a feature's operations write their console rows: the controller
// writes them while debug mode is on.
class FeatureTracer {
public:
    virtual ~FeatureTracer() = default;
    // A console row entering or leaving one operation.
    virtual void trace(const char* operation, bool entering) = 0;
};

// Brackets one operation with its console rows. The name must outlive the
// scope (a string literal).
class FeatureTrace {
public:
    FeatureTrace(FeatureTracer& tracer, const char* operation) : tracer_(tracer), operation_(operation) {
        tracer_.trace(operation_, true);
    }
    ~FeatureTrace() { tracer_.trace(operation_, false); }
    FeatureTrace(const FeatureTrace&) = delete;
    FeatureTrace& operator=(const FeatureTrace&) = delete;

private:
    FeatureTracer& tracer_;
    const char* operation_;
};
