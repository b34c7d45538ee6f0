#pragma once
#include "UObjectGlobals.h"
#include "WebApiTextMap.h"

enum class EWebApiRequestType : uint8
{
    Invalid = 0,
    Get = 1,
    Put = 2,
    Post = 3,
};

// The verb of a request type: "GET", "PUT", "POST", or empty.
FString WebApiVerbOf(EWebApiRequestType Type);

struct FOAuthParam
{
    FString Url; // the full request URL, query included
    FString ConsumerKey;
    FString ConsumerSecret;
    FString Token;
    FString TokenSecret;
    FString Pin; // the verifier the user got from the service
};

// The request to send: headers and, in the parameter bodies, parameters.
class UWebApiRequestBody : public UObject
{
    UCLASS_BODY(UWebApiRequestBody, UObject)

public:
    FWebApiTextMap RequestHeaders;
    bool IsDummyRequest = false; // completed at once with code 200, never sent

    static UWebApiRequestBody* Create(TSubclassOf<UWebApiRequestBody> RequestClass);

    virtual EWebApiRequestType GetRequestType() const { return EWebApiRequestType::Invalid; }
    // The body as text (true) or as bytes (true); false leaves the output untouched.
    virtual bool BuildRequestBodyAsString(FString& RequestBody) const;
    virtual bool BuildRequestBodyAsBinary(TArray<uint8>& RequestBody) const;
    virtual void SetDefaultRequestHeaders() {}

    FString GetRequestTypeAsString() const { return WebApiVerbOf(GetRequestType()); }
    void GetRequestBodyAsString(FString& RequestBody, bool& Success) const
    {
        Success = BuildRequestBodyAsString(RequestBody);
    }
    void GetRequestBodyAsBinary(TArray<uint8>& RequestBody, bool& Success) const
    {
        Success = BuildRequestBodyAsBinary(RequestBody);
    }

    const FString* FindRequestHeader(const FString& Key) const { return RequestHeaders.Find(Key); }
    FString GetRequestHeader(const FString& Key) const;
    float GetFloatRequestHeader(const FString& Key) const { return WebApiText::ToFloat(GetRequestHeader(Key)); }
    int32 GetIntegerRequestHeader(const FString& Key) const { return WebApiText::ToInt(GetRequestHeader(Key)); }
    void SetRequestHeader(const FString& Key, const FString& Value) { RequestHeaders.Set(Key, Value); }
    void SetFloatRequestHeader(const FString& Key, float Value) { SetRequestHeader(Key, WebApiText::FromFloat(Value)); }
    void SetIntegerRequestHeader(const FString& Key, int32 Value) { SetRequestHeader(Key, FString::FromInt(Value)); }
    void SetNameRequestHeader(const FString& Key, const FName& Value) { SetRequestHeader(Key, Value.ToString()); }
    void SetTextRequestHeader(const FString& Key, const FText& Value) { SetRequestHeader(Key, Value.ToString()); }
};

// Parameters: the query of a GET, the form text of the other types.
class UWebApiRequestBodyUrlParam : public UWebApiRequestBody
{
    UCLASS_BODY(UWebApiRequestBodyUrlParam, UWebApiRequestBody)

public:
    FWebApiTextMap RequestParams;

    EWebApiRequestType GetRequestType() const override { return EWebApiRequestType::Get; }
    // Each key and value percent-encoded, "key=value" joined by "&".
    bool BuildRequestBodyAsString(FString& RequestBody) const override;

    const FString* FindRequestParam(const FString& Key) const { return RequestParams.Find(Key); }
    FString GetRequestParam(const FString& Key) const;
    float GetFloatRequestParam(const FString& Key) const { return WebApiText::ToFloat(GetRequestParam(Key)); }
    int32 GetIntegerRequestParam(const FString& Key) const { return WebApiText::ToInt(GetRequestParam(Key)); }
    void SetRequestParam(const FString& Key, const FString& Value) { RequestParams.Set(Key, Value); }
    void SetFloatRequestParam(const FString& Key, float Value) { SetRequestParam(Key, WebApiText::FromFloat(Value)); }
    void SetIntegerRequestParam(const FString& Key, int32 Value) { SetRequestParam(Key, FString::FromInt(Value)); }
    void SetNameRequestParam(const FString& Key, const FName& Value) { SetRequestParam(Key, Value.ToString()); }
    void SetTextRequestParam(const FString& Key, const FText& Value) { SetRequestParam(Key, Value.ToString()); }
};

// The parameters as a pretty-printed JSON object of string members.
class UWebApiRequestBodyJson : public UWebApiRequestBodyUrlParam
{
    UCLASS_BODY(UWebApiRequestBodyJson, UWebApiRequestBodyUrlParam)

public:
    EWebApiRequestType GetRequestType() const override { return EWebApiRequestType::Post; }
    bool BuildRequestBodyAsString(FString& RequestBody) const override;
    void SetDefaultRequestHeaders() override { SetRequestHeader("Content-Type", "application/json"); }
};

class UWebApiRequestBodyPost : public UWebApiRequestBodyUrlParam
{
    UCLASS_BODY(UWebApiRequestBodyPost, UWebApiRequestBodyUrlParam)

public:
    EWebApiRequestType GetRequestType() const override { return EWebApiRequestType::Post; }
    void SetDefaultRequestHeaders() override { SetRequestHeader("Content-Type", "application/x-www-form-urlencoded"); }
};

// A form body signed with OAuth 1.0.
class UWebApiRequestBodyOAuth : public UWebApiRequestBodyPost
{
    UCLASS_BODY(UWebApiRequestBodyOAuth, UWebApiRequestBodyPost)

public:
    // Signs the current parameters: sets "Authorization" and "Content-Length".
    void SetAuthHeader(const FOAuthParam& Param);
};
