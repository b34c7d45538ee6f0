/*
 * Holds one image as 8-bit pixels of four bytes each and converts it to and from PNG bytes with
 * libpng's simplified API. An image enters through SetRaw or SetCompressed, both of which drop the
 * previous one first, and leaves through GetRaw or GetCompressed, which read the same pixel buffer
 * and leave it unchanged. The factory at the end makes a new, empty wrapper for PNG and gives null
 * for other formats.
 */
#include "ImageWrapper.h"
#include <cstring>
#include <png.h>

namespace
{
uint32 PngFormatOf(ERGBFormat Format) { return Format == ERGBFormat::BGRA ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA; }

class FPngImageWrapper final : public IImageWrapper
{
public:
    bool SetRaw(const void* Data, int64 Size, int32 InWidth, int32 InHeight, ERGBFormat Format, int32 BitDepth) override
    {
        // The old image goes before the checks, so a refused call leaves the wrapper empty.
        Reset();
        if (!Data || InWidth <= 0 || InHeight <= 0 || BitDepth != 8 || Format == ERGBFormat::Invalid)
            return false;
        // Widened before multiplying: 40000 x 40000 pixels need 6,400,000,000 bytes, past the
        // 32-bit range. Input beyond Needed is ignored.
        const int64 Needed = int64(InWidth) * InHeight * 4;
        if (Size < Needed)
            return false;
        Raw.assign(static_cast<const uint8*>(Data), static_cast<const uint8*>(Data) + Needed);
        RawFormat = Format;
        Width = InWidth;
        Height = InHeight;
        return true;
    }

    bool SetCompressed(const void* Data, int64 Size) override
    {
        Reset();
        png_image Image{};
        Image.version = PNG_IMAGE_VERSION;
        if (!Data || Size <= 0 || !png_image_begin_read_from_memory(&Image, Data, static_cast<size_t>(Size)))
            return false;
        // Must be set before PNG_IMAGE_SIZE, which depends on it: a 3 x 2 image then takes 24
        // bytes, whatever colour type the file has.
        Image.format = PNG_FORMAT_RGBA;
        TArray<uint8> Pixels(PNG_IMAGE_SIZE(Image));
        if (!png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr))
        {
            png_image_free(&Image);
            return false;
        }
        Raw = std::move(Pixels);
        RawFormat = ERGBFormat::RGBA;
        Width = static_cast<int32>(Image.width);
        Height = static_cast<int32>(Image.height);
        return true;
    }

    TArray<uint8> GetCompressed() override
    {
        TArray<uint8> Out;
        if (Raw.empty())
            return Out;
        png_image Image{};
        Image.version = PNG_IMAGE_VERSION;
        Image.width = static_cast<png_uint_32>(Width);
        Image.height = static_cast<png_uint_32>(Height);
        Image.format = PngFormatOf(RawFormat);
        // The first write has no buffer and only reports the size needed; the second fills Out and
        // updates Bytes to the length written.
        png_alloc_size_t Bytes = 0;
        if (!png_image_write_to_memory(&Image, nullptr, &Bytes, 0, Raw.data(), 0, nullptr))
            return Out;
        Out.resize(Bytes);
        if (!png_image_write_to_memory(&Image, Out.data(), &Bytes, 0, Raw.data(), 0, nullptr))
            Out.clear();
        else
            Out.resize(Bytes);
        return Out;
    }

    bool GetRaw(ERGBFormat Format, int32 BitDepth, TArray<uint8>& OutRaw) override
    {
        if (Raw.empty() || BitDepth != 8 || Format == ERGBFormat::Invalid)
            return false;
        OutRaw = Raw;
        // The two orders differ only in bytes 0 and 2 of a pixel, so 1,2,3,4 becomes 3,2,1,4.
        if (Format != RawFormat)
            for (size_t I = 0; I + 3 < OutRaw.size(); I += 4)
                std::swap(OutRaw[I], OutRaw[I + 2]);
        return true;
    }

    int32 GetWidth() const override { return Width; }
    int32 GetHeight() const override { return Height; }

private:
    void Reset()
    {
        Raw.clear();
        Width = Height = 0;
    }

    TArray<uint8> Raw;
    ERGBFormat RawFormat = ERGBFormat::RGBA;
    int32 Width = 0;
    int32 Height = 0;
};
} // namespace

FImageWrapperModule& FImageWrapperModule::Get()
{
    static FImageWrapperModule Module;
    return Module;
}

std::shared_ptr<IImageWrapper> FImageWrapperModule::CreateImageWrapper(EImageFormat Format)
{
    if (Format == EImageFormat::PNG)
        return std::make_shared<FPngImageWrapper>();
    return nullptr;
}
