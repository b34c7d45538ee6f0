/*
 * Checks what class registration refuses and what it derives by itself. Classes whose Register
 * bodies contradict themselves are each registered in the child process of a death test, which
 * must stop with the expected message; a correct class then takes the same route in the parent.
 * Late classes are built on the first call of StaticClass, so they stay out of the registry until
 * a test asks for them. The other tests cover flag types that do not mix, enumeration values, null
 * classes, the random generator and the parameter check made when an event is raised.
 */
#include "ClassBuilder.h"
#include "PlatformMath.h"
#include "TestWorld.h"
#include <gtest/gtest.h>

// Classes whose registration contradicts itself. They are not queued at file scope (that would
// stop this binary at start-up); each death test registers one, as a late class, in the child.
#define DECLARE_LATE_CLASS(TClass)                                                                                     \
    UClass* TClass::StaticClass()                                                                                      \
    {                                                                                                                  \
        static UClass* Class = ::UE::Reflection::MakeNativeClass<TClass>(#TClass, UE_MODULE_NAME);                     \
        return Class;                                                                                                  \
    }

class ASwappedEvents : public AActor
{
    UCLASS_BODY(ASwappedEvents, AActor)
public:
    void OnCount(int32 count) { BLUEPRINT_EVENT_BODY(OnCount, count); }
    void OnLabel(const FString& label) { BLUEPRINT_EVENT_BODY(OnLabel, label); }
};
DECLARE_LATE_CLASS(ASwappedEvents)
void ASwappedEvents::Register(TClassBuilder<ASwappedEvents>& B)
{
    // Each event is registered under the other's name. The parameter types differ as well, so a
    // raise would hand a number to a handler that expects a text.
    B.Event<&ASwappedEvents::OnLabel>("OnCount", {"count"}).Event<&ASwappedEvents::OnCount>("OnLabel", {"label"});
}

// Same signature, names crossed: no stack damage, but every raise would reach the other event.
class ASwappedSameSignature : public AActor
{
    UCLASS_BODY(ASwappedSameSignature, AActor)
public:
    void OnStart(int32 value) { BLUEPRINT_EVENT_BODY(OnStart, value); }
    void OnStop(int32 value) { BLUEPRINT_EVENT_BODY(OnStop, value); }
};
DECLARE_LATE_CLASS(ASwappedSameSignature)
void ASwappedSameSignature::Register(TClassBuilder<ASwappedSameSignature>& B)
{
    B.Event<&ASwappedSameSignature::OnStop>("OnStart", {"value"})
        .Event<&ASwappedSameSignature::OnStart>("OnStop", {"value"});
}

class ATwiceNamedFunction : public AActor
{
    UCLASS_BODY(ATwiceNamedFunction, AActor)
public:
    void A() {}
    void B() {}
};
DECLARE_LATE_CLASS(ATwiceNamedFunction)
void ATwiceNamedFunction::Register(TClassBuilder<ATwiceNamedFunction>& R)
{
    // Names ignore case, so "do" collides with "Do". The expected message quotes the second
    // spelling, the one that was refused.
    R.Function<&ATwiceNamedFunction::A>("Do").Function<&ATwiceNamedFunction::B>("do");
}

class ATwiceNamedProperty : public AActor
{
    UCLASS_BODY(ATwiceNamedProperty, AActor)
public:
    int32 X = 0;
    int32 Y = 0;
};
DECLARE_LATE_CLASS(ATwiceNamedProperty)
void ATwiceNamedProperty::Register(TClassBuilder<ATwiceNamedProperty>& B)
{
    // Two members share one name, so a lookup for Value could not tell them apart.
    B.Property<&ATwiceNamedProperty::X>("Value").Property<&ATwiceNamedProperty::Y>("Value");
}

class AWrongParamNames : public AActor
{
    UCLASS_BODY(AWrongParamNames, AActor)
public:
    void Take(int32, int32) {}
};
DECLARE_LATE_CLASS(AWrongParamNames)
void AWrongParamNames::Register(TClassBuilder<AWrongParamNames>& B)
{
    // One name for two parameters. The number of parameters is known from the member's type, so
    // the mismatch shows at registration and not at the first call.
    B.Function<&AWrongParamNames::Take>("Take", {"only"});
}

// A correct late class: the same path registers it without complaint.
class AWellRegistered : public AActor
{
    UCLASS_BODY(AWellRegistered, AActor)
public:
    int32 Count = 0;
    void OnCount(int32 count) { BLUEPRINT_EVENT_BODY(OnCount, count); }
};
DECLARE_LATE_CLASS(AWellRegistered)
void AWellRegistered::Register(TClassBuilder<AWellRegistered>& B)
{
    B.Property<&AWellRegistered::Count>("Count").Event<&AWellRegistered::OnCount>("OnCount", {"count"});
}

namespace
{
template<typename T>
void RegisterLate()
{
    // Constructing the registrar sets off the registration. The template gives each class a plain
    // function without arguments, which is what the table of cases stores.
    UE::Reflection::FClassRegistrar Registrar(&T::StaticClass);
}
} // namespace

TEST(RegistrationDeathTest, ARegistrationThatContradictsItselfStopsStartUp)
{
    // In this style the child runs the test binary afresh up to its own death statement, so
    // PreInit below runs in each child too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The object system has to be up first; that is what makes the classes registered below late
    // ones.
    FEngineLoop::PreInit(FString());
    struct FCase
    {
        void (*Register)();
        const char* Message;
    };
    // Each message is a pattern searched for in the child's error output. It may match just a
    // part, so some leave out the class name.
    const FCase Cases[] = {
        {&RegisterLate<ASwappedEvents>,
         "SwappedEvents: event OnCount is registered with the member that raises OnLabel"},
        {&RegisterLate<ASwappedSameSignature>, "event OnStart is registered with the member that raises OnStop"},
        {&RegisterLate<ATwiceNamedFunction>, "TwiceNamedFunction: function do is registered twice"},
        {&RegisterLate<ATwiceNamedProperty>, "TwiceNamedProperty: property Value is registered twice"},
        {&RegisterLate<AWrongParamNames>, "Take: 1 parameter names for 2 parameters"},
    };
    // The failure happens in the child, so the parent's registry is untouched and one case cannot
    // disturb the next.
    for (const FCase& C : Cases)
        EXPECT_DEATH(C.Register(), C.Message);
    RegisterLate<AWellRegistered>();
    EXPECT_NE(UE::Reflection::FindClass("WellRegistered"), nullptr);
    EXPECT_NE(AWellRegistered::StaticClass()->GetDefaultObject(), nullptr);
}

// Flags of one family cannot stand for another's.
template<typename A, typename B>
concept Combinable = requires(A a, B b)
{
    // The expression is checked for being well formed, not evaluated.
    a | b;
};
// A flag of the wrong family, or a bare number, then fails to compile instead of setting an
// unrelated bit.
static_assert(!std::is_convertible_v<EFunctionFlags, EPropertyFlags>);
static_assert(!std::is_convertible_v<EPropertyFlags, EFunctionFlags>);
static_assert(!std::is_convertible_v<EClassFlags, EFunctionFlags>);
static_assert(!std::is_convertible_v<uint32, EFunctionFlags>);
static_assert(!Combinable<EFunctionFlags, EPropertyFlags> && !Combinable<EPropertyFlags, EClassFlags>);
// The positive case: a concept that was false for every pair would pass the line above as well.
static_assert(Combinable<EFunctionFlags, EFunctionFlags>);

enum class ESparseTestEnum : uint8
{
    // The values have gaps and are out of order, so index and value differ: Third has index 2 but
    // value 3.
    First = 2,
    Second = 5,
    Third = 3,
};
IMPLEMENT_ENUM(ESparseTestEnum, First, Second, Third);

TEST(Registration, EnumerationEntriesTakeTheirValuesFromTheEnumerators)
{
    UEnum* E = StaticEnum<ESparseTestEnum>();
    ASSERT_EQ(E->NumEnums(), 4);
    // Both the short and the qualified name are accepted.
    EXPECT_EQ(E->GetValueByName("Second"), 5);
    EXPECT_EQ(E->GetValueByName("ESparseTestEnum::Third"), 3);
    EXPECT_EQ(E->GetNameStringByValue(2), "First");
    EXPECT_EQ(E->GetNameByIndex(3), FName("ESparseTestEnum::ESparseTestEnum_MAX"));
    // One above the largest value, not above the last one listed: 5 + 1 = 6, where Third would
    // give 4.
    EXPECT_EQ(E->GetMaxEnumValue(), 6);
}

TEST(Registration, NewObjectOfANullClassGivesNull)
{
    FTestWorld W;
    // Counted once the world is up, so an equal count at the end means that neither refused call
    // left an object behind.
    const int32 Before = GUObjectArray::NumLive();
    EXPECT_EQ(NewObject<UObject>(nullptr, nullptr), nullptr);
    EXPECT_EQ(W.World()->SpawnActor(nullptr), nullptr);
    EXPECT_EQ(GUObjectArray::NumLive(), Before);
}

TEST(PlatformMath, RandDrawsFrom0To32767AndRepeatsForASeed)
{
    FPlatformMath::RandInit(1234);
    TArray<int32> First;
    // Both start outside the range, so the first draw replaces them.
    int32 Lowest = 1 << 30, Highest = -1;
    for (int32 I = 0; I < 20000; ++I)
    {
        const int32 R = FPlatformMath::Rand();
        First.Add(R);
        Lowest = std::min(Lowest, R);
        Highest = std::max(Highest, R);
    }
    EXPECT_GE(Lowest, 0);
    EXPECT_LE(Highest, 32767);
    EXPECT_GT(Highest, 32000); // the whole range is drawn, not a corner of it
    // With an even spread about 427 of the 20000 draws fall below 700 (20000 * 700 / 32768), so
    // this does not hang on luck.
    EXPECT_LT(Lowest, 700);
    FPlatformMath::RandInit(1234);
    for (int32 I = 0; I < 100; ++I)
        EXPECT_EQ(FPlatformMath::Rand(), First[I]);
}

TEST(Registration, RaisingAnEventChecksTheParameterBlockOfItsImplementation)
{
    FTestWorld W;
    // Repeated here so that this test can run without the death test before it.
    RegisterLate<AWellRegistered>();
    static UClass* Mismatched = nullptr;
    static int32 Ran = 0;
    // The class pointer is static, so a repeated run in one process does not register the same
    // content name twice.
    if (!Mismatched)
    {
        Mismatched = TContentClass<AWellRegistered>("BP_MismatchedImplementation").Get();
        // Bypasses the checked On(): an implementation taking a text for an event taking a number.
        Mismatched->AddContentOverride(
            FName("OnCount"), UE::Reflection::MakeContentOverride([](AWellRegistered*, const FString&) { ++Ran; }));
    }
    auto* A = W.Spawn<AWellRegistered>(Mismatched);
    ASSERT_NE(A, nullptr);
    A->OnCount(3);
    // Had the handler run, it would have read the number 3 as a text.
    EXPECT_EQ(Ran, 0);
    CallFunctionByName<void(int32)>(A, "OnCount", 3); // ProcessEvent skips it too
    EXPECT_EQ(Ran, 0);
}
