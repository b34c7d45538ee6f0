#pragma once
#include "JsonFunctionLibrary.h"

// One response.
class UWebApiResponseBody : public UObject
{
    UCLASS_BODY(UWebApiResponseBody, UObject)

public:
    int32 ResponseCode = 0; // 200 for a dummy request, 0 without a response

    static UWebApiResponseBody* Create(TSubclassOf<UWebApiResponseBody> ResponseClass);
};

class UWebApiResponseBodyBinary : public UWebApiResponseBody
{
    UCLASS_BODY(UWebApiResponseBodyBinary, UWebApiResponseBody)

public:
    TArray<uint8> ResponseContent;
};

class UWebApiResponseBodyString : public UWebApiResponseBody
{
    UCLASS_BODY(UWebApiResponseBodyString, UWebApiResponseBody)

public:
    FString ResponseContent;
};

class UWebApiResponseBodyJson : public UWebApiResponseBodyString
{
    UCLASS_BODY(UWebApiResponseBodyJson, UWebApiResponseBodyString)

public:
    // The content read as one JSON object, named "Root"; JsonAccessor is untouched on failure.
    void GetJsonAccessor(FJsonAccessor& JsonAccessor, bool& Success);
};

class UWebApiResponseBodyToken : public UWebApiResponseBodyString
{
    UCLASS_BODY(UWebApiResponseBodyToken, UWebApiResponseBodyString)

public:
    // "oauth_token" and "oauth_token_secret" of a form answer; Success false leaves both untouched.
    void GetRequestToken(FString& Token, FString& TokenSecret, bool& Success);
};
