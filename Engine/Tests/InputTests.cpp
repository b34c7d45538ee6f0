/*
 * Drives a small test world with simulated key and stick input and compares the text that handlers
 * append to one shared log with the expected lines in order. The fixture builds a level with two
 * pawns, sets up the global key mappings and clears them again afterwards. Input given to the
 * player controller takes effect when a frame is run, so a test queues input, runs frames, then
 * takes the log. The last test uses the same log for interface events, with content classes that a
 * static registrar defines.
 */
#include "CameraActor.h"
#include "ClassBuilder.h"
#include "ContentClass.h"
#include "GameplayStatics.h"
#include "InputSettings.h"
#include "TestWorld.h"

// Every handler below appends "<who>:<what>" here, so one list shows the order across actors.
static TArray<FString> GInputLog;
// Written by the content registrar near the end, and compared with the live settings object in the
// key test.
static UInputSettings* GSettingsAtDefinition = nullptr; // as content definitions see it

static FString AxisText(const char* Who, const char* Axis, float Value)
{
    return FString::Printf("%s:%s=%.2f", Who, Axis, Value);
}

// A player pawn in the shape the game's pawn takes: actions and axes bound at possession.
class AInputTestPawn : public APawn
{
    UCLASS_BODY(AInputTestPawn, APawn)
public:
    AInputTestPawn()
    {
        // This setting gets the pawn possessed without any call from the tests, both for the one
        // placed in the level and for one spawned during play.
        AutoPossessPlayer = EAutoReceiveInput::Player0;
        PrimaryActorTick.bCanEverTick = true;
    }
    void SetupPlayerInputComponent(UInputComponent* Input) override
    {
        // Counted so that a test can tell a single setup from a repeated one, which would bind
        // every handler twice.
        ++SetupCalls;
        SetupWith = Input;
        Input->BindAction("KeyUp", IE_Pressed, this, &AInputTestPawn::OnUp);
        Input->BindAction("KeyYes", IE_Pressed, this, &AInputTestPawn::OnYes);
        Input->BindAction("KeyNo", IE_Pressed, this, &AInputTestPawn::OnNo);
        Input->BindAxis("KeyX", this, &AInputTestPawn::OnAxisX);
        Input->BindAxis("KeyY", this, &AInputTestPawn::OnAxisY);
    }
    void Tick(float) override
    {
        if (bLogTicks)
            GInputLog.Add("Pawn:tick");
    }
    void OnUp() { GInputLog.Add("Pawn:Up"); }
    void OnYes()
    {
        // Logged ahead of the hook, so the entry stands before anything the hook causes.
        GInputLog.Add("Pawn:Yes");
        if (OnYesHook)
            OnYesHook();
    }
    void OnNo() { GInputLog.Add("Pawn:No"); }
    void OnAxisX(float V) { LogAxis("X", V); }
    void OnAxisY(float V) { LogAxis("Y", V); }
    void LogAxis(const char* Axis, float V)
    {
        if (bLogAxes)
            GInputLog.Add(AxisText("Pawn", Axis, V));
    }

    int32 SetupCalls = 0;
    UInputComponent* SetupWith = nullptr;
    // Off by default because axis handlers run every frame, and their lines would drown the button
    // entries in tests that look at actions alone.
    bool bLogAxes = false;
    bool bLogTicks = false;
    // Lets a test run code in the middle of input handling. A hook that captures a test's locals
    // by reference must not be called after that test's body ends.
    std::function<void()> OnYesHook;
};
IMPLEMENT_CLASS(AInputTestPawn);
void AInputTestPawn::Register(TClassBuilder<AInputTestPawn>&) {}

// An actor that takes input for itself while enabled, like an item being aimed.
class AInputTestAimer : public AActor
{
    UCLASS_BODY(AInputTestAimer, AActor)
public:
    // Needs an existing InputComponent, which a newly spawned aimer lacks, so EnableInput has to
    // come first. Each call adds another pair of bindings, so calling it twice makes the handlers
    // run twice.
    void Bind(bool bConsume)
    {
        InputComponent->BindAction("KeyYes", IE_Pressed, this, &AInputTestAimer::OnYes).bConsumeInput = bConsume;
        InputComponent->BindAxis("KeyX", this, &AInputTestAimer::OnAxisX).bConsumeInput = bConsume;
    }
    // Uses the actor's name, since one test has two aimers on the stack at once; the axis line
    // below carries a fixed "Aimer" instead.
    void OnYes() { GInputLog.Add(GetName() + ":Yes"); }
    void OnAxisX(float V) { GInputLog.Add(AxisText("Aimer", "X", V)); }
};
IMPLEMENT_CLASS(AInputTestAimer);
void AInputTestAimer::Register(TClassBuilder<AInputTestAimer>&) {}

// A pawn that does not ask for possession. It is listed first in the level, so a controller that
// simply took the first pawn it found would be caught.
class AInputTestIdlePawn : public APawn
{
    UCLASS_BODY(AInputTestIdlePawn, APawn)
};
IMPLEMENT_CLASS(AInputTestIdlePawn);
void AInputTestIdlePawn::Register(TClassBuilder<AInputTestIdlePawn>&) {}

class InputTest : public ::testing::Test
{
protected:
    InputTest()
        : W(FLevelDescription{
              "InputLevel",
              {{AInputTestIdlePawn::StaticClass(), {}, {}, {}}, {AInputTestPawn::StaticClass(), {}, {}, {}}}})
    {
        // The world is a member built before this body runs, so the tests rely on mappings being
        // looked up after the world exists.
        UInputSettings* S = UInputSettings::GetInputSettings();
        // "KeyNo" has two keys, and "KeyLeft" has a key but no handler in the pawn. The Left key
        // also feeds the "KeyX" axis below with scale -1, so one key serves an action and an axis.
        S->ActionMappings = {{"KeyUp", EKeys::Up},
                             {"KeyYes", EKeys::Enter},
                             {"KeyNo", EKeys::Escape},
                             {"KeyNo", EKeys::BackSpace},
                             {"KeyLeft", EKeys::Left}};
        S->AxisMappings = {
            {"KeyX", EKeys::Gamepad_LeftX, 1.f}, {"KeyY", EKeys::Gamepad_LeftY, 1.f}, {"KeyX", EKeys::Left, -1.f}};
        // The log is global and outlives each fixture, so entries left by an earlier test must go
        // before this one starts.
        GInputLog.Empty();
        Pawn =
            static_cast<AInputTestPawn*>(UGameplayStatics::GetActorOfClass(W.World(), AInputTestPawn::StaticClass()));
    }
    // The settings object is shared by all tests, so the mappings are emptied rather than left for
    // the next one. W is a member and is still alive while this body runs.
    ~InputTest() override
    {
        UInputSettings* S = UInputSettings::GetInputSettings();
        S->ActionMappings.Empty();
        S->AxisMappings.Empty();
    }

    // Keeps the required order: enabling supplies the component that Bind writes to.
    AInputTestAimer* SpawnEnabledAimer(bool bConsume)
    {
        auto* Aimer = W.Spawn<AInputTestAimer>();
        Aimer->EnableInput(W.Player());
        Aimer->Bind(bConsume);
        return Aimer;
    }
    // Press and release both arrive before any frame runs; nothing is logged until the caller
    // advances the world.
    void Tap(FKey Key)
    {
        W.Player()->InputKey(Key, IE_Pressed);
        W.Player()->InputKey(Key, IE_Released);
    }
    // The swap hands over the entries and leaves the global log empty, so each call returns just
    // what was added since the one before.
    TArray<FString> TakeLog()
    {
        TArray<FString> Out;
        Out.swap(GInputLog);
        return Out;
    }

    FTestWorld W;
    AInputTestPawn* Pawn = nullptr;
};

TEST_F(InputTest, PlayerZeroPossessesTheAutoPossessingPawnWhenPlayBegins)
{
    APlayerController* PC = UGameplayStatics::GetPlayerController(W.World(), 0);
    ASSERT_NE(PC, nullptr);
    EXPECT_EQ(PC, W.World()->GetFirstPlayerController());
    EXPECT_EQ(UGameplayStatics::GetPlayerController(W.World(), 1), nullptr);
    ASSERT_NE(Pawn, nullptr);
    EXPECT_EQ(PC->GetPawn(), Pawn);
    EXPECT_EQ(Pawn->SetupCalls, 1);
    ASSERT_NE(Pawn->SetupWith, nullptr);
    EXPECT_EQ(Pawn->SetupWith, Pawn->InputComponent);
    // Axis bindings are not in this count: the pawn binds three actions and two axes.
    EXPECT_EQ(Pawn->InputComponent->GetNumActionBindings(), 3);
    EXPECT_EQ(Pawn->InputComponent->GetActionBinding(1).ActionName, FName("KeyYes"));
    // The pawn never sets this flag, so consuming is the default for a new binding.
    EXPECT_TRUE(Pawn->InputComponent->GetActionBinding(1).bConsumeInput);
    EXPECT_EQ(PC->GetViewTarget(), Pawn);

    auto* Idle = static_cast<APawn*>(UGameplayStatics::GetActorOfClass(W.World(), AInputTestIdlePawn::StaticClass()));
    EXPECT_EQ(Idle->InputComponent, nullptr);

    // A pawn spawned during play is possessed at once; the old one loses its component.
    auto* Later = W.Spawn<AInputTestPawn>();
    EXPECT_EQ(PC->GetPawn(), Later);
    EXPECT_EQ(Later->SetupCalls, 1);
    EXPECT_EQ(Pawn->InputComponent, nullptr);
    Tap(EKeys::Enter);
    W.Frames(1);
    // A single entry also shows that the replaced pawn no longer hears the key; otherwise there
    // would be two.
    EXPECT_EQ(TakeLog(), TArray<FString>{"Pawn:Yes"});
}

TEST_F(InputTest, KeysReachTheirMappedActionsOncePerPress)
{
    struct FCase
    {
        FKey Key;
        TArray<FString> Expected;
    };
    const FCase Cases[] = {
        {EKeys::Enter, {"Pawn:Yes"}},    {EKeys::Escape, {"Pawn:No"}},
        {EKeys::BackSpace, {"Pawn:No"}},                    // two keys, one action
        {EKeys::Up, {"Pawn:Up"}},        {EKeys::Left, {}}, // mapped, but the pawn binds no "KeyLeft"
        {EKeys::SpaceBar, {}},                              // not mapped
    };
    for (const FCase& C : Cases)
    {
        // True even for the unmapped space bar, so the result tells that the key's state changed,
        // not that some handler wants it.
        EXPECT_TRUE(W.Player()->InputKey(C.Key, IE_Pressed));
        EXPECT_TRUE(TakeLog().empty()) << "handled only at the next frame";
        W.Frames(1);
        EXPECT_EQ(TakeLog(), C.Expected) << C.Key.ToString();
        EXPECT_FALSE(W.Player()->InputKey(C.Key, IE_Pressed)); // held: no repeat
        W.Frames(5);
        EXPECT_TRUE(TakeLog().empty()) << C.Key.ToString();
        // The release, with a frame after it, ends the hold so that the next case starts from a
        // clean state. A key still held would refuse its next press.
        EXPECT_TRUE(W.Player()->InputKey(C.Key, IE_Released));
        W.Frames(1);
    }

    // Checked on its own because two null pointers would satisfy the comparison that follows.
    ASSERT_NE(GSettingsAtDefinition, nullptr);
    EXPECT_EQ(GSettingsAtDefinition, UInputSettings::GetInputSettings());

    // Pressed and released within one frame still counts, in the order pressed.
    Tap(EKeys::Escape);
    Tap(EKeys::Enter);
    W.Frames(1);
    // The pawn binds Yes before No, so this order can come only from the presses, not from the
    // bindings.
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Pawn:No", "Pawn:Yes"}));
}

TEST_F(InputTest, AxesRunEveryFrameBeforeActorsTick)
{
    Pawn->bLogAxes = Pawn->bLogTicks = true;
    W.Frames(2);
    const TArray<FString> AtRest{"Pawn:X=0.00", "Pawn:Y=0.00", "Pawn:tick"};
    EXPECT_EQ(TakeLog(), (TArray<FString>{AtRest[0], AtRest[1], AtRest[2], AtRest[0], AtRest[1], AtRest[2]}));

    // Set once but seen in both frames below: a stick value stays until the next InputAxis call
    // for that axis.
    W.Player()->InputAxis(EKeys::Gamepad_LeftX, 0.95f);
    W.Player()->InputAxis(EKeys::Gamepad_LeftY, -1.f);
    W.Frames(2);
    const TArray<FString> Held{"Pawn:X=0.95", "Pawn:Y=-1.00", "Pawn:tick"};
    EXPECT_EQ(TakeLog(), (TArray<FString>{Held[0], Held[1], Held[2], Held[0], Held[1], Held[2]}));

    // A held button feeds its axis with the mapping's scale, added to the stick.
    W.Player()->InputAxis(EKeys::Gamepad_LeftY, 0.f);
    W.Player()->InputKey(EKeys::Left, IE_Pressed);
    W.Frames(1);
    // X is 0.95 * 1 from the stick plus 1 * -1 from the held key, giving -0.05.
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Pawn:X=-0.05", "Pawn:Y=0.00", "Pawn:tick"}));
    W.Player()->InputKey(EKeys::Left, IE_Released);
    W.Player()->InputAxis(EKeys::Gamepad_LeftX, 0.f);
    W.Frames(1);
    EXPECT_EQ(TakeLog(), AtRest);
}

TEST_F(InputTest, AnEnabledActorTakesInputAheadOfThePawnUntilDisabled)
{
    APlayerController* PC = W.Player();
    auto* Aimer = W.Spawn<AInputTestAimer>();
    EXPECT_EQ(Aimer->InputComponent, nullptr);
    Pawn->bLogAxes = true;

    // The pawn's Yes enables the aimer: the stack changes from the next frame on.
    Pawn->OnYesHook = [&] {
        // Runs while the frame's input is being handled. The pawn still gets its own X call in
        // this frame, although the aimer now has a consuming binding for that axis.
        Aimer->EnableInput(PC);
        Aimer->Bind(true);
    };
    Tap(EKeys::Enter);
    W.Frames(1);
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Pawn:Yes", "Pawn:X=0.00", "Pawn:Y=0.00"}));
    ASSERT_NE(Aimer->InputComponent, nullptr);
    // Yes reaches the pawn again later in this test. With the hook still set, the aimer would be
    // enabled and bound a second time, and the count of one action binding at the end would not
    // hold.
    Pawn->OnYesHook = nullptr;

    // Its consuming bindings keep Yes and the stick from the pawn; keys it does not bind pass.
    PC->InputAxis(EKeys::Gamepad_LeftX, 1.f);
    Tap(EKeys::Enter);
    Tap(EKeys::Escape);
    W.Frames(1);
    // Entries are grouped by component, from the top of the stack down. A consumed axis does not
    // silence the handler below: the pawn's X is still called, but with 0.00 while the aimer gets
    // 1.00.
    EXPECT_EQ(TakeLog(),
              (TArray<FString>{Aimer->GetName() + ":Yes", "Aimer:X=1.00", "Pawn:No", "Pawn:X=0.00", "Pawn:Y=0.00"}));

    // The last enabled is on top.
    auto* Second = W.Spawn<AInputTestAimer>();
    Second->EnableInput(PC);
    // Binds Yes alone, so the stick passes through to the first aimer, which still logs X=1.00 but
    // no longer gets Yes.
    Second->InputComponent->BindAction("KeyYes", IE_Pressed, Second, &AInputTestAimer::OnYes);
    Pawn->bLogAxes = false;
    Tap(EKeys::Enter);
    W.Frames(1);
    EXPECT_EQ(TakeLog(), (TArray<FString>{Second->GetName() + ":Yes", "Aimer:X=1.00"}));
    Second->DisableInput(PC);

    // Disabled: the pawn has the input again; the bindings stay for the next EnableInput.
    Aimer->DisableInput(PC);
    Aimer->DisableInput(PC); // not on the stack: nothing
    Pawn->bLogAxes = true;
    Tap(EKeys::Enter);
    W.Frames(1);
    // X is 1.00 because the stick was never moved back; the pawn sees the full value as soon as
    // nothing above consumes it.
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Pawn:Yes", "Pawn:X=1.00", "Pawn:Y=0.00"}));
    // Bind added one action and one axis, and only the action is counted here.
    EXPECT_EQ(Aimer->InputComponent->GetNumActionBindings(), 1);

    // EnableInput without a controller, or DisableInput of an actor never enabled, does nothing.
    W.Spawn<AInputTestAimer>()->DisableInput(PC);
    // Second still has its consuming Yes binding. Had this call put it back on the stack, its name
    // would appear below in place of the pawn's entry.
    Second->EnableInput(nullptr);
    Tap(EKeys::Enter);
    W.Frames(1);
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Pawn:Yes", "Pawn:X=1.00", "Pawn:Y=0.00"}));
}

TEST_F(InputTest, BindingsOfOneComponentDoNotBlockEachOther)
{
    // Content binds on top of native bindings of the same action: both run.
    AInputTestAimer* Aimer = SpawnEnabledAimer(true);
    Aimer->InputComponent->BindAction("KeyYes", IE_Pressed, Aimer, &AInputTestAimer::OnYes);
    Tap(EKeys::Enter);
    W.Frames(1);
    // Both bindings consume, yet each one runs. Consumption works between components: the pawn
    // below gets no Yes.
    EXPECT_EQ(TakeLog(), (TArray<FString>{Aimer->GetName() + ":Yes", Aimer->GetName() + ":Yes", "Aimer:X=0.00"}));
}

TEST_F(InputTest, ANonConsumingBindingLetsTheInputThrough)
{
    AInputTestAimer* Aimer = SpawnEnabledAimer(false);
    Pawn->bLogAxes = true;
    W.Player()->InputAxis(EKeys::Gamepad_LeftX, -1.f);
    Tap(EKeys::Enter);
    W.Frames(1);
    // Both handlers see the full -1.00, unlike a consuming binding, which leaves 0.00 for the
    // pawn.
    EXPECT_EQ(TakeLog(),
              (TArray<FString>{Aimer->GetName() + ":Yes", "Aimer:X=-1.00", "Pawn:Yes", "Pawn:X=-1.00", "Pawn:Y=0.00"}));
}

TEST_F(InputTest, DestroyedActorsLeaveTheInputStack)
{
    // The aimer destroys itself on No (an inherited handler); its calls queued behind that
    // one in the same frame are skipped, and from the next frame on the pawn has the input.
    AInputTestAimer* Aimer = SpawnEnabledAimer(true);
    Aimer->InputComponent->BindAction("KeyNo", IE_Pressed, Aimer, &AActor::K2_DestroyActor);
    Tap(EKeys::Escape);
    Tap(EKeys::Enter);
    W.Frames(1);
    EXPECT_TRUE(Aimer->IsPendingKill());
    // Neither the aimer's Yes nor its axis call runs after the destruction, and the pawn does not
    // get Yes in their place: the input was already consumed for this frame.
    EXPECT_TRUE(TakeLog().empty());
    Tap(EKeys::Enter);
    W.Frames(1);
    EXPECT_EQ(TakeLog(), TArray<FString>{"Pawn:Yes"});

    // Without its pawn the controller calls nothing.
    Pawn->Destroy();
    EXPECT_EQ(W.Player()->GetPawn(), nullptr);
    Tap(EKeys::Enter);
    // Two frames, so that a call merely delayed by one frame would show up as well.
    W.Frames(2);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(InputTest, TheViewTargetFollowsSetViewTarget)
{
    APlayerController* PC = W.Player();
    auto* Camera1 = W.Spawn<ACameraActor>();
    auto* Camera2 = W.Spawn<ACameraActor>();
    PC->SetViewTarget(Camera1);
    EXPECT_EQ(PC->GetViewTarget(), Camera1);
    PC->SetViewTarget(Camera2);
    EXPECT_EQ(PC->GetViewTarget(), Camera2);
    // The fallback is the controller itself, not the earlier target Camera1, so past targets are
    // not restored.
    Camera2->Destroy(); // a view target that is gone falls back to the controller
    EXPECT_EQ(PC->GetViewTarget(), PC);
    PC->SetViewTarget(nullptr);
    EXPECT_EQ(PC->GetViewTarget(), PC);
}

// An interface whose operations are Blueprint-native events: content may implement them,
// native implementers override the virtuals of the native side.
class UInputTestInterface : public UInterface
{
    UCLASS_BODY(UInputTestInterface, UInterface)
};
// The native side, a plain C++ class that actors inherit from in addition to their actor base. The
// static Execute_ functions accept any object, whether or not it implements the interface.
class IInputTestInterface
{
public:
    virtual ~IInputTestInterface() = default;
    virtual void OnInputUp_Implementation() {}
    // Returns a negative value so that a call landing here is recognisable: 3 grams would give -3,
    // which no case in the test expects.
    virtual int32 Weigh_Implementation(int32 Grams) { return -Grams; }

    static void Execute_OnInputUp(UObject* O) { INTERFACE_EXECUTE_BODY(IInputTestInterface, OnInputUp, O); }
    static int32 Execute_Weigh(UObject* O, int32 Grams)
    {
        INTERFACE_EXECUTE_BODY(IInputTestInterface, Weigh, O, Grams);
    }
};
IMPLEMENT_CLASS(UInputTestInterface);
void UInputTestInterface::Register(TClassBuilder<UInputTestInterface>& B)
{
    // The names registered here are the ones content uses in On(...) to supply its own version of
    // an event.
    B.ClassFlags(CLASS_Interface | CLASS_Abstract)
        .NativeEvent<&IInputTestInterface::OnInputUp_Implementation>("OnInputUp")
        .NativeEvent<&IInputTestInterface::Weigh_Implementation>("Weigh", {"Grams"});
}

class AInputTestImplementer : public AActor, public IInputTestInterface
{
    UCLASS_BODY(AInputTestImplementer, AActor)
public:
    void OnInputUp_Implementation() override { GInputLog.Add("Native:Up"); }
    // The factor keeps results apart: for 3 grams this gives 3000, the content version gives 4,
    // and no implementation gives 0.
    int32 Weigh_Implementation(int32 Grams) override { return Grams * 1000; }
};
IMPLEMENT_CLASS(AInputTestImplementer);
void AInputTestImplementer::Register(TClassBuilder<AInputTestImplementer>& B)
{
    // Ties the reflected interface class to the native one, so that both interface queries and
    // native dispatch find this actor.
    B.Implements<UInputTestInterface, IInputTestInterface>();
}

static UClass* GContentOnNative = nullptr; // replaces the native OnInputUp, keeps Weigh
static UClass* GContentOnActor = nullptr;  // implements OnInputUp in content only
static UClass* GContentWithout = nullptr;  // implements the interface, supplies nothing
static const UE::Content::FContentRegistrar InputTestContent([] {
    // Taken while content is being defined, to show that definitions already see the same settings
    // object as running code.
    GSettingsAtDefinition = UInputSettings::GetInputSettings();
    GContentOnNative =
        TContentClass<AInputTestImplementer>("BP_InputTestImplementer").On("OnInputUp", [](AInputTestImplementer*) {
            GInputLog.Add("Content:Up");
        });
    // Based on a plain actor, so the interface has to be added explicitly. The class above
    // inherits it from its native base.
    GContentOnActor = TContentClass<AActor>("BP_InputTestListener")
                          .Implements(UInputTestInterface::StaticClass())
                          .On("OnInputUp", [](AActor*) { GInputLog.Add("Listener:Up"); })
                          .On("Weigh", [](AActor*, int32 Grams) { return Grams + 1; });
    GContentWithout = TContentClass<AActor>("BP_InputTestSilent").Implements(UInputTestInterface::StaticClass());
});

TEST_F(InputTest, InterfaceDispatchersRunContentThenNativeThenNothing)
{
    AActor* Plain = W.Spawn<AActor>();
    AActor* Native = W.Spawn<AInputTestImplementer>();
    AActor* OnNative = W.World()->SpawnActor(GContentOnNative);
    AActor* OnActor = W.World()->SpawnActor(GContentOnActor);
    AActor* Silent = W.World()->SpawnActor(GContentWithout);

    TArray<AActor*> Implementers;
    UGameplayStatics::GetAllActorsWithInterface(W.World(), UInputTestInterface::StaticClass(), Implementers);
    // Lists the actors in the order they were spawned and leaves out Plain, the one without the
    // interface.
    EXPECT_EQ(Implementers, (TArray<AActor*>{Native, OnNative, OnActor, Silent}));

    for (AActor* A : Implementers)
        IInputTestInterface::Execute_OnInputUp(A);
    IInputTestInterface::Execute_OnInputUp(Plain);
    // Five calls give three lines: Silent and Plain add nothing, and on OnNative the content
    // version replaces the native one instead of running beside it.
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Native:Up", "Content:Up", "Listener:Up"}));

    struct FCase
    {
        AActor* Object;
        int32 Expected;
    };
    // With 3 grams, OnNative falls through to the native 3 * 1000 because its content replaces
    // OnInputUp alone. OnActor runs its content, 3 + 1. Silent and Plain have nothing to run and
    // yield the zero value.
    const FCase Cases[] = {{Native, 3000}, {OnNative, 3000}, {OnActor, 4}, {Silent, 0}, {Plain, 0}};
    for (const FCase& C : Cases)
        EXPECT_EQ(IInputTestInterface::Execute_Weigh(C.Object, 3), C.Expected) << C.Object->GetClass()->GetName();
}
