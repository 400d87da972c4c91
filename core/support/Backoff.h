#pragma once

#include <QtGlobal>

#include <chrono>

// How long to wait before reconnecting: doubling from `base` up to `maximum`, then
// spread by ± `jitter` of that value.
struct Backoff {
    using Seconds = std::chrono::duration<double>;

    Seconds base{1.0};
    Seconds maximum{30.0};
    double jitter = 0.2; // fraction of the capped delay

    Backoff() = default;
    // A jitter outside [0, 1] could make every delay 0 or double it; it is clamped.
    Backoff(Seconds base, Seconds maximum, double jitter);

    // Attempt 1 waits about `base`; attempts 0 and below wait as attempt 1. Never negative.
    Seconds delay(qint64 attempt) const;

    friend bool operator==(const Backoff &, const Backoff &) = default;
};
