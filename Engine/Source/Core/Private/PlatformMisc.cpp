#include "PlatformMisc.h"
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

uint64 FPlatformMisc::GetTickCount64()
{
    timespec T{};
    clock_gettime(CLOCK_MONOTONIC, &T);
    return static_cast<uint64>(T.tv_sec) * 1000u + static_cast<uint64>(T.tv_nsec) / 1000000u;
}

TArray<uint8> FPlatformMisc::GetMacAddress()
{
    std::error_code Ec;
    std::vector<std::filesystem::path> Adapters;
    for (const auto& Entry : std::filesystem::directory_iterator("/sys/class/net", Ec))
        if (Entry.path().filename() != "lo")
            Adapters.push_back(Entry.path());
    std::sort(Adapters.begin(), Adapters.end());
    for (const auto& Adapter : Adapters)
    {
        std::ifstream In(Adapter / "address");
        std::string Text;
        if (!(In >> Text))
            continue;
        unsigned B[6];
        if (std::sscanf(Text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &B[0], &B[1], &B[2], &B[3], &B[4], &B[5]) != 6)
            continue;
        if (!(B[0] | B[1] | B[2] | B[3] | B[4] | B[5]))
            continue;
        TArray<uint8> Out;
        for (unsigned V : B)
            Out.Add(static_cast<uint8>(V));
        return Out;
    }
    return {};
}
