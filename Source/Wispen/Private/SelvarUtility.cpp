/*
 * Registers three classes with the reflection system and lets Blueprints read one value from the
 * process command line.
 */
#include "ClassBuilder.h"
#include "CommandLine.h"
#include "CommandLinneGetter.h"
#include "DBManager.h"
#include "SelvarUtil.h"

IMPLEMENT_CLASS(ADBManager);
void ADBManager::Register(TClassBuilder<ADBManager>&) {}

IMPLEMENT_CLASS(USelvarUtil);
void USelvarUtil::Register(TClassBuilder<USelvarUtil>&) {}

IMPLEMENT_CLASS(UCommandLinneGetter);
void UCommandLinneGetter::Register(TClassBuilder<UCommandLinneGetter>& B)
{
    B.Function<&UCommandLinneGetter::getCommandLineArgument>("getCommandLineArgument", {"argName"});
}

FString UCommandLinneGetter::getCommandLineArgument(const FString argName)
{
    FString Value;
    // FParse::Value copies the text right after the match, so argName needs its equals sign:
    // "mode=" on "-mode=fast" gives "fast". An empty name and an absent one give the same
    // fallback.
    if (argName.IsEmpty() || !FParse::Value(FCommandLine::Get(), *argName, Value))
        return FString("invalid_token");
    return Value;
}
