/*
 * Checks the module's reflected classes against a hand-written table, in both directions. The test
 * builds all classes, then finds each row's class by name and compares its path, native name,
 * base, flags and interfaces. A last loop walks the registered classes and requires a row for each
 * one in the module's package. A class that is added, removed, renamed or given another base
 * therefore needs its row changed as well.
 */
#include "Class.h"
#include "ObjectMacros.h"
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{
struct FClassRow
{
    const char* Name; // reflected name
    const char* Base; // reflected name of the base
    // Null means that the class itself declares no interface, and the test then expects an empty
    // interface list.
    const char* Implements = nullptr;
    uint32 Marks = CLASS_None; // CLASS_Abstract, CLASS_Transient, CLASS_Interface
};

// Every reflected class of the game module, with its base and its marks.
const FClassRow ModuleClasses[] = {
    {"WispenGameManager", "Actor", "QVNInputInterface"},
    {"WispenStateManager", "Actor"},
    {"WispenPawn", "Pawn"},
    {"QVNInputInterface", "Interface", nullptr, CLASS_Interface},
    {"BoardManager", "Actor"},
    {"CellActor", "Actor"},
    {"SquareActor", "Actor"},
    {"GhostActor", "Actor"},
    {"PlayerBattleState", "Actor"},
    {"BattleStateWidgetActor", "Actor"},
    {"BattleAIBase", "Actor"},
    {"BattleAITypeA", "BattleAIBase"},
    {"BattleAITypeB", "BattleAITypeA"},
    {"MyBattleAITypeA", "BattleAIBase"},
    {"SelvarActorUtil", "Actor"},
    {"DBManager", "Actor"},
    {"SelvarUtil", "Object"},
    {"QVNBlueprintFunctionLibrary", "BlueprintFunctionLibrary"},
    {"CommandLinneGetter", "BlueprintFunctionLibrary"},
    {"ItemInterface", "Interface", nullptr, CLASS_Interface},
    {"ItemBase", "Actor", "ItemInterface"},
    {"ItemBaseCell", "ItemBase", nullptr, CLASS_Abstract},
    {"ItemBaseGhost", "ItemBase", nullptr, CLASS_Abstract},
    {"ItemManager", "Actor"},
    {"ItemSteal", "ItemBase"},
    {"ItemVisualize", "ItemBase"},
    {"ItemWarp", "ItemBaseCell"},
    {"ItemProhibit", "ItemBaseCell"},
    {"ItemDispel", "ItemBaseCell"},
    {"ItemTie", "ItemBaseGhost"},
    {"ItemSacrifice", "ItemBaseGhost"},
    {"ItemSpy", "ItemBaseGhost"},
    {"WispenNetworkManager", "Actor"},
    {"FoveDataPublisher", "Actor"},
    {"HmdDataPublisher", "Actor"},
    {"QVNHmdInterface", "Interface", nullptr, CLASS_Interface},
    {"FoveAPIActor", "Actor", "QVNHmdInterface"},
    {"OculusAPIActor", "Actor", "QVNHmdInterface"},
    {"PicoAPIActor", "Actor", "QVNHmdInterface"},
    {"GazeVisualizer", "Actor"},
    {"PlayerAnimInstance", "AnimInstance", nullptr, CLASS_Transient},
};
} // namespace

TEST(ModuleClasses, EveryReflectedClassHasItsNameBaseAndMarks)
{
    UE::Reflection::BuildAllClasses();
    // Other class flags are masked out before the comparison, so only these three can make a row
    // fail.
    constexpr uint32 Marks = CLASS_Abstract | CLASS_Transient | CLASS_Interface;
    for (const FClassRow& R : ModuleClasses)
    {
        SCOPED_TRACE(R.Name);
        UClass* Class = UE::Reflection::FindClass(FName(R.Name));
        // ASSERT leaves the whole test, so a missing class also skips the later rows and the final
        // check, while a failed EXPECT lets them run.
        ASSERT_NE(Class, nullptr);
        EXPECT_EQ(Class->GetPathName(), FString("/Script/Wispen.") + R.Name);
        EXPECT_EQ(Class->GetNativeName().Mid(1), FString(R.Name)); // the native name drops one prefix letter
        ASSERT_NE(Class->GetSuperClass(), nullptr);
        EXPECT_EQ(Class->GetSuperClass()->GetName(), FString(R.Base));
        // Interfaces are abstract by nature; the table marks only what sets a class apart.
        const uint32 Expected = R.Marks & CLASS_Interface ? R.Marks | CLASS_Abstract : R.Marks;
        // ItemInterface is expected to be both interface and abstract. ItemWarp has no marks, so
        // none of the three flags may be set on it although its base ItemBaseCell is abstract.
        EXPECT_EQ(Class->ClassFlags & Marks, Expected);
        if (R.Implements)
        {
            UClass* Interface = UE::Reflection::FindClass(FName(R.Implements));
            ASSERT_NE(Interface, nullptr);
            EXPECT_TRUE(Class->ImplementsInterface(Interface));
        }
        // Interfaces of a base don't count: ItemSteal derives from ItemBase, which implements
        // ItemInterface, yet its own list must be empty.
        EXPECT_EQ(Class->GetInterfaces().Num(), R.Implements ? 1 : 0);
    }

    // No class of the module is missing from the table.
    std::set<std::string> Listed;
    for (const FClassRow& R : ModuleClasses)
        Listed.insert(R.Name);
    // Classes of other packages, such as the engine's bases, are passed over.
    for (UClass* Class : UE::Reflection::AllClasses())
        if (Class->GetPackageName() == "/Script/Wispen")
        {
            EXPECT_TRUE(Listed.count(std::string(*Class->GetName()))) << *Class->GetName();
        }
}
