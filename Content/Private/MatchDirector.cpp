#include "MatchDirector.h"
#include "Battle/Item/ItemBase.h"
#include "Battle/Item/ItemManager.h"
#include "BoardManager.h"
#include "InputComponent.h"
#include "ClassBuilder.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenNetworkManager.h"
#include "WispenStateManager.h"
#include <cstdlib>

IMPLEMENT_CLASS(AMatchDirector);
void AMatchDirector::Register(TClassBuilder<AMatchDirector>& B)
{
    B.Property<&AMatchDirector::AnimationSeconds>("AnimationSeconds", CPF_EditAnywhere)
        .Property<&AMatchDirector::AiThinkSeconds>("AiThinkSeconds", CPF_EditAnywhere)
        .Property<&AMatchDirector::ArrangementSeconds>("ArrangementSeconds", CPF_EditAnywhere)
        .Property<&AMatchDirector::bAutoplay>("bAutoplay", CPF_EditAnywhere)
        .Property<&AMatchDirector::bOnline>("bOnline", CPF_EditAnywhere)
        .Function<&AMatchDirector::OnConnected>("OnConnected", {"bSuccess"})
        .Function<&AMatchDirector::OnJoined>("OnJoined", {"bSuccess"});
}

namespace
{
// Content calls the state manager's protected stage functions by name, as Blueprints do.
void Stage(AWispenStateManager* S, const char* Name) { CallFunctionByName<void()>(S, FName(Name)); }
template<typename A>
void Stage(AWispenStateManager* S, const char* Name, A Arg)
{
    CallFunctionByName<void(A)>(S, FName(Name), Arg);
}
} // namespace

AMatchDirector::AMatchDirector() { PrimaryActorTick.bCanEverTick = true; }

AMatchDirector* AMatchDirector::Find(const UObject* Context)
{
    return static_cast<AMatchDirector*>(UGameplayStatics::GetActorOfClass(Context, StaticClass()));
}

double AMatchDirector::Now() const { return GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0; }

AWispenStateManager* AMatchDirector::StateManager() const
{
    return FindActorOfClass<AWispenStateManager>(ASelvarActorUtil::Instance);
}

void AMatchDirector::OnPhase(AWispenStateManager* S, ENetworkSequence Phase)
{
    S->CurrentNetworkSequence = Phase;
    switch (Phase)
    {
    case ENetworkSequence::Initial:
        S->SetPlayerInfo("Player", EPlayerType::CT_Mireyo, true);
        S->SetPlayerInfo(bOnline ? "Opponent" : "Battle AI", EPlayerType::CT_Bort, false);
        if (!bOnline)
        {
            StartMatch(S);
            break;
        }
        if (AWispenNetworkManager* Network = S->GetNetworkManager())
        {
            FPhotonEventResult Connected;
            Connected.BindDynamic(this, &AMatchDirector::OnConnected);
            Network->PhotonConnect("Player", Connected);
        }
        break;
    case ENetworkSequence::Summons:
        Stage(S, "SummonsPlayer", ECharacterType::CT_Lio);
        Stage(S, "SummonsEnemy", ECharacterType::CT_Vos);
        Stage(S, "OnFinishSummons");
        break;
    case ENetworkSequence::Arranging:
        Stage(S, "ReadyGhostArrangement");
        Stage(S, "NotifyLocalGhostColors");
        if (AWispenGameManager* Game = S->GetGameManager())
            Game->InputActive = true;
        ArrangementEndsAt = Now() + (bAutoplay ? 0.0 : ArrangementSeconds);
        UQVNBlueprintFunctionLibrary::Display(FString::Printf(
            "Arrange your ghosts: Enter on two of them swaps them (%.0f s)", bAutoplay ? 0.0 : ArrangementSeconds));
        break;
    case ENetworkSequence::Game:
        Stage(S, "ReadyGhostMove");
        Stage(S, "CheckTurnChange", true);
        if (bAutoplay)
            LocalTurnAt = Now() + AiThinkSeconds;
        break;
    default: break;
    }
}

void AMatchDirector::StartMatch(AWispenStateManager* S)
{
    Stage(S, "InitNetworkBinding");
    Stage(S, "InitGameBinding");
    Stage(S, "OnFinishLoadGame");
    Stage(S, "NotifyLocalPlayerInfo"); // after loading, so that it carries the room's number
    Stage(S, "OnFinishCutScene");      // the default level has no cut scene
}

void AMatchDirector::ChooseItem(int32 ItemType)
{
    AWispenStateManager* S = StateManager();
    AWispenGameManager* Game = S ? S->GetGameManager() : nullptr;
    AItemManager* Items = Game ? Game->GetItemManager() : nullptr;
    if (!Items || bGameOver || !Game->InputActive || Game->SelectionMode != 1 || Items->currentItemPtr)
        return; // only on the local player's turn, one item at a time
    Game->setItem(static_cast<EItemType>(ItemType), false);
    auto* Item = Items->currentItemPtr ? Cast<AItemBase>(Items->currentItemPtr->_getUObject()) : nullptr;
    if (Item && Item->InputComponent)
    {
        Item->InputComponent->BindAction("KeyYes", IE_Pressed, Item, &AItemBase::handle_yes);
        Item->InputComponent->BindAction("KeyNo", IE_Pressed, Item, &AItemBase::handle_no);
    }
}

void AMatchDirector::OnItemUsed()
{
    AWispenStateManager* S = StateManager();
    if (AWispenGameManager* Game = S ? S->GetGameManager() : nullptr; Game && !bGameOver)
        Game->StartGhostSelectionFromBP();
}

void AMatchDirector::OnConnected(bool bSuccess)
{
    AWispenStateManager* S = StateManager();
    AWispenNetworkManager* Network = S ? S->GetNetworkManager() : nullptr;
    if (!bSuccess || !Network)
    {
        UQVNBlueprintFunctionLibrary::DisplayError("Could not reach the realtime server");
        return;
    }
    FPhotonEventResult Joined;
    Joined.BindDynamic(this, &AMatchDirector::OnJoined);
    Network->PhotonJoinRoom(Joined);
}

void AMatchDirector::OnJoined(bool bSuccess)
{
    if (!bSuccess)
    {
        UQVNBlueprintFunctionLibrary::DisplayError("Could not join a room");
        return;
    }
    UQVNBlueprintFunctionLibrary::Display("Waiting for an opponent");
    bWaitingForOpponent = true;
}

void AMatchDirector::OnTurnChanged(bool bLocalTurn)
{
    if (bLocalTurn)
    {
        if (bAutoplay)
            LocalTurnAt = Now() + AiThinkSeconds;
    }
    else if (!bOnline)
        AiTurnAt = Now() + AiThinkSeconds; // online, the opponent's move arrives from the peer
}

void AMatchDirector::OnGameEnded(bool bWin)
{
    bGameOver = true;
    AiTurnAt = LocalTurnAt = -1;
    UQVNBlueprintFunctionLibrary::Display(bWin ? "You win" : "You lose");
}

void AMatchDirector::AnimateGhost(AGhostActor* Ghost) { PendingFinishes.Add({Ghost, Now() + AnimationSeconds}); }

void AMatchDirector::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const double T = Now();
    if (bWaitingForOpponent)
    {
        AWispenStateManager* S = StateManager();
        AWispenNetworkManager* Network = S ? S->GetNetworkManager() : nullptr;
        if (Network && Network->GetPlayerNum() >= 2)
        {
            bWaitingForOpponent = false;
            StartMatch(S);
        }
    }
    TArray<FPendingFinish> Due;
    std::erase_if(PendingFinishes, [&](const FPendingFinish& P) {
        if (P.At > T)
            return false;
        Due.Add(P);
        return true;
    });
    for (const FPendingFinish& P : Due)
        if (AGhostActor* G = P.Ghost.Get())
            G->OnGhostMovementFinished(G);

    if (ArrangementEndsAt >= 0 && T >= ArrangementEndsAt)
    {
        ArrangementEndsAt = -1;
        if (AWispenStateManager* S = StateManager())
            Stage(S, "OnReadyStartGame");
    }
    if (AiTurnAt >= 0 && T >= AiTurnAt && PendingFinishes.Num() == 0)
    {
        AiTurnAt = -1;
        PlayAiTurn();
    }
    if (LocalTurnAt >= 0 && T >= LocalTurnAt && PendingFinishes.Num() == 0)
    {
        LocalTurnAt = -1;
        PlayLocalTurn();
    }
}

// The level's battle AI, as its Blueprint drives it: init once, then recept, think, select, act.
void AMatchDirector::PlayAiTurn()
{
    UClass* AiClass = UE::Reflection::FindClass(FName("BattleAITypeB"));
    AActor* Ai = AiClass ? UGameplayStatics::GetActorOfClass(this, AiClass) : nullptr;
    if (!Ai)
    {
        UQVNBlueprintFunctionLibrary::DisplayError("The level has no battle AI");
        return;
    }
    for (const char* Step : {"init", "recept", "think", "select", "act"})
        CallFunctionByName<void()>(Ai, FName(Step));
}

// Autoplay's local side: a capture or a goal when there is one, else any legal step.
void AMatchDirector::PlayLocalTurn()
{
    AWispenStateManager* S = StateManager();
    AWispenGameManager* Game = S ? S->GetGameManager() : nullptr;
    ABoardManager* Board = Game ? Game->GetBoardManager() : nullptr;
    if (!Board || bGameOver)
        return;
    const int32 Me = Game->LocalPlayerId;
    const int32 OwnGoal = Game->IsPlayer1Side ? ESquareType::SQ_GoalPlayer1Side : ESquareType::SQ_GoalPlayer2Side;
    const int32 OtherGoal = Game->IsPlayer1Side ? ESquareType::SQ_GoalPlayer2Side : ESquareType::SQ_GoalPlayer1Side;
    struct FMove
    {
        int32 From, To, Score;
    };
    TArray<FMove> Moves;
    static const int32 Steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (ACellActor* Cell : Board->Cells)
    {
        if (!Cell || !Cell->GhostActor || Cell->GhostActor->OwnerPlayerId != Me)
            continue;
        const ASquareActor* From = Cell->SquareActor;
        for (const auto& D : Steps)
        {
            ACellActor* To = Board->FindCell(From->Column + D[0], From->Row + D[1]);
            if (!To || !To->SquareActor)
                continue;
            const int32 Type = To->SquareActor->SquareType;
            const bool bRed = Cell->GhostActor->Color == 1;
            if (Type == ESquareType::SQ_Dummy || Type == OwnGoal || (Type == OtherGoal && bRed) ||
                To->SquareActor->ItemOnSquare == EItemTypeOnSquare::PROHIBIT ||
                (To->GhostActor && To->GhostActor->OwnerPlayerId == Me))
                continue;
            const int32 Score = (Type == OtherGoal ? 100 : 0) + (To->GhostActor ? 10 : 0) + std::rand() % 5;
            Moves.Add({From->SquareId, To->SquareActor->SquareId, Score});
        }
    }
    if (Moves.Num() == 0)
        return;
    const FMove* Best = &Moves[0];
    for (const FMove& M : Moves)
        if (M.Score > Best->Score)
            Best = &M;
    Game->MoveGhost(Best->From, Best->To, false);
}
