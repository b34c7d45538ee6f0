#include "DateTime.h"
#include "Clock.h"

namespace
{
// Days from 0001-01-01 to the given proleptic Gregorian date.
int64 DaysFromCivil(int64 Y, int64 M, int64 D)
{
    Y -= M <= 2;
    const int64 Era = (Y >= 0 ? Y : Y - 399) / 400;
    const int64 Yoe = Y - Era * 400;
    const int64 Doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const int64 Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
    return Era * 146097 + Doe - 306; // 0000-03-01 based, shifted to 0001-01-01
}
} // namespace

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
    const int64 Days = DaysFromCivil(Year, Month, Day) - DaysFromCivil(1, 1, 1);
    Ticks = Days * 86400 * ETicksPerSecond + (int64(Hour) * 3600 + Minute * 60 + Second) * ETicksPerSecond +
            int64(Millisecond) * ETicksPerMillisecond;
}

FDateTime FDateTime::UtcNow() { return FDateTime(FClock::Get().UtcTicks()); }

FDateTime FDateTime::Now()
{
    const IClockSource& C = FClock::Get();
    const int64 Local = C.UtcTicks() + C.LocalOffsetTicks();
    return FDateTime(Local - Local % ETicksPerMillisecond);
}

void FDateTime::GetDate(int32& Year, int32& Month, int32& Day) const
{
    int64 Z = Ticks / (86400 * ETicksPerSecond) + DaysFromCivil(1, 1, 1) + 306;
    const int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const int64 Doe = Z - Era * 146097;
    const int64 Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
    const int64 Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
    const int64 Mp = (5 * Doy + 2) / 153;
    Day = static_cast<int32>(Doy - (153 * Mp + 2) / 5 + 1);
    Month = static_cast<int32>(Mp < 10 ? Mp + 3 : Mp - 9);
    Year = static_cast<int32>(Yoe + Era * 400 + (Month <= 2));
}

FString FDateTime::ToString() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    const int64 SecOfDay = (Ticks / ETicksPerSecond) % 86400;
    return FString::Printf("%04d.%02d.%02d-%02d.%02d.%02d", Y, M, D, int(SecOfDay / 3600), int(SecOfDay / 60 % 60),
                           int(SecOfDay % 60));
}
