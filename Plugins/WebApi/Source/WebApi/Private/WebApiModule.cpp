#include "JsonFunctionLibrary.h"
#include "Modules.h"
#include "RequestWebApiCallProxy.h"
#include "WebApiReflectionFlags.h"
#include "WebApiRequestBody.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, WebApi);

IMPLEMENT_ENUM(EWebApiRequestType, Invalid, Get, Put, Post);

IMPLEMENT_STRUCT(FOAuthParam, {
    S.Field<&FOAuthParam::Url>("Url");
    S.Field<&FOAuthParam::ConsumerKey>("ConsumerKey");
    S.Field<&FOAuthParam::ConsumerSecret>("ConsumerSecret");
    S.Field<&FOAuthParam::Token>("Token");
    S.Field<&FOAuthParam::TokenSecret>("TokenSecret");
    S.Field<&FOAuthParam::Pin>("Pin");
});
IMPLEMENT_STRUCT(FJsonAccessor, { S.Field<&FJsonAccessor::FieldName>("FieldName", WebApiFlags::VisibleReadOnly); });
IMPLEMENT_STRUCT(FRequestWebApiStartParam,
                 { S.Field<&FRequestWebApiStartParam::Request>("Request", WebApiFlags::VisibleReadOnly); });
IMPLEMENT_STRUCT(FRequestWebApiProgressParam, {
    S.Field<&FRequestWebApiProgressParam::SentBytes>("SentBytes", WebApiFlags::VisibleReadOnly);
    S.Field<&FRequestWebApiProgressParam::ReceivedBytes>("ReceivedBytes", WebApiFlags::VisibleReadOnly);
});
IMPLEMENT_STRUCT(FRequestWebApiResultParam,
                 { S.Field<&FRequestWebApiResultParam::Response>("Response", WebApiFlags::VisibleReadOnly); });
