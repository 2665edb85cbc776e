#include "engine/CoeffBundleMailbox.h"

CoeffBundleMailbox::~CoeffBundleMailbox() { clear(); }

void CoeffBundleMailbox::publish (std::shared_ptr<CoeffBundle> bundle, std::uint64_t requestSerial)
{
    collectReturned();

    auto delivery = std::make_unique<Delivery>();
    delivery->bundle = std::move (bundle);
    delivery->requestSerial = requestSerial;
    std::unique_ptr<Delivery> untaken (waiting.exchange (delivery.release()));
}

void CoeffBundleMailbox::collectReturned()
{
    for (auto& place : returned)
        std::unique_ptr<Delivery> spent (place.exchange (nullptr));
}

CoeffBundleMailbox::Delivery* CoeffBundleMailbox::take() noexcept
{
    if (waiting.load() == nullptr)
        return nullptr;

    for (auto& place : returned)
        if (place.load() == nullptr)
            return waiting.exchange (nullptr);

    return nullptr;
}

void CoeffBundleMailbox::giveBack (Delivery* delivery) noexcept
{
    // Only the audio thread fills places and only the builder empties them, so a place seen
    // empty here stays empty until this store; take() made sure there is one.
    for (auto& place : returned)
    {
        if (place.load() == nullptr)
        {
            place.store (delivery);
            return;
        }
    }

    // take() hands out nothing without a free place, so this cannot be reached; freeing here is
    // still better than losing the delivery.
    jassertfalse;
    std::unique_ptr<Delivery> unexpected (delivery);
}

void CoeffBundleMailbox::clear()
{
    collectReturned();
    std::unique_ptr<Delivery> untaken (waiting.exchange (nullptr));
}

std::shared_ptr<CoeffBundle> CoeffBundleMailbox::peekWaitingBundle() const
{
    const auto* delivery = waiting.load();
    return delivery != nullptr ? delivery->bundle : nullptr;
}
