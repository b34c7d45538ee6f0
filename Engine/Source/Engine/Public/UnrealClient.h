#pragma once
#include "Object.h"
#include <functional>

// The screenshot-captured event: width, height and the pixels in row order (alpha 255).
// Bindings made with AddUObject hold their object weakly and lapse when it is gone.
class FOnScreenshotCaptured
{
public:
    using FHandler = std::function<void(int32, int32, const TArray<FColor>&)>;

    template<typename T>
    int32 AddUObject(T* Object, void (T::*Method)(int32, int32, const TArray<FColor>&))
    {
        TWeakObjectPtr<T> Weak(Object);
        return Add(FBinding{[Weak, Method](int32 W, int32 H, const TArray<FColor>& Bitmap) {
                                if (T* Self = Weak.Get())
                                    (Self->*Method)(W, H, Bitmap);
                            },
                            [Weak] { return !Weak.IsValid(); }});
    }
    void Remove(int32 Handle);
    void Clear() { Bindings.Empty(); }
    bool IsBound() const; // a binding whose object lives
    int32 NumBindings() const
    {
        return Bindings.Num();
    } // bindings kept, gone objects' dropped at the next broadcast or add
    void Broadcast(int32 Width, int32 Height, const TArray<FColor>& Bitmap);

private:
    struct FBinding
    {
        FHandler Handler;
        std::function<bool()> IsStale;
        int32 Handle = 0;
    };
    int32 Add(FBinding Binding);
    TArray<FBinding> Bindings;
    int32 NextHandle = 1;
};

// A screenshot asked of the game viewport; it is taken when the viewport draws next.
struct FScreenshotRequest
{
    static void RequestScreenshot(const FString& Filename, bool bShowUI, bool bAddFilenameSuffix);
    static bool IsScreenshotRequested();
    static const FString& GetFilename(); // the file name to write, suffix and ".png" applied
    static void Reset();

    // The process-wide screenshot-captured event.
    static FOnScreenshotCaptured& OnScreenshotCaptured();
    // The console setting "r.ScreenshotDelegate" (on by default): while on and the event is
    // bound, screenshots go to the event instead of to a file.
    static void SetScreenshotDelegateEnabled(bool bEnabled);
    static bool IsScreenshotDelegateEnabled();
};

// The game viewport: a software canvas of colours that frames draw into.
class FViewport
{
public:
    static FViewport& Get();

    void Resize(int32 Width, int32 Height);
    int32 GetSizeX() const { return SizeX; }
    int32 GetSizeY() const { return SizeY; }
    TArray<FColor>& GetCanvas() { return Canvas; }
    void Clear(FColor Color);
    void SetPixel(int32 X, int32 Y, FColor Color);
    void ReadPixels(TArray<FColor>& Out) const { Out = Canvas; }

    // End of a frame: serves a pending screenshot request.
    void Draw();

private:
    int32 SizeX = 320;
    int32 SizeY = 180;
    TArray<FColor> Canvas = TArray<FColor>(320 * 180, FColor(0, 0, 0, 255));
};
