#include "support/Backoff.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr int maxDoublings = 30;
constexpr int fractionBits = 53;

// Uniform in the closed interval [0, 1], both ends reachable.
double unitDraw()
{
    std::uniform_int_distribution<quint64> draw(0, quint64(1) << fractionBits);
    return std::ldexp(double(draw(*QRandomGenerator::system())), -fractionBits);
}

} // namespace

Backoff::Backoff(Seconds base, Seconds maximum, double jitter)
    : base(base)
    , maximum(maximum)
    , jitter(std::isnan(jitter) ? 0.0 : std::clamp(jitter, 0.0, 1.0))
{
}

Backoff::Seconds Backoff::delay(qint64 attempt) const
{
    // Compared before subtracting, so the lowest attempt number cannot overflow.
    const int doublings = attempt <= 1 ? 0 : int(std::min<qint64>(attempt - 1, maxDoublings));
    const double capped = std::min(base.count() * std::ldexp(1.0, doublings), maximum.count());
    const double spread = capped * (1.0 + jitter * (2.0 * unitDraw() - 1.0));
    // Also catches a value that is not a number.
    return Seconds(spread >= 0.0 ? spread : 0.0);
}
