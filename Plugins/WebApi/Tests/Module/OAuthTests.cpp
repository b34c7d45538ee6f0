/*
 * Checks OAuth 1.0 signing by computing the signature a second time and comparing, then checks how
 * token answers are read. The nonce and timestamp differ between runs, so the tests take them from
 * the finished Authorization header and rebuild the signed text around them. OpenSSL does the
 * HMAC, while the Base64 and percent encoding are the module's own functions. One test sends a
 * signed body to a local server to see that what arrives matches what was signed.
 */
#include "OAuth/Base64.h"
#include "OAuth/OAuthPairMap.h"
#include "OAuth/PercentEncoding.h"
#include "WebApiFilter.h"
#include "WebApiTestSupport.h"
#include <openssl/hmac.h>

namespace
{
// The header's parameters, "key" to unquoted value.
std::map<std::string, std::string> HeaderParameters(const std::string& Value)
{
    // Items are cut at a quote followed by a comma, so a comma inside a value does no harm. For
    // a="1",b="2" the first match is at 4, End becomes 5 to keep the closing quote, and Start
    // moves to 6, past the comma. A space after the comma would become part of the next key.
    // Values stay percent-encoded.
    std::map<std::string, std::string> Out;
    EXPECT_EQ(Value.rfind("OAuth ", 0), 0u) << Value;
    std::string Rest = Value.substr(6);
    size_t Start = 0;
    while (Start < Rest.size())
    {
        size_t End = Rest.find("\",", Start);
        End = End == std::string::npos ? Rest.size() : End + 1;
        const std::string Item = Rest.substr(Start, End - Start);
        const size_t Eq = Item.find("=\"");
        Out[Item.substr(0, Eq)] = Item.substr(Eq + 2, Item.size() - Eq - 3);
        Start = End + 1;
    }
    return Out;
}

std::string Hmac(const std::string& Text, const std::string& Key)
{
    // SHA-1 gives 20 bytes. Their Base64 form ends in "=", so the result is percent-encoded to
    // compare equal with the raw header value.
    unsigned char Digest[20];
    unsigned int Length = 0;
    HMAC(EVP_sha1(), Key.data(), int(Key.size()), reinterpret_cast<const unsigned char*>(Text.data()), Text.size(),
         Digest, &Length);
    return percentEncode(encodeBase64(Digest, int32(Length)));
}

FOAuthParam Param(const char* Url, const char* Token = "", const char* TokenSecret = "", const char* Pin = "")
{
    return FOAuthParam{Url, "key", "secret", Token, TokenSecret, Pin};
}
} // namespace

TEST(WebApiOAuth, HeaderParametersFollowTokenAndPin)
{
    FWebApiTestWorld W;
    struct FRow
    {
        FOAuthParam P;
        bool bToken, bVerifier;
    };
    // The token goes out only when it and its secret are both filled, and the verifier only along
    // with the token. The third row therefore sends neither, although it has a secret and a pin.
    const FRow Rows[] = {
        {Param("http://h/x"), false, false},
        {Param("http://h/x", "tok", ""), false, false},
        {Param("http://h/x", "", "sec", "123"), false, false},
        {Param("http://h/x", "tok", "sec"), true, false},
        {Param("http://h/x", "tok", "sec", "123"), true, true},
    };
    for (const FRow& R : Rows)
    {
        auto* Body = NewObject<UWebApiRequestBodyOAuth>();
        Body->SetRequestParam("status", "hello world");
        Body->SetAuthHeader(R.P);
        const auto Params = HeaderParameters(Body->GetRequestHeader("Authorization").ToStdString());
        // Six are always there: consumer key, nonce, signature method, timestamp, version and
        // signature. The flags add one apiece, so the last row has eight.
        EXPECT_EQ(Params.size(), 6u + R.bToken + R.bVerifier) << R.P.Token << "/" << R.P.TokenSecret;
        EXPECT_EQ(Params.count("oauth_token"), size_t(R.bToken));
        EXPECT_EQ(Params.count("oauth_verifier"), size_t(R.bVerifier));
        EXPECT_EQ(Params.at("oauth_version"), "1.0");
        // What was signed holds the same: the token and the verifier only as the header has them.
        const std::string Signed = "oauth_consumer_key=key&oauth_nonce=" + Params.at("oauth_nonce") +
                                   "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=" + Params.at("oauth_timestamp") +
                                   (R.bToken ? "&oauth_token=tok" : "") + (R.bVerifier ? "&oauth_verifier=123" : "") +
                                   "&oauth_version=1.0&status=hello%20world";
        // The parameter text is encoded again as a whole, so the space in the status ends up as
        // %2520. The key keeps its "&" when no token is sent, and a token secret without a token
        // is left out of it.
        EXPECT_EQ(Params.at("oauth_signature"),
                  Hmac("POST&http%3A%2F%2Fh%2Fx&" + percentEncode(Signed), R.bToken ? "secret&sec" : "secret&"))
            << R.P.Token << "/" << R.P.TokenSecret << "/" << R.P.Pin;
        // Signing also sets the length, counted on the encoded body: 20 characters here, not the
        // 18 of the plain text.
        EXPECT_EQ(Body->GetRequestHeader("Content-Length"), FString::FromInt(int64(strlen("status=hello%20world"))));
    }
    auto* Empty = NewObject<UWebApiRequestBodyOAuth>();
    Empty->SetAuthHeader(Param("http://h/x"));
    EXPECT_EQ(Empty->GetRequestHeader("content-length"), "0");
}

TEST(WebApiOAuth, SignedPostReachesTheServerVerifiable)
{
    FWebApiTestWorld W;
    FLocalHttpServer Server;
    UWebApi* Api = UWebApi::Create(nullptr, UWebApi::StaticClass());
    Api->UrlElements = {Server.Url("/oauth/request_token")};
    Api->ResponseFilters = {UWebApiConvToOAuthFilter::GetConvToOAuthFilter()};
    UWebApiEventRecorder* R = UWebApiEventRecorder::BindTo(Api);

    // Content converts a form body and signs it before sending it.
    auto* Post = NewObject<UWebApiRequestBodyPost>();
    Post->SetRequestParam("status", "a+b c");
    Post->SetRequestHeader("X-App", "1");
    // The filter answers with a body of another class that must carry over the parameters, still
    // unencoded, and the headers. The cast gives null if it returned anything else.
    auto* Signed = Cast<UWebApiRequestBodyOAuth>(IWebApiRequestFilterInterface::DispatchExecuteRequestFilter(
        UWebApiConvToOAuthFilter::GetConvToOAuthFilter(), Post));
    ASSERT_NE(Signed, nullptr);
    EXPECT_EQ(Signed->GetRequestParam("status"), "a+b c");
    // Signing comes after the parameters are set, because the signature covers them and the URL.
    // The endpoint gets the same URL, query included.
    Signed->SetAuthHeader(FOAuthParam{Server.Url("/oauth/request_token?x=1"), "ck", "cs", "tk", "ts", ""});
    Api->UrlElements = {Server.Url("/oauth/request_token?x=1")};
    ASSERT_TRUE(Api->ProcessRequest(Signed));
    ASSERT_TRUE(FramesUntil(W, [&] { return R->Completions == 1; }));

    const FRecordedRequest Got = Server.Last();
    EXPECT_EQ(Got.Method, "POST");
    EXPECT_EQ(Got.Body, "status=a%2Bb%20c");
    EXPECT_EQ(Got.Header("Content-Length"), std::to_string(Got.Body.size()));
    EXPECT_EQ(Got.Header("X-App"), "1");
    EXPECT_TRUE(Got.HasHeader("Authorization"));
    const auto P = HeaderParameters(Signed->GetRequestHeader("Authorization").ToStdString());
    // The query is cut from the URL and x=1 joins the sorted parameters instead, after status. The
    // form body holds %2B for the plus sign, which becomes %252B here.
    const std::string Base =
        "POST&" + percentEncode(Server.Url("/oauth/request_token").ToStdString()) + "&" +
        percentEncode("oauth_consumer_key=ck&oauth_nonce=" + P.at("oauth_nonce") +
                      "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=" + P.at("oauth_timestamp") +
                      "&oauth_token=tk&oauth_version=1.0&status=a%2Bb%20c&x=1");
    EXPECT_EQ(P.at("oauth_signature"), Hmac(Base, "cs&ts"));
    EXPECT_EQ(R->LastResponse->GetClass(), UWebApiResponseBodyToken::StaticClass());
}

TEST(WebApiOAuth, TokenAnswers)
{
    FWebApiTestWorld W;
    auto* R = NewObject<UWebApiResponseBodyToken>();
    struct FRow
    {
        const char* Content;
        bool bSuccess;
        const char* Token;
        const char* Secret;
    };
    // Order and extra pairs don't matter, values stay percent-encoded, and one of the two names is
    // enough, with the other text emptied. Names are matched with their letter case. When neither
    // is found, both texts keep what they had.
    const FRow Rows[] = {
        {"oauth_token_secret=s2&x=1&oauth_token=a%2Fb", true, "a%2Fb", "s2"},
        {"oauth_token=t&oauth_token_secret=s", true, "t", "s"},
        {"oauth_token_secret=only", true, "", "only"},
        {"oauth_token=t\xc3\xa9", true, "t??", ""},
        {"OAUTH_TOKEN=t", false, "kept", "kept"},
        {"", false, "kept", "kept"},
    };
    for (const FRow& Row : Rows)
    {
        R->ResponseContent = Row.Content;
        FString Token = "kept", Secret = "kept";
        // Starts as the opposite of the expected result, so the call has to write it.
        bool bOk = !Row.bSuccess;
        R->GetRequestToken(Token, Secret, bOk);
        EXPECT_EQ(bOk, Row.bSuccess) << Row.Content;
        EXPECT_EQ(Token, Row.Token) << Row.Content;
        EXPECT_EQ(Secret, Row.Secret) << Row.Content;
    }
}
