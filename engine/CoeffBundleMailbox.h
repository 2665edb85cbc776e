#pragma once

#include "engine/CoeffBundle.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

/** Carries coefficient bundles from the builder thread to the audio thread, and the spent ones
    back, with nothing but atomic pointer exchanges.

    The builder publishes a bundle inside a delivery; the audio thread takes the newest delivery,
    parks the coefficient sets its filters are about to drop in it, hands the new sets to the
    filters and returns the delivery. The builder frees returned deliveries, and with them the
    dropped sets, on its own thread. So the audio thread never locks, allocates or frees for a
    coefficient change: with libstdc++ the atomic operations on std::shared_ptr take a mutex, and
    releasing the last reference to a set would free it on the audio thread.
*/
class CoeffBundleMailbox
{
public:
    static constexpr int numBanks = 11;
    static constexpr int maxChannels = 2;

    /** One published bundle, and room for the sets it replaces in the filters (a bank's filters
        normally share one set, but a filter added by a later preparation may hold its own). */
    struct Delivery
    {
        std::shared_ptr<CoeffBundle> bundle;
        /** The number of the request whose inputs the bundle was designed from. */
        std::uint64_t requestSerial = 0;
        std::array<std::array<CoefficientSet, maxChannels>, numBanks> replacedSets;
    };

    CoeffBundleMailbox() = default;
    ~CoeffBundleMailbox();

    /** Builder thread: makes the bundle the newest one. A bundle published earlier and not taken
        yet is dropped here and never reaches the filters. Also frees returned deliveries. */
    void publish (std::shared_ptr<CoeffBundle> bundle, std::uint64_t requestSerial = 0);

    /** Builder thread: frees the deliveries the audio thread has returned. */
    void collectReturned();

    /** Audio thread: the newest delivery, or nullptr when none is waiting. A delivery that is
        waiting stays put while all return places are taken; the builder empties them at its
        next wake, which every publication follows. */
    Delivery* take() noexcept;

    /** Audio thread: gives back a delivery that take() returned, once its sets are applied. */
    void giveBack (Delivery* delivery) noexcept;

    /** Frees everything; only while neither thread uses the mailbox. */
    void clear();

    /** Whether a published bundle is waiting to be taken. */
    bool hasWaitingBundle() const noexcept { return waiting.load() != nullptr; }

    /** The waiting bundle, for tests that watch what happens to it. Only while no bundle is
        being published or taken. */
    std::shared_ptr<CoeffBundle> peekWaitingBundle() const;

private:
    // Two places are enough: between two wakes of the builder the audio thread can take at most
    // the bundle published before the first and the one published after it. Four leave a margin.
    static constexpr int numReturnPlaces = 4;

    std::atomic<Delivery*> waiting { nullptr };
    std::array<std::atomic<Delivery*>, numReturnPlaces> returned {};

    JUCE_DECLARE_NON_COPYABLE (CoeffBundleMailbox)
};
