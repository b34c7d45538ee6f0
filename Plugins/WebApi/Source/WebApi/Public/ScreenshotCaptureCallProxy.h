#pragma once
#include "BlueprintAsyncActionBase.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnCaptureCompleted, int32, Width, int32, Height, const TArray<FColor>&,
                                               Bitmap);

// A latent node that asks for one screenshot. Its binding to the engine's screenshot event is
// never removed: while it lives it receives every screenshot, and none goes to a file. The
// binding is weak, and after its own screenshot nothing keeps the node: once it has been
// collected, screenshots go to files again.
class UScreenshotCaptureCallProxy : public UBlueprintAsyncActionBase
{
    UCLASS_BODY(UScreenshotCaptureCallProxy, UBlueprintAsyncActionBase)

public:
    FOnCaptureCompleted OnCaptureCompleted;

    static UScreenshotCaptureCallProxy* RequestScreenshotCapture(const FString& Filename, bool bShowUI,
                                                                 bool bAddFilenameSuffix);
    // An 8-bit RGBA PNG of the first Width x Height colours; empty when Bitmap holds fewer.
    static void BitmapToPng(int32 Width, int32 Height, const TArray<FColor>& Bitmap, TArray<uint8>& Png);

    void Activate() override;

private:
    void HandleScreenshotCaptured(int32 Width, int32 Height, const TArray<FColor>& Bitmap);

    FString Filename;
    bool bShowUI = false;
    bool bAddFilenameSuffix = false;
    bool bWaitingForCapture = false; // rooted until the first screenshot after Activate
};
