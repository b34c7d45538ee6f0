/*
 * Defines the default level's content classes and lists the actors the level is made of. The
 * registrar's function binds handlers to the classes' named events and stores the classes in one
 * shared struct; MakeDefaultLevel reads that struct, so the function must have run first. The
 * handlers pass events to the match director or the board view, print a notice, or answer a query
 * about the eyes. Command-line switches choose online play, autoplay and the simulated headset,
 * some read while the list is built and others inside the actors' setup functions.
 */
#include "DefaultLevel.h"
#include "GameplayStatics.h"
#include "BoardView.h"
#include "CommandLine.h"
#include "ContentClass.h"
#include "HmdActors.h"
#include "HmdDataPublisher.h"
#include "InputSettings.h"
#include "ItemContent.h"
#include "MatchDirector.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "SelvarActorUtil.h"
#include "WispenGameManager.h"
#include "WispenNetworkManager.h"
#include "WispenPawn.h"
#include "WispenStateManager.h"

namespace
{
// The pointers are null until the registrar's function below has filled them in.
struct FDefaultContent
{
    UClass* StateManager = nullptr;
    UClass* Cell = nullptr;
    UClass* Square = nullptr;
    UClass* Ghost = nullptr;
    UClass* BattleStateWidget = nullptr;
    UClass* NetworkManager = nullptr;
    UClass* Fove = nullptr;
};
FDefaultContent& Content()
{
    // A static inside a function is built at the first call, so the struct is ready for the
    // registrar whatever order the program's static objects are initialised in.
    static FDefaultContent C;
    return C;
}

void ShowPhase(AWispenStateManager* S, ENetworkSequence Next)
{
    // The notice is displayed whether or not the level has a director; only the director carries
    // the phase on.
    UQVNBlueprintFunctionLibrary::Display("Phase " + StaticEnum<ENetworkSequence>()->GetNameStringByValue(int64(Next)));
    if (AMatchDirector* Director = AMatchDirector::Find(S))
        Director->OnPhase(S, Next);
}

// Events are bound by names written as text, so renaming an event in its class means changing the
// string here as well. The lambda captures nothing and reaches the struct through Content(), which
// lets it run at any time the registrar chooses.
const UE::Content::FContentRegistrar DefaultContent([] {
    FDefaultContent& C = Content();
    C.StateManager =
        TContentClass<AWispenStateManager>("BP_WispenStateManager", "/Game/Blueprints/BP_WispenStateManager")
            .On("EventExecuteNetworkSequenceAction",
                [](AWispenStateManager* S, ENetworkSequence Next) { ShowPhase(S, Next); })
            .On("ExecuteChangeTurnEvent",
                [](AWispenStateManager* S, bool, bool isActive, bool isPlayer1Reach, bool isPlayer2Reach) {
                    if (AMatchDirector* Director = AMatchDirector::Find(S))
                    {
                        // The reach events are told before the turn change is handled, so they
                        // stand in the director's list ahead of whatever the new turn brings.
                        Director->OnReach(isPlayer1Reach, isPlayer2Reach); // this machine's and the opponent's
                        Director->OnTurnChanged(isActive);
                    }
                })
            .On("ExecuteEndGameEvent",
                [](AWispenStateManager* S, bool isWin) {
                    if (AMatchDirector* Director = AMatchDirector::Find(S))
                        Director->OnGameEnded(isWin);
                })
            .On("EventOnPlayerConnected",
                [](AWispenStateManager* S, int32 PlayerNr) {
                    if (AMatchDirector* Director = AMatchDirector::Find(S))
                        Director->OnPlayerConnected(PlayerNr);
                })
            .On("EventOnPlayerDisconnected",
                [](AWispenStateManager* S, int32 PlayerNr) {
                    if (AMatchDirector* Director = AMatchDirector::Find(S))
                        Director->OnPlayerDisconnected(PlayerNr);
                })
            .On("EventOnOpponentCheated",
                [](AWispenStateManager* S) {
                    if (AMatchDirector* Director = AMatchDirector::Find(S))
                        Director->OnOpponentCheated();
                })
            .On("HmdDataReceivedEvent", [](AWispenStateManager* S, const FHmdData& Data) {
                if (AMatchDirector* Director = AMatchDirector::Find(S))
                    Director->OnOpponentSample(Data);
            });
    // OnLeftRoom acts only while the director is in its Leaving stage, so a room left for another
    // reason does not start a new join.
    C.NetworkManager =
        TContentClass<AWispenNetworkManager>("BP_WispenNetworkManager", "/Game/Blueprints/BP_WispenNetworkManager")
            .On("onLeaveRoomFinished", [](AWispenNetworkManager* N) {
                if (AMatchDirector* Director = AMatchDirector::Find(N))
                    Director->OnLeftRoom();
            });
    // The headset's eyes look straight ahead of the head; the eyes stay open.
    C.Fove = TContentClass<AFoveAPIActor>("BP_FoveAPI", "/Game/Blueprints/BP_FoveAPI")
                 .On("GetEyeGaze_inWorldSpace",
                     [](AFoveAPIActor*, bool, FVector& L, FVector& R) { L = R = FVector(1, 0, 0); })
                 .On("GetEyesClosed", [](AFoveAPIActor*, bool& L, bool& R) { L = R = false; });

    C.Cell = TContentClass<ACellActor>("BP_Cell", "/Game/Blueprints/BP_Cell");
    C.Square = TContentClass<ASquareActor>("BP_Square", "/Game/Blueprints/BP_Square")
                   .On("OnHighlighted",
                       [](ASquareActor* Self, ESquareHighlightType T) { FBoardView::ShowHighlight(Self, T); });
    // OnDie and OnMove work as a pair: OnGhostTaken stores the taken ghost's colour, and
    // OnGhostMoved puts it into the move event and clears it. OnSelected and OnDeselected ignore
    // their bool, since the event itself says which state to show.
    C.Ghost = TContentClass<AGhostActor>("BP_Ghost", "/Game/Blueprints/BP_Ghost")
                  .On("OnChangeColor", [](AGhostActor* Self, FVector Rgb) { FBoardView::ShowColour(Self, Rgb); })
                  .On("OnSelected", [](AGhostActor* Self, bool) { FBoardView::ShowSelected(Self, true); })
                  .On("OnDeselected", [](AGhostActor* Self, bool) { FBoardView::ShowSelected(Self, false); })
                  .On("OnDie",
                      [](AGhostActor* Self, FVector) {
                          FBoardView::ShowDead(Self);
                          if (AMatchDirector* Director = AMatchDirector::Find(Self))
                              Director->OnGhostTaken(Self);
                      })
                  .On("OnFinish", [](AGhostActor* Self, bool isWin) { FBoardView::ShowFinish(Self, isWin); })
                  .On("OnMove", [](AGhostActor* Self, bool IsMine, FVector Start, FVector End, bool isAttack) {
                      FBoardView::ShowSelected(Self, false); // a moving ghost is shown unselected
                      if (AMatchDirector* Director = AMatchDirector::Find(Self))
                      {
                          // The move is told at once, but its end is not: AnimateGhost only queues
                          // the ghost, and the director's Tick reports the movement finished after
                          // AnimationSeconds.
                          Director->OnGhostMoved(IsMine, Start, End, isAttack);
                          Director->AnimateGhost(Self);
                      }
                  });
    C.BattleStateWidget =
        TContentClass<ABattleStateWidgetActor>("BP_BattleStateWidget", "/Game/Blueprints/BP_BattleStateWidget")
            .On("OnSetKillDeathNum",
                [](ABattleStateWidgetActor*, int32 RedKill, int32 BlueKill, int32 RedDeath, int32 BlueDeath) {
                    // The event hands over red before blue while the text names blue first, so the
                    // arguments are swapped in each pair: RedKill 1 and BlueKill 2 print
                    // "Captured: 2 blue, 1 red".
                    UQVNBlueprintFunctionLibrary::Display(FString::Printf(
                        "Captured: %d blue, %d red. Lost: %d blue, %d red", BlueKill, RedKill, BlueDeath, RedDeath));
                });
    // The result is not stored because no entry in the level's actor list needs this class.
    TContentClass<APlayerBattleState>("PlayerBattleStateBP", "/Game/GameMain/Blueprints/PlayerBattleStateBP");

    // Arrow keys move, Enter says yes, Escape or Backspace says no; the left stick steers too.
    UInputSettings* Keys = UInputSettings::GetInputSettings();
    Keys->AddActionMapping({"KeyUp", EKeys::Up});
    Keys->AddActionMapping({"KeyDown", EKeys::Down});
    Keys->AddActionMapping({"KeyLeft", EKeys::Left});
    Keys->AddActionMapping({"KeyRight", EKeys::Right});
    // AMatchDirector::ChooseItem binds to "KeyYes" and "KeyNo" by these very names, so both places
    // must agree.
    Keys->AddActionMapping({"KeyYes", EKeys::Enter});
    Keys->AddActionMapping({"KeyNo", EKeys::Escape});
    // A second mapping under one name adds a key without replacing Escape.
    Keys->AddActionMapping({"KeyNo", EKeys::BackSpace});
    Keys->AddAxisMapping({"KeyX", EKeys::Gamepad_LeftX});
    Keys->AddAxisMapping({"KeyY", EKeys::Gamepad_LeftY});
    // W, A, S and D steer the stick axes: they move an item's cursor while it is aimed.
    Keys->AddAxisMapping({"KeyX", EKeys::D, 1.f});
    // Two keys share one axis through opposite scales: D counts as 1 and A as -1 on KeyX, W as 1
    // and S as -1 on KeyY.
    Keys->AddAxisMapping({"KeyX", EKeys::A, -1.f});
    Keys->AddAxisMapping({"KeyY", EKeys::W, 1.f});
    Keys->AddAxisMapping({"KeyY", EKeys::S, -1.f});
});
} // namespace

// The last member of an entry is a setup function that receives the actor; an empty one means the
// actor needs no settings from here.
FLevelDescription WispenContent::MakeDefaultLevel()
{
    const FDefaultContent& C = Content();
    FLevelDescription Level;
    Level.Name = "DefaultLevel";
    Level.Actors.Add({ASelvarActorUtil::StaticClass(), {}, {}, {}});
    Level.Actors.Add({C.StateManager, {}, {}, {}});
    Level.Actors.Add({AWispenGameManager::StaticClass(), {}, {}, {}});
    // Offline unless -online; -server=host:port names a local realtime server.
    Level.Actors.Add({C.NetworkManager, {}, {}, [](AActor* A) {
                          auto* Network = static_cast<AWispenNetworkManager*>(A);
                          FString Server;
                          Network->OfflineMode = !FParse::Param(FCommandLine::Get(), "online");
                          // Value does two jobs: its result says whether the switch is present,
                          // and it fills Server with the text after the equals sign. It therefore
                          // has to come before Server is copied into LocalServerIP. With
                          // -server=host:port the mode is on and the port stays part of the text.
                          Network->LocalServerMode = FParse::Value(FCommandLine::Get(), "-server=", Server);
                          Network->LocalServerIP = Server;
                      }});
    // C is captured by value, so the setup function carries its own copy of the class pointers as
    // they were when the list was built.
    Level.Actors.Add({ABoardManager::StaticClass(), {}, {}, [C](AActor* A) {
                          auto* Board = static_cast<ABoardManager*>(A);
                          // The director measures with this value too: SquareNear accepts a point
                          // up to 100 / 2 + 1 = 51 units from a square's centre on either axis.
                          Board->SquareMargin = 100.f;
                          Board->CellBlueprint = C.Cell;
                          Board->SquareBlueprint = C.Square;
                          Board->GhostBlueprint = C.Ghost;
                      }});
    Level.Actors.Add({C.BattleStateWidget, {}, {}, {}});
    // This class comes from the item content's own registrar, which must also have run by now.
    Level.Actors.Add({WispenContent::ItemManagerClass(), {}, {}, {}});
    Level.Actors.Add({AWispenPawn::StaticClass(), {}, {}, {}});
    // The class is looked up by name and may be absent, in which case the level simply has no AI
    // actor. Online it is left out because the opponent's moves come from the other player.
    if (UClass* Ai = UE::Reflection::FindClass(FName("BattleAITypeB"));
        Ai && !FParse::Param(FCommandLine::Get(), "online"))
        Level.Actors.Add({Ai, {}, {}, {}});
    // -headset=simulated: the executable has installed a simulated headset; its samples go to the
    // opponent ten times a second.
    FString Headset;
    // Both parts are needed: the switch must be present and its value must be "simulated". Any
    // other value leaves the headset actors out and the director's bHeadset false.
    const bool bHeadset = FParse::Value(FCommandLine::Get(), "-headset=", Headset) && Headset == "simulated";
    if (bHeadset)
    {
        Level.Actors.Add({C.Fove, {}, {}, {}});
        // The setup finds the network manager and the eye actor in the world by class, so both are
        // listed ahead of the publisher.
        Level.Actors.Add({AFoveDataPublisher::StaticClass(), {}, {}, [](AActor* A) {
                              auto* Publisher = static_cast<AFoveDataPublisher*>(A);
                              Publisher->manager = static_cast<AWispenNetworkManager*>(
                                  UGameplayStatics::GetActorOfClass(A, AWispenNetworkManager::StaticClass()));
                              Publisher->foveApi = static_cast<AFoveAPIActor*>(
                                  UGameplayStatics::GetActorOfClass(A, AFoveAPIActor::StaticClass()));
                          }});
    }
    // bHeadset is captured by value because the function may run after MakeDefaultLevel has
    // returned.
    Level.Actors.Add({AMatchDirector::StaticClass(), {}, {}, [bHeadset](AActor* A) {
                          auto* Director = static_cast<AMatchDirector*>(A);
                          // The pace changes only when both switches are given: -autoplay with
                          // -online sets the animation and thinking times to 0.05 s. With one of
                          // them alone the director keeps its own values.
                          Director->bAutoplay = FParse::Param(FCommandLine::Get(), "autoplay");
                          Director->bOnline = FParse::Param(FCommandLine::Get(), "online");
                          Director->bHeadset = bHeadset;
                          // Online the clock is the system's: an unattended match keeps a brisk pace.
                          if (Director->bAutoplay && Director->bOnline)
                              Director->AnimationSeconds = Director->AiThinkSeconds = 0.05f;
                      }});
    return Level;
}
