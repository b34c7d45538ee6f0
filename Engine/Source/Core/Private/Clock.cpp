#include "Clock.h"
#include "DateTime.h"
#include <atomic>
#include <chrono>
#include <ctime>

int64 FSystemClock::UtcTicks() const
{
    using namespace std::chrono;
    const auto Since1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return FDateTime::UnixEpochTicks + Since1970 / 100;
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
