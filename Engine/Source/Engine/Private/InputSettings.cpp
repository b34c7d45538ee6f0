#include "InputSettings.h"

IMPLEMENT_CLASS(UInputSettings);

void UInputSettings::Register(TClassBuilder<UInputSettings>&) {}

UInputSettings* UInputSettings::GetInputSettings()
{
    UClass* Class = StaticClass();
    if (!Class->GetDefaultObject()) // content definitions run before the default objects are made
        Class->SetDefaultObject(StaticConstructObject(Class, nullptr, NAME_None, RF_ClassDefaultObject));
    return Class->GetDefaultObject<UInputSettings>();
}
