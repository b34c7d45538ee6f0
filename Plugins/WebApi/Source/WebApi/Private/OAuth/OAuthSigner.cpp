/*
 * Builds the OAuth parameters of a POST request and signs them. Pairs from the URL query, the
 * signer's own fields and the body meet in one map, which is joined into a parameter text, wrapped
 * into a base text and signed with the consumer and token secrets. The same map then receives the
 * signature and the plain values, and the header is picked out of it. Nonce and Timestamp stay in
 * the signer between these steps, so the header shows the values that were signed.
 */
#include "OAuthSigner.h"

#include "Base64.h"
#include "PlatformMath.h"
#include "PercentEncoding.h"
#include "Sha1.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{
constexpr std::string_view ConsumerKeyName = "oauth_consumer_key";
constexpr std::string_view NonceName = "oauth_nonce";
constexpr std::string_view SignatureName = "oauth_signature";
constexpr std::string_view SignatureMethodName = "oauth_signature_method";
constexpr std::string_view TimestampName = "oauth_timestamp";
constexpr std::string_view TokenName = "oauth_token";
constexpr std::string_view TokenSecretName = "oauth_token_secret";
constexpr std::string_view VerifierName = "oauth_verifier";
constexpr std::string_view VersionName = "oauth_version";
constexpr std::string_view SignatureMethod = "HMAC-SHA1";
constexpr std::string_view Version = "1.0";
constexpr std::string_view HeaderPrefix = "OAuth ";

// The header keys, in the order they are looked up.
constexpr std::string_view HeaderKeys[] = {ConsumerKeyName, NonceName, SignatureName, SignatureMethodName,
                                           TimestampName,   TokenName, VerifierName,  VersionName};

// Shared by all signers in the process, so that srand runs once and not once per signer.
bool RandomSeeded = false;

// The first pair with exactly this key (multimap::find may give any of them).
const std::string* firstValue(const OAuthPairMap& map, std::string_view key)
{
    const auto it = map.lower_bound(key);
    return it != map.end() && it->first == key ? &it->second : nullptr;
}

std::string valueOf(std::string_view value, bool encode)
{
    return encode ? percentEncodeValue(value) : std::string(value);
}
} // namespace

// Asks for a new nonce and timestamp on each call, so values given to setNonceAndTimestamp are
// replaced here; to sign with those, call makeOAuthParameterText with newNonce false.
std::string OAuthSigner::makeAuthorizationValue(std::string_view url, std::string_view body, bool includeVerifier)
{
    return std::string(HeaderPrefix) + makeOAuthParameterText(url, body, includeVerifier, true);
}

std::string OAuthSigner::makeOAuthParameterText(std::string_view url, std::string_view body, bool includeVerifier,
                                                bool newNonce)
{
    OAuthPairMap map;
    std::string_view baseUrl = url;
    if (const std::size_t query = url.find('?'); query != std::string_view::npos)
    {
        baseUrl = url.substr(0, query);
        // Query pairs take part in the signature but are not sent in the header, which takes only
        // the names in HeaderKeys.
        map = splitKeyValuePairs(url.substr(query + 1));
    }

    // The first pass stores encoded values and no signature, because the signature is computed
    // over this state of the map.
    collectOAuthPairs(includeVerifier, body, {}, map, true, newNonce);
    const std::string signature = computeOAuthSignature(baseUrl, map);
    // The second pass overwrites the encoded values with plain ones for the header and adds the
    // signature. It must follow the signing and must not renew the nonce, or the header would no
    // longer match what was signed.
    collectOAuthPairs(includeVerifier, {}, signature, map, false, false);

    OAuthPairMap header;
    for (std::string_view key : HeaderKeys)
        if (const std::string* value = firstValue(map, key))
            header.emplace(key, *value);
    return joinOAuthPairs(header, ",");
}

void OAuthSigner::collectOAuthPairs(bool includeVerifier, std::string_view body, std::string_view signature,
                                    OAuthPairMap& map, bool encodeValues, bool newNonce)
{
    // This comes before the pairs are stored, since they read Nonce and Timestamp.
    if (newNonce)
        makeNonceAndTimestamp();
    putKeyValuePair(map, ConsumerKeyName, valueOf(Consumer.key, encodeValues));
    putKeyValuePair(map, NonceName, valueOf(Nonce, encodeValues));
    // Stored as given in either mode, because signBaseText has already percent-encoded it.
    if (!signature.empty())
        putKeyValuePair(map, SignatureName, signature);
    putKeyValuePair(map, SignatureMethodName, SignatureMethod);
    putKeyValuePair(map, TimestampName, valueOf(Timestamp, encodeValues));
    // Without a token, or with an empty key, the parameter is left out rather than sent empty, as
    // in a request made before any token exists.
    if (Token && !Token->key.empty())
        putKeyValuePair(map, TokenName, valueOf(Token->key, encodeValues));
    if (includeVerifier && Token && !Token->pin.empty())
        putKeyValuePair(map, VerifierName, valueOf(Token->pin, encodeValues));
    putKeyValuePair(map, VersionName, Version);
    if (!body.empty())
        for (const auto& [key, value] : splitKeyValuePairs(body))
            putKeyValuePair(map, key, value);
}

void OAuthSigner::makeNonceAndTimestamp()
{
    const std::time_t now = std::time(nullptr);
    if (!RandomSeeded)
    {
        std::srand(static_cast<unsigned>(now));
        RandomSeeded = true;
    }
    Timestamp = std::to_string(static_cast<long long>(now));
    // An unsigned 32-bit value needs at most eight hex digits and the terminator, so 16 characters
    // are enough.
    char hex[16];
    std::snprintf(hex, sizeof(hex), "%x", static_cast<unsigned>(FPlatformMath::Rand()));
    // The timestamp in front keeps nonces of different seconds apart; the random part separates
    // those made within one second.
    Nonce = Timestamp + hex;
}

void OAuthSigner::setNonceAndTimestamp(std::string nonce, std::string timestamp)
{
    Nonce = std::move(nonce);
    Timestamp = std::move(timestamp);
}

std::string OAuthSigner::computeOAuthSignature(std::string_view baseUrl, const OAuthPairMap& map) const
{
    const std::string baseText = makeSignatureBaseText("POST", baseUrl, joinOAuthPairs(map, "&"));
    // A missing token signs with an empty token secret.
    const std::string_view tokenSecret = Token ? std::string_view(Token->secret) : std::string_view();
    return signBaseText(baseText, Consumer.secret, tokenSecret);
}

std::string OAuthSigner::joinOAuthPairs(const OAuthPairMap& map, std::string_view separator)
{
    const bool quote = separator == ",";
    std::vector<std::string> texts;
    texts.reserve(map.size());
    for (const auto& [key, value] : map)
        texts.push_back(quote ? key + "=\"" + value + "\"" : key + "=" + value);
    // The map orders by key alone, which can differ from the order of the whole texts: key "a"
    // comes before "a-b", but "a-b=1" comes before "a=1" because "-" is less than "=". Sorting the
    // texts also orders equal keys by their values.
    std::stable_sort(texts.begin(), texts.end(), ByteWiseLess());
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        if (i > 0)
            joined += separator;
        joined += texts[i];
    }
    return joined;
}

std::string OAuthSigner::makeSignatureBaseText(std::string_view method, std::string_view baseUrl,
                                               std::string_view parameterText)
{
    // Values already encoded in the parameter text are encoded a second time here: "a+b" entered
    // the map as "a%2Bb" and appears in the base text as "a%252Bb".
    return std::string(method) + "&" + percentEncode(baseUrl) + "&" + percentEncode(parameterText);
}

std::string OAuthSigner::signBaseText(std::string_view baseText, std::string_view consumerSecret,
                                      std::string_view tokenSecret)
{
    // The "&" is present even when the token secret is empty.
    const std::string key = percentEncode(consumerSecret) + "&" + percentEncode(tokenSecret);
    const Sha1::Digest digest = hmacSha1(baseText, key);
    // The 20 digest bytes give 28 Base64 characters ending in one "=", which becomes "%3D"; "+"
    // and "/" are escaped likewise.
    return percentEncode(encodeBase64(digest.data(), static_cast<std::int32_t>(digest.size())));
}

// The pin is left empty, as it is not read from the map.
OAuthToken extractTokenPair(const OAuthPairMap& map)
{
    OAuthToken token;
    if (const std::string* value = firstValue(map, TokenName))
        token.key = *value;
    if (const std::string* value = firstValue(map, TokenSecretName))
        token.secret = *value;
    return token;
}
