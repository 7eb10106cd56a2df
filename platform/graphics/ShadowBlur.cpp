#include "platform/graphics/ShadowBlur.h"

#include <algorithm>
#include <cmath>

namespace platform::graphics::shadow_blur {
namespace {

constexpr double kExactBelow = 3.0;

// One box pass along rows (stride 1) or columns (stride = width) of the
// window [x0, x1) x [y0, y1); values outside the window are zero.
void boxPass(const std::vector<float>& in, std::vector<float>& out, int width, int x0, int y0, int x1, int y1,
             int radius, bool horizontal) {
    int lines0 = horizontal ? y0 : x0, lines1 = horizontal ? y1 : x1;
    int from = horizontal ? x0 : y0, to = horizontal ? x1 : y1;
    float norm = 1.0f / static_cast<float>(2 * radius + 1);
    auto at = [&](int line, int i) -> std::size_t {
        return horizontal ? static_cast<std::size_t>(line) * width + i : static_cast<std::size_t>(i) * width + line;
    };
    for (int line = lines0; line < lines1; ++line) {
        float sum = 0;
        for (int i = from; i < std::min(to, from + radius); ++i) sum += in[at(line, i)];
        for (int i = from; i < to; ++i) {
            int add = i + radius;
            int drop = i - radius - 1;
            if (add < to) sum += in[at(line, add)];
            if (drop >= from) sum -= in[at(line, drop)];
            out[at(line, i)] = sum * norm;
        }
    }
}

// One pass of an exact Gaussian kernel along rows or columns of the window.
void kernelPass(const std::vector<float>& in, std::vector<float>& out, int width, int x0, int y0, int x1, int y1,
                const std::vector<float>& kernel, bool horizontal) {
    int radius = static_cast<int>(kernel.size() / 2);
    int lines0 = horizontal ? y0 : x0, lines1 = horizontal ? y1 : x1;
    int from = horizontal ? x0 : y0, to = horizontal ? x1 : y1;
    auto at = [&](int line, int i) -> std::size_t {
        return horizontal ? static_cast<std::size_t>(line) * width + i : static_cast<std::size_t>(i) * width + line;
    };
    for (int line = lines0; line < lines1; ++line) {
        for (int i = from; i < to; ++i) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                int j = i + k;
                if (j >= from && j < to) sum += in[at(line, j)] * kernel[static_cast<std::size_t>(k + radius)];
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

void blurAlpha(std::vector<uint8_t>& plane, int width, int height, double sigma) {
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

    std::vector<float> a(plane.size(), 0.0f), b(plane.size(), 0.0f);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) a[static_cast<std::size_t>(y) * width + x] = plane[static_cast<std::size_t>(y) * width + x];
    }
    if (exact) {
        kernelPass(a, b, width, x0, y0, x1, y1, kernel, true);
        kernelPass(b, a, width, x0, y0, x1, y1, kernel, false);
    }
    for (int w : widths) {
        int radius = (w - 1) / 2;
        if (radius <= 0) continue;
        boxPass(a, b, width, x0, y0, x1, y1, radius, true);
        boxPass(b, a, width, x0, y0, x1, y1, radius, false);
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float v = a[static_cast<std::size_t>(y) * width + x];
            plane[static_cast<std::size_t>(y) * width + x] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
    }
}

}  // namespace platform::graphics::shadow_blur
