#include "platform/graphics/ShadowBlur.h"

#include <algorithm>
#include <cmath>

namespace platform::graphics::shadow_blur {
namespace {

constexpr double kExactBelow = 3.0;
constexpr double kHalveFrom = 8.0;
constexpr double kQuarterFrom = 24.0;

// The blur works on a window of w x h floats (row-major, stride w); values
// outside the window are zero. Box passes work in place. Every line keeps its
// own running sum, added to and taken from in the order of the line, so the
// vertical passes walk the window row by row (cache-friendly) with one sum
// per column.

// One box pass along the rows; `line` holds a copy of the row being blurred.
void boxPassRows(float* data, int w, int h, int radius, std::vector<float>& line) {
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    line.resize(static_cast<std::size_t>(w));
    const float* in = line.data();
    for (int y = 0; y < h; ++y) {
        float* row = data + static_cast<std::size_t>(y) * w;
        std::copy(row, row + w, line.begin());
        float sum = 0;
        for (int i = 0; i < std::min(w, radius); ++i) sum += in[i];
        for (int i = 0; i < w; ++i) {
            int add = i + radius;
            int drop = i - radius - 1;
            if (add < w) sum += in[add];
            if (drop >= 0) sum -= in[drop];
            row[i] = sum * norm;
        }
    }
}

// One box pass along the columns, with a running sum per column; the last
// radius + 1 rows as they were before the pass are kept in `kept`, to be
// taken from the sums once the window has passed them.
void boxPassColumns(float* data, int w, int h, int radius, std::vector<float>& sums, std::vector<float>& kept) {
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    const std::size_t stride = static_cast<std::size_t>(w);
    const std::size_t slots = static_cast<std::size_t>(radius) + 1;
    auto row = [&](int y) { return data + static_cast<std::size_t>(y) * stride; };
    auto slot = [&](int y) { return kept.data() + (static_cast<std::size_t>(y) % slots) * stride; };
    sums.assign(stride, 0.0f);
    kept.resize(slots * stride);
    float* sum = sums.data();
    for (int y = 0; y < std::min(h, radius); ++y) {
        const float* r = row(y);
        for (int x = 0; x < w; ++x) sum[x] += r[x];
    }
    for (int y = 0; y < h; ++y) {
        int add = y + radius;
        int drop = y - radius - 1;
        if (add < h) {
            const float* r = row(add);
            for (int x = 0; x < w; ++x) sum[x] += r[x];
        }
        if (drop >= 0) {
            const float* r = slot(drop);
            for (int x = 0; x < w; ++x) sum[x] -= r[x];
        }
        float* out = row(y);
        std::copy(out, out + w, slot(y));
        for (int x = 0; x < w; ++x) out[x] = sum[x] * norm;
    }
}

// One pass of an exact Gaussian kernel along rows or columns of the window.
void kernelPass(const float* in, float* out, int w, int h, const std::vector<float>& kernel, bool horizontal) {
    int radius = static_cast<int>(kernel.size() / 2);
    int lines = horizontal ? h : w, length = horizontal ? w : h;
    auto at = [&](int line, int i) -> std::size_t {
        return horizontal ? static_cast<std::size_t>(line) * w + i : static_cast<std::size_t>(i) * w + line;
    };
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                int j = i + k;
                if (j >= 0 && j < length) sum += in[at(line, j)] * kernel[static_cast<std::size_t>(k + radius)];
            }
            out[at(line, i)] = sum;
        }
    }
}

std::vector<float> gaussianKernel(double sigma) {
    int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    double total = 0;
    for (int k = -radius; k <= radius; ++k) {
        double v = std::exp(-(k * k) / (2 * sigma * sigma));
        kernel[static_cast<std::size_t>(k + radius)] = static_cast<float>(v);
        total += v;
    }
    for (float& v : kernel) v = static_cast<float>(v / total);
    return kernel;
}

}  // namespace

std::vector<int> boxWidths(double sigma) {
    constexpr int n = 3;
    double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    int upper = lower + 2;
    double mIdeal = (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4.0);
    int m = static_cast<int>(std::lround(mIdeal));
    std::vector<int> widths;
    for (int i = 0; i < n; ++i) widths.push_back(i < m ? lower : upper);
    return widths;
}

void blurAlpha(std::vector<uint8_t>& plane, int width, int height, double sigma, BlurScratch& scratch) {
    if (!(sigma >= 0.1) || width <= 0 || height <= 0) return;
    // Small blurs take the exact kernel (cheap, and boxes cannot be narrower
    // than three pixels); larger ones three boxes, whose cost does not grow
    // with the radius.
    bool exact = sigma < kExactBelow;
    std::vector<int> widths = exact ? std::vector<int>{} : boxWidths(sigma);
    std::vector<float> kernel = exact ? gaussianKernel(sigma) : std::vector<float>{};
    int reach = static_cast<int>(kernel.size() / 2);
    for (int w : widths) reach += (w - 1) / 2;

    // Work only on the covered area grown by how far the boxes reach.
    int cx0 = width, cy0 = height, cx1 = 0, cy1 = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (plane[static_cast<std::size_t>(y) * width + x] == 0) continue;
            cx0 = std::min(cx0, x);
            cy0 = std::min(cy0, y);
            cx1 = std::max(cx1, x + 1);
            cy1 = std::max(cy1, y + 1);
        }
    }
    if (cx0 >= cx1) return;
    int x0 = std::max(0, cx0 - reach), y0 = std::max(0, cy0 - reach);
    int x1 = std::min(width, cx1 + reach), y1 = std::min(height, cy1 + reach);

    int w = x1 - x0, h = y1 - y0;
    std::size_t cells = static_cast<std::size_t>(w) * h;
    scratch.window.resize(cells);
    float* a = scratch.window.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = plane.data() + static_cast<std::size_t>(y + y0) * width + x0;
        float* dst = a + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) dst[x] = src[x];
    }
    if (exact) {
        scratch.pass.resize(cells);
        kernelPass(a, scratch.pass.data(), w, h, kernel, true);
        kernelPass(scratch.pass.data(), a, w, h, kernel, false);
    } else {
        boxBlur(a, w, h, sigma, scratch);
    }
    for (int y = 0; y < h; ++y) {
        const float* src = a + static_cast<std::size_t>(y) * w;
        uint8_t* dst = plane.data() + static_cast<std::size_t>(y + y0) * width + x0;
        for (int x = 0; x < w; ++x) dst[x] = static_cast<uint8_t>(std::clamp(std::lround(src[x]), 0L, 255L));
    }
}

int reductionFor(double sigma) { return sigma >= kQuarterFrom ? 4 : sigma >= kHalveFrom ? 2 : 1; }

void boxBlur(float* grid, int width, int height, double sigma, BlurScratch& scratch) {
    for (int bw : boxWidths(sigma)) {
        int radius = (bw - 1) / 2;
        if (radius <= 0) continue;
        boxPassRows(grid, width, height, radius, scratch.line);
        boxPassColumns(grid, width, height, radius, scratch.line, scratch.kept);
    }
}

}  // namespace platform::graphics::shadow_blur
