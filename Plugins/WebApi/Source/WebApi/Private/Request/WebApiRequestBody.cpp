#include "WebApiRequestBody.h"
#include "JsonSerializer.h"
#include "OAuth/EngineText.h"
#include "OAuth/OAuthSigner.h"
#include "WebApiReflectionFlags.h"
#include "OAuth/PercentEncoding.h"

IMPLEMENT_CLASS(UWebApiRequestBody);
IMPLEMENT_CLASS(UWebApiRequestBodyUrlParam);
IMPLEMENT_CLASS(UWebApiRequestBodyJson);
IMPLEMENT_CLASS(UWebApiRequestBodyPost);
IMPLEMENT_CLASS(UWebApiRequestBodyOAuth);

using namespace WebApiFlags;

void UWebApiRequestBody::Register(TClassBuilder<UWebApiRequestBody>& B)
{
    using C = UWebApiRequestBody;
    B.ClassFlags(CLASS_Abstract)
        .Property<&C::RequestHeaders>("RequestHeaders", VisibleReadOnly)
        .Property<&C::IsDummyRequest>("IsDummyRequest", VisibleReadOnly)
        .Function<&C::Create>("Create", {"RequestClass"}, Callable)
        .Function<&C::GetRequestType>("GetRequestType", {}, Pure)
        .Function<&C::GetRequestTypeAsString>("GetRequestTypeAsString", {}, Pure)
        .Function<&C::GetRequestBodyAsString>("GetRequestBodyAsString", {"RequestBody", "Success"},
                                              Pure | FUNC_HasOutParms)
        .Function<&C::GetRequestBodyAsBinary>("GetRequestBodyAsBinary", {"RequestBody", "Success"},
                                              Pure | FUNC_HasOutParms)
        .Function<&C::SetDefaultRequestHeaders>("SetDefaultRequestHeaders", {}, Callable)
        .Function<&C::GetRequestHeader>("GetRequestHeader", {"Key"}, Pure)
        .Function<&C::GetFloatRequestHeader>("GetFloatRequestHeader", {"Key"}, Pure)
        .Function<&C::GetIntegerRequestHeader>("GetIntegerRequestHeader", {"Key"}, Pure)
        .Function<&C::SetRequestHeader>("SetRequestHeader", {"Key", "Value"}, Callable)
        .Function<&C::SetFloatRequestHeader>("SetFloatRequestHeader", {"Key", "Value"}, Callable)
        .Function<&C::SetIntegerRequestHeader>("SetIntegerRequestHeader", {"Key", "Value"}, Callable)
        .Function<&C::SetNameRequestHeader>("SetNameRequestHeader", {"Key", "Value"}, Callable)
        .Function<&C::SetTextRequestHeader>("SetTextRequestHeader", {"Key", "Value"}, Callable);
}

void UWebApiRequestBodyUrlParam::Register(TClassBuilder<UWebApiRequestBodyUrlParam>& B)
{
    using C = UWebApiRequestBodyUrlParam;
    B.Property<&C::RequestParams>("RequestParams", VisibleReadOnly)
        .Function<&C::GetRequestParam>("GetRequestParam", {"Key"}, Pure)
        .Function<&C::GetFloatRequestParam>("GetFloatRequestParam", {"Key"}, Pure)
        .Function<&C::GetIntegerRequestParam>("GetIntegerRequestParam", {"Key"}, Pure)
        .Function<&C::SetRequestParam>("SetRequestParam", {"Key", "Value"}, Callable)
        .Function<&C::SetFloatRequestParam>("SetFloatRequestParam", {"Key", "Value"}, Callable)
        .Function<&C::SetIntegerRequestParam>("SetIntegerRequestParam", {"Key", "Value"}, Callable)
        .Function<&C::SetNameRequestParam>("SetNameRequestParam", {"Key", "Value"}, Callable)
        .Function<&C::SetTextRequestParam>("SetTextRequestParam", {"Key", "Value"}, Callable);
}

void UWebApiRequestBodyJson::Register(TClassBuilder<UWebApiRequestBodyJson>&) {}
void UWebApiRequestBodyPost::Register(TClassBuilder<UWebApiRequestBodyPost>&) {}

void UWebApiRequestBodyOAuth::Register(TClassBuilder<UWebApiRequestBodyOAuth>& B)
{
    B.Function<&UWebApiRequestBodyOAuth::SetAuthHeader>("SetAuthHeader", {"Param"}, Callable);
}

FString WebApiVerbOf(EWebApiRequestType Type)
{
    switch (Type)
    {
    case EWebApiRequestType::Get: return "GET";
    case EWebApiRequestType::Put: return "PUT";
    case EWebApiRequestType::Post: return "POST";
    default: return FString();
    }
}

UWebApiRequestBody* UWebApiRequestBody::Create(TSubclassOf<UWebApiRequestBody> RequestClass)
{
    UClass* Class = RequestClass.Get();
    if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
        return nullptr;
    return NewObject<UWebApiRequestBody>(nullptr, Class);
}

bool UWebApiRequestBody::BuildRequestBodyAsString(FString&) const { return false; }
bool UWebApiRequestBody::BuildRequestBodyAsBinary(TArray<uint8>&) const { return false; }

FString UWebApiRequestBody::GetRequestHeader(const FString& Key) const
{
    const FString* Value = FindRequestHeader(Key);
    return Value ? *Value : FString();
}

FString UWebApiRequestBodyUrlParam::GetRequestParam(const FString& Key) const
{
    const FString* Value = FindRequestParam(Key);
    return Value ? *Value : FString();
}

bool UWebApiRequestBodyUrlParam::BuildRequestBodyAsString(FString& RequestBody) const
{
    std::string Text;
    for (const auto& [Key, Value] : RequestParams)
    {
        if (!Text.empty())
            Text += '&';
        Text += percentEncode(Key.ToStdString());
        Text += '=';
        Text += percentEncode(Value.ToStdString());
    }
    RequestBody = FString(std::move(Text));
    return true;
}

bool UWebApiRequestBodyJson::BuildRequestBodyAsString(FString& RequestBody) const
{
    auto Object = std::make_shared<FJsonObject>();
    for (const auto& [Key, Value] : RequestParams)
        Object->SetStringField(Key, Value);
    return FJsonSerializer::Serialize(Object, RequestBody);
}

void UWebApiRequestBodyOAuth::SetAuthHeader(const FOAuthParam& Param)
{
    const OAuthConsumer Consumer{Param.ConsumerKey.ToStdString(), Param.ConsumerSecret.ToStdString()};
    FString Body;
    BuildRequestBodyAsString(Body);

    OAuthToken Token;
    const bool bHasToken = !Param.Token.IsEmpty() && !Param.TokenSecret.IsEmpty();
    if (bHasToken)
        Token = OAuthToken{Param.Token.ToStdString(), Param.TokenSecret.ToStdString(), Param.Pin.ToStdString()};
    OAuthSigner Signer(Consumer, bHasToken ? &Token : nullptr);
    const std::string Value =
        Signer.makeAuthorizationValue(Param.Url.ToStdString(), Body.ToStdString(), bHasToken && !Param.Pin.IsEmpty());

    SetRequestHeader("Authorization", FString(bytesToEngineText(Value)));
    SetRequestHeader("Content-Length", FString::FromInt(Body.Len()));
}
