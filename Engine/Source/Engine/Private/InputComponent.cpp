/*
 * Registers UInputComponent as a reflected class, adding no properties or functions.
 */
#include "InputComponent.h"

IMPLEMENT_CLASS(UInputComponent);

void UInputComponent::Register(TClassBuilder<UInputComponent>&) {}
