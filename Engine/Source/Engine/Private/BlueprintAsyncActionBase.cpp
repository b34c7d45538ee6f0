/*
 * Registers UBlueprintAsyncActionBase as a reflected class, adding no properties or functions.
 */
#include "BlueprintAsyncActionBase.h"

IMPLEMENT_CLASS(UBlueprintAsyncActionBase);
void UBlueprintAsyncActionBase::Register(TClassBuilder<UBlueprintAsyncActionBase>&) {}
