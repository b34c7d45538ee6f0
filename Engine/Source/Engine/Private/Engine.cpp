/*
 * Keeps the timed on-screen debug messages and a bounded history of them, on a clock that Tick
 * advances.
 */
#include "Engine.h"

IMPLEMENT_CLASS(UEngine);

void UEngine::Register(TClassBuilder<UEngine>&) {}

UEngine* GEngine = nullptr;

void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
                                      bool bNewerOnTop, const FVector2D& TextScale)
{
    FOnScreenMessage M{Key, DebugMessage, DisplayColor, TimeToDisplay, EngineTime + TimeToDisplay, TextScale};
    // Key -1 never replaces anything; with another key, the new message takes the place of the
    // earlier one.
    if (Key != -1)
        std::erase_if(Messages, [Key](const FOnScreenMessage& Old) { return Old.Key == Key; });
    if (bNewerOnTop)
        Messages.insert(Messages.begin(), M);
    else
        Messages.Add(M);
    History.Add(M);
    // Trims in batches, so that erasing from the front stays rare: with a limit of 80, reaching 90
    // entries cuts back to the newest 80.
    if (History.Num() >= MessageHistoryLines + MessageHistoryLines / 8)
        History.erase(History.begin(), History.end() - MessageHistoryLines);
    if (OnMessageAdded)
        OnMessageAdded(M);
}

void UEngine::ClearOnScreenDebugMessages() { Messages.Empty(); }

void UEngine::Tick(float DeltaSeconds)
{
    EngineTime += DeltaSeconds;
    std::erase_if(Messages, [this](const FOnScreenMessage& M) { return M.ExpiresAt <= EngineTime; });
}
