/*
 * Checks that screenshot nodes pass the viewport's pixels to their listeners, how long they live,
 * and how bitmaps are encoded as PNG. RunNode binds a recorder and activates a node, and the next
 * frame delivers the picture. While a node lives it also takes screenshots requested by others, so
 * no file is written for them. ShotGoesToAFile uses this to tell whether the nodes have let go
 * after a collection.
 */
#include "ImageWrapper.h"
#include "ScreenshotCaptureCallProxy.h"
#include "UnrealClient.h"
#include "WebApiTestSupport.h"
#include <filesystem>
#include <fstream>

namespace
{
class UCaptureRecorder : public UObject
{
    UCLASS_BODY(UCaptureRecorder, UObject)

public:
    int32 Captures = 0;
    int32 Width = 0, Height = 0;
    TArray<FColor> Bitmap;
    void OnCapture(int32 W, int32 H, const TArray<FColor>& B)
    {
        ++Captures;
        Width = W;
        Height = H;
        Bitmap = B;
    }
};
IMPLEMENT_CLASS(UCaptureRecorder);
void UCaptureRecorder::Register(TClassBuilder<UCaptureRecorder>& B)
{
    // The names are given in the order of the parameters of OnCapture.
    B.Function<&UCaptureRecorder::OnCapture>("OnCapture", {"Width", "Height", "Bitmap"});
}

UScreenshotCaptureCallProxy* RunNode(UCaptureRecorder* Recorder)
{
    // The recorder is bound before Activate, so it can't miss a capture. The node is returned
    // unrooted, and callers hold it weakly to watch its collection.
    auto* Proxy = UScreenshotCaptureCallProxy::RequestScreenshotCapture("shot", false, true);
    Proxy->OnCaptureCompleted.AddDynamic(Recorder, &UCaptureRecorder::OnCapture);
    Proxy->Activate();
    return Proxy;
}

class WebApiScreenshot : public ::testing::Test
{
protected:
    WebApiScreenshot()
    {
        // Six pixels, stored row by row: (2, 1) has index 1 * 3 + 2 = 5. The alphas 0 and 7 differ
        // from 255, so the tests can see that a capture overwrites them.
        FViewport::Get().Resize(3, 2);
        FViewport::Get().Clear(FColor(10, 20, 30, 0));
        FViewport::Get().SetPixel(2, 1, FColor(255, 0, 1, 7));
    }
    // A screenshot requested of the engine, read back from its file; false when none was written.
    bool ShotGoesToAFile()
    {
        // The process id keeps test runs that go on at the same time out of each other's
        // directory.
        const auto Dir = std::filesystem::temp_directory_path() / ("webapi-shot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        FScreenshotRequest::RequestScreenshot(FString((Dir / "frame").string()), false, false);
        W.Frames(1);
        std::ifstream In(Dir / "frame.png", std::ios::binary);
        const std::string File((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        // Closed before the removal, since some platforms refuse to delete an open file.
        In.close();
        std::filesystem::remove_all(Dir);
        auto Png = FImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
        // A file that does not exist reads as an empty string. The width of 3 ties the picture to
        // this fixture's viewport.
        return !File.empty() && Png->SetCompressed(File.data(), int64(File.size())) && Png->GetWidth() == 3;
    }

    FWebApiTestWorld W; // its end collects the nodes, whose bindings would take later screenshots
};
} // namespace

TEST_F(WebApiScreenshot, EveryLiveNodeGetsEveryScreenshot)
{
    const TKeptForTest A(NewObject<UCaptureRecorder>());
    const TKeptForTest B(NewObject<UCaptureRecorder>());
    const TWeakObjectPtr<UScreenshotCaptureCallProxy> First(RunNode(A));
    W.Frames(1);
    ASSERT_EQ(A->Captures, 1);
    EXPECT_EQ(A->Width, 3);
    EXPECT_EQ(A->Height, 2);
    ASSERT_EQ(A->Bitmap.Num(), 6);
    EXPECT_EQ(A->Bitmap[0], FColor(10, 20, 30, 255)); // alpha set to 255
    EXPECT_EQ(A->Bitmap[5], FColor(255, 0, 1, 255));

    const TWeakObjectPtr<UScreenshotCaptureCallProxy> Second(RunNode(B));
    W.Frames(2);
    // The first node is still alive, so it takes the second node's screenshot too: 2 for A, 1 for
    // B.
    EXPECT_EQ(A->Captures, 2);
    EXPECT_EQ(B->Captures, 1);

    // Both have their screenshot and nothing references them: collected, they take no more,
    // and screenshots go to files again.
    CollectGarbage();
    EXPECT_FALSE(First.IsValid());
    EXPECT_FALSE(Second.IsValid());
    EXPECT_TRUE(ShotGoesToAFile());
    EXPECT_EQ(A->Captures, 2);
    EXPECT_EQ(B->Captures, 1);
}

TEST_F(WebApiScreenshot, NodeWaitingForItsScreenshotSurvivesCollection)
{
    const TKeptForTest A(NewObject<UCaptureRecorder>());
    const TWeakObjectPtr<UScreenshotCaptureCallProxy> Node(RunNode(A));
    CollectGarbage(); // before the frame that takes the screenshot
    ASSERT_TRUE(Node.IsValid());
    W.Frames(1);
    EXPECT_EQ(A->Captures, 1);

    // A live node takes every screenshot, also the engine's own, until it is collected.
    EXPECT_FALSE(ShotGoesToAFile());
    EXPECT_EQ(A->Captures, 2);
    CollectGarbage();
    EXPECT_FALSE(Node.IsValid());
    EXPECT_TRUE(ShotGoesToAFile());
    EXPECT_EQ(A->Captures, 2);
}

TEST_F(WebApiScreenshot, BitmapToPngWritesRgba)
{
    const TArray<FColor> Bitmap{FColor(1, 2, 3, 4), FColor(250, 0, 128, 255), FColor(9, 8, 7, 6), FColor(0, 0, 0, 0)};
    // Starts with two bytes so that the checks below fail if the PNG is appended instead of
    // replacing them.
    TArray<uint8> Png{1, 2};
    UScreenshotCaptureCallProxy::BitmapToPng(2, 2, Bitmap, Png);
    ASSERT_GT(Png.Num(), 8);
    // Bytes 1 to 3 of the PNG signature are these letters.
    EXPECT_EQ(std::string(Png.begin() + 1, Png.begin() + 4), "PNG");
    auto Reader = FImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
    ASSERT_TRUE(Reader->SetCompressed(Png.data(), Png.Num()));
    TArray<uint8> Raw;
    ASSERT_TRUE(Reader->GetRaw(ERGBFormat::RGBA, 8, Raw));
    // Red and blue differ in the first three pixels, so swapped channels would show, and alpha is
    // kept here, unlike in a capture.
    EXPECT_EQ(Raw, (TArray<uint8>{1, 2, 3, 4, 250, 0, 128, 255, 9, 8, 7, 6, 0, 0, 0, 0}));

    // 3 * 2 needs six colours and there are four: the output is emptied, so the earlier image does
    // not remain in it.
    UScreenshotCaptureCallProxy::BitmapToPng(3, 2, Bitmap, Png); // too few colours
    EXPECT_TRUE(Png.empty());
    UScreenshotCaptureCallProxy::BitmapToPng(0, 0, {}, Png);
    EXPECT_TRUE(Png.empty());
}
