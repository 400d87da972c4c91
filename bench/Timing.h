#pragma once

// Timing for the benchmarks: one pass of work, and the median of repeated passes, which
// a busy machine shifts less than the mean.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace Timing {

inline double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace Timing
