#include "WebApiResponseBody.h"
#include "JsonSerializer.h"
#include "OAuth/EngineText.h"
#include "OAuth/OAuthSigner.h"
#include "WebApiReflectionFlags.h"

IMPLEMENT_CLASS(UWebApiResponseBody);
IMPLEMENT_CLASS(UWebApiResponseBodyBinary);
IMPLEMENT_CLASS(UWebApiResponseBodyString);
IMPLEMENT_CLASS(UWebApiResponseBodyJson);
IMPLEMENT_CLASS(UWebApiResponseBodyToken);

using namespace WebApiFlags;

void UWebApiResponseBody::Register(TClassBuilder<UWebApiResponseBody>& B)
{
    B.ClassFlags(CLASS_Abstract)
        .Property<&UWebApiResponseBody::ResponseCode>("ResponseCode", VisibleReadOnly)
        .Function<&UWebApiResponseBody::Create>("Create", {"ResponseClass"}, Callable);
}

void UWebApiResponseBodyBinary::Register(TClassBuilder<UWebApiResponseBodyBinary>& B)
{
    B.Property<&UWebApiResponseBodyBinary::ResponseContent>("ResponseContent", VisibleReadOnly);
}

void UWebApiResponseBodyString::Register(TClassBuilder<UWebApiResponseBodyString>& B)
{
    B.Property<&UWebApiResponseBodyString::ResponseContent>("ResponseContent", VisibleReadOnly);
}

void UWebApiResponseBodyJson::Register(TClassBuilder<UWebApiResponseBodyJson>& B)
{
    B.Function<&UWebApiResponseBodyJson::GetJsonAccessor>("GetJsonAccessor", {"JsonAccessor", "Success"},
                                                          Callable | FUNC_HasOutParms);
}

void UWebApiResponseBodyToken::Register(TClassBuilder<UWebApiResponseBodyToken>& B)
{
    B.Function<&UWebApiResponseBodyToken::GetRequestToken>("GetRequestToken", {"Token", "TokenSecret", "Success"},
                                                           Callable | FUNC_HasOutParms);
}

UWebApiResponseBody* UWebApiResponseBody::Create(TSubclassOf<UWebApiResponseBody> ResponseClass)
{
    UClass* Class = ResponseClass.Get();
    if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
        return nullptr;
    return NewObject<UWebApiResponseBody>(nullptr, Class);
}

void UWebApiResponseBodyJson::GetJsonAccessor(FJsonAccessor& JsonAccessor, bool& Success)
{
    FJsonObjectPtr Object;
    Success = FJsonSerializer::Deserialize(ResponseContent, Object);
    if (!Success)
        return;
    JsonAccessor = FJsonAccessor{};
    JsonAccessor.FieldName = "Root";
    JsonAccessor.JsonObject = std::move(Object);
}

void UWebApiResponseBodyToken::GetRequestToken(FString& Token, FString& TokenSecret, bool& Success)
{
    const std::string& Content = ResponseContent.ToStdString();
    Success = Content.find("oauth_token") != std::string::npos;
    if (!Success)
        return;
    const OAuthToken Pair = extractTokenPair(splitKeyValuePairs(Content));
    Token = FString(bytesToEngineText(Pair.key));
    TokenSecret = FString(bytesToEngineText(Pair.secret));
}
