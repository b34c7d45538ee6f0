#include "HmdDataPublisher.h"
#include "ClassBuilder.h"

IMPLEMENT_CLASS(AHmdDataPublisher);
void AHmdDataPublisher::Register(TClassBuilder<AHmdDataPublisher>&) {}

IMPLEMENT_CLASS(AFoveDataPublisher);
void AFoveDataPublisher::Register(TClassBuilder<AFoveDataPublisher>&) {}
