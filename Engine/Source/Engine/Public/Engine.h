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
    // The messages added lately, oldest first (tests read this): the newest MessageHistoryLines at
    // least, and never more than an eighth beyond, so that a long run holds a bounded window.
    const TArray<FOnScreenMessage>& GetMessageHistory() const { return History; }
    static constexpr int32 MessageHistoryLines = 4096;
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
