// Benchmark documents of the common shapes, generated (no downloads), each close to a given size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace jsonDocuments
{
// xorshift64: the same documents on every run.
class Random
{
public:
    uint64_t next()
    {
        // The three shifts are a one-to-one step on 64 bits, and only zero maps to zero, so the
        // non-zero seed never gets stuck there. Changing a shift, their order or the seed changes
        // each document that draws from this class.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Yields 0 to n - 1, so below(30) gives 0 to 29. n must be positive: zero divides by zero, and
    // a negative n turns into a huge unsigned divisor.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state = 88172645463325252ull;
};

// A decimal with up to decimals digits after the point, sign included.
inline std::string decimal(Random& r, int whole, int decimals)
{
    // Takes three draws in a fixed order: the lowest bit of the first for the sign, then the whole
    // part, then the fraction.
    std::string text = (r.next() & 1) ? "-" : "";
    text += std::to_string(r.below(whole)) + ".";
    std::string fraction = std::to_string(r.next() % 10000000000ull);
    // The drawn number has one to ten digits, and resizing cuts it or fills it up with zeros on
    // the right, so the fraction has exactly the asked number of digits. With decimals = 6,
    // 1234567890 becomes "123456" and 42 becomes "420000".
    fraction.resize(static_cast<size_t>(decimals), '0');
    return text + fraction;
}

// A listing as a web API answers it: strings of all lengths, nested objects, a few escapes.
inline std::string makeApiResponse(size_t bytes)
{
    std::string text = R"({"status": "ok", "page": 1, "next": null, "items": [)";
    // The size is tested before each item, so the result passes bytes by at most one item and the
    // closing brackets. With bytes = 0 the list stays empty and the text is still valid JSON.
    for (int i = 0; text.size() < bytes; ++i)
    {
        const std::string n = std::to_string(i);
        // The separator goes before each item but the first, because JSON allows no comma after
        // the last one.
        if (i > 0)
            text += ", ";
        text +=
            R"({"id": )" + n + R"(, "name": "Player )" + n + R"(", "email": "player)" + n +
            R"(@example.com", "created_at": "2026-12-31T12:)" + std::to_string(i % 60) + R"(:00Z", "score": )" +
            std::to_string(i % 977) + "." + std::to_string(i % 10) + R"(, "rank": )" + std::to_string(i % 100) +
            R"(, "verified": )" + (i % 3 ? "true" : "false") +
            R"(, "tags": ["red", "blue", "ghost"], "profile": {"country": "JP", "bio": "Likes \"ghosts\"\nand boards \u00e9", "avatar_url": "https://example.com/avatars/)" +
            n + R"(.png"}, "last_match": null})";
    }
    return text + "]}";
}

// messages of a realtime session, 60 to 200 bytes each, all different.
inline std::vector<std::string> makeSmallMessages(int count)
{
    std::vector<std::string> messages;
    for (int i = 0; i < count; ++i)
    {
        const std::string n = std::to_string(i);
        // The three message kinds take turns, and seq holds i, which keeps the texts distinct. i =
        // 5 is a stats message with 35 rooms and 65 players.
        switch (i % 3)
        {
        case 0:
            messages.push_back(R"({"type": "move", "seq": )" + n + R"(, "ghost": )" + std::to_string(i % 16) +
                               R"(, "from": {"x": 1, "y": 2}, "to": {"x": 1, "y": 3}, "ok": true})");
            break;
        case 1:
            messages.push_back(R"({"type": "chat", "seq": )" + n + R"(, "player": "guest)" + n +
                               R"(", "text": "good game, see you \"next\" time"})");
            break;
        default:
            messages.push_back(R"({"type": "stats", "seq": )" + n + R"(, "rooms": )" + std::to_string(i * 7) +
                               R"(, "players": )" + std::to_string(i * 13) +
                               R"(, "load": [0.25, 0.5, 0.125], "region": "eu", "open": false})");
        }
    }
    return messages;
}

// Head-tracking samples: rows of floats with up to seven decimals, a time stamp, a counter.
inline std::string makeNumberHeavy(size_t bytes)
{
    std::string text = R"({"samples": [)";
    // Each call starts its own generator from the same seed, so a document does not depend on
    // which others were made before it.
    Random r;
    for (int i = 0; text.size() < bytes; ++i)
    {
        if (i > 0)
            text += ", ";
        // The large constant does not fit 32 bits, so the sum is done in 64 bits; i * 100 alone is
        // still an int. Row 3 begins with 1767182400300, 3.
        text += "[" + std::to_string(1767182400000 + i * 100) + ", " + std::to_string(i);
        for (int k = 0; k < 6; ++k)
        {
            // One draw supplies the whole float: bit 0 the sign, the bits from 8 up the whole part
            // (0 to 399), the bits from 20 up the fraction.
            const uint64_t v = r.next();
            text += ", ";
            if (v & 1)
                text += '-';
            // The fraction is not padded on the left: a remainder of 42 is written as ".42". This
            // is why the number of decimals varies from one to seven.
            text += std::to_string((v >> 8) % 400) + "." + std::to_string((v >> 20) % 10000000);
        }
        text += "]";
    }
    return text + "]}";
}

// A social feed: long texts with escaped non-ASCII letters and emoji as surrogate pairs, raw UTF-8
// too, nested user objects and entity lists.
inline std::string makeFeed(size_t bytes)
{
    // These words are pasted unchanged into a JSON string, so each must already be escaped for
    // JSON. A doubled backslash leaves one in the text for the parser; \xc3\xb1 puts the raw UTF-8
    // bytes there instead. A hex escape swallows each hex digit that follows, so raw bytes before
    // a letter from a to f need a split literal.
    static const char* const words[] = {"caf\\u00e9",
                                        "na\\u00efve",
                                        "Z\\u00fcrich",
                                        "\\u00e9t\\u00e9",
                                        "\\u65e5\\u672c",
                                        "gr\\u00fc\\u00dfe",
                                        "\\ud83d\\ude00",
                                        "\\ud83c\\udf89",
                                        "\\u2764\\ufe0f",
                                        "ghosts",
                                        "board",
                                        "tonight",
                                        "match",
                                        "with",
                                        "the",
                                        "blue",
                                        "red",
                                        "se\xc3\xb1or",
                                        "\xe2\x80\x94",
                                        "\\\"quoted\\\"",
                                        "line\\nbreak",
                                        "\\ud83d\\udc7b"};
    constexpr int wordCount = sizeof(words) / sizeof(words[0]);
    static const char* const names[] = {"Ren\\u00e9e", "J\\u00f6rg", "Ana\\u00efs", "\\u674e\\u96f7",
                                        "Bj\\u00f6rk", "Zo\\u00eb",  "Chlo\\u00e9"};
    Random r;
    std::string text = R"({"data": [)";
    for (int i = 0; text.size() < bytes; ++i)
    {
        if (i > 0)
            text += ", ";
        const std::string n = std::to_string(i);
        std::string body;
        // The word count, 20 to 49, is drawn once, when the loop starts.
        for (int w = 0, count = 20 + r.below(30); w < count; ++w)
            body += std::string(w ? " " : "") + words[r.below(wordCount)];
        // The 7 is the length of names and must change with it; wordCount follows its array by
        // itself.
        const std::string name = names[r.below(7)];
        // The id is quoted because it lies above 2^53, where a double no longer holds every
        // integer. For i = 2 it is "1450000000000015838".
        text +=
            R"({"id": ")" + std::to_string(1450000000000000000ull + static_cast<uint64_t>(i) * 7919) +
            R"(", "created_at": "Wed Oct 10 20:19:24 +0000 2018", "text": ")" + body +
            R"(", "lang": "fr", "user": {"id": )" + std::to_string(100000 + r.below(900000)) + R"(, "name": ")" + name +
            R"(", "screen_name": "user_)" + n + R"(", "location": "Z\u00fcrich, Schweiz", "description": ")" +
            words[r.below(wordCount)] + " " + words[r.below(wordCount)] + R"(", "followers_count": )" +
            std::to_string(r.below(100000)) + R"(, "verified": )" + (i % 5 ? "false" : "true") +
            R"(, "profile": {"image": "https://img.example.com/u/)" + n +
            R"(.jpg", "color": "1DA1F2"}}, "retweet_count": )" + std::to_string(r.below(500)) +
            R"(, "favorite_count": )" + std::to_string(r.below(5000)) +
            R"(, "entities": {"hashtags": [{"text": "caf\u00e9", "indices": [10, 15]}, {"text": "\ud83d\udc7b", "indices": [20, 22]}], "mentions": []}, "reply_to": null, "possibly_sensitive": false})";
    }
    return text + R"(], "meta": {"next_token": "b26v89c19zqg8o3fo7", "result_count": 0}})";
}

// A catalog: thousands of small objects with short keys, integers and nested arrays.
inline std::string makeCatalog(size_t bytes)
{
    Random r;
    std::string text = R"({"products": [)";
    for (int i = 0; text.size() < bytes; ++i)
    {
        if (i > 0)
            text += ",";
        const std::string n = std::to_string(i);
        // There are no blanks after colons and commas here, unlike in the other documents, so the
        // text is nearly all tokens. p runs from 100 to 99999, and a is false for every fourth
        // product, starting with the first.
        text += R"({"id":)" + n + R"(,"sku":"p-)" + n + R"(","p":)" + std::to_string(100 + r.below(99900)) +
                R"(,"q":)" + std::to_string(r.below(50)) + R"(,"c":[)" + std::to_string(r.below(40)) + "," +
                std::to_string(r.below(40)) + R"(],"v":[{"s":"M","q":)" + std::to_string(r.below(9)) +
                R"(},{"s":"L","q":)" + std::to_string(r.below(9)) + R"(}],"a":)" + (i % 4 ? "true" : "false") + "}";
    }
    return text + "]}";
}

// Geometry: polygons as long arrays of float pairs.
inline std::string makeGeometry(size_t bytes)
{
    Random r;
    std::string text = R"({"type": "FeatureCollection", "features": [)";
    for (int i = 0; text.size() < bytes; ++i)
    {
        if (i > 0)
            text += ", ";
        text += R"({"type": "Feature", "properties": {"name": "Area )" + std::to_string(i) + R"(", "id": )" +
                std::to_string(i) + R"(}, "geometry": {"type": "Polygon", "coordinates": [[)";
        // The size is not tested inside a polygon. A point with its separator takes at least 22
        // characters, so one feature is over 8 KB, and a request for 2000 bytes yields a document
        // several times that size.
        for (int p = 0; p < 400; ++p)
            text += std::string(p ? ", " : "") + "[" + decimal(r, 180, 6) + ", " + decimal(r, 90, 6) + "]";
        // Closes, in order, the ring, the coordinates, the geometry and the feature.
        text += "]]}}";
    }
    return text + "]}";
}

// A REST API answer whose values are mostly short texts with escaped non-ASCII letters, with a few
// numbers, booleans and nulls per object.
inline std::string makeEscapedApi(size_t bytes)
{
    static const char* const given[] = {"Jos\\u00e9",   "Fran\\u00e7ois",   "J\\u00fcrgen", "S\\u00f8ren",
                                        "\\u00c9lodie", "Ma\\u0142gorzata", "\\u0160imon",  "In\\u00e9s"};
    static const char* const family[] = {"M\\u00fcller",     "Garc\\u00eda",       "n\\u00fa\\u00f1ez",
                                         "\\u00d8stergaard", "Dvo\\u0159\\u00e1k", "Le\\u00f3n"};
    static const char* const cities[] = {"k\\u00f8benhavn", "M\\u00fcnchen", "Krak\\u00f3w",
                                         "S\\u00e3o Paulo", "Z\\u00fcrich",  "Bras\\u00edlia"};
    static const char* const roles[] = {"Ing\\u00e9nieur", "Gesch\\u00e4ftsf\\u00fchrer", "Dise\\u00f1adora",
                                        "r\\u00e9dacteur"};
    Random r;
    std::string text = R"({"page": 1, "per_page": 100, "results": [)";
    for (int i = 0; text.size() < bytes; ++i)
    {
        if (i > 0)
            text += ", ";
        // The bounds 8, 6, 4 and 6 are the lengths of given, family, roles and cities; shortening
        // a list without its bound would read past its end. The rating is put together from two
        // draws and runs from 0.0 to 4.9.
        text += R"({"id": )" + std::to_string(i) + R"(, "first_name": ")" + given[r.below(8)] + R"(", "last_name": ")" +
                family[r.below(6)] + R"(", "title": ")" + roles[r.below(4)] +
                R"(", "address": {"street": "Stra\u00dfe )" + std::to_string(r.below(200)) + R"(", "city": ")" +
                cities[r.below(6)] + R"(", "country": "\u00d6sterreich"}, "active": )" + (i % 2 ? "true" : "false") +
                R"(, "rating": )" + std::to_string(r.below(5)) + "." + std::to_string(r.below(10)) +
                R"(, "manager": null, "note": "Caf\u00e9 \u00e0 l'\u00e9tage"})";
    }
    return text + R"(], "next": null})";
}
} // namespace jsonDocuments
