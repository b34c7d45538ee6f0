#pragma once
#include "CoreTypes.h"

// Source of wall-clock time behind FDateTime::UtcNow/Now and the frame loop.
// Tests install an FManualClock and advance it instead of sleeping.
class IClockSource
{
public:
    virtual ~IClockSource() = default;
    virtual int64 UtcTicks() const = 0;         // 100-ns ticks since year 1, UTC
    virtual int64 LocalOffsetTicks() const = 0; // local time minus UTC
};

class FSystemClock final : public IClockSource
{
public:
    int64 UtcTicks() const override;
    int64 LocalOffsetTicks() const override;
};

class FManualClock final : public IClockSource
{
public:
    explicit FManualClock(int64 StartUtcTicks, int64 InLocalOffset = 0)
        : Ticks(StartUtcTicks), LocalOffset(InLocalOffset)
    {}
    int64 UtcTicks() const override { return Ticks; }
    int64 LocalOffsetTicks() const override { return LocalOffset; }
    void AdvanceTicks(int64 Delta) { Ticks += Delta; }
    void AdvanceSeconds(double Seconds) { Ticks += static_cast<int64>(Seconds * 10'000'000.0); }
    void SetTicks(int64 T) { Ticks = T; }

private:
    int64 Ticks;
    int64 LocalOffset;
};

namespace FClock
{
IClockSource& Get();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void Set(IClockSource* Source);
// The system clock reads this many ticks ahead of the machine's (negative: behind): a test setting
// for machines whose clocks disagree.
void SetSystemShift(int64 Ticks);
} // namespace FClock

// Installs a manual clock for a scope.
class FScopedManualClock
{
public:
    explicit FScopedManualClock(int64 StartUtcTicks, int64 LocalOffset = 0) : Clock(StartUtcTicks, LocalOffset)
    {
        FClock::Set(&Clock);
    }
    ~FScopedManualClock() { FClock::Set(nullptr); }
    FManualClock& operator*() { return Clock; }
    FManualClock* operator->() { return &Clock; }

private:
    FManualClock Clock;
};
