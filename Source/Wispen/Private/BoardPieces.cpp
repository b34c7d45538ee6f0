/*
 * Defines the actors the board is made of, the players' battle state and the widget that shows it,
 * and exposes them to Blueprint. A cell ties together one square and at most one ghost; their
 * state lives in plain fields, and events tell Blueprint when the look has to follow. SquareFacts
 * turns a cell into plain values, which is the form BoardRules works on.
 */
#include "BoardPieces.h"
#include "ClassBuilder.h"

IMPLEMENT_CLASS(ACellActor);
void ACellActor::Register(TClassBuilder<ACellActor>& B)
{
    B.Property<&ACellActor::GhostActor>("GhostActor", CPF_EditAnywhere | CPF_BlueprintReadWrite)
        .Property<&ACellActor::SquareActor>("SquareActor", CPF_EditAnywhere | CPF_BlueprintReadWrite);
}
ACellActor::ACellActor() { PrimaryActorTick.bCanEverTick = true; }

IMPLEMENT_CLASS(ASquareActor);
void ASquareActor::Register(TClassBuilder<ASquareActor>& B)
{
    B.Event<&ASquareActor::OnHighlighted>("OnHighlighted", {"squareHighLightType"})
        .Event<&ASquareActor::OnSetAsDummy>("OnSetAsDummy")
        .Event<&ASquareActor::OnSetAsGoal>("OnSetAsGoal", {"isMyGoal"})
        .Event<&ASquareActor::OnSetAsGoalBefore>("OnSetAsGoalBefore", {"isMyGoal"});
}
ASquareActor::ASquareActor() { PrimaryActorTick.bCanEverTick = true; }

// The type is stored before the event is raised, so a handler that reads HighlightType already
// sees the new value.
void ASquareActor::Highlight(ESquareHighlightType Type)
{
    HighlightType = Type;
    OnHighlighted(Type);
}

IMPLEMENT_CLASS(AGhostActor);
void AGhostActor::Register(TClassBuilder<AGhostActor>& B)
{
    B.Property<&AGhostActor::DelegateOnGhostMovementFinished>("DelegateOnGhostMovementFinished",
                                                              CPF_BlueprintAssignable)
        .Function<&AGhostActor::OnGhostMovementFinished>("OnGhostMovementFinished", {"ghostActor"})
        .Event<&AGhostActor::OnChangeCharacterType>("OnChangeCharacterType", {"characterType", "IsMine"})
        .Event<&AGhostActor::OnChangeColor>("OnChangeColor", {"rgb"})
        .Event<&AGhostActor::OnDeselected>("OnDeselected", {"IsMine"})
        .Event<&AGhostActor::OnDie>("OnDie", {"attacker"})
        .Event<&AGhostActor::OnFinish>("OnFinish", {"isWin"})
        .Event<&AGhostActor::OnGameStart>("OnGameStart")
        .Event<&AGhostActor::OnMove>("OnMove", {"IsMine", "start", "end", "isAttack"})
        .Event<&AGhostActor::OnPositioningStart>("OnPositioningStart")
        .Event<&AGhostActor::OnSelected>("OnSelected", {"IsMine"});
}
AGhostActor::AGhostActor() { PrimaryActorTick.bCanEverTick = true; }

// Passes the end of a ghost's movement on to whoever is bound to the delegate. AItemTie binds the
// game manager here so that a blocked attack is heard as a finished move.
void AGhostActor::OnGhostMovementFinished(AGhostActor* ghostActor)
{
    DelegateOnGhostMovementFinished.Broadcast(ghostActor);
}

// Copies the fixed table of BoardRules into nested arrays, one per pattern row; changing the
// result does not change the rules.
AGhostActor::FMovementPattern AGhostActor::GetMovementPattern() const
{
    FMovementPattern Pattern;
    for (const auto& Row : BoardRules::MovementPattern)
        Pattern.Add(TArray<int32>(std::begin(Row), std::end(Row)));
    return Pattern;
}

// Any value is stored in Color, but only blue and red raise OnChangeColor. Another value changes
// the stored colour and leaves the look as it was. The vector holds red, green and blue from 0 to
// 1, so (0, 0, 1) is blue.
void AGhostActor::SetColor(int32 NewColor)
{
    Color = NewColor;
    if (NewColor == BoardRules::Blue)
        OnChangeColor(FVector(0, 0, 1));
    else if (NewColor == BoardRules::Red)
        OnChangeColor(FVector(1, 0, 0));
}

IMPLEMENT_CLASS(APlayerBattleState);
void APlayerBattleState::Register(TClassBuilder<APlayerBattleState>& B)
{
    constexpr EPropertyFlags Edit = CPF_EditAnywhere | CPF_BlueprintReadWrite;
    B.Property<&APlayerBattleState::PlayerId>("PlayerId", Edit)
        .Property<&APlayerBattleState::Name>("Name", Edit)
        .Property<&APlayerBattleState::KillRedNum>("KillRedNum", Edit)
        .Property<&APlayerBattleState::KillBlueNum>("KillBlueNum", Edit)
        .Property<&APlayerBattleState::DeathRedNum>("DeathRedNum", Edit)
        .Property<&APlayerBattleState::DeathBlueNum>("DeathBlueNum", Edit)
        .Property<&APlayerBattleState::ReachReason>("ReachReason", Edit)
        .Property<&APlayerBattleState::WinNum>("WinNum", Edit);
}

IMPLEMENT_CLASS(ABattleStateWidgetActor);
void ABattleStateWidgetActor::Register(TClassBuilder<ABattleStateWidgetActor>& B)
{
    B.Event<&ABattleStateWidgetActor::OnSetKillDeathNum>("OnSetKillDeathNum",
                                                         {"redkill", "bluekill", "reddeath", "blueDeath"})
        .Event<&ABattleStateWidgetActor::OnSetName>("OnSetName", {"name"});
}
ABattleStateWidgetActor::ABattleStateWidgetActor() { PrimaryActorTick.bCanEverTick = true; }

// Takes a snapshot of a cell for the rule functions; later changes to the actors do not reach it.
// A null cell or one without a square returns the default facts, so callers can pass the result of
// a failed lookup straight in.
BoardRules::FSquare SquareFacts(const ACellActor* Cell)
{
    BoardRules::FSquare Facts;
    const ASquareActor* Square = Cell ? Cell->SquareActor : nullptr;
    if (!Square)
        return Facts;
    Facts.bExists = true;
    Facts.At = {Square->Column, Square->Row};
    Facts.Type = Square->SquareType;
    Facts.Mark = Square->ItemOnSquare;
    // Reached only when there is a square, so a ghost on a cell without one is not reported. The
    // ghost fields mean something only while bGhost is set.
    if (const AGhostActor* Ghost = Cell->GhostActor)
    {
        Facts.bGhost = true;
        Facts.GhostOwner = Ghost->OwnerPlayerId;
        Facts.GhostColor = Ghost->Color;
        Facts.GhostMark = Ghost->ItemOnGhost;
    }
    return Facts;
}
