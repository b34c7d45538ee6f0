/*
 * Registers a small family of native classes, an enumeration and two delegate types, then reaches
 * them by name, by event and by delegate to pin down what each route does. Registration is set up
 * at file scope, so the tests find the classes in place. One content class derives from the native
 * actor and replaces both of its events. Its handler writes to a list shared by the whole file,
 * which the fixture empties before each test. The fixture also gives each test a world of its own,
 * through which actors are spawned.
 */
#include "ClassBuilder.h"
#include "ContentClass.h"
#include "Delegates.h"
#include "Enum.h"
#include "GameplayStatics.h"
#include "TestWorld.h"

// A small reflected family: an actor with a property, functions, an event with no native
// body, a native event with a default, and a delegate.
enum class ETestPhase : uint8
{
    // Without explicit values these count 0, 1, 2. The enumeration test looks names up by those
    // numbers, so an entry inserted here shifts what it expects.
    Initial,
    Loading,
    Game
};
IMPLEMENT_ENUM(ETestPhase, Initial, Loading, Game);

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTestIntDelegate, int32, value);
DECLARE_DYNAMIC_DELEGATE_OneParam(FTestSingleDelegate, int32, value);

class UTestPingInterface : public UInterface
{
    UCLASS_BODY(UTestPingInterface, UInterface)
};
class ITestPingInterface
{
public:
    virtual ~ITestPingInterface() = default;
};

class ATestActor : public AActor, public ITestPingInterface
{
    UCLASS_BODY(ATestActor, AActor)
public:
    // Content instances start at 42 instead, which shows whose defaults an actor was built with.
    int32 Counter = 7;
    // Keeps every value Receive was given, in call order, so a skipped call and a repeated one
    // both show.
    TArray<int32> Received;
    int32 Add(int32 a, int32 b) const { return a + b; }
    void Receive(int32 value) { Received.Add(value); }
    // The body just raises the event. On a plain ATestActor the call has no effect; a content
    // class supplies the behaviour with On().
    void OnThing(const FString& text) { BLUEPRINT_EVENT_BODY(OnThing, text); }
    // Callers use Answer. It runs the content handler if the class has one and
    // Answer_Implementation otherwise: for x = 4, content gives 5 and the native default 40.
    int32 Answer(int32 x) { NATIVE_EVENT_BODY(Answer, x); }
    int32 Answer_Implementation(int32 x) { return x * 10; }
    static int32 Twice(int32 x) { return 2 * x; }
};

class AAbstractTestActor : public AActor
{
    UCLASS_BODY(AAbstractTestActor, AActor)
};

IMPLEMENT_CLASS(UTestPingInterface);
void UTestPingInterface::Register(TClassBuilder<UTestPingInterface>& B)
{
    B.ClassFlags(CLASS_Interface | CLASS_Abstract);
}

IMPLEMENT_CLASS(ATestActor);
void ATestActor::Register(TClassBuilder<ATestActor>& B)
{
    // Const and static are not among the flags passed here, yet the first test expects them on Add
    // and Twice: they have to come from the type of the member itself. Answer is registered
    // through its default body, not through the member that raises it.
    B.Property<&ATestActor::Counter>("Counter", CPF_EditAnywhere | CPF_BlueprintReadWrite)
        .Function<&ATestActor::Add>("Add", {"a", "b"}, FUNC_BlueprintCallable | FUNC_Public | FUNC_BlueprintPure)
        .Function<&ATestActor::Receive>("Receive", {"value"}, FUNC_Public)
        .Function<&ATestActor::Twice>("Twice", {"x"}, FUNC_BlueprintCallable | FUNC_Protected)
        .Event<&ATestActor::OnThing>("OnThing", {"text"}, FUNC_Protected)
        .NativeEvent<&ATestActor::Answer_Implementation>("Answer", {"x"})
        .Implements<UTestPingInterface, ITestPingInterface>();
}

IMPLEMENT_CLASS(AAbstractTestActor);
void AAbstractTestActor::Register(TClassBuilder<AAbstractTestActor>& B) { B.ClassFlags(CLASS_Abstract); }

// Content: a subclass that implements the event, replaces the native default and sets a default value.
static TArray<FString> GThingsSeen;
// Null until the callback below has run; the tests compare classes with it and spawn from it.
static UClass* GContentActor = nullptr;
static const UE::Content::FContentRegistrar TestContent([] {
    GContentActor = TContentClass<ATestActor>("BP_TestActor", "/Game/Tests/BP_TestActor")
                        .Default("Counter", int32(42))
                        .On("OnThing", [](ATestActor*, const FString& Text) { GThingsSeen.Add(Text); })
                        .On("Answer", [](ATestActor*, int32 X) { return X + 1; });
});

class ReflectionTest : public ::testing::Test
{
protected:
    FTestWorld W;
    // The list outlives each test, so without this the check for an empty list would depend on the
    // order in which tests run.
    void SetUp() override { GThingsSeen.Empty(); }
};

TEST_F(ReflectionTest, ClassesCarryNamesFlagsAndDefaultObjects)
{
    UClass* C = ATestActor::StaticClass();
    // The reflected name drops the A prefix of the native one.
    EXPECT_EQ(C->GetName(), "TestActor");
    EXPECT_EQ(C->SuperClass, AActor::StaticClass());
    ASSERT_NE(C->GetDefaultObject<ATestActor>(), nullptr);
    EXPECT_TRUE(C->GetDefaultObject<ATestActor>()->IsTemplate());
    EXPECT_TRUE(AAbstractTestActor::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
    // An abstract class yields null instead of an actor.
    EXPECT_EQ(W.World()->SpawnActor(AAbstractTestActor::StaticClass()), nullptr);
    EXPECT_TRUE(C->ImplementsInterface(UTestPingInterface::StaticClass()));
    EXPECT_EQ(UE::Reflection::FindClass(FName("testactor")), C); // names ignore case
    EXPECT_EQ(UE::Reflection::FindClassByPath("/Game/Tests/BP_TestActor"), GContentActor);

    const FProperty* P = C->FindPropertyByName(FName("Counter"));
    ASSERT_NE(P, nullptr);
    EXPECT_TRUE(P->PropertyFlags & CPF_BlueprintReadWrite);

    UFunction* Add = C->FindFunctionByName(FName("Add"));
    ASSERT_NE(Add, nullptr);
    EXPECT_EQ(Add->ParamNames, (TArray<FName>{FName("a"), FName("b")}));
    EXPECT_TRUE(Add->HasAnyFunctionFlags(FUNC_Const));
    EXPECT_TRUE(Add->HasAnyFunctionFlags(FUNC_BlueprintPure));
    UFunction* Twice = C->FindFunctionByName(FName("Twice"));
    EXPECT_TRUE(Twice->HasAnyFunctionFlags(FUNC_Static));
    EXPECT_TRUE(Twice->HasAnyFunctionFlags(FUNC_Protected));
    // OnThing is a C++ member, but it counts as not native because it has no body of its own to
    // run.
    EXPECT_FALSE(C->FindFunctionByName(FName("OnThing"))->Native);
}

TEST_F(ReflectionTest, CallByNameTellsMissingWrongAndRanApart)
{
    ATestActor* A = W.Spawn<ATestActor>();
    // The template argument is the signature the caller believes in. It is compared with the
    // registered one, so a known name with other parameter types is told apart from an unknown
    // name.
    EXPECT_EQ(CallFunctionByName<void(int32)>(A, FName("Receive"), 5), ECallResult::Ran);
    EXPECT_EQ(A->Received, TArray<int32>{5});
    EXPECT_EQ(CallFunctionByName<void(FString)>(A, FName("Receive"), FString("x")), ECallResult::WrongSignature);
    EXPECT_EQ(CallFunctionByName<void()>(A, FName("NoSuch")), ECallResult::NoSuchFunction);
    EXPECT_EQ(CallFunctionByName<void(const FString&)>(A, FName("OnThing"), FString("x")), ECallResult::NotImplemented);

    // The block holds both arguments and room for the result: ProcessEvent reads 2 and 3 from it
    // and writes 5 into ReturnValue.
    TParamBlock<int32, int32, int32> Block{{2, 3}};
    A->ProcessEvent(A->FindFunction(FName("Add")), &Block);
    EXPECT_EQ(Block.ReturnValue, 5);
}

TEST_F(ReflectionTest, EventsRunContentFirstAndNativeDefaultOtherwise)
{
    ATestActor* Native = W.Spawn<ATestActor>();
    Native->OnThing("ignored"); // no implementation: nothing happens
    EXPECT_TRUE(GThingsSeen.Num() == 0);
    EXPECT_EQ(Native->Answer(4), 40);
    EXPECT_EQ(Native->Counter, 7);

    // The pointer type stays ATestActor while the argument picks the class to spawn; this works
    // because the content class derives from ATestActor.
    ATestActor* Content = W.Spawn<ATestActor>(GContentActor);
    ASSERT_NE(Content, nullptr);
    EXPECT_EQ(Content->GetClass(), GContentActor);
    EXPECT_EQ(Content->Counter, 42);
    Content->OnThing("seen");
    EXPECT_EQ(GThingsSeen, TArray<FString>{"seen"});
    EXPECT_EQ(Content->Answer(4), 5);

    // Lookups by the native class find content instances, in spawn order.
    TArray<AActor*> Found;
    UGameplayStatics::GetAllActorsOfClass(Native, ATestActor::StaticClass(), Found);
    EXPECT_EQ(Found, (TArray<AActor*>{Native, Content}));
    UGameplayStatics::GetAllActorsWithInterface(Native, UTestPingInterface::StaticClass(), Found);
    // Only ATestActor registers the interface; the content actor is found because its class
    // inherits it.
    EXPECT_EQ(Found.Num(), 2);
}

TEST_F(ReflectionTest, DelegatesBindByNameAndSkipDestroyedObjects)
{
    ATestActor* A = W.Spawn<ATestActor>();
    ATestActor* B = W.Spawn<ATestActor>();
    FTestIntDelegate D;
    D.AddDynamic(A, &ATestActor::Receive);
    D.AddDynamic(A, &ATestActor::Receive); // already bound: kept once
    D.AddDynamic(B, &ATestActor::Receive);
    EXPECT_EQ(D.NumBindings(), 2);
    D.Broadcast(1);
    EXPECT_EQ(A->Received, TArray<int32>{1});
    EXPECT_EQ(B->Received, TArray<int32>{1});

    D.RemoveAll(A);
    D.Broadcast(2);
    EXPECT_EQ(A->Received, TArray<int32>{1});
    EXPECT_EQ(B->Received, (TArray<int32>{1, 2}));

    FTestSingleDelegate S;
    // An unbound delegate answers false and calls nothing.
    EXPECT_FALSE(S.ExecuteIfBound(3));
    S.BindDynamic(A, &ATestActor::Receive);
    EXPECT_TRUE(S.ExecuteIfBound(3));
    EXPECT_EQ(A->Received, (TArray<int32>{1, 3}));

    // A is bound again, now after B, so the last broadcast must pass over the destroyed B and
    // still reach A.
    D.AddDynamic(A, &ATestActor::Receive);
    TWeakObjectPtr<ATestActor> WeakB(B);
    B->Destroy();
    // The weak pointer gives up as soon as Destroy returns, without a frame in between.
    EXPECT_FALSE(WeakB.IsValid());
    D.Broadcast(4); // B's binding is skipped
    EXPECT_EQ(A->Received, (TArray<int32>{1, 3, 4}));
    EXPECT_EQ(B->Received, (TArray<int32>{1, 2}));
}

TEST_F(ReflectionTest, EnumerationsStoreQualifiedNamesAndAGeneratedMax)
{
    UEnum* E = StaticEnum<ETestPhase>();
    ASSERT_NE(E, nullptr);
    // Three enumerators plus the generated maximum, whose value 3 is one above Game.
    EXPECT_EQ(E->NumEnums(), 4);
    EXPECT_EQ(E->GetNameByValue(1), FName("ETestPhase::Loading"));
    EXPECT_EQ(E->GetNameStringByValue(2), "Game");
    EXPECT_EQ(E->GetNameByValue(3), FName("ETestPhase::ETestPhase_MAX"));
    EXPECT_EQ(E->GetValueByName(FName("ETestPhase::Game")), 2);
    EXPECT_EQ(E->GetValueByName(FName("Nope")), INDEX_NONE);
}
