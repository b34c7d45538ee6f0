#include "Clock.h"
#include "DateTime.h"
#include <atomic>
#include <chrono>
#include <ctime>

namespace
{
std::atomic<int64> SystemShift{0};
}

int64 FSystemClock::UtcTicks() const
{
    using namespace std::chrono;
    const auto Since1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return FDateTime::UnixEpochTicks + Since1970 / 100 + SystemShift.load(std::memory_order_relaxed);
}

int64 FSystemClock::LocalOffsetTicks() const
{
    std::time_t Now = std::time(nullptr);
    std::tm Local{};
    localtime_r(&Now, &Local);
    return static_cast<int64>(Local.tm_gmtoff) * ETicksPerSecond;
}

namespace
{
FSystemClock SystemClock;
std::atomic<IClockSource*> Current{&SystemClock};
} // namespace

IClockSource& FClock::Get() { return *Current.load(std::memory_order_acquire); }

void FClock::Set(IClockSource* Source) { Current.store(Source ? Source : &SystemClock, std::memory_order_release); }

void FClock::SetSystemShift(int64 Ticks) { SystemShift.store(Ticks, std::memory_order_relaxed); }
