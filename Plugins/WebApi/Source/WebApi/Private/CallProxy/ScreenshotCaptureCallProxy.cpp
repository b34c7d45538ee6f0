/*
 * Captures a screenshot asynchronously and passes its size and pixels to OnCaptureCompleted; a
 * separate static helper turns such pixels into PNG bytes. The factory stores the options,
 * Activate subscribes and requests the capture, and the handler broadcasts the result and ends the
 * wait.
 */
#include "ScreenshotCaptureCallProxy.h"
#include "ImageWrapper.h"
#include "UnrealClient.h"

IMPLEMENT_CLASS(UScreenshotCaptureCallProxy);

void UScreenshotCaptureCallProxy::Register(TClassBuilder<UScreenshotCaptureCallProxy>& B)
{
    using C = UScreenshotCaptureCallProxy;
    B.Property<&C::OnCaptureCompleted>("OnCaptureCompleted", CPF_BlueprintAssignable)
        .Function<&C::RequestScreenshotCapture>("RequestScreenshotCapture",
                                                {"Filename", "bShowUI", "bAddFilenameSuffix"})
        .Function<&C::BitmapToPng>("BitmapToPng", {"Width", "Height", "Bitmap", "Png"},
                                   FUNC_BlueprintCallable | FUNC_Public | FUNC_HasOutParms);
}

UScreenshotCaptureCallProxy*
UScreenshotCaptureCallProxy::RequestScreenshotCapture(const FString& Filename, bool bShowUI, bool bAddFilenameSuffix)
{
    auto* Proxy = NewObject<UScreenshotCaptureCallProxy>();
    Proxy->Filename = Filename;
    Proxy->bShowUI = bShowUI;
    Proxy->bAddFilenameSuffix = bAddFilenameSuffix;
    return Proxy;
}

void UScreenshotCaptureCallProxy::Activate()
{
    // Subscribed before the request is made, so the capture cannot arrive without a receiver.
    FScreenshotRequest::OnScreenshotCaptured().AddUObject(this, &UScreenshotCaptureCallProxy::HandleScreenshotCaptured);
    FScreenshotRequest::RequestScreenshot(Filename, bShowUI, bAddFilenameSuffix);
    // The binding holds this node weakly: until the screenshot arrives, the node is rooted so
    // that it is there to receive it. Without the delegate setting the picture goes to a file.
    if (FScreenshotRequest::IsScreenshotDelegateEnabled() && !IsRooted())
    {
        AddToRoot();
        // Records that the root was added here. A node already rooted by someone else leaves this
        // false, and the handler then keeps that root.
        bWaitingForCapture = true;
    }
}

void UScreenshotCaptureCallProxy::HandleScreenshotCaptured(int32 Width, int32 Height, const TArray<FColor>& Bitmap)
{
    // Listeners get an array owned by this call, so a change to the source during the broadcast
    // does not reach them.
    const TArray<FColor> Copy = Bitmap;
    OnCaptureCompleted.Broadcast(Width, Height, Copy);
    if (bWaitingForCapture)
    {
        // Released only after the broadcast, so the node stays rooted while its listeners run.
        // Clearing the flag keeps a further capture from removing a root twice.
        bWaitingForCapture = false;
        RemoveFromRoot();
    }
}

void UScreenshotCaptureCallProxy::BitmapToPng(int32 Width, int32 Height, const TArray<FColor>& Bitmap,
                                              TArray<uint8>& Png)
{
    // Emptied first, so rejected input does not leave an earlier picture in Png. The size product
    // is taken in 64 bits: 65536 by 65536 is 4294967296, beyond int32. Surplus pixels are accepted
    // and ignored.
    Png.Empty();
    if (Width <= 0 || Height <= 0 || int64(Bitmap.Num()) < int64(Width) * Height)
        return;
    // Taken by channel name, so the memory order of the engine's colour type does not matter.
    TArray<uint8> Rgba;
    Rgba.reserve(size_t(Width) * size_t(Height) * 4);
    for (int64 I = 0; I < int64(Width) * Height; ++I)
    {
        const FColor& C = Bitmap[size_t(I)];
        Rgba.insert(Rgba.end(), {C.R, C.G, C.B, C.A});
    }
    auto Wrapper = FImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
    if (Wrapper->SetRaw(Rgba.data(), int64(Rgba.size()), Width, Height, ERGBFormat::RGBA, 8))
        Png = Wrapper->GetCompressed();
}
