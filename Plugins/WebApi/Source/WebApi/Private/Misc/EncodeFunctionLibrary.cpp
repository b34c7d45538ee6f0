/*
 * Offers Base64 and percent-encoding as pure reflected functions, converting between engine
 * strings and the byte strings that the OAuth helpers work on.
 */
#include "EncodeFunctionLibrary.h"
#include "OAuth/Base64.h"
#include "OAuth/EngineText.h"
#include "OAuth/PercentEncoding.h"
#include "WebApiReflectionFlags.h"

IMPLEMENT_CLASS(UEncodeFunctionLibrary);

void UEncodeFunctionLibrary::Register(TClassBuilder<UEncodeFunctionLibrary>& B)
{
    using WebApiFlags::Pure;
    B.Function<&UEncodeFunctionLibrary::Base64Encode>("Base64Encode", {"Source"}, Pure)
        .Function<&UEncodeFunctionLibrary::Base64Decode>("Base64Decode", {"Source"}, Pure)
        .Function<&UEncodeFunctionLibrary::UrlEncode>("UrlEncode", {"Source"}, Pure);
}

FString UEncodeFunctionLibrary::Base64Encode(const TArray<uint8>& Source)
{
    // The view covers the array without copying it and carries an explicit length, so zero bytes
    // do not end the input early.
    return FString(
        bytesToEngineText(encodeBase64(std::string_view(reinterpret_cast<const char*>(Source.data()), Source.size()))));
}

FString UEncodeFunctionLibrary::Base64Decode(const FString& Source)
{
    // The decoded bytes are returned as text through bytesToEngineText, not as a byte array.
    return FString(bytesToEngineText(decodeBase64(Source.ToStdString())));
}

FString UEncodeFunctionLibrary::UrlEncode(const FString& Source)
{
    return FString(percentEncode(Source.ToStdString()));
}
