/*
 * Tests how items are aimed: stick deflections become directions, directions become steps on the
 * board as the player sees it, and Yes or No uses or cancels the item. The first tests call single
 * handlers or feed keys through the player controller. A parameterized suite then runs the same
 * checks for six item types and takes what differs between them from AimCases. Results are read
 * from the board's event log, the engine's messages and the list of sent uses, so the log is
 * emptied before a step whose events are compared.
 */
#include "InputSettings.h"
#include "ItemTestContent.h"

namespace
{
// Records the directions that the stick handlers fire.
class ADirectionRecorder : public AItemBase
{
    UCLASS_BODY(ADirectionRecorder, AItemBase)
public:
    TArray<EDirectionU> Fired;
    // Replaces the cursor movement, so the stick handlers inherited from AItemBase can be tested
    // without aiming at a board.
    void handle_direction(EDirectionU direction) override { Fired.Add(direction); }
};

// Input bindings below the item on the controller's stack, as the pawn's are.
class AInputListener : public AActor
{
    UCLASS_BODY(AInputListener, AActor)
public:
    TArray<FString> Heard;
    void Bind()
    {
        InputComponent->BindAction("KeyMenue", IE_Pressed, this, &AInputListener::OnMenue);
        InputComponent->BindAction("KeyYes", IE_Pressed, this, &AInputListener::OnYes);
        InputComponent->BindAxis("KeyX", this, &AInputListener::OnX);
    }
    void OnMenue() { Heard.Add("KeyMenue"); }
    void OnYes() { Heard.Add("KeyYes"); }
    void OnX(float V)
    {
        // Axis bindings are called every frame, also with the stick at rest. Without this test
        // Heard would fill with entries that no input caused.
        if (V != 0)
            Heard.Add("KeyX");
    }
};
} // namespace
IMPLEMENT_CLASS(ADirectionRecorder);
void ADirectionRecorder::Register(TClassBuilder<ADirectionRecorder>&) {}
IMPLEMENT_CLASS(AInputListener);
void AInputListener::Register(TClassBuilder<AInputListener>&) {}

namespace
{
using D = EDirectionU;

struct FStickStep
{
    int32 AfterMs; // clock advance before the value
    bool bVertical;
    float Value;
    // Expected from this step alone, as the recorder is emptied before each value; an empty list
    // means that nothing may fire.
    TArray<EDirectionU> Fires;
};

class ItemStickTest : public ::testing::TestWithParam<std::vector<FStickStep>>
{
protected:
    // Each parameter list gets a new fixture, so neither the clock nor a held direction carries
    // over from another case.
    FTestWorld W{WispenTestLevel()};
};
} // namespace

TEST_P(ItemStickTest, DeflectionsFireOnceAndRepeatWhileHeld)
{
    auto* Item = W.Spawn<ADirectionRecorder>();
    int32 Step = 0;
    for (const FStickStep& S : GetParam())
    {
        // 10'000 ticks make one millisecond, so 99 ms are 990,000 ticks. The clock moves before
        // the value arrives, so AfterMs is the time since the previous step.
        W.GetClock().AdvanceTicks(int64(S.AfterMs) * 10'000);
        Item->Fired.Empty();
        S.bVertical ? Item->OnAxisY(S.Value) : Item->OnAxisX(S.Value);
        EXPECT_EQ(Item->Fired, S.Fires) << "step " << Step++;
    }
}

// In the held case the steps fall at 0, 100, 199, 200 and 250 ms. The last stays silent because
// the 200 ms count again from the repeat at 200. A change of side, or a return from the dead zone,
// fires at once although only 10 or 20 ms have passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemStickTest,
    ::testing::Values(
        // 0.9 in single precision lies just inside the dead zone.
        std::vector<FStickStep>{
            {0, false, -0.9f, {}}, {0, false, 0.9f, {}}, {0, false, -0.95f, {D::Left}}, {0, false, 0.95f, {D::Right}}},
        std::vector<FStickStep>{{0, true, 0.9f, {}}, {0, true, 0.95f, {D::Up}}, {0, true, -1.f, {D::Down}}},
        // Held: at once, not within 200 ms, again at 200 ms.
        std::vector<FStickStep>{{0, false, 1.f, {D::Right}},
                                {100, false, 1.f, {}},
                                {99, false, 1.f, {}},
                                {1, false, 1.f, {D::Right}},
                                {50, false, 1.f, {}}},
        // Straight from full left to full right.
        std::vector<FStickStep>{{0, false, -1.f, {D::Left}}, {10, false, 1.f, {D::Right}}},
        // A frame in the dead zone between two deflections.
        std::vector<FStickStep>{{0, true, 1.f, {D::Up}}, {10, true, 0.f, {}}, {10, true, 1.f, {D::Up}}}));

TEST(ItemRemapTest, DirectionsFollowTheSideOfTheBoard)
{
    FTestWorld W(WispenTestLevel());
    auto* GM = FirstActor<AWispenGameManager>(W);
    auto* Item = W.Spawn<AItemBase>();
    const D Inputs[] = {D::Up, D::Down, D::Left, D::Right, D(7)};
    // For player 2, up and down swap (0 and 1) and so do left and right (2 and 3). A value outside
    // the four directions, such as 7, gives 4 on both sides.
    const int32 Player1Side[] = {0, 1, 2, 3, 4}, Player2Side[] = {1, 0, 3, 2, 4};
    for (int32 I = 0; I < 5; ++I)
    {
        // The side changes under one living item, so remap_direction has to read it at each call
        // and not keep it from the spawn.
        GM->IsPlayer1Side = true;
        EXPECT_EQ(Item->remap_direction(Inputs[I]), Player1Side[I]);
        GM->IsPlayer1Side = false;
        EXPECT_EQ(Item->remap_direction(Inputs[I]), Player2Side[I]);
    }
}

TEST_F(ItemTest, AnItemWithoutInputSaysSoEveryFrame)
{
    // Spawned directly and not chosen through the item manager, the item gets no input component,
    // and each of the three frames logs the message once.
    W.Spawn<AItemSteal>();
    W.Frames(3);
    EXPECT_EQ(Infos(), TArray<FString>(3, "ItemBase->InputComponent is still not there"));
}

TEST_F(ItemTest, WhileAnItemIsAimedItsBindingsTakeTheGamesInputFromThoseBelow)
{
    UInputSettings* Settings = UInputSettings::GetInputSettings();
    Settings->AddActionMapping({"KeyMenue", EKeys::M});
    Settings->AddActionMapping({"KeyYes", EKeys::Enter});
    Settings->AddAxisMapping({"KeyX", EKeys::Gamepad_LeftX});
    auto* Listener = W.Spawn<AInputListener>();
    // Enabled before the item is chosen, so the item's bindings lie above the listener's and get
    // the input first. Bind also needs the input component that this call creates.
    Listener->EnableInput(W.Player());
    Listener->Bind();

    IItemInterface* Tie = Choose(EItemType::TIE);
    W.Frames(1); // the item binds at its first tick
    // Choosing the item already logged its first selected cell; only events caused by the input
    // below may remain.
    FBoardEvents::Log.Empty();
    W.Player()->InputKey(EKeys::M, IE_Pressed);
    W.Player()->InputKey(EKeys::Enter, IE_Pressed);
    W.Player()->InputAxis(EKeys::Gamepad_LeftX, 1.f);
    W.Frames(1);
    EXPECT_TRUE(Listener->Heard.Num() == 0);
    // The stick moved the item's cursor (Right is column - 1 on player 1's side); Yes reached nothing.
    EXPECT_EQ(FBoardEvents::Log, (TArray<FString>{"tie:onDeselectCell 2,0", "tie:onSelectCell 1,0"}));
    EXPECT_TRUE(Sent.Num() == 0);

    Items->clearItem();
    // Both keys are still down from the first part. They are released so that the next press of M
    // counts as a new one.
    W.Player()->InputKey(EKeys::M, IE_Released);
    W.Player()->InputKey(EKeys::Enter, IE_Released);
    W.Frames(1);
    W.Player()->InputKey(EKeys::M, IE_Pressed);
    W.Frames(1);
    // The axis was never set back from 1, so KeyX is heard in both frames after the item is
    // cleared. In the second frame the action KeyMenue comes before the axis.
    EXPECT_EQ(Listener->Heard, (TArray<FString>{"KeyX", "KeyMenue", "KeyX"}));
    // The cleared item's cursor stays where aiming left it, although the stick is still deflected.
    EXPECT_EQ(As<AItemTie>(Tie)->currentSelectedCell, Cell(1, 0));
}

// Content confirms and cancels: it binds Yes and No on the item's own input component.
TEST_F(ItemTest, YesAndNoThatContentBindsOnTheItemReachItBesideTheNativeBindings)
{
    UInputSettings* Settings = UInputSettings::GetInputSettings();
    Settings->AddActionMapping({"KeyYes", EKeys::Enter});
    Settings->AddActionMapping({"KeyNo", EKeys::Escape});
    for (bool bYes : {true, false})
    {
        Sent.Empty();
        IItemInterface* Spy = Choose(EItemType::SPY);
        AItemBase* Actor = As<AItemBase>(Spy);
        // These bindings are added before the item's first tick, at which it adds its own. The
        // input component must therefore exist as soon as the item is chosen, and the native
        // bindings must not replace what is already there.
        Actor->InputComponent->BindAction("KeyYes", IE_Pressed, Actor, &AItemBase::handle_yes);
        Actor->InputComponent->BindAction("KeyNo", IE_Pressed, Actor, &AItemBase::handle_no);
        W.Frames(1);
        const FKey Key = bYes ? EKeys::Enter : EKeys::Escape;
        W.Player()->InputKey(Key, IE_Pressed);
        W.Frames(1);
        W.Player()->InputKey(Key, IE_Released);
        // Yes sends one use, whose first number is the item's type, and leaves the actor alive. No
        // sends nothing and destroys the actor.
        EXPECT_EQ(Sent, bYes ? TArray<FString>{"item 7 0 0 0"} : TArray<FString>{});
        EXPECT_EQ(IsValid(Actor), bYes);
    }
}

// The aiming shared by the six aiming items, run for each.
namespace
{
struct FAimCase
{
    EItemType Type;
    const char* Tag;
    // Logged in this order for each step, also for a step that the board refuses. Once the item is
    // used, only the first text still appears.
    TArray<FString> DirectionTexts; // while aiming
    // An item that logs just one of the two has a shorter list, as dispel does, which has a text
    // for No only.
    TArray<FString> YesNoTexts;     // handle_yes, handle_no after the use
    const char* UseEvent;
    // Empty where the ghost on which aiming starts is itself accepted. Otherwise two steps up lead
    // from (2,0) to (2,2).
    std::vector<EDirectionU> ToTarget; // from the first own ghost to an accepted target
};

// GoogleTest finds this function through the type's namespace and prints the tag in its messages
// in place of the struct's raw bytes.
void PrintTo(const FAimCase& C, std::ostream* OS) { *OS << C.Tag; }

// ItemTest is already a fixture, so only the parameter interface is added; TestWithParam would
// bring in a second ::testing::Test base.
class ItemAimingTest : public ItemTest, public ::testing::WithParamInterface<FAimCase>
{
protected:
    // Builds a log line as the item under test writes it: for warp, "onSelectCell 2,0" becomes
    // "warp:onSelectCell 2,0".
    FString Tag(const FString& Event) const { return FString(GetParam().Tag) + ":" + Event; }
};

const FAimCase AimCases[] = {
    {EItemType::WARP,
     "warp",
     {"AItemWarp::handle_direction", "AItemWarp::handle_direction in select cell"},
     {"ItemWarp::handle_yes", "ItemWarp::handle_no"},
     "onPlayerUseWarp",
     {D::Up, D::Up}},
    {EItemType::PROHIBIT,
     "prohibit",
     {"AItemProhibit::handle_direction"},
     {"ItemProhibit::handle_yes", "ItemProhibit::handle_no"},
     "onPlayerUseProhibit",
     {D::Up, D::Up}},
    {EItemType::DISPEL,
     "dispel",
     {"AItemDispel::handle_direction"},
     {"ItemDispel::handle_no"},
     "onPlayerUseDispel",
     {D::Up, D::Up}},
    {EItemType::TIE,
     "tie",
     {"ItemTie::handle_direction", "AItemTie::handle_direction in select cell"},
     {"ItemTie::handle_yes", "ItemTie::handle_no"},
     "onPlayerUseTie",
     {}},
    {EItemType::SACRIFICE,
     "sacrifice",
     {"ItemSacrifice::handle_direction"},
     {"ItemSacrifice::handle_yes", "ItemSacrifice::handle_no"},
     "onPlayerUseSacrifice",
     {}},
    {EItemType::SPY,
     "spy",
     {"ItemSpy::handle_direction", "AItemSpy::handle_direction in select cell"},
     {"ItemSpy::handle_yes", "ItemSpy::handle_no"},
     "onPlayerUseSpy",
     {}},
};
} // namespace

TEST_P(ItemAimingTest, AimingStartsOnTheFirstOwnGhostWithTheSelectionCleared)
{
    // A selected ghost and a highlighted square give the choice of an item something to clear. The
    // log is emptied afterwards, so the ghost's OnDeselected entry comes from that choice.
    GM->SelectGhost(5, false);
    Cell(4, 3)->SquareActor->Highlight(ESquareHighlightType::SH_Movable);
    FBoardEvents::Log.Empty();
    IItemInterface* Item = Choose(GetParam().Type);
    EXPECT_EQ(FBoardEvents::Matching(GetParam().Tag), TArray<FString>{Tag("onSelectCell 2,0")});
    EXPECT_EQ(FBoardEvents::Matching("gh5:"), TArray<FString>{"gh5:OnDeselected true"});
    EXPECT_TRUE(SelectedSquares().Num() == 0);
    EXPECT_EQ(Highlight(4, 3), ESquareHighlightType::SH_None);
    EXPECT_EQ(Items->currentItemPtr, Item);
}

TEST_P(ItemAimingTest, TheCursorStepsAsPlayer1SeesTheBoardAndStopsAtEdgesDummiesAndGoals)
{
    IItemInterface* Item = Choose(GetParam().Type);
    FBoardEvents::Log.Empty();
    GEngine->ClearMessageHistory();
    // Up is row + 1 and Left column + 1 here; Down from row 0 leaves the board; (0,0) is a goal.
    for (D Step : {D::Up, D::Left, D::Down, D::Down, D::Right, D::Right, D::Right})
        Item->handle_direction(Step);
    // The seven steps make five moves: (2,0) to (2,1), (3,1), (3,0), then Down is refused, then
    // (2,0), (1,0), and the last Right is refused at the goal. A refused step logs no cell event,
    // so there are ten lines.
    EXPECT_EQ(FBoardEvents::Log,
              (TArray<FString>{Tag("onDeselectCell 2,0"), Tag("onSelectCell 2,1"), Tag("onDeselectCell 2,1"),
                               Tag("onSelectCell 3,1"), Tag("onDeselectCell 3,1"), Tag("onSelectCell 3,0"),
                               Tag("onDeselectCell 3,0"), Tag("onSelectCell 2,0"), Tag("onDeselectCell 2,0"),
                               Tag("onSelectCell 1,0")}));
    TArray<FString> Texts;
    for (int32 I = 0; I < 7; ++I)
        Texts.Append(GetParam().DirectionTexts);
    EXPECT_EQ(Infos(), Texts);

    // (0,1) is a dummy square.
    FBoardEvents::Log.Empty();
    Item->handle_direction(D::Up);
    Item->handle_direction(D::Right);
    // Only Up leaves a trace, from (1,0) to (1,1); Right would enter (0,1) and is refused.
    EXPECT_EQ(FBoardEvents::Log, (TArray<FString>{Tag("onDeselectCell 1,0"), Tag("onSelectCell 1,1")}));

    // Outside the four directions: the cursor stays, reselecting its own cell.
    FBoardEvents::Log.Empty();
    Item->handle_direction(D(9));
    // Unlike a refused step, which logs no cell event, this one logs a deselection and a selection
    // of the same cell.
    EXPECT_EQ(FBoardEvents::Log, (TArray<FString>{Tag("onDeselectCell 1,1"), Tag("onSelectCell 1,1")}));
}

TEST_P(ItemAimingTest, AnAcceptedTargetIsSentOnceAndEndsAiming)
{
    // Dispel's two steps up end on (2,2), so that square is given an item to dispel.
    if (GetParam().Type == EItemType::DISPEL)
        Cell(2, 2)->SquareActor->ItemOnSquare = EItemTypeOnSquare::WARP;
    IItemInterface* Item = Choose(GetParam().Type);
    for (D Step : GetParam().ToTarget)
        Item->handle_direction(Step);
    // Every path in AimCases goes straight up from (2,0), so its length is the target's row: two
    // steps give (2,2), none gives (2,0). A path with another direction would need a different sum
    // here.
    const FString Target = At(Cell(2, 0 + int32(GetParam().ToTarget.size())));
    FBoardEvents::Log.Empty();
    Item->handle_yes();
    EXPECT_EQ(FBoardEvents::Matching(GetParam().Tag),
              (TArray<FString>{Tag("onDeselectCell " + Target), Tag(GetParam().UseEvent)}));
    ASSERT_EQ(Sent.Num(), 1);
    // Only the type at the front is compared, as the suite's cases have different targets.
    EXPECT_TRUE(Sent[0].StartsWith(FString::Printf("item %d ", int(GetParam().Type))));
    EXPECT_EQ(Items->currentItemPtr, nullptr);

    // The gate: the cursor no longer moves, and Yes and No only log.
    FBoardEvents::Log.Empty();
    GEngine->ClearMessageHistory();
    Item->handle_direction(D::Up);
    Item->handle_yes();
    Item->handle_no();
    EXPECT_TRUE(FBoardEvents::Log.Num() == 0);
    // For warp this makes three lines, one for the direction and one each for Yes and No. For
    // dispel it makes two.
    TArray<FString> Texts{GetParam().DirectionTexts[0]};
    Texts.Append(GetParam().YesNoTexts);
    EXPECT_EQ(Infos(), Texts);
    EXPECT_EQ(Sent.Num(), 1);
    // A used item stays alive, whereas a cancelled one is destroyed.
    EXPECT_TRUE(IsValid(As<AItemBase>(Item)));
}

TEST_P(ItemAimingTest, CancellingSendsNothingAndGivesTheCursorBackInMoveMode)
{
    // Starts from another mode, so the 1 expected below has to come from cancelling.
    GM->SelectionMode = 0;
    IItemInterface* Item = Choose(GetParam().Type);
    Item->handle_direction(D::Up);
    FBoardEvents::Log.Empty();
    Item->handle_no();
    EXPECT_EQ(FBoardEvents::Matching(GetParam().Tag), TArray<FString>{Tag("onDeselectCell 2,1")});
    EXPECT_TRUE(Sent.Num() == 0);
    EXPECT_TRUE(Items->items.Num() == 0);
    EXPECT_FALSE(IsValid(As<AItemBase>(Item)));
    EXPECT_EQ(GM->SelectionMode, 1);
    EXPECT_EQ(GM->SelectionState, 1);
    EXPECT_EQ(SelectedSquares(), TArray<FString>{CursorAt()});
    if (GetParam().Type == EItemType::WARP)
    {
        EXPECT_TRUE(Infos().Contains("ItemWarp inputno at ChoosingEntranceCell and destroy()"));
    }
}

TEST_P(ItemAimingTest, AReceivedUseWhoseTargetNamesNothingChangesNothing)
{
    // A prohibit on (3,3) puts something on the board that a bad use could disturb; on an empty
    // board, a use that wrongly cleared items would go unnoticed.
    IItemInterface* Prohibit = Receive(EItemType::PROHIBIT, SquareId(3, 3));
    // The targets follow one another in the same world, so the prohibit has to outlast all three.
    for (int32 Target : {99, -1, 48})
    {
        Receive(GetParam().Type, Target, 45);
        // A use that comes to nothing must not leave an item of its own in the list either.
        EXPECT_EQ(Items->items, TArray<IItemInterface*>{Prohibit});
        for (ACellActor* C : Board->Cells)
        {
            EXPECT_EQ(C->SquareActor->ItemOnSquare,
                      C == Cell(3, 3) ? EItemTypeOnSquare::PROHIBIT : EItemTypeOnSquare::NONE);
            if (C->GhostActor)
            {
                EXPECT_EQ(C->GhostActor->ItemOnGhost, EItemTypeOnGhost::NONE);
            }
        }
    }
}

// The tag ends up in the test's name, so each tag must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Items, ItemAimingTest, ::testing::ValuesIn(AimCases),
                         [](const auto& I) { return std::string(I.param.Tag); });

TEST_F(GameManagerPlayer2Test, OnPlayer2sSideTheItemCursorStepsTheOtherWay)
{
    auto* Items = W.Spawn<AItemManager>(TestItemManagerClass());
    GM->setItem(EItemType::SPY, false);
    IItemInterface* Spy = Items->currentItemPtr;
    FBoardEvents::Log.Empty();
    // Player 2's first ghost stands on (2,4); Up is row - 1 and Left column - 1; (0,3) is a dummy.
    for (D Step : {D::Up, D::Left, D::Left})
        Spy->handle_direction(Step);
    // Up leads from (2,4) to (2,3) and the first Left to (1,3). The second Left would enter the
    // dummy and is refused, so two moves leave four lines.
    EXPECT_EQ(FBoardEvents::Matching("spy:"), (TArray<FString>{"spy:onDeselectCell 2,4", "spy:onSelectCell 2,3",
                                                               "spy:onDeselectCell 2,3", "spy:onSelectCell 1,3"}));
}
