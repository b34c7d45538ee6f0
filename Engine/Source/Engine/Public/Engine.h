#pragma once
#include "UObjectGlobals.h"
#include <functional>

struct FOnScreenMessage
{
    int32 Key = -1;
    FString Text;
    FColor Color;
    float TimeToDisplay = 0;
    double ExpiresAt = 0;
    FVector2D TextScale{1, 1};
};

// The engine object: on-screen debug messages and engine time.
class UEngine : public UObject
{
    UCLASS_BODY(UEngine, UObject)

public:
    // Key -1 adds a line; another key replaces the line of that key.
    void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
                                 bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D(1, 1));
    void ClearOnScreenDebugMessages();
    // The messages still shown, top line first.
    const TArray<FOnScreenMessage>& GetOnScreenMessages() const { return Messages; }
    // Every message ever added, oldest first (the terminal front end and tests read this).
    const TArray<FOnScreenMessage>& GetMessageHistory() const { return History; }
    void ClearMessageHistory() { History.Empty(); }
    std::function<void(const FOnScreenMessage&)> OnMessageAdded;

    void Tick(float DeltaSeconds); // advances engine time, expires messages
    double GetEngineTime() const { return EngineTime; }

private:
    TArray<FOnScreenMessage> Messages;
    TArray<FOnScreenMessage> History;
    double EngineTime = 0;
};

extern UEngine* GEngine;
