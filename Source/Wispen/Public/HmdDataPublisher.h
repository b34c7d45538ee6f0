#pragma once
#include "Actor.h"

class AWispenNetworkManager;
class AFoveAPIActor;

// A holder of a debug flag for content.
class AHmdDataPublisher : public AActor
{
    UCLASS_BODY(AHmdDataPublisher, AActor)

public:
    AHmdDataPublisher();
    bool IsDebugEnemyGaze = false;
};

// Samples the headset every 0.1 s while in a room and publishes the sample to the peer.
class AFoveDataPublisher : public AActor
{
    UCLASS_BODY(AFoveDataPublisher, AActor)

public:
    AFoveDataPublisher();
    void Tick(float DeltaSeconds) override;

    void ChangeDebugEnemyGaze() { IsDebugEnemyGaze = !IsDebugEnemyGaze; }
    void ChangeDebugPlayerGaze() { IsDebugPlayerGaze = !IsDebugPlayerGaze; }

    AWispenNetworkManager* manager = nullptr;
    AFoveAPIActor* foveApi = nullptr;
    float publishTimer = 0;
    bool IsDebugPlayerGaze = false;
    bool IsDebugEnemyGaze = false;
};
