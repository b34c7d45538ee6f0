#pragma once

#include "OAuthPairMap.h"

#include <string>
#include <string_view>

// OAuth 1.0 (RFC 5849) HMAC-SHA1 signing of form requests, always as POST. Departures from
// the RFC, which the peer verifies over exactly these texts: the base URL is taken as given
// (no normalisation); URL and body pairs enter as they stand, not decoded and re-encoded;
// pairs are sorted as whole "key=value" texts; header values are not percent-encoded (the
// signature excepted); no realm and no callback are sent.

struct OAuthConsumer
{
    std::string key;
    std::string secret;
};

struct OAuthToken
{
    std::string key;
    std::string secret;
    std::string pin;
};

class OAuthSigner
{
public:
    // The token is optional; neither is owned.
    OAuthSigner(const OAuthConsumer& consumer, const OAuthToken* token) : Consumer(consumer), Token(token) {}

    // "OAuth " and the header parameters for a POST of body to url.
    std::string makeAuthorizationValue(std::string_view url, std::string_view body, bool includeVerifier);

    std::string makeOAuthParameterText(std::string_view url, std::string_view body, bool includeVerifier,
                                       bool newNonce);
    void collectOAuthPairs(bool includeVerifier, std::string_view body, std::string_view signature, OAuthPairMap& map,
                           bool encodeValues, bool newNonce);
    void makeNonceAndTimestamp();
    // Signs with this nonce and timestamp instead of new ones.
    void setNonceAndTimestamp(std::string nonce, std::string timestamp);
    std::string computeOAuthSignature(std::string_view baseUrl, const OAuthPairMap& map) const;

    const std::string& nonce() const { return Nonce; }
    const std::string& timestamp() const { return Timestamp; }

    // The pairs as "key=value" texts (values quoted when the separator is ","), sorted
    // byte-wise as whole texts and joined.
    static std::string joinOAuthPairs(const OAuthPairMap& map, std::string_view separator);
    // The signature base text: "POST&" + encoded base URL + "&" + encoded parameter text.
    static std::string makeSignatureBaseText(std::string_view method, std::string_view baseUrl,
                                             std::string_view parameterText);
    // percentEncode(Base64(HMAC-SHA1(baseText, encode(consumerSecret) "&" encode(tokenSecret)))).
    static std::string signBaseText(std::string_view baseText, std::string_view consumerSecret,
                                    std::string_view tokenSecret);

private:
    const OAuthConsumer& Consumer;
    const OAuthToken* Token;
    std::string Nonce;
    std::string Timestamp;
};

// The "oauth_token" and "oauth_token_secret" values of the first pairs with exactly these
// keys; empty for a missing key. Nothing is decoded.
OAuthToken extractTokenPair(const OAuthPairMap& map);
