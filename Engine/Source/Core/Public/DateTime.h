#pragma once
#include "UnrealString.h"

constexpr int64 ETicksPerMillisecond = 10'000;
constexpr int64 ETicksPerSecond = 10'000'000;

// A time span in 100-ns ticks.
class FTimespan
{
public:
    constexpr FTimespan() = default;
    constexpr explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}
    constexpr FTimespan(int32 Hours, int32 Minutes, int32 Seconds)
        : Ticks((int64(Hours) * 3600 + int64(Minutes) * 60 + Seconds) * ETicksPerSecond)
    {}
    static constexpr FTimespan FromSeconds(double S) { return FTimespan(static_cast<int64>(S * ETicksPerSecond)); }
    static constexpr FTimespan FromMilliseconds(double Ms)
    {
        return FTimespan(static_cast<int64>(Ms * ETicksPerMillisecond));
    }
    constexpr int64 GetTicks() const { return Ticks; }
    constexpr double GetTotalSeconds() const { return double(Ticks) / ETicksPerSecond; }
    constexpr double GetTotalMilliseconds() const { return double(Ticks) / ETicksPerMillisecond; }
    constexpr auto operator<=>(const FTimespan&) const = default;
    constexpr FTimespan operator+(const FTimespan& O) const { return FTimespan(Ticks + O.Ticks); }
    constexpr FTimespan operator-(const FTimespan& O) const { return FTimespan(Ticks - O.Ticks); }

private:
    int64 Ticks = 0;
};

// A date and time as a signed count of 100-ns ticks since 0001-01-01 00:00.
class FDateTime
{
public:
    constexpr FDateTime() = default;
    constexpr explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
    FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0,
              int32 Millisecond = 0);

    static FDateTime UtcNow();
    static FDateTime Now(); // local wall clock, whole milliseconds
    static FDateTime FromUnixTimestamp(int64 Seconds) { return FDateTime(UnixEpochTicks + Seconds * ETicksPerSecond); }

    constexpr int64 GetTicks() const { return Ticks; }
    constexpr int64 ToUnixTimestamp() const { return (Ticks - UnixEpochTicks) / ETicksPerSecond; }
    void GetDate(int32& Year, int32& Month, int32& Day) const;
    FString ToString() const; // yyyy.mm.dd-hh.mm.ss

    constexpr auto operator<=>(const FDateTime&) const = default;
    constexpr FDateTime operator+(const FTimespan& S) const { return FDateTime(Ticks + S.GetTicks()); }
    constexpr FDateTime operator-(const FTimespan& S) const { return FDateTime(Ticks - S.GetTicks()); }
    constexpr FTimespan operator-(const FDateTime& O) const { return FTimespan(Ticks - O.Ticks); }

    static constexpr int64 UnixEpochTicks = 621'355'968'000'000'000LL;

private:
    int64 Ticks = 0;
};
