/*
 * Converts request and response bodies into other body classes by copying reflected properties by
 * name, and can mark a request as a dummy. A filter's Execute method goes through ConvertRequest
 * or ConvertResponse to Convert, which checks the input's class, creates the target body and
 * copies the properties that the Collect functions list. The Get functions hand out each filter's
 * class default object, so all callers share one instance per filter class. The filters keep no
 * state of their own here, which is what makes that sharing workable.
 */
#include "WebApiFilter.h"
#include "PropertyFunctionLibrary.h"

DEFINE_LOG_CATEGORY_STATIC(LogWebApiFilter, Log, All);

IMPLEMENT_CLASS(UWebApiRequestFilterInterface);
IMPLEMENT_CLASS(UWebApiResponseFilterInterface);
IMPLEMENT_CLASS(UWebApiConvToJsonFilter);
IMPLEMENT_CLASS(UWebApiConvToOAuthFilter);
IMPLEMENT_CLASS(UWebApiConvToPostFilter);
IMPLEMENT_CLASS(UWebApiDummyRequestFilter);

void UWebApiRequestFilterInterface::Register(TClassBuilder<UWebApiRequestFilterInterface>& B)
{
    // The event belongs to the C++ interface class, while this reflected class only stands for it.
    // Filters therefore name both in Implements.
    B.ClassFlags(CLASS_Interface | CLASS_Abstract)
        .NativeEvent<&IWebApiRequestFilterInterface::ExecuteRequestFilter_Implementation>("ExecuteRequestFilter",
                                                                                          {"Request"});
}

void UWebApiResponseFilterInterface::Register(TClassBuilder<UWebApiResponseFilterInterface>& B)
{
    B.ClassFlags(CLASS_Interface | CLASS_Abstract)
        .NativeEvent<&IWebApiResponseFilterInterface::ExecuteResponseFilter_Implementation>("ExecuteResponseFilter",
                                                                                            {"Response"});
}

void UWebApiConvToJsonFilter::Register(TClassBuilder<UWebApiConvToJsonFilter>& B)
{
    B.Function<&UWebApiConvToJsonFilter::GetConvToJsonFilter>("GetConvToJsonFilter", {},
                                                              FUNC_BlueprintPure | FUNC_Public)
        .Implements<UWebApiRequestFilterInterface, IWebApiRequestFilterInterface>()
        .Implements<UWebApiResponseFilterInterface, IWebApiResponseFilterInterface>();
}

void UWebApiConvToOAuthFilter::Register(TClassBuilder<UWebApiConvToOAuthFilter>& B)
{
    B.Function<&UWebApiConvToOAuthFilter::GetConvToOAuthFilter>("GetConvToOAuthFilter", {},
                                                                FUNC_BlueprintPure | FUNC_Public)
        .Implements<UWebApiRequestFilterInterface, IWebApiRequestFilterInterface>()
        .Implements<UWebApiResponseFilterInterface, IWebApiResponseFilterInterface>();
}

void UWebApiConvToPostFilter::Register(TClassBuilder<UWebApiConvToPostFilter>& B)
{
    // Only the request interface is implemented, so this filter takes no part in converting
    // responses.
    B.Function<&UWebApiConvToPostFilter::GetConvToPostFilter>("GetConvToPostFilter", {},
                                                              FUNC_BlueprintPure | FUNC_Public)
        .Implements<UWebApiRequestFilterInterface, IWebApiRequestFilterInterface>();
}

void UWebApiDummyRequestFilter::Register(TClassBuilder<UWebApiDummyRequestFilter>& B)
{
    B.Function<&UWebApiDummyRequestFilter::GetDummyRequestFilter>("GetDummyRequestFilter", {},
                                                                  FUNC_BlueprintPure | FUNC_Public)
        .Implements<UWebApiRequestFilterInterface, IWebApiRequestFilterInterface>();
}

namespace
{
// The class default object, made here when asked for before engine start.
template<typename T>
T* SharedFilter()
{
    UClass* Class = T::StaticClass();
    if (!Class->GetDefaultObject())
    {
        // The class must be built before an object is constructed from it. Storing the result as
        // the default object makes later calls return the same instance instead of constructing
        // another.
        UE::Reflection::EnsureBuilt(Class);
        Class->SetDefaultObject(StaticConstructObject(Class, nullptr, NAME_None, RF_ClassDefaultObject));
    }
    return Class->GetDefaultObject<T>();
}

// Names of the reflected properties of UObject itself, gathered again while there are none.
const TArray<FString>& ObjectPropertyNames(TArray<FString>& Kept)
{
    if (Kept.empty())
        for (const FProperty* P : UObject::StaticClass()->GetProperties())
            Kept.Add(P->GetName());
    return Kept;
}

TArray<FString> CollectPropertyNames(UClass* Class, UClass* Family, TArray<FString>& Kept)
{
    // A null class, or one outside Family, yields an empty list, and a copy driven by that list
    // has no names to work with.
    TArray<FString> Names;
    if (!Class || !Class->IsChildOf(Family))
        return Names;
    const TArray<FString>& Excluded = ObjectPropertyNames(Kept);
    // Each class's own properties follow its super class's in the list; own classes first.
    for (UClass* C = Class; C; C = C->GetSuperClass())
    {
        // The list holds inherited properties first, so the super class's count is the index of
        // the first own one. With 3 inherited out of 5, only indices 3 and 4 are taken; starting
        // at 0 would repeat inherited names at each level of the walk.
        const TArray<const FProperty*>& All = C->GetProperties();
        const int32 Inherited = C->GetSuperClass() ? C->GetSuperClass()->GetProperties().Num() : 0;
        for (int32 I = Inherited; I < All.Num(); ++I)
        {
            const FString Name = All[I]->GetName();
            // The walk runs on past Family up to the root class, so the names of UObject's own
            // properties must be dropped here. The match is by name alone: a derived class's
            // property that bears one of those names is left out too.
            const bool bExcluded =
                std::any_of(Excluded.begin(), Excluded.end(), [&](const FString& E) { return E.Equals(Name); });
            if (!bExcluded)
                Names.Add(Name);
        }
    }
    return Names;
}

// A new object of class T with the properties of Family copied from In, when In belongs to
// Family; other input goes on unchanged, null stays null.
template<typename T, typename TBody>
TBody* Convert(TBody* In, UClass* Family, TArray<FString> (*Collect)(UClass*), const char* OutsideText)
{
    // Null is tested first because IsA is called through the pointer.
    if (!In)
        return nullptr;
    if (!In->IsA(Family))
    {
        // Input of another kind is only logged and handed back as the same object, so a caller
        // cannot assume that the result has class T.
        UE_LOG(LogWebApiFilter, Warning, "%s", OutsideText);
        return In;
    }
    // The source stays as it is and the copy goes into a fresh body. The names come from Family,
    // not from the actual class of In, so properties added by a class derived from Family are not
    // carried over.
    TBody* Converted = TBody::Create(T::StaticClass());
    UPropertyFunctionLibrary::CopyObjectProperties(In, Converted, Collect(Family));
    return Converted;
}

template<typename T>
UWebApiRequestBody* ConvertRequest(UWebApiRequestBody* Request)
{
    // The collector accepts only classes under UWebApiRequestBody and walks up from the URL
    // parameter body, so the properties of both are copied.
    return Convert<T>(Request, UWebApiRequestBodyUrlParam::StaticClass(), &CollectRequestBodyPropertyNames,
                      "Request is not UWebApiRequestBodyUrlParam");
}

template<typename T>
UWebApiResponseBody* ConvertResponse(UWebApiResponseBody* Response)
{
    // Same scheme as for requests, with the string body as the required source class.
    return Convert<T>(Response, UWebApiResponseBodyString::StaticClass(), &CollectResponseBodyPropertyNames,
                      "Response is not UWebApiResponseBodyString");
}
} // namespace

TArray<FString> CollectRequestBodyPropertyNames(UClass* Class)
{
    // Holds the excluded UObject names, not the result for Class, so one list serves calls with
    // different classes.
    static TArray<FString> Kept;
    return CollectPropertyNames(Class, UWebApiRequestBody::StaticClass(), Kept);
}

TArray<FString> CollectResponseBodyPropertyNames(UClass* Class)
{
    static TArray<FString> Kept;
    return CollectPropertyNames(Class, UWebApiResponseBody::StaticClass(), Kept);
}

UWebApiConvToJsonFilter* UWebApiConvToJsonFilter::GetConvToJsonFilter()
{
    // This is the shared default object, so anything changed on it would be seen by all users of
    // the filter.
    return SharedFilter<UWebApiConvToJsonFilter>();
}
UWebApiConvToOAuthFilter* UWebApiConvToOAuthFilter::GetConvToOAuthFilter()
{
    return SharedFilter<UWebApiConvToOAuthFilter>();
}
UWebApiConvToPostFilter* UWebApiConvToPostFilter::GetConvToPostFilter()
{
    return SharedFilter<UWebApiConvToPostFilter>();
}
UWebApiDummyRequestFilter* UWebApiDummyRequestFilter::GetDummyRequestFilter()
{
    return SharedFilter<UWebApiDummyRequestFilter>();
}

UWebApiRequestBody* UWebApiConvToJsonFilter::ExecuteRequestFilter_Implementation(UWebApiRequestBody* Request)
{
    return ConvertRequest<UWebApiRequestBodyJson>(Request);
}

UWebApiResponseBody* UWebApiConvToJsonFilter::ExecuteResponseFilter_Implementation(UWebApiResponseBody* Response)
{
    return ConvertResponse<UWebApiResponseBodyJson>(Response);
}

UWebApiRequestBody* UWebApiConvToOAuthFilter::ExecuteRequestFilter_Implementation(UWebApiRequestBody* Request)
{
    return ConvertRequest<UWebApiRequestBodyOAuth>(Request);
}

UWebApiResponseBody* UWebApiConvToOAuthFilter::ExecuteResponseFilter_Implementation(UWebApiResponseBody* Response)
{
    // The two directions differ: requests become OAuth bodies, while responses become token
    // bodies.
    return ConvertResponse<UWebApiResponseBodyToken>(Response);
}

UWebApiRequestBody* UWebApiConvToPostFilter::ExecuteRequestFilter_Implementation(UWebApiRequestBody* Request)
{
    return ConvertRequest<UWebApiRequestBodyPost>(Request);
}

UWebApiRequestBody* UWebApiDummyRequestFilter::ExecuteRequestFilter_Implementation(UWebApiRequestBody* Request)
{
    // Unlike the converting filters, this one marks the given object itself and returns the same
    // pointer, so the caller's request is changed. Null passes through.
    if (Request)
        Request->IsDummyRequest = true;
    return Request;
}
