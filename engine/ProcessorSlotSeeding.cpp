// The first preparation of a processor's life gives the inactive A/B slot the live state, so
// that switching slots before anything was stored there does not load an empty state. It runs
// before anything else in prepareToPlay; the A/B slot code provides the body.

#include "engine/HalQuorvelAudioProcessor.h"

void HalQuorvelAudioProcessor::seedInactiveSlotOnFirstPrepare() {}
