// TAPE's detector: what it works out only once for an amount that stands still, out of line so
// that the block loops that build a detector hold no call into the C math library.

#include "engine/render/TapeDetector.h"

#include <cmath>

float TapeDetector::levelOf (float amountValue, double reductionDb, double margin) noexcept
{
    const auto threshold = thresholdDbFor (amountValue);
    return (float) (std::pow (10.0, ((double) threshold + reductionDb / (double) reductionPerDbAbove) / 20.0) * margin);
}
