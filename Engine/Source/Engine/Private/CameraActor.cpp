/*
 * Registers ACameraActor as a reflected class, adding no properties or functions.
 */
#include "CameraActor.h"

IMPLEMENT_CLASS(ACameraActor);

void ACameraActor::Register(TClassBuilder<ACameraActor>&) {}
