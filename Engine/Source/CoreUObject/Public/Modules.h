/*
 * Lets a module announce itself by name and be built later. The macros at the end define a static
 * registrar whose constructor hands the manager a name and a factory pointer, so registering
 * constructs no module object. The manager's entry holds both, along with the module it owns.
 */
#pragma once
#include "CoreMinimal.h"
#include <memory>

class IModuleInterface
{
public:
    // Virtual because modules are owned and deleted through unique_ptr to this base.
    virtual ~IModuleInterface() = default;
    virtual void StartupModule() {}
    virtual void ShutdownModule() {}
};

// The engine's default game-module object: no start-up or shut-down work of its own.
class FDefaultGameModuleImpl : public IModuleInterface
{};

class FDefaultModuleImpl : public IModuleInterface
{};

// Modules register by name during static initialisation and are loaded at engine start.
class FModuleManager
{
public:
    using FFactory = std::unique_ptr<IModuleInterface> (*)();
    // Registrars call this during static initialisation, whose order across source files is
    // unspecified.
    static FModuleManager& Get();

    void RegisterStaticModule(FName Name, FFactory Factory, bool bPrimaryGame);
    IModuleInterface* LoadModule(FName Name); // null when no module of that name is registered
    bool UnloadModule(FName Name);
    void LoadAllRegisteredModules();
    bool IsModuleLoaded(FName Name) const;
    bool IsModuleRegistered(FName Name) const;
    FName GetPrimaryGameModuleName() const { return PrimaryGame; }
    void ShutdownAll();

private:
    struct FEntry
    {
        FName Name;
        FFactory Factory;
        std::unique_ptr<IModuleInterface> Module;
    };
    // Entries live on the heap, so an FEntry pointer from Find stays valid when the array grows.
    TArray<std::shared_ptr<FEntry>> Entries;
    FName PrimaryGame;
    FEntry* Find(FName Name) const;
};

struct FStaticModuleRegistrar
{
    FStaticModuleRegistrar(const char* Name, FModuleManager::FFactory Factory, bool bPrimaryGame)
    {
        FModuleManager::Get().RegisterStaticModule(FName(Name), Factory, bPrimaryGame);
    }
};

// ModuleName must be a plain identifier: Foo yields the variable Foo_ModuleRegistrar and the name
// "Foo". The lambda captures nothing, which lets it convert to FFactory.
#define IMPLEMENT_MODULE(ModuleClass, ModuleName)                                                                      \
    static FStaticModuleRegistrar ModuleName##_ModuleRegistrar(                                                        \
        #ModuleName, []() -> std::unique_ptr<IModuleInterface> { return std::make_unique<ModuleClass>(); }, false)
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleClass, ModuleName, GameName)                                               \
    static FStaticModuleRegistrar ModuleName##_ModuleRegistrar(                                                        \
        #ModuleName, []() -> std::unique_ptr<IModuleInterface> { return std::make_unique<ModuleClass>(); }, true)
