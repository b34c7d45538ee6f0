#pragma once
#include "WebApiRequestBody.h"
#include "WebApiResponseBody.h"

class UWebApiRequestFilterInterface : public UInterface
{
    UCLASS_BODY(UWebApiRequestFilterInterface, UInterface)
};

// Applied by an endpoint to each request before it is sent: returns the body to send.
class IWebApiRequestFilterInterface
{
public:
    virtual UWebApiRequestBody* ExecuteRequestFilter_Implementation(UWebApiRequestBody* Request) = 0;
    virtual ~IWebApiRequestFilterInterface() = default;

    // Content's implementation where the object's class has one, else the native one, else null.
    static UWebApiRequestBody* DispatchExecuteRequestFilter(UObject* Object, UWebApiRequestBody* Request)
    {
        INTERFACE_EXECUTE_BODY(IWebApiRequestFilterInterface, ExecuteRequestFilter, Object, Request);
    }
};

class UWebApiResponseFilterInterface : public UInterface
{
    UCLASS_BODY(UWebApiResponseFilterInterface, UInterface)
};

// Applied by an endpoint to each response before it is reported.
class IWebApiResponseFilterInterface
{
public:
    virtual UWebApiResponseBody* ExecuteResponseFilter_Implementation(UWebApiResponseBody* Response) = 0;
    virtual ~IWebApiResponseFilterInterface() = default;

    static UWebApiResponseBody* DispatchExecuteResponseFilter(UObject* Object, UWebApiResponseBody* Response)
    {
        INTERFACE_EXECUTE_BODY(IWebApiResponseFilterInterface, ExecuteResponseFilter, Object, Response);
    }
};

// Parameter bodies to a new Json body; text responses to a new Json response.
class UWebApiConvToJsonFilter : public UObject,
                                public IWebApiRequestFilterInterface,
                                public IWebApiResponseFilterInterface
{
    UCLASS_BODY(UWebApiConvToJsonFilter, UObject)

public:
    static UWebApiConvToJsonFilter* GetConvToJsonFilter();
    UWebApiRequestBody* ExecuteRequestFilter_Implementation(UWebApiRequestBody* Request) override;
    UWebApiResponseBody* ExecuteResponseFilter_Implementation(UWebApiResponseBody* Response) override;
};

// Parameter bodies to a new OAuth body; text responses to a new Token response.
class UWebApiConvToOAuthFilter : public UObject,
                                 public IWebApiRequestFilterInterface,
                                 public IWebApiResponseFilterInterface
{
    UCLASS_BODY(UWebApiConvToOAuthFilter, UObject)

public:
    static UWebApiConvToOAuthFilter* GetConvToOAuthFilter();
    UWebApiRequestBody* ExecuteRequestFilter_Implementation(UWebApiRequestBody* Request) override;
    UWebApiResponseBody* ExecuteResponseFilter_Implementation(UWebApiResponseBody* Response) override;
};

// Parameter bodies to a new Post body.
class UWebApiConvToPostFilter : public UObject, public IWebApiRequestFilterInterface
{
    UCLASS_BODY(UWebApiConvToPostFilter, UObject)

public:
    static UWebApiConvToPostFilter* GetConvToPostFilter();
    UWebApiRequestBody* ExecuteRequestFilter_Implementation(UWebApiRequestBody* Request) override;
};

// Marks the body itself as a dummy request.
class UWebApiDummyRequestFilter : public UObject, public IWebApiRequestFilterInterface
{
    UCLASS_BODY(UWebApiDummyRequestFilter, UObject)

public:
    static UWebApiDummyRequestFilter* GetDummyRequestFilter();
    UWebApiRequestBody* ExecuteRequestFilter_Implementation(UWebApiRequestBody* Request) override;
};

// Reflected property names of a body class, own class first, without those of UObject.
TArray<FString> CollectRequestBodyPropertyNames(UClass* Class);
TArray<FString> CollectResponseBodyPropertyNames(UClass* Class);
