// Starts the object system the way an executable does and checks that every class the sources
// register (WISPEN_EXPECTED_CLASSES, read from them by the build) is in the registry.
// -list-classes prints the registry instead.
#include "CommandLine.h"
#include "EngineLoop.h"
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    FEngineLoop::PreInit(FCommandLine::BuildFromArgs(argc, argv));
    if (argc > 1 && std::strcmp(argv[1], "-list-classes") == 0)
    {
        for (const UClass* Class : UE::Reflection::AllClasses())
            std::printf("%s %s\n", *Class->GetNativeName(), *Class->GetPathName());
        return 0;
    }
    int Missing = 0, Found = 0;
    const std::string Expected(WISPEN_EXPECTED_CLASSES);
    for (size_t Start = 0, End; Start < Expected.size(); Start = End + 1)
    {
        End = Expected.find(',', Start);
        if (End == std::string::npos)
            End = Expected.size();
        const std::string Name = Expected.substr(Start, End - Start);
        if (UE::Reflection::FindClass(FName(UE::Reflection::ReflectedNameOf(Name.c_str()))))
            ++Found;
        else
        {
            std::printf("missing from the registry: %s\n", Name.c_str());
            ++Missing;
        }
    }
    std::printf("%d of %d registered classes present\n", Found, Found + Missing);
    return Missing == 0 && Found > 0 ? 0 : 1;
}
