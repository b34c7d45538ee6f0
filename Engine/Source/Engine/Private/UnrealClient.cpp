/*
 * Keeps a software pixel canvas and turns a requested screenshot of it into a callback or a PNG
 * file. A request only settles a file name and raises a flag in one process-wide state. The next
 * viewport draw takes that request, copies the canvas and hands the copy to the bound listeners,
 * or encodes and writes it when the delegate is off or unbound.
 */
#include "UnrealClient.h"
#include "ImageWrapper.h"
#include <cstddef>
#include <filesystem>
#include <fstream>

namespace
{
struct FScreenshotState
{
    bool bRequested = false;
    bool bDelegateEnabled = true;
    FString Filename;
    FOnScreenshotCaptured Event;
};

FScreenshotState& State()
{
    static FScreenshotState S;
    return S;
}

// The extension is stripped first so that the number lands before it: "Shot.png" gives
// "Shot00000.png", or "Shot00001.png" if that exists. When all 100000 numbers are taken, the name
// without a number is used.
FString MakeScreenshotFilename(const FString& Requested, bool bAddSuffix)
{
    std::string Base = Requested.IsEmpty() ? std::string("ScreenShot") : Requested.ToStdString();
    if (Base.ends_with(".png") || Base.ends_with(".PNG"))
        Base.resize(Base.size() - 4);
    if (!bAddSuffix)
        return FString(Base + ".png");
    for (int32 N = 0; N < 100000; ++N)
    {
        char Suffix[8];
        std::snprintf(Suffix, sizeof(Suffix), "%05d", N);
        const std::string Candidate = Base + Suffix + ".png";
        std::error_code Ec;
        if (!std::filesystem::exists(Candidate, Ec))
            return FString(Candidate);
    }
    return FString(Base + ".png");
}
} // namespace

int32 FOnScreenshotCaptured::Add(FBinding Binding)
{
    std::erase_if(Bindings, [](const FBinding& B) { return B.IsStale && B.IsStale(); });
    Binding.Handle = NextHandle++;
    Bindings.Add(std::move(Binding));
    return Bindings.Last().Handle;
}

void FOnScreenshotCaptured::Remove(int32 Handle)
{
    std::erase_if(Bindings, [Handle](const FBinding& B) { return B.Handle == Handle; });
}

bool FOnScreenshotCaptured::IsBound() const
{
    for (const FBinding& B : Bindings)
        if (!B.IsStale || !B.IsStale())
            return true;
    return false;
}

void FOnScreenshotCaptured::Broadcast(int32 Width, int32 Height, const TArray<FColor>& Bitmap)
{
    std::erase_if(Bindings, [](const FBinding& B) { return B.IsStale && B.IsStale(); }); // their objects are gone
    // Handlers run from a copy because one may add or remove bindings, which would disturb a loop
    // over the member array; a binding added meanwhile waits for the next broadcast.
    const TArray<FBinding> Snapshot = Bindings;
    for (const FBinding& B : Snapshot)
        B.Handler(Width, Height, Bitmap);
}

// The software canvas has no separate UI layer, so bShowUI changes nothing.
void FScreenshotRequest::RequestScreenshot(const FString& Filename, bool, bool bAddFilenameSuffix)
{
    FScreenshotState& S = State();
    S.bRequested = true;
    S.Filename = MakeScreenshotFilename(Filename, bAddFilenameSuffix);
}

bool FScreenshotRequest::IsScreenshotRequested() { return State().bRequested; }
const FString& FScreenshotRequest::GetFilename() { return State().Filename; }
void FScreenshotRequest::Reset() { State().bRequested = false; }
FOnScreenshotCaptured& FScreenshotRequest::OnScreenshotCaptured() { return State().Event; }
void FScreenshotRequest::SetScreenshotDelegateEnabled(bool bEnabled) { State().bDelegateEnabled = bEnabled; }
bool FScreenshotRequest::IsScreenshotDelegateEnabled() { return State().bDelegateEnabled; }

FViewport& FViewport::Get()
{
    static FViewport Viewport;
    return Viewport;
}

void FViewport::Resize(int32 Width, int32 Height)
{
    SizeX = FMath::Max(Width, 0);
    SizeY = FMath::Max(Height, 0);
    Canvas.assign(static_cast<size_t>(SizeX) * static_cast<size_t>(SizeY), FColor(0, 0, 0, 255));
}

void FViewport::Clear(FColor Color) { std::fill(Canvas.begin(), Canvas.end(), Color); }

void FViewport::SetPixel(int32 X, int32 Y, FColor Color)
{
    // Pixels outside the canvas are dropped. Rows lie one after another: at width 640, (3, 2) is
    // index 1283.
    if (X >= 0 && Y >= 0 && X < SizeX && Y < SizeY)
        Canvas[static_cast<size_t>(Y) * SizeX + X] = Color;
}

void FViewport::Draw()
{
    if (!FScreenshotRequest::IsScreenshotRequested())
        return;
    const FString Filename = FScreenshotRequest::GetFilename();
    // Cleared before the listeners run, so a request made by one of them stands until the next
    // draw. The name is copied above because such a request replaces it.
    FScreenshotRequest::Reset();
    TArray<FColor> Bitmap;
    ReadPixels(Bitmap);
    for (FColor& C : Bitmap)
        C.A = 255;
    FOnScreenshotCaptured& Event = FScreenshotRequest::OnScreenshotCaptured();
    if (FScreenshotRequest::IsScreenshotDelegateEnabled() && Event.IsBound())
    {
        Event.Broadcast(SizeX, SizeY, Bitmap);
        return;
    }
    auto Png = FImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
    // The array is passed on as raw bytes, four per pixel, so the struct's layout must match the
    // format given to SetRaw.
    static_assert(sizeof(FColor) == 4 && offsetof(FColor, R) == 0 && offsetof(FColor, A) == 3, "FColor is R, G, B, A");
    if (!Png->SetRaw(Bitmap.data(), int64(Bitmap.size()) * 4, SizeX, SizeY, ERGBFormat::RGBA, 8))
        return;
    const TArray<uint8> File = Png->GetCompressed();
    std::ofstream Out(Filename.ToStdString(), std::ios::binary);
    Out.write(reinterpret_cast<const char*>(File.data()), static_cast<std::streamsize>(File.size()));
    // A failed open also leaves the stream in error, so this one test covers opening and writing.
    if (!Out)
        UE_LOG(LogEngine, Warning, "Cannot write the screenshot %s", *Filename);
}
