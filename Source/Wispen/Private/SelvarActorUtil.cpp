#include "SelvarActorUtil.h"
#include "ClassBuilder.h"

ASelvarActorUtil* ASelvarActorUtil::Instance = nullptr;

IMPLEMENT_CLASS(ASelvarActorUtil);
void ASelvarActorUtil::Register(TClassBuilder<ASelvarActorUtil>&) {}

ASelvarActorUtil::ASelvarActorUtil() { Instance = this; }

ASelvarActorUtil::~ASelvarActorUtil()
{
    // A freed anchor must not be searched: fall back to the class default object, which has
    // no world, so lookups answer null until the next anchor is constructed.
    if (Instance == this)
        Instance = IsTemplate() ? nullptr : StaticClass()->GetDefaultObject<ASelvarActorUtil>();
}
