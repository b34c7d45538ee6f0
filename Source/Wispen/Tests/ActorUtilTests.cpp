/*
 * Checks the helpers that the rest of the game leans on: reading named command line values,
 * on-screen notices, finding the manager actors and spawning an attached actor. Lookups and spawns
 * go through ASelvarActorUtil::Instance, a static anchor that supplies the world to search, so the
 * tests differ mainly in whether a level with an anchor exists. An FTestWorld holds the actors of
 * a test and takes them away when it goes out of scope. The command line is static as well, so the
 * test that sets it clears it at the end.
 */
#include "CommandLine.h"
#include "CommandLinneGetter.h"
#include "Engine.h"
#include "QVNBlueprintFunctionLibrary.h"
#include "WispenTestLevel.h"

TEST(CommandLineGetter, ReadsNamedValuesByTheEngineRules)
{
    struct FRow
    {
        const char* CommandLine;
        const char* Name;
        const char* Expected;
    };
    // Expected tells two misses apart: "invalid_token" means the name was not found, an empty text
    // that it was found without a value. In the rows with "\xC3\xA9name" the hex escape ends only
    // because n is no hex digit; a name starting with a to f would be swallowed by it.
    const FRow Rows[] = {
        {"-ip=10.0.0.2 -port=5055", "ip=", "10.0.0.2"},
        {"-ip=10.0.0.2", "IP=", "10.0.0.2"},            // case ignored
        {"-name=\"Ann Lee\" -x=1", "name=", "Ann Lee"}, // quoted value keeps blanks
        {"\"-name=Ann Lee\" -x=1", "name=", "Ann Lee"}, // quote before the name
        {"-zip=1 -ip=2", "ip=", "2"},                   // "ip=" inside "zip=" is skipped
        {"-ship=1", "ip=", "invalid_token"},            // only inside a word
        {"\xC3\xA9name=1", "name=", "invalid_token"},   // "é" before the name is a letter
        {"-\xC3\xA9name=1 -name=2", "name=", "2"},      // so the next occurrence is taken
        {"-ip=", "ip=", ""},                            // present, empty
        {"-list=a,b -x=1", "list=", "a"},               // comma ends the value
        {"-v=(1) -x=1", "v=", "(1"},                    // so does a closing parenthesis
        {"-ip=   7 -x", "ip=", "7"},                    // blanks after the name skipped
        {"-port=5055", "ip=", "invalid_token"},
        {"-port=5055", "", "invalid_token"},
    };
    for (const FRow& R : Rows)
    {
        FCommandLine::Set(R.CommandLine);
        EXPECT_EQ(UCommandLinneGetter::getCommandLineArgument(R.Name), FString(R.Expected))
            << R.CommandLine << " / " << R.Name;
    }
    // An overlong value is shortened, not refused: of the 5000 characters 4095 come back.
    FCommandLine::Set(*(FString("-k=") + FString(std::string(5000, 'v'))));
    EXPECT_EQ(UCommandLinneGetter::getCommandLineArgument("k=").Len(), 4095);
    FCommandLine::Set("");
}

TEST(Notices, DisplayPrefixesColoursAndStacksForTwentySeconds)
{
    FTestWorld W;
    UQVNBlueprintFunctionLibrary::Display("");
    UQVNBlueprintFunctionLibrary::DisplayWarn("careful");
    UQVNBlueprintFunctionLibrary::DisplayError("broken");
    const auto& M = GEngine->GetOnScreenMessages();
    // The newest notice comes first, so index 2 is the first one displayed and index 0 the error
    // displayed last.
    ASSERT_EQ(M.Num(), 3);
    EXPECT_EQ(M[2].Text, "[INFO] ");
    EXPECT_EQ(M[2].Color, FColor(0, 255, 0, 255));
    // Key -1 makes the engine add a new message instead of replacing one with the same key, which
    // is why all three stay on screen together.
    EXPECT_EQ(M[2].Key, -1);
    EXPECT_FLOAT_EQ(M[2].TimeToDisplay, 20.0f);
    EXPECT_EQ(M[1].Text, "[WARN] careful");
    EXPECT_EQ(M[1].Color, FColor(255, 255, 0, 255));
    EXPECT_EQ(M[0].Text, "[ERROR] broken");
    EXPECT_EQ(M[0].Color, FColor(255, 0, 0, 255));
    // At 60 frames a second this is 19 s, still within the 20 s of display. The 61 frames below
    // bring the total to 1201, one frame past 20 s.
    W.Frames(19 * 60);
    EXPECT_EQ(GEngine->GetOnScreenMessages().Num(), 3);
    W.Frames(61);
    EXPECT_EQ(GEngine->GetOnScreenMessages().Num(), 0);
}

TEST(ManagerLookup, WithoutAnAnchorInTheLevelNothingIsFound)
{
    FTestWorld W; // no anchor: Instance is the class default object, which has no world
    // A manager does exist in the world, so the null result below comes from the missing anchor
    // alone.
    W.Spawn<AWispenGameManager>();
    ASSERT_NE(ASelvarActorUtil::Instance, nullptr);
    EXPECT_TRUE(ASelvarActorUtil::Instance->IsTemplate());
    // Starts at the opposite of the expected answer, so the check also proves that the lookup
    // writes its result.
    TEnumAsByte<EFindResult::Type> R = EFindResult::Found;
    EXPECT_EQ(UQVNBlueprintFunctionLibrary::GetGameManager(R), nullptr);
    EXPECT_EQ(R, EFindResult::NotFound);
}

TEST(ManagerLookup, FindsContentSubclassesAndTheFirstSpawned)
{
    FTestWorld W(WispenTestLevel());
    TEnumAsByte<EFindResult::Type> R = EFindResult::NotFound;
    AWispenStateManager* Found = UQVNBlueprintFunctionLibrary::GetStateManager(R);
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(R, EFindResult::Found);
    EXPECT_EQ(static_cast<uint8>(R.GetValue()), 0);
    EXPECT_EQ(Found->GetClass(), TestStateManagerClass()); // the content class, found by the native one

    AWispenGameManager* First = FirstActor<AWispenGameManager>(W);
    AWispenGameManager* Second = W.Spawn<AWispenGameManager>();
    EXPECT_EQ(UQVNBlueprintFunctionLibrary::GetGameManager(R), First);
    EXPECT_EQ(Found->GetGameManager(), First);
    EXPECT_NE(Found->GetNetworkManager(), nullptr);
    // R still holds Found from the lookup above, so NotFound shows that a failed search overwrites
    // it.
    EXPECT_EQ(UQVNBlueprintFunctionLibrary::GetHmdDataPublisher(R), nullptr);
    EXPECT_EQ(R, EFindResult::NotFound);
    EXPECT_NE(First, Second);
}

TEST(ManagerLookup, CachesKeepWhatTheyFoundAndRetryANullResult)
{
    FLevelDescription L;
    // The anchor is listed so that searches can work at all; the game manager is left out to make
    // the first one come back null.
    L.Actors.Add({ASelvarActorUtil::StaticClass(), {}, {}, {}});
    L.Actors.Add({AWispenStateManager::StaticClass(), {}, {}, {}});
    FTestWorld W(L);
    auto* S = FirstActor<AWispenStateManager>(W);
    EXPECT_EQ(S->GetGameManager(), nullptr);
    auto* G = W.Spawn<AWispenGameManager>();
    EXPECT_EQ(S->GetGameManager(), G); // searched again after the null result
    W.Spawn<AWispenGameManager>();
    EXPECT_EQ(S->GetGameManager(), G);
}

TEST(ManagerLookup, AnchorFollowsTheLastConstructionAndOutlivesNoWorld)
{
    {
        // The inner scope destroys the world before the checks that follow it.
        FTestWorld W(WispenTestLevel());
        ASelvarActorUtil* Placed = FirstActor<ASelvarActorUtil>(W);
        EXPECT_EQ(ASelvarActorUtil::Instance, Placed);
    }
    // The level's anchor is gone with its world: lookups answer null instead of using it.
    EXPECT_TRUE(ASelvarActorUtil::Instance == nullptr || ASelvarActorUtil::Instance->IsTemplate());
    // Instance may be null or the template here, and the search has to answer null for both.
    EXPECT_EQ(FindActorOfClass<AWispenGameManager>(ASelvarActorUtil::Instance), nullptr);
}

TEST(SpawnAttached, SpawnsAttachesAndPlacesOrReturnsNull)
{
    FTestWorld W(WispenTestLevel());
    AActor* Parent = W.Spawn<AActor>();
    // The parent is moved but not rotated, so the offset adds up directly: X is 100 + 10 = 110,
    // and the yaw stays 90.
    Parent->SetActorLocation({100, 200, 0});
    auto* G = SpawnAttachedActor<AWispenGameManager>(ASelvarActorUtil::Instance, AWispenGameManager::StaticClass(),
                                                     Parent, FVector(10, 0, 0), FRotator(0, 90, 0));
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->GetAttachParentActor(), Parent);
    EXPECT_NEAR(G->GetActorLocation().X, 110, 1e-3);
    EXPECT_NEAR(G->GetActorRotation().Yaw, 90, 1e-3);

    // A class outside T, no class, or no world: nothing spawned.
    const int32 Before = W.World()->GetActors().Num();
    EXPECT_EQ(SpawnAttachedActor<AWispenGameManager>(ASelvarActorUtil::Instance, AWispenStateManager::StaticClass(),
                                                     Parent, FVector(), FRotator()),
              nullptr);
    EXPECT_EQ(
        SpawnAttachedActor<AWispenGameManager>(ASelvarActorUtil::Instance, nullptr, Parent, FVector(), FRotator()),
        nullptr);
    EXPECT_EQ(SpawnAttachedActor<AWispenGameManager>(nullptr, AWispenGameManager::StaticClass(), Parent, FVector(),
                                                     FRotator()),
              nullptr);
    // Before was counted after the successful spawn, so an equal count shows that the refused
    // calls left no stray actor behind, which their null results alone would not.
    EXPECT_EQ(W.World()->GetActors().Num(), Before);
}
