/*
 * Checks what the module exposes through reflection: its classes, enum and records by name, and
 * calls made by function name as content makes them. The calls go through argument blocks, and the
 * return value is read back from the block.
 */
#include "Modules.h"
#include "WebApiTestSupport.h"

TEST(WebApiReflection, PackageHoldsTheModuleTypes)
{
    FWebApiTestWorld W;
    EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded("WebApi"));
    int32 Classes = 0;
    // Content classes are left out, so the count covers the module's native classes. Adding or
    // removing one means changing the number below.
    for (UClass* C : UE::Reflection::AllClasses())
        Classes += C->GetPackageName() == "/Script/WebApi" && !C->IsContentClass();
    EXPECT_EQ(Classes, 23);

    UEnum* Type = UE::Reflection::FindEnum("EWebApiRequestType");
    ASSERT_NE(Type, nullptr);
    EXPECT_EQ(Type->GetNameByValue(3), FName("EWebApiRequestType::Post"));
    EXPECT_EQ(Type->GetMaxEnumValue(), 4);
    EXPECT_EQ(Type->GetPackageName(), "/Script/WebApi");

    // Records are looked up without the F prefix. The number counts reflected fields: JsonAccessor
    // has one, although the C++ struct has both FieldName and JsonObject.
    const std::pair<const char*, int32> Records[] = {{"OAuthParam", 6},
                                                     {"JsonAccessor", 1},
                                                     {"RequestWebApiStartParam", 1},
                                                     {"RequestWebApiProgressParam", 2},
                                                     {"RequestWebApiResultParam", 1}};
    for (const auto& [Name, Fields] : Records)
    {
        UScriptStruct* S = UE::Reflection::FindStruct(Name);
        ASSERT_NE(S, nullptr) << Name;
        EXPECT_EQ(S->GetFields().Num(), Fields) << Name;
    }
    EXPECT_TRUE(UWebApiRequestBody::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
    EXPECT_TRUE(
        UWebApi::StaticClass()->FindPropertyByName("OnRequestStart")->HasAnyPropertyFlags(CPF_BlueprintAssignable));
}

TEST(WebApiReflection, ContentCallsByName)
{
    FWebApiTestWorld W;
    auto* Body = NewObject<UWebApiRequestBodyPost>();
    // The extra parentheses keep the comma in the template argument from splitting the macro's
    // arguments.
    EXPECT_EQ((CallFunctionByName<void(const FString&, int32)>(Body, "SetIntegerRequestParam", FString("n"), 5)),
              ECallResult::Ran);
    EXPECT_EQ(Body->GetRequestParam("n"), "5");
    TFunctionCall<EWebApiRequestType()>::Block Type;
    EXPECT_EQ(TFunctionCall<EWebApiRequestType()>::Run(Body, "GetRequestType", Type), ECallResult::Ran);
    EXPECT_EQ(Type.ReturnValue, EWebApiRequestType::Post);
    UFunction* F = Body->FindFunction("GetRequestType");
    EXPECT_TRUE(F->HasAnyFunctionFlags(FUNC_BlueprintPure) && F->HasAnyFunctionFlags(FUNC_Const));

    UWebApi* Api = UWebApi::Create(nullptr, UWebApi::StaticClass());
    // A dummy request needs no network, so the call can succeed on an endpoint that was given no
    // URL.
    Body->IsDummyRequest = true;
    TFunctionCall<bool(UWebApiRequestBody*)>::Block Process{{Body}};
    EXPECT_EQ(TFunctionCall<bool(UWebApiRequestBody*)>::Run(Api, "ProcessRequest", Process), ECallResult::Ran);
    EXPECT_TRUE(Process.ReturnValue);
}
