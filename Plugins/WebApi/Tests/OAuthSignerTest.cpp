// OAuth 1.0 signing: the RFC 5849 example and the texts this signer puts on the wire.

#include "OAuth/Base64.h"
#include "OAuth/OAuthSigner.h"
#include "OAuth/PercentEncoding.h"

#include <gtest/gtest.h>
#include <openssl/hmac.h>

#include <string>

namespace
{
// The reference: percentEncode(Base64(HMAC-SHA1)) by OpenSSL.
std::string referenceSignature(const std::string& baseText, const std::string& key)
{
    // An HMAC-SHA1 digest has 20 bytes. Base64 turns them into 28 characters, the last one '=', so
    // an encoded signature ends in %3D.
    unsigned char digest[20];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(baseText.data()),
         baseText.size(), digest, &length);
    // Only the HMAC is OpenSSL's; the Base64 and percent encoding are the plug-in's own. An error
    // in those two shows up where a test expects a literal signature, not where it compares with
    // this function.
    return percentEncode(encodeBase64(digest, static_cast<std::int32_t>(length)));
}

const OAuthConsumer PhotoConsumer{"dpf43f3p2l4k3l03", "kd94hf93k423kf44"};
// The third field is the pin. It is empty here, so this token brings no oauth_verifier.
const OAuthToken PhotoToken{"nnpp935s01sl7vtp", "pfsferu6ol9j7j98", ""};
} // namespace

// Calls the signing steps one by one: join the sorted pairs, build the base text, sign it. The
// example has no oauth_version, which makeOAuthParameterText adds by itself, so going through that
// method would give another signature.
TEST(OAuthSigner, Rfc5849PhotoExampleSignature)
{
    // RFC 5849, section 1.2: the signed request for the photo.
    OAuthPairMap map;
    // The first element fixes the pair type for the whole list; the braces after it convert to
    // that type. The pairs may come in any order because the map sorts them.
    for (auto [key, value] : {std::pair{"file", "vacation.jpg"},
                              {"size", "original"},
                              {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                              {"oauth_token", "nnpp935s01sl7vtp"},
                              {"oauth_signature_method", "HMAC-SHA1"},
                              {"oauth_timestamp", "137131202"},
                              {"oauth_nonce", "chapoH"}})
        putKeyValuePair(map, key, value);
    // The base text is the method, the encoded URL and the encoded pair text, joined by two bare
    // '&'. The '=' and '&' inside the pair text become %3D and %26, so they can't be taken for
    // those separators.
    const std::string base = OAuthSigner::makeSignatureBaseText("GET", "http://photos.example.net/photos",
                                                                OAuthSigner::joinOAuthPairs(map, "&"));
    EXPECT_EQ(
        base,
        "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03%26"
        "oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202%26oauth_token%3D"
        "nnpp935s01sl7vtp%26size%3Doriginal");
    EXPECT_EQ(OAuthSigner::signBaseText(base, "kd94hf93k423kf44", "pfsferu6ol9j7j98"),
              "MdpQcU8iPSUjWoN%2FUDMsK2sui9I%3D");
}

// The query pairs file and size are part of the signed text, and the URL in it ends before the
// '?'. The header carries the oauth_ pairs alone, sorted by key with the signature among them.
TEST(OAuthSigner, HeaderOfASignedPostWithQuery)
{
    OAuthSigner signer(PhotoConsumer, &PhotoToken);
    // A fixed nonce and timestamp make the signature repeatable; they have to be set before the
    // header text is made.
    signer.setNonceAndTimestamp("chapoH", "137131202");
    const std::string header = signer.makeOAuthParameterText(
        "http://photos.example.net/photos?file=vacation.jpg&size=original", "", false, false);
    const std::string signature = referenceSignature(
        "POST&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03%26"
        "oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131202%26oauth_token%3D"
        "nnpp935s01sl7vtp%26oauth_version%3D1.0%26size%3Doriginal",
        "kd94hf93k423kf44&pfsferu6ol9j7j98");
    EXPECT_EQ(
        header,
        "oauth_consumer_key=\"dpf43f3p2l4k3l03\",oauth_nonce=\"chapoH\",oauth_signature=\"" + signature +
            "\",oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp=\"137131202\",oauth_token=\"nnpp935s01sl7vtp\","
            "oauth_version=\"1.0\"");
}

// Shows which texts are encoded before signing. Query and body pairs go in unchanged, so %41 is
// not decoded to A. The signer's own values get the value encoding: "c k!" is signed as c%20k! but
// stands in the header as "c k!". The consumer secret "s&1" enters the key as s%261, which keeps
// its '&' apart from the one that joins the two secrets.
TEST(OAuthSigner, BodyAndQueryPairsEnterAsTheyStand)
{
    const OAuthConsumer consumer{"c k!", "s&1"};
    const OAuthToken token{"t,1", "ts", "v=1"};
    OAuthSigner signer(consumer, &token);
    signer.setNonceAndTimestamp("n1", "100");
    // The body's oauth_version changes the signed text only; "a1" sorts before "a" as a whole text.
    const std::string header =
        signer.makeOAuthParameterText("https://h/p?a=q%20x&a1=z&a=first?", "oauth_version=9&b=%41", true, false);
    // The pairs are sorted as whole key=value texts: '1' is a lower byte than '=', so a1=z
    // precedes a=first?, and the two a pairs follow by value, not in URL order. The joined text is
    // then encoded once more, so %20 becomes %2520.
    const std::string base =
        "POST&https%3A%2F%2Fh%2Fp&" +
        percentEncode(
            "a1=z&a=first?&a=q%20x&b=%41&oauth_consumer_key=c%20k!&oauth_nonce=n1&oauth_signature_method=HMAC-SHA1"
            "&oauth_timestamp=100&oauth_token=t,1&oauth_verifier=v=1&oauth_version=9");
    const std::string signature = referenceSignature(base, "s%261&ts");
    EXPECT_EQ(header, "oauth_consumer_key=\"c k!\",oauth_nonce=\"n1\",oauth_signature=\"" + signature +
                          "\",oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp=\"100\",oauth_token=\"t,1\","
                          "oauth_verifier=\"v=1\",oauth_version=\"1.0\"");
}

// The verifier is signed and sent only when there is a token with a non-empty pin. Expected
// texts worked by hand; the signatures computed apart from this code (Python's hmac and
// openssl dgst -sha1 -hmac) over the base texts written out here.
TEST(OAuthSigner, VerifierOnlyWithATokenThatHasAPin)
{
    const OAuthConsumer consumer{"ck", "cs"};
    const OAuthToken withPin{"tk", "ts", "12345"}, withoutPin{"tk", "ts", ""};
    const std::string url = "https://api.example.com/1/statuses/update.json?include_entities=true";
    const std::string body = "status=Hello%20Ladies";
    // The part of the base text that the cases share. It can end at the timestamp because
    // oauth_token, oauth_verifier, oauth_version and status all sort after it.
    const std::string baseStart =
        "POST&https%3A%2F%2Fapi.example.com%2F1%2Fstatuses%2Fupdate.json&include_entities%3Dtrue"
        "%26oauth_consumer_key%3Dck%26oauth_nonce%3Dn0nce%26oauth_signature_method%3DHMAC-SHA1"
        "%26oauth_timestamp%3D1318622958";
    const std::string headerStart = "oauth_consumer_key=\"ck\",oauth_nonce=\"n0nce\",oauth_signature=\"";
    const std::string headerMiddle = "\",oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp=\"1318622958\",";
    struct FCase
    {
        const char* name;
        const OAuthToken* token;
        std::string baseEnd, key, signature, headerEnd;
    };
    // The cases differ in the token alone. Without one, the key is the consumer secret and a bare
    // '&', and both oauth_token and oauth_verifier drop out.
    const FCase cases[] = {
        {"token with a pin", &withPin,
         "%26oauth_token%3Dtk%26oauth_verifier%3D12345%26oauth_version%3D1.0%26status%3DHello%2520Ladies", "cs&ts",
         "%2FOKuaZnJkPwes%2FNndFWheDaF9TU%3D", "oauth_token=\"tk\",oauth_verifier=\"12345\",oauth_version=\"1.0\""},
        {"token with an empty pin", &withoutPin,
         "%26oauth_token%3Dtk%26oauth_version%3D1.0%26status%3DHello%2520Ladies", "cs&ts",
         "unfggQulr1yh0ty3EPzGPYpSonM%3D", "oauth_token=\"tk\",oauth_version=\"1.0\""},
        {"no token", nullptr, "%26oauth_version%3D1.0%26status%3DHello%2520Ladies", "cs&",
         "18btkGpvnS5P2noThOo9t%2Bf2jSY%3D", "oauth_version=\"1.0\""},
    };
    for (const FCase& c : cases)
    {
        // The verifier is asked for each time: only the token and its pin decide.
        OAuthSigner signer(consumer, c.token);
        signer.setNonceAndTimestamp("n0nce", "1318622958");
        // Checks the handwritten base text against the separately computed signature first. If
        // this line fails, the expected texts disagree with each other, whatever the signer does.
        EXPECT_EQ(referenceSignature(baseStart + c.baseEnd, c.key), c.signature) << c.name; // the base text
        EXPECT_EQ(signer.makeOAuthParameterText(url, body, true, false),
                  headerStart + c.signature + headerMiddle + c.headerEnd)
            << c.name;
    }
}

// The '?' with nothing after it adds no pair and is not part of the signed URL. The six parameters
// count the signature, which is in the header but not in the base text.
TEST(OAuthSigner, WithoutTokenOnlySixParametersAndKeyEndsWithAmpersand)
{
    OAuthSigner signer(PhotoConsumer, nullptr);
    signer.setNonceAndTimestamp("n", "1");
    const std::string header = signer.makeOAuthParameterText("http://x/y?", "", true, false);
    const std::string base =
        "POST&http%3A%2F%2Fx%2Fy&" + percentEncode("oauth_consumer_key=dpf43f3p2l4k3l03&oauth_nonce=n&oauth_signature_"
                                                   "method=HMAC-SHA1&oauth_timestamp=1&oauth_version=1.0");
    EXPECT_EQ(header, "oauth_consumer_key=\"dpf43f3p2l4k3l03\",oauth_nonce=\"n\",oauth_signature=\"" +
                          referenceSignature(base, "kd94hf93k423kf44&") +
                          "\",oauth_signature_method=\"HMAC-SHA1\",oauth_timestamp=\"1\",oauth_version=\"1.0\"");

    // A URL pair named oauth_token reaches the header when there is no token of its own.
    const std::string withQueryToken = signer.makeOAuthParameterText("http://x/y?oauth_token=q", "", false, false);
    EXPECT_NE(withQueryToken.find("oauth_token=\"q\""), std::string::npos);
}

// The nonce is the timestamp followed by lower-case hex digits.
TEST(OAuthSigner, NonceStartsWithTheTimestamp)
{
    OAuthSigner signer(PhotoConsumer, nullptr);
    signer.makeNonceAndTimestamp();
    const std::string first = signer.nonce();
    const std::string firstTime = signer.timestamp();
    EXPECT_EQ(first.rfind(firstTime, 0), 0u);
    // Needed for the next check, which an empty rest would pass as well.
    EXPECT_GT(first.size(), firstTime.size());
    EXPECT_EQ(first.substr(firstTime.size()).find_first_not_of("0123456789abcdef"), std::string::npos);
    // A lower bound in Unix seconds, in place of an exact time that would depend on the clock.
    EXPECT_GT(std::stoll(firstTime), 1600000000LL);
    const std::string value = signer.makeAuthorizationValue("http://x/y", "", false);
    EXPECT_EQ(value.rfind("OAuth oauth_consumer_key=", 0), 0u);
}

// Of two oauth_token pairs the first in the text wins, "ab" over "later". The secret keeps its %2F
// undecoded, and a missing key leaves its field empty without affecting the other.
TEST(OAuthSigner, TokenPairFromAnswer)
{
    const OAuthToken token =
        extractTokenPair(splitKeyValuePairs("x=1&oauth_token_secret=s%2F2&oauth_token=ab&oauth_token=later"));
    EXPECT_EQ(token.key, "ab");
    EXPECT_EQ(token.secret, "s%2F2");
    const OAuthToken none = extractTokenPair(splitKeyValuePairs("oauth_token_secret=only"));
    EXPECT_EQ(none.key, "");
    EXPECT_EQ(none.secret, "only");
}
