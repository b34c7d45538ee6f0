#pragma once
#include "CoreMinimal.h"
#include <algorithm>
#include <optional>

// The peer's clock as this machine sees it, from the times the peer stamps on what it sends. A
// message never arrives before it left, so the peer's clock leads this one by at least its send
// time minus the arrival time; the largest such bound is kept. It falls short of the true lead by
// the quickest one-way delay seen, so a peer's time turned onto this clock is late by at most
// that delay, and never early.
class FPeerClock
{
public:
    // The peer stamped SentAt (its clock) on a message that arrived at ArrivedAt (this clock).
    void Sample(const FDateTime& SentAt, const FDateTime& ArrivedAt)
    {
        const int64 Bound = SentAt.GetTicks() - ArrivedAt.GetTicks();
        Lead = Lead ? std::max(*Lead, Bound) : Bound;
    }
    // A time of the peer's clock on this machine's clock; unchanged before the first sample.
    FDateTime ToLocal(const FDateTime& PeerTime) const { return FDateTime(PeerTime.GetTicks() - Lead.value_or(0)); }
    // How far the peer's clock leads this one, in ticks, as far as is known (0 before a sample).
    int64 GetLeadTicks() const { return Lead.value_or(0); }

private:
    std::optional<int64> Lead;
};
