#pragma once
#include "CoreMinimal.h"
#include <memory>

enum class EImageFormat : uint8
{
    Invalid,
    PNG
};
enum class ERGBFormat : uint8
{
    Invalid,
    RGBA,
    BGRA
};

// Compresses raw 8-bit pixels to an image file and back. PNG through libpng.
class IImageWrapper
{
public:
    virtual ~IImageWrapper() = default;
    // Raw pixels, Width x Height, four bytes each in the given order. False when Size is short.
    virtual bool SetRaw(const void* Data, int64 Size, int32 Width, int32 Height, ERGBFormat Format, int32 BitDepth) = 0;
    virtual bool SetCompressed(const void* Data, int64 Size) = 0;
    // The file image of the raw pixels; empty when there are none or compression failed.
    virtual TArray<uint8> GetCompressed() = 0;
    // The pixels of the compressed image, four bytes each in the given order.
    virtual bool GetRaw(ERGBFormat Format, int32 BitDepth, TArray<uint8>& OutRaw) = 0;
    virtual int32 GetWidth() const = 0;
    virtual int32 GetHeight() const = 0;
};

class FImageWrapperModule
{
public:
    static FImageWrapperModule& Get();
    std::shared_ptr<IImageWrapper> CreateImageWrapper(EImageFormat Format);
};
