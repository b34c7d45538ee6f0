#pragma once
#include "JsonObject.h"

namespace FJsonSerializer
{
// Objects and arrays nest at most this many levels (the outermost one is level 1). A text nested
// deeper is refused, and so is writing a model nested deeper, each with an error in the log.
constexpr int32 MaxDepth = 512;

// Parses a text that holds one JSON object (blanks around it allowed). False, with Out
// untouched, for any other text.
bool Deserialize(const FString& Text, FJsonObjectPtr& Out);
// Parses any JSON value.
bool Deserialize(const FString& Text, FJsonValuePtr& Out);

// The engine's pretty-printed form: one member or element per line, "\r\n" line ends, one tab
// per level, a blank after each colon; short values in an array stay on its line. False, with Out
// untouched, for a null object or one nested deeper than MaxDepth.
bool Serialize(const FJsonObjectPtr& Object, FString& Out);
FString EscapeString(const FString& Text);
} // namespace FJsonSerializer
